#!/usr/bin/env python3
"""Writes the tester's cheat panel into the menu and battle scenes: the top-level "CheatCanvas"
object, drawn over everything else. It holds a small CHEAT button and, under it, the scrolling
list of cheats; the panel's component shows them only in test mode. Rerunning replaces only this
object.

  python3 tools/cheat_panel_scene.py [resources]
"""
import os
import sys

from scene_text import put_top_object, resources_dir, write_scene_text
from ui_nodes import BROWN, CREAM, INK, PARCHMENT, button, fill, image, rt, sorted_canvas, text

ROOT = "CheatCanvas"
C = f"{ROOT}/Content"
L = f"{C}/Cheats"
ITEMS = f"{L}/Content"
ORDER = 300

# the list's rows: (object name, handler, caption)
ROWS = [
    ("Win", "OnClickWinBtn", "WIN"),
    ("Lose", "OnClickLoseBtn", "LOSE"),
    ("Meat", "OnClickMeat", "+10000 FOOD"),
    ("Gold", "OnClickAddGold", "+10000 COINS"),
    ("Exp", "OnClickAddExp", "+10000 EXP"),
    ("UnlockToMap", "OnClickUnLockToMap", "UNLOCK TO MAP"),
    ("NewDay", "OnClickNewDay", "NEW DAY"),
    ("Speed", "OnClickSpeed", "SPEED x2"),
    ("Imbalance", "OnClickImbalanceBtn", "IMBALANCE"),
    ("KillCastle", "OnClickKillCastle", "KILL CASTLE"),
    ("KillAll", "OnClickKillAll", "KILL ALL"),
    ("SkipTutorial", "SkipTutorial", "SKIP TUTORIAL"),
    ("Promo", "OnClickOpenPopup", "NEXT PROMO"),
    ("ResetCooldown", "OnClickResetCooldownMagicBook", "RESET BOOK COOLDOWN"),
    ("Costumes", "OnClickUnlockAllArtifact", "ALL COSTUME SETS"),
    ("UnlockAll", "OnClickUnlockAll", "UNLOCK ALL"),
    ("ClearData", "OnClickClearData", "CLEAR DATA"),
    ("ClearCloudData", "OnClickClearCloudData", "CLEAR CLOUD DATA"),
]
# the rows that wipe progress stand apart in red
DANGER = {"ClearData", "ClearCloudData"}
RED = [0.62, 0.16, 0.12, 1]

LIST_W, LIST_H = 620, 780
MARGIN, OPEN_W = 24, 180
ROW_W, ROW_H, GAP, PAD = 560, 84, 12, 16
FIELD_W = 150
FONT = 38
CONTENT_H = PAD * 2 + len(ROWS) * ROW_H + (len(ROWS) - 1) * GAP

# two offers to cycle through: a chest for coins, and books and coins for experience
PROMOS = [
    {"00": 0, "01": 0, "02": 3, "03": 50, "05": {"00": 0, "01": 100, "02": 0},
     "06": [{"00": 0, "01": 1, "02": 3}], "07": 0, "08": 1},
    {"00": 0, "01": 0, "02": 3, "03": 30, "05": {"00": 0, "01": 200, "02": 1},
     "06": [{"00": 0, "01": 2, "02": 2}, {"00": 0, "01": 500, "02": 0}], "07": 0, "08": 1},
]
POPUP_VALUE = '{"00":0,"01":0,"02":3,"03":20,"05":{"00":0,"01":50,"02":0},"06":[{"00":0,"01":1,"02":3}],"07":0,"08":1}'


def top_row(i):
    """Rows hang from the top of the list's content, one under the other."""
    return rt(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1],
              anchoredPosition=[0, -(PAD + i * (ROW_H + GAP))], sizeDelta=[ROW_W, ROW_H])


def row_button(name, caption, color, ink=CREAM):
    return {"name": f"Button - {name}", "components": [
        fill(), image(color), {"$type": "Button"}],
        "children": [{"name": "Text - Caption", "components": [fill(), text(FONT, ink, caption)]}]}


def map_field():
    f = f"{ITEMS}/UnlockToMap/Field"
    return {"name": "Field", "components": [
        rt(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[FIELD_W, 0]), image(BROWN),
        {"$type": "InputField", "targetGraphic": f"{f}/Face", "textComponent": f"{f}/Text - Count",
         "placeholder": f"{f}/Text - Hint", "characterLimit": 6, "caretColor": INK, "caretWidth": 4}],
        "children": [
            {"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-8, -8]),
                                             image([1, 0.98, 0.92, 1], raycast=False)]},
            {"name": "Text - Hint", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, 0]),
                text(FONT, [0.55, 0.45, 0.32, 1], "n", bold=False, fontStyle=2)]},
            {"name": "Text - Count", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, 0]), text(FONT, INK)]}]}


def row(i, name, caption):
    if name == "UnlockToMap":
        # the number of stages sits left of its button
        b = row_button(name, caption, BROWN)
        b["components"][0] = rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[(FIELD_W + GAP) / 2, 0],
                                sizeDelta=[-(FIELD_W + GAP), 0])
        return {"name": name, "components": [top_row(i)], "children": [map_field(), b]}
    if name == "Imbalance":
        # its face is white while the mode is on and gray while off, so its caption is dark
        return {"name": name, "components": [top_row(i)],
                "children": [row_button(name, caption, [1, 1, 1, 1], ink=INK)]}
    return {"name": name, "components": [top_row(i)],
            "children": [row_button(name, caption, RED if name in DANGER else BROWN)]}


def cheat_list():
    return {"name": "Cheats", "active": False, "components": [
        rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[MARGIN + OPEN_W + GAP, 0],
           sizeDelta=[LIST_W, LIST_H]),
        image(PARCHMENT[:3] + [0.94]),
        {"$type": "ScrollRect", "content": ITEMS, "viewport": L, "horizontal": False, "vertical": True,
         "movementType": 2, "inertia": True, "decelerationRate": 0.135, "scrollSensitivity": 4.8}],
        "children": [{"name": "Content", "components": [
            rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, CONTENT_H])],
            "children": [row(i, name, caption) for i, (name, _, caption) in enumerate(ROWS)]}]}


def open_button():
    b = button("Button - Cheat", 0, 0, 180, 84, "CHEAT", color=RED, size=40)
    # at the left edge's middle, clear of the corners' balances and buttons
    b["components"][0] = rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5],
                            anchoredPosition=[MARGIN, 0], sizeDelta=[OPEN_W, 84])
    return b


def canvas():
    entries = [{"button": f"{C}/Button - Cheat", "handler": "OnClickCheatBtn"}]
    for name, handler, _ in ROWS:
        entries.append({"button": f"{ITEMS}/{name}/Button - {name}", "handler": handler})
    c = sorted_canvas(ROOT, ORDER, [
        {"name": "Content", "active": False, "components": [fill()], "children": [open_button(), cheat_list()]}])
    c["components"].append({
        "$type": "CheatUI", "contentGo": C, "cheatGo": L,
        "imbalanceImg": f"{ITEMS}/Imbalance/Button - Imbalance", "inputMap": f"{ITEMS}/UnlockToMap/Field",
        "popupValue": POPUP_VALUE, "popupItems": PROMOS, "canCheckCondition": False, "canCheat": False,
        "buttons": entries})
    return c


def write(resources):
    for scene in ("Menu", "Battle"):
        path = os.path.join(resources, "Scenes", f"{scene}.scene")
        with open(path, encoding="utf-8") as f:
            s = f.read()
        s = put_top_object(s, canvas(), before="PanelController")
        write_scene_text(path, s)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
