#!/usr/bin/env python3
"""Writes the staff scene "Operator" (resources/Scenes/Operator.scene), opened with
`hellas --scene Operator` and kept out of the build list, so no player reaches it: the start-up
object as the menu has it, the event tools and the gift-code tools over one form, and the shared
loading panel and message popup of tools/panel_controller_scene.py. The operator's account name
and token are typed into the form or come from the environment; the file never holds them.
The script writes the whole scene, so it can run again at any time.

  python3 tools/operator_scene.py [RESOURCES]
"""
import json
import os
import subprocess
import sys

from scene_text import node, resources_dir, write_scene_text
from ui_nodes import BROWN, CREAM, GREEN, INK, button, centred, fill, image, rt, sorted_canvas, text

ROOT = "OperatorCanvas"
EV = f"{ROOT}/Events"
GC = f"{ROOT}/GiftCodes"
AC = f"{ROOT}/Account"
FIELD_H, FONT = 76, 34
FIELD_FACE = [1, 0.98, 0.92, 1]
HINT_INK = [0.55, 0.45, 0.32, 1]
DARK = [0.16, 0.12, 0.08, 1]


def field(parent, name, label, x, y, w, hint="", limit=0):
    """A labelled one-line text box: the label above it, the typed text clipped to the box."""
    path = f"{parent}/{name}"
    box = {"$type": "InputField", "targetGraphic": f"{path}/Face", "textComponent": f"{path}/Face/Text - Value",
           "placeholder": f"{path}/Face/Text - Hint", "caretColor": INK, "caretWidth": 3,
           "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.96, 0.96, 0.96, 1],
                      "pressedColor": [0.9, 0.9, 0.86, 1], "selectedColor": [1, 1, 0.82, 1],
                      "disabledColor": [0.78, 0.78, 0.78, 0.5], "colorMultiplier": 1, "fadeDuration": 0.1}}
    if limit:
        box["characterLimit"] = limit
    return {"name": name, "components": [centred(x, y, w, FIELD_H), image(BROWN), box],
            "children": [
                {"name": "Label", "components": [
                    rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0, 0], anchoredPosition=[2, 2], sizeDelta=[0, 34]),
                    text(26, CREAM, label, align=3, bold=False)]},
                {"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-6, -6]),
                                                 image(FIELD_FACE, raycast=False), {"$type": "RectMask2D"}],
                 "children": [
                     {"name": "Text - Hint", "components": [
                         rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, 0]),
                         text(FONT - 6, HINT_INK, hint, align=3, bold=False, fontStyle=2, horizontalOverflow=1)]},
                     {"name": "Text - Value", "components": [
                         rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, 0]),
                         text(FONT, INK, align=3, bold=False, horizontalOverflow=1)]}]}]}


def toggle(parent, name, label, x, y, on=False):
    path = f"{parent}/{name}"
    return {"name": name, "components": [
        centred(x, y, 60, 60), image(CREAM),
        {"$type": "Toggle", "targetGraphic": path, "graphic": f"{path}/Check", "transition": 0, "isOn": on}],
        "children": [
            {"name": "Check", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-18, -18]),
                                             image(BROWN, raycast=False)]},
            {"name": "Label", "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[0, 0.5], anchoredPosition=[16, 0],
                   sizeDelta=[300, 60]),
                text(32, CREAM, label, align=3, bold=False)]}]}


def heading(name, value, x, y, w):
    return {"name": name, "components": [centred(x, y, w, 56), text(40, [0.93, 0.78, 0.42, 1], value, align=3)]}


def status(name, x, y, w, h=60):
    return {"name": name, "components": [centred(x, y, w, h), text(30, CREAM, "", align=0, bold=False)]}


def panel(name, x, y, w, h, children, components=()):
    return {"name": name, "components": [centred(x, y, w, h), image([0.24, 0.18, 0.12, 1]), *components],
            "children": children}


def account():
    return panel("Account", 0, 400, 1840, 150, [
        heading("Heading", "Account Verify", -740, -20, 300),
        field(AC, "Field - Account", "account name", -300, -20, 560, "or HELLAS_OPERATOR_ACCOUNT"),
        field(AC, "Field - Token", "token", 500, -20, 780, "or HELLAS_OPERATOR_TOKEN")])


def events():
    w = 900
    tool = {"$type": "EventOperator",
            "btnVerify": f"{EV}/Button - Verify", "btnGet": f"{EV}/Button - Get",
            "btnCreate": f"{EV}/Button - Create", "btnRemove": f"{EV}/Button - Remove",
            "btnEdit": f"{EV}/Button - Edit",
            "inputAccountName": f"{AC}/Field - Account", "inputAuthToken": f"{AC}/Field - Token",
            "inputId": f"{EV}/Field - Id", "inputType": f"{EV}/Field - Type", "inputName": f"{EV}/Field - Name",
            "inputRequireVersion": f"{EV}/Field - Version", "inputStartTime": f"{EV}/Field - Start",
            "inputEndTime": f"{EV}/Field - End", "toggleOpenAndroid": f"{EV}/Toggle - Android",
            "toggleOpenIOS": f"{EV}/Toggle - iOS", "textEvents": f"{EV}/Text - Events",
            "textStatus": f"{EV}/Text - Status"}
    return panel("Events", -470, -90, w, 800, [
        heading("Heading", "Event Edit", 0, 360, w - 60),
        field(EV, "Field - Id", "id (0: a new one)", -300, 250, 250, "0"),
        field(EV, "Field - Type", "type", 0, 250, 250, "0"),
        field(EV, "Field - Version", "require_version", 300, 250, 250, "0"),
        field(EV, "Field - Name", "name", 0, 130, w - 60),
        field(EV, "Field - Start", "start_time (s since 1970 UTC)", -220, 10, 410, "0"),
        field(EV, "Field - End", "end_time", 220, 10, 410, "0"),
        toggle(EV, "Toggle - Android", "open_android", -400, -80, True),
        toggle(EV, "Toggle - iOS", "open_ios", -50, -80),
        button("Button - Verify", -348, -165, 160, 70, "Verify", size=32),
        button("Button - Get", -174, -165, 160, 70, "Get", size=32),
        button("Button - Create", 0, -165, 160, 70, "Create", color=GREEN, size=32),
        button("Button - Edit", 174, -165, 160, 70, "Edit", size=32),
        button("Button - Remove", 348, -165, 160, 70, "Remove", size=32),
        status("Text - Status", 0, -230, w - 60),
        heading("Heading - All", "All Events", 0, -275, w - 60),
        {"name": "Text - Events", "components": [centred(0, -345, w - 60, 90),
                                                 text(26, CREAM, "", align=0, bold=False)]}],
        components=[tool])


def gift_codes():
    w = 900
    tool = {"$type": "GiftCodeOperator",
            "btnVerifyGift": f"{GC}/Button - Verify", "btnClaimGift": f"{GC}/Button - Claim",
            "btnCreateGift": f"{GC}/Button - Create",
            "inputAccountName": f"{AC}/Field - Account", "inputAuthToken": f"{AC}/Field - Token",
            "inputGiftCode": f"{GC}/Field - Test Code", "inputCode": f"{GC}/Field - Code",
            "inputQuantity": f"{GC}/Field - Quantity", "inputRewards": f"{GC}/Field - Rewards",
            "toggleMultiClaim": f"{GC}/Toggle - Multi", "textStatus": f"{GC}/Text - Status"}
    return panel("GiftCodes", 470, -90, w, 800, [
        heading("Heading", "GiftCode", 0, 360, w - 60),
        field(GC, "Field - Test Code", "code to test-claim (nothing is granted)", -110, 250, 620, "", 30),
        button("Button - Claim", 320, 250, 180, 70, "Claim", size=32),
        heading("Heading - Create", "GiftCodeCreate", 0, 165, w - 60),
        field(GC, "Field - Code", "code", -160, 60, 520, "", 30),
        field(GC, "Field - Quantity", "quantity", 270, 60, 300, "0"),
        field(GC, "Field - Rewards", "rewards (id 00, quantity 01, type 02)", 0, -60, w - 60, '[{"00":0,"01":500,"02":0}]'),
        toggle(GC, "Toggle - Multi", "is_multi_claim", -400, -150),
        button("Button - Verify", -100, -240, 180, 70, "Verify", size=32),
        button("Button - Create", 100, -240, 180, 70, "Create", color=GREEN, size=32),
        status("Text - Status", 0, -310, w - 60)],
        components=[tool])


def canvas():
    background = {"name": "Background", "components": [fill(), image(DARK)]}
    title = {"name": "Text - Title", "components": [
        rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -14], sizeDelta=[0, 60]),
        text(44, [0.93, 0.78, 0.42, 1], "HELLAS - STAFF TOOLS")]}
    return sorted_canvas(ROOT, 10, [background, title, account(), events(), gift_codes()])


def menu_game_setup(resources):
    """The menu's start-up object, so the staff scene talks to the same servers."""
    with open(os.path.join(resources, "Scenes", "Menu.scene"), encoding="utf-8") as f:
        for o in json.load(f)["objects"]:
            if o["name"] == "GameSetup":
                return o
    raise SystemExit("Menu.scene has no GameSetup object")


def write(resources):
    path = os.path.join(resources, "Scenes", "Operator.scene")
    objects = [menu_game_setup(resources),
               {"name": "EventDispatcher", "components": [{"$type": "EventDispatcher"}]},
               {"name": "OperatorController", "components": [{"$type": "OperatorController"}]},
               canvas(),
               {"name": "PanelController", "components": []}]
    text_out = '{"objects": [\n' + ",\n".join(node(o, 2) for o in objects) + "\n]}\n"
    write_scene_text(path, text_out)
    # the shared popups, exactly as the menu and the battle have them, and the testers' overlays
    # the copied start-up object points at (its log viewer and frame-rate line)
    tools = os.path.dirname(os.path.abspath(__file__))
    for script in ("panel_controller_scene.py", "devtools_scene.py"):
        subprocess.run([sys.executable, os.path.join(tools, script), path], check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
