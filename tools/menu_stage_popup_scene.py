#!/usr/bin/env python3
"""Writes the stage popup ("PopupStageMap") into the menu scene: its own top-level object, drawn
over the campaign map and under the shared message popup, and the menu controller's
`popupStageMap` reference to it. Rerunning replaces only these two things.

  python3 tools/menu_stage_popup_scene.py [resources/Scenes/Menu.scene]
"""
import json
import sys

from scene_text import put_top_object, set_component_field
from ui_nodes import BROWN, CREAM, GOLD, INK, PARCHMENT, button, centred, fill, image, rt, text

P = "PopupStageMap"
B = f"{P}/Box"
CELL = 87                 # the carousel's cell size, as the popup asks for it
VIEW = CELL * 5

ROWS = [("Easy", "EASY", 0, [0.3, 0.55, 0.25, 1]), ("Normal", "NORMAL", 1, [0.2, 0.4, 0.65, 1]),
        ("Hard", "HARD", 2, [0.62, 0.2, 0.15, 1])]


def row(name, caption, difficulty, color, y):
    path = f"{B}/Row - {name}"
    stars = [{"name": f"Star {i}", "components": [
        centred(-60 + 60 * i, 0, 54, 54), image(sprite="Textures/Map/star_empty", raycast=False)],
        "children": [{"name": "Star", "components": [fill(), image(sprite="Textures/Map/star_active", raycast=False)]}]}
        for i in range(3)]

    def reward(label, x, icon):
        # The icon is the label's child, so a hidden amount takes its icon with it.
        return {"name": f"Text - {label}", "components": [
            rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[x + 70, 0], sizeDelta=[150, 70]),
            text(42, CREAM, "0", align=3)],
            "children": [{"name": "Icon", "components": [
                rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[1, 0.5], anchoredPosition=[-8, 0], sizeDelta=[60, 60]),
                image(sprite=icon, raycast=False, preserveAspect=True)]}]}

    return {"name": f"Row - {name}", "components": [
        centred(0, y, 1100, 140),
        {"$type": "StageMapButtonUI", "difficultyType": difficulty,
         "stars": [f"{path}/Button - Select/Stars/Star {i}/Star" for i in range(3)],
         "selectGo": f"{path}/Select", "goldLb": f"{path}/Button - Rewards/Text - Gold",
         "expLb": f"{path}/Button - Rewards/Text - Exp", "starLb": f"{path}/Button - Rewards/Text - Star",
         "button": f"{path}/Button - Select", "buttonAds": f"{path}/Button - Rewards"}],
        "children": [
            # the selection mark: a gold frame just around the row
            {"name": "Select", "active": False, "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[24, 24]), image(GOLD, raycast=False)]},
            {"name": "Button - Select", "components": [
                rt(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[620, 0]), image(color),
                {"$type": "Button"}],
             "children": [
                 {"name": "Text - Difficulty", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[40, 0], sizeDelta=[330, 0]),
                     text(50, CREAM, caption, align=3)]},
                 {"name": "Stars", "components": [
                     rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5], anchoredPosition=[-30, 0], sizeDelta=[180, 60])],
                  "children": stars}]},
            {"name": "Button - Rewards", "components": [
                rt(anchorMin=[1, 0], anchorMax=[1, 1], pivot=[1, 0.5], sizeDelta=[480, 0]),
                image([color[0] * 0.7, color[1] * 0.7, color[2] * 0.7, 1]), {"$type": "Button"}],
             "children": [reward("Gold", 20, "SmallIcons/icon_coin_03"), reward("Exp", 250, "SmallIcons/icon_exp_03"),
                          {"name": "Text - Star", "active": False, "components": [
                              centred(0, 0, 10, 10), text(20, CREAM, "0")]}]}]}


CAROUSEL = f"{B}/Button - Play Ads/Scroll View - Rewards"
# The popup pays the cell nearest to the list's own position. A cell's position is its left
# edge, so the pivot sits where the left edge of the cell snapped to the middle lands.
PIVOT_X = (VIEW / 2 - CELL / 2) / VIEW
carousel = {"name": "Scroll View - Rewards", "components": [
    rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[PIVOT_X, 0.5], anchoredPosition=[(PIVOT_X - 0.5) * VIEW, 62],
       sizeDelta=[VIEW, CELL]),
    {"$type": "ScrollRect", "content": f"{CAROUSEL}/Content", "horizontal": True, "vertical": False,
     "movementType": 0, "inertia": True, "decelerationRate": 0.135},
    {"$type": "RecyclingListView", "scrollDirection": 1, "loop": True, "snapping": True,
     "snapVelocityThreshold": 60, "snapWatchOffset": 0.5, "snapJumpToOffset": 0.5, "snapCellCenterOffset": 0.5,
     "snapTweenTime": 0.3}],
    "children": [{"name": "Content", "components": [rt(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[0, 0])]}]}

cell = {"name": "Reward Cell", "active": False, "components": [
    centred(0, 0, CELL, CELL), image([1, 0.96, 0.85, 0.25], raycast=False),
    {"$type": "UIMapRewardItem", "cellIdentifier": "reward", "icon": f"{B}/Reward Cell/Image - Icon",
     "textQuantity": f"{B}/Reward Cell/Text - Quantity"}],
    "children": [
        {"name": "Image - Icon", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-14, -14]), image(raycast=False, preserveAspect=True),
            {"$type": "UISmallIcon", "icon": f"{B}/Reward Cell/Image - Icon"}]},
        {"name": "Text - Quantity", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 2], sizeDelta=[0, 34]),
            text(30, CREAM, "")]}]}

video = {"name": "Button - Play Ads", "active": False, "components": [
    centred(-230, -320, 620, 200), image([0.42, 0.22, 0.5, 1]), {"$type": "Button"}],
    "children": [
        {"name": "Text - Caption", "components": [
            rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -8], sizeDelta=[0, 60]),
            text(38, CREAM, "PLAY WITH A VIDEO")]},
        {"name": "Strip", "components": [
            rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 62], sizeDelta=[VIEW, CELL]),
            image([0.12, 0.08, 0.05, 0.55], raycast=False)]},
        # the frame around the cell that a watched video pays
        {"name": "Frame", "components": [
            rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0.5], anchoredPosition=[0, 62],
               sizeDelta=[CELL + 10, CELL + 10]), image(GOLD, raycast=False)]},
        carousel]}

obj = {"name": P, "active": False, "components": [
    fill(), {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 20},
    # the whole box stays on screen, on a tall window too
    {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1},
    {"$type": "PopupStageMap", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
     "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True,
     "easyStar": f"{B}/Row - Easy", "normalStar": f"{B}/Row - Normal", "hardStar": f"{B}/Row - Hard",
     "scroller": CAROUSEL, "rewardItemPrefab": f"{B}/Reward Cell",
     "buttonPlay": f"{B}/Button - Play", "buttonPlayAds": f"{B}/Button - Play Ads"}],
    "children": [
        # dims the map and keeps its stages from being tapped through the popup
        {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6])]},
        {"name": "Box", "components": [centred(0, 0, 1240, 880), image(PARCHMENT)],
         "children": [
             {"name": "Border", "components": [
                 rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]), image(BROWN, raycast=False)]},
             {"name": "Text - Title", "components": [
                 rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -30], sizeDelta=[-240, 80]),
                 text(56, INK, "CHOOSE A DIFFICULTY")]},
             button("Button - Close", 560, 380, 90, 90, "X", size=52)]
         + [row(n, c, d, col, y) for (n, c, d, col), y in zip(ROWS, (200, 30, -140))]
         + [button("Button - Play", 390, -320, 380, 130, "PLAY", size=56), video, cell]}]}


def write(path):
    s = open(path).read()
    # under the shared panels (message popup, loading), over the screens
    s = put_top_object(s, obj, before="PanelController")
    s = set_component_field(s, "MenuUIController", "popupStageMap", P)
    json.loads(s)
    open(path, "w").write(s)


for scene in sys.argv[1:] or ["resources/Scenes/Menu.scene"]:
    write(scene)
