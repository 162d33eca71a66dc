#!/usr/bin/env python3
"""Writes the gift-code panel into the menu scene: the top-level "GiftCodeCanvas" object, drawn
over the settings popup that opens it and under the shared message popup that tells what a code
paid, and the menu controller's `panelGiftCode` reference to it. Rerunning replaces only these two
things.

  python3 tools/menu_giftcode_scene.py [resources/Scenes/Menu.scene ...]
"""
import os
import sys

from scene_text import put_top_object, set_component_field, write_scene_text
from ui_nodes import BROWN, CREAM, GREEN, INK, PARCHMENT, button, centred, fill, image, rt, sorted_canvas, text

ROOT = "GiftCodeCanvas"
P = f"{ROOT}/PanelGiftCode"
B = f"{P}/Box"
F = f"{B}/Field"
BOX_W, BOX_H = 1160, 560
# room for the longest code the server takes (30 characters) at this size
FIELD_W, FIELD_H, FONT = 1000, 120, 44
LIMIT = 30
FIELD_FACE = [1, 0.98, 0.92, 1]
HINT_INK = [0.55, 0.45, 0.32, 1]


def field():
    return {"name": "Field", "components": [
        # the brown rim takes the clicks; the face inside it lights up while the field has the keyboard
        centred(0, 10, FIELD_W, FIELD_H), image(BROWN),
        {"$type": "RectMask2D"},
        {"$type": "InputField", "targetGraphic": f"{F}/Face",
         "textComponent": f"{F}/Text - Code", "placeholder": f"{F}/Text - Hint",
         "characterLimit": LIMIT, "caretColor": INK, "caretWidth": 4,
         "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.96, 0.96, 0.96, 1],
                    "pressedColor": [0.9, 0.9, 0.86, 1], "selectedColor": [1, 1, 0.82, 1],
                    "disabledColor": [0.78, 0.78, 0.78, 0.5], "colorMultiplier": 1, "fadeDuration": 0.1}}],
        "children": [
            {"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-8, -8]),
                                             image(FIELD_FACE, raycast=False)]},
            {"name": "Text - Hint", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-48, 0]),
                text(FONT, HINT_INK, "Type your code here", align=3, bold=False, fontStyle=2, horizontalOverflow=1)]},
            {"name": "Text - Code", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-48, 0]),
                text(FONT, INK, align=3, bold=True, horizontalOverflow=1)]}]}


def panel():
    return {"name": "PanelGiftCode", "active": False, "components": [
        fill(),
        {"$type": "PanelGiftCode", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
         "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True,
         "inputField": F, "btnClaim": f"{B}/Button - Claim",
         "textTitle": f"{B}/Text - Title", "textHint": f"{F}/Text - Hint"}],
        "children": [
            # dims the settings and keeps their buttons from being pressed through the panel
            {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6])]},
            {"name": "Box", "components": [centred(0, 0, BOX_W, BOX_H), image(PARCHMENT)],
             "children": [
                 {"name": "Border", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]), image(BROWN, raycast=False)]},
                 {"name": "Text - Title", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -40], sizeDelta=[-260, 90]),
                     text(64, INK, "GIFT CODE")]},
                 button("Button - Close", BOX_W / 2 - 72, BOX_H / 2 - 72, 96, 96, "X", size=56),
                 field(),
                 button("Button - Claim", 0, -BOX_H / 2 + 100, 420, 110, "CLAIM", color=GREEN, size=52)]}]}


def canvas():
    return sorted_canvas(ROOT, 60, [panel()])


def write(path):
    with open(path, encoding="utf-8") as f:
        s = f.read()
    s = put_top_object(s, canvas(), before="PanelController")
    s = set_component_field(s, "MenuUIController", "panelGiftCode", P)
    write_scene_text(path, s)


if __name__ == "__main__":
    for scene in sys.argv[1:] or [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                                               "Scenes", "Menu.scene")]:
        write(scene)
