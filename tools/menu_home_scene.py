#!/usr/bin/env python3
"""Writes the home screen into the menu scene.

  menu_home_scene.py [RESOURCES]    edits RESOURCES/Scenes/Menu.scene (default: the game's resources/)

Only its own things change: the top-level "HomeCanvas" object (replaced, or added after
"MenuUIController") and the field "panelHome" of the "MenuUIController" component; a home screen
left under the controller by an older scene is taken out. Every other line stays as it is.

The screen lies over the 3D line-up: its middle is a transparent area that catches taps for the
line-up, the buttons sit along the top and bottom edges, and the bottom left corner is left to
the treasure-chest corner. Laid out at the 1920x1080 reference. Standard library only.
"""
import json
import os
import sys

from badge_scene import ACHIEVEMENT, SEVEN_DAY_REWARD, badge
from menu_card_scene import player_card
from menu_chest_scene import chest_corner
from menu_event_quests_scene import home_button as event_button
from scene_text import put_top_level, set_component_field, write_scene_text, resources_dir

ROOT = "HomeCanvas"
HOME = f"{ROOT}/PanelHome"

CREAM = [1, 0.96, 0.85, 1]
GOLD = [1, 0.82, 0.3, 1]
PLATE = [0.1, 0.07, 0.04, 0.72]


def rt(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"$type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=0):
    return rt((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def text(name, value, size, color, rect, align=4, style=1):
    return {"name": name, "components": [rect, {"$type": "Text", "text": value, "fontSize": size, "fontStyle": style,
                                                 "color": color, "alignment": align, "raycastTarget": False}]}


def image(name, rect, color=None, sprite=None, raycast=False):
    c = {"$type": "Image", "raycastTarget": raycast}
    if color:
        c["color"] = color
    if sprite:
        c["sprite"] = sprite
        c["preserveAspect"] = True
    return {"name": name, "components": [rect, c]}


def button(name, rect, caption, edge, face, size=40, children=(), active=True):
    o = {"name": name, "components": [rect, {"$type": "Image", "color": edge}, {"$type": "Button"}],
         "children": [image("Face", fill(6), face),
                      text("Text - Caption", caption, size, CREAM, fill(10))] + list(children)}
    if not active:
        o["active"] = False
    return o


# Term and English caption of each button, in the order the captions are written.
CAPTIONS = [
    ("Button - Fight", "FIGHT", "FIGHT"),
    ("Button - Talent", "HOME_TALENT", "TALENTS"),
    ("Button - Artifact", "HOME_ARTIFACT", "ARTIFACTS"),
    ("Button - MagicShop", "HOME_MAGIC_SHOP", "MAGIC BOOKS"),
    ("Top/Button - SevenDayReward", "HOME_CHECK_IN", "DAILY GIFT"),
    ("Top/Button - Achievement", "HOME_ACHIEVEMENT", "ACHIEVEMENTS"),
    ("Top/Button - Leaderboard", "HOME_LEADERBOARD", "RANKING"),
    ("Top/Button - Setting", "HOME_SETTINGS", "SETTINGS"),
]
ENGLISH = {path.split("/")[-1]: english for path, _, english in CAPTIONS}
TOP_EDGE, TOP_FACE = [0.12, 0.18, 0.3, 1], [0.22, 0.33, 0.52, 1]


def bottom_button(name, x):
    """The row beside Fight: the unit view's tabs and the shop, below the line-up's feet."""
    return button(name, rt((1, 0), (1, 0), (x, 85), (280, 120), (1, 0)), ENGLISH[name],
                  [0.3, 0.2, 0.08, 1], [0.55, 0.38, 0.14, 1], 38)


def top_button(name, x, y=0, children=(), active=True):
    return button(name, rt((1, 1), (1, 1), (x, y), (270, 96), (1, 1)), ENGLISH[name], TOP_EDGE, TOP_FACE, 27,
                  children, active)


def balance(name, icon, label, x):
    """A plate with an icon and a label that follows the saved balance."""
    return {"name": name, "components": [rt((0, 1), (0, 1), (x, -30), (300, 84), (0, 1)),
                                         {"$type": "Image", "color": PLATE, "raycastTarget": False}],
            "children": [image("Icon", rt((0, 0.5), (0, 0.5), (14, 0), (64, 64), (0, 0.5)), sprite=icon),
                         {"name": "Text - Value", "components": [
                             rt((0, 0), (1, 1), (40, 0), (-100, 0)),
                             {"$type": "Text", "text": "0", "fontSize": 44, "fontStyle": 1, "color": GOLD,
                              "alignment": 3, "raycastTarget": False},
                             {"$type": label}]}]}


def top_row():
    # Right to left from the corner, so the row keeps to the right edge at every window width.
    # The event button, shown only while an event is open, sits below the row, so the row leaves
    # no gap without it and keeps clear of the balances with it.
    places = [("Button - Setting", 0, 0), ("Button - Leaderboard", -285, 0), ("Button - Achievement", -570, 0),
              ("Button - SevenDayReward", -855, 0), ("Button - EventQuests", -855, -115)]
    kids = []
    badges = {"Button - Achievement": ACHIEVEMENT, "Button - SevenDayReward": SEVEN_DAY_REWARD}
    for name, x, y in places:
        if name == "Button - EventQuests":
            # its label, countdown and badge are the event screen's (tools/menu_event_quests_scene.py)
            kids.append(event_button(HOME, name, rt((1, 1), (1, 1), (x, y), (270, 120), (1, 1)), TOP_EDGE, TOP_FACE))
            continue
        extra = [badge(f"{HOME}/Top/{name}/Badge", badges[name], size=44, inset=(8, 8))] if name in badges else []
        # The event button shows only while the event quests are open, the check-in while a
        # day can still come; the screen decides when it refreshes.
        kids.append(top_button(name, x, y, extra, active=name not in ("Button - EventQuests", "Button - SevenDayReward")))
    return {"name": "Top", "components": [rt((1, 1), (1, 1), (-30, -30), (0, 0), (1, 1))], "children": kids}


def panel_home():
    captions = [{"text": f"{HOME}/{path}/Text - Caption", "term": term} for path, term, _ in CAPTIONS]
    panel = {"$type": "PanelHome", "animationType": 0, "canEscapeKeyClose": False,
             "clickableArea": f"{HOME}/Clickable Area",
             "buttonFight": f"{HOME}/Button - Fight",
             "buttonTalent": f"{HOME}/Button - Talent",
             "buttonAtifact": f"{HOME}/Button - Artifact",
             "buttonMagicShop": f"{HOME}/Button - MagicShop",
             "buttonAchievement": f"{HOME}/Top/Button - Achievement",
             "buttonEventQuests": f"{HOME}/Top/Button - EventQuests",
             "buttonLeaderboard": f"{HOME}/Top/Button - Leaderboard",
             "buttonSevenDayReward": f"{HOME}/Top/Button - SevenDayReward",
             "buttonSetting": f"{HOME}/Top/Button - Setting",
             "sevenDayRewardGo": f"{HOME}/Top/Button - SevenDayReward",
             "captions": captions}
    fight = button("Button - Fight", rt((1, 0), (1, 0), (-50, 50), (480, 190), (1, 0)), "FIGHT",
                   [0.45, 0.08, 0.04, 1], [0.78, 0.2, 0.08, 1], 84)
    return {"name": "PanelHome", "components": [fill(), panel], "children": [
        # First, so every button lies over it; clear, so the line-up shows through.
        image("Clickable Area", fill(), [1, 1, 1, 0], raycast=True),
        balance("Coins", "SmallIcons/icon_coin_03", "CoinText", 30),
        balance("Experience", "SmallIcons/icon_exp_03", "ExpSyncText", 350),
        # the player's avatar and name, under the balances (tools/menu_card_scene.py)
        player_card(HOME),
        top_row(),
        # The treasure chests hold the bottom left corner; under home, so a press there can
        # switch home off while the chest panel shows.
        chest_corner(HOME, anchor=(0, 0), position=(20, 30)),
        bottom_button("Button - Talent", -1150),
        bottom_button("Button - Artifact", -850),
        bottom_button("Button - MagicShop", -550),
        fight]}


def home_object():
    # Under the map (10), the mode choice (20) and the shared panels (100): home is the bottom screen.
    return {"name": ROOT, "components": [
        {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 5},
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
        "children": [panel_home()]}


def write_scene(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # An older scene kept a bare home screen under the controller; the controller keeps its
    # children line (other scripts read the line above it) without it.
    menu = next(i for i, l in enumerate(lines) if l.startswith('  {"name": "MenuUIController"'))
    kids = lines[menu + 1]
    if kids.lstrip().startswith('"children": ['):
        children = [c for c in json.loads(kids.strip()[len('"children": '):-2]) if c.get("name") != "PanelHome"]
        lines[menu + 1] = '   "children": ' + json.dumps(children, ensure_ascii=False) + "},"
    put_top_level(lines, ROOT, home_object(), before="Canvas")
    text = set_component_field("\n".join(lines), "MenuUIController", "panelHome", HOME)
    write_scene_text(path, text)


def main():
    resources = resources_dir(sys.argv)
    write_scene(resources)


if __name__ == "__main__":
    main()
