#!/usr/bin/env python3
"""Writes the seven-day check-in popup into the menu scene: the top-level "CheckInCanvas" object,
drawn over the home screen and under the shared message popup that shows what a claim paid, and
the menu controller's `popupSevenDayCheckIn` reference to it. Rerunning replaces only these two
things. The icon slots of each day are placed for that day's number of rewards in
RewardConfigData.asset, so rerun this after changing the check-in days.

  python3 tools/menu_checkin_scene.py [resources/Scenes/Menu.scene ...]
"""
import json
import os
import sys

from scene_text import put_top_object, set_component_field, write_scene_text

ROOT = "CheckInCanvas"
P = f"{ROOT}/PopupSevenDayCheckIn"
B = f"{P}/Box"
DAYS = 7
CELL_W, CELL_H, GAP = 196, 330, 14
MAX_ICONS = 2

BROWN = [0.55, 0.35, 0.12, 1]; INK = [0.2, 0.13, 0.06, 1]; CREAM = [1, 0.96, 0.85, 1]
PARCHMENT = [0.93, 0.86, 0.7, 1]; GOLD = [1, 0.8, 0.2, 1]
LOCKED_FACE = [0.72, 0.64, 0.5, 1]; CLAIMED_GREEN = [0.16, 0.46, 0.2, 0.82]


def rt(**k):
    d = {"$type": "RectTransform"}; d.update(k); return d


def centred(x, y, w, h, **k):
    return rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], anchoredPosition=[x, y], sizeDelta=[w, h], **k)


def fill(inset=0, **k):
    return rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-inset, -inset], **k)


def text(size, color, value="", align=4, bold=True):
    return {"$type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": 1 if bold else 0, "raycastTarget": False}


def image(color=None, sprite=None, raycast=False, **k):
    d = {"$type": "Image"}
    if color: d["color"] = color
    if sprite: d["sprite"] = sprite
    if not raycast: d["raycastTarget"] = False
    d.update(k); return d


def reward_counts(resources):
    """Rewards per check-in day, from the shipped asset; a day it lacks is drawn with one slot."""
    try:
        with open(os.path.join(resources, "RewardConfigData.asset"), encoding="utf-8") as f:
            days = json.load(f)["SevenDayCheckinRewards"]
        counts = [len(day["00"]) for day in days]
    except (OSError, KeyError, TypeError, ValueError) as e:
        raise SystemExit(f"RewardConfigData.asset: cannot read SevenDayCheckinRewards ({e})")
    return [min(MAX_ICONS, max(1, counts[i] if i < len(counts) else 1)) for i in range(DAYS)]


def icon_slot(path, i, x, size):
    return {"name": f"Item {i}", "active": False, "components": [
        centred(x, 10, size, size), image([1, 1, 1, 1], preserveAspect=True),
        {"$type": "BasicItemUI", "icon": f"{path}/Item {i}", "quantityLb": f"{path}/Item {i}/Text - Quantity"}],
        "children": [{"name": "Text - Quantity", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[0, 4], sizeDelta=[20, 40]),
            text(32, INK)]}]}


def day_cell(day, x, icons):
    path = f"{B}/Days/Day {day + 1}"
    size = 120 if icons == 1 else 84
    xs = [0] if icons == 1 else [-46, 46]
    return {"name": f"Day {day + 1}", "components": [
        centred(x, 20, CELL_W, CELL_H), image(LOCKED_FACE, raycast=True), {"$type": "Button"},
        {"$type": "SevenDayCheckInItemUI", "dayIndex": day, "btn": path,
         "canReceiveGo": f"{path}/Can Receive", "receivedGo": f"{path}/Received", "lockedGo": f"{path}/Locked",
         "dayLb": f"{path}/Text - Day", "quantityLb": f"{path}/Text - Quantity",
         "itemsUI": [f"{path}/Item {i}" for i in range(icons)]}],
        "children": [
            # the day to claim now: a gold face and a call to press it
            {"name": "Can Receive", "active": False, "components": [fill(), image(GOLD)],
             "children": [
                 {"name": "Glow", "components": [fill(16), image([1, 0.93, 0.6, 1])]},
                 {"name": "Text - Claim", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 12],
                        sizeDelta=[-16, 52]), text(36, [0.6, 0.1, 0.05, 1], "CLAIM!")]}]},
            {"name": "Text - Day", "components": [
                rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -10], sizeDelta=[-10, 54]),
                text(38, INK, f"DAY {day + 1}")]}]
        + [icon_slot(path, i, xs[i], size) for i in range(icons)]
        + [{"name": "Text - Quantity", "active": False, "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 66], sizeDelta=[-10, 50]),
            text(40, INK)]},
           # a day still ahead: dimmed
           {"name": "Locked", "active": False, "components": [fill(), image([0.25, 0.2, 0.15, 0.45])]},
           # a day already claimed: a green veil with a check mark
           # under the day label, which stays readable
           {"name": "Received", "active": False, "components": [
               rt(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0], sizeDelta=[0, -64]),
               image(CLAIMED_GREEN)],
            "children": [
                {"name": "Text - Check", "components": [centred(0, 20, CELL_W, 150), text(120, CREAM, "\u2713")]},
                {"name": "Text - Claimed", "components": [
                    rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 12], sizeDelta=[-10, 48]),
                    text(32, CREAM, "CLAIMED")]}]}]}


def popup(resources):
    counts = reward_counts(resources)
    row = DAYS * CELL_W + (DAYS - 1) * GAP
    cells = [day_cell(d, -row / 2 + CELL_W / 2 + d * (CELL_W + GAP), counts[d]) for d in range(DAYS)]
    return {"name": "PopupSevenDayCheckIn", "active": False, "components": [
        fill(),
        {"$type": "PopupSevenDayCheckIn", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
         "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True,
         "items": [f"{B}/Days/Day {d + 1}" for d in range(DAYS)], "timeRemainUI": f"{B}/Countdown"}],
        "children": [
            # dims home and keeps its buttons from being pressed through the popup
            {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6], raycast=True)]},
            {"name": "Box", "components": [centred(0, 0, row + 90, 620), image(PARCHMENT, raycast=True)],
             "children": [
                 {"name": "Border", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]), image(BROWN)]},
                 {"name": "Text - Title", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -34], sizeDelta=[-260, 80]),
                     text(60, INK, "DAILY CHECK-IN")]},
                 {"name": "Text - Hint", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -110], sizeDelta=[-260, 46]),
                     text(32, [0.4, 0.28, 0.14, 1], "Come back every day: one reward a day, seven in all", bold=False)]},
                 {"name": "Button - Close", "components": [
                     rt(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-24, -24], sizeDelta=[96, 96]),
                     image(BROWN, raycast=True), {"$type": "Button"}],
                  "children": [{"name": "Text - Caption", "components": [fill(), text(56, CREAM, "X")]}]},
                 {"name": "Days", "components": [centred(0, -40, row, CELL_H)], "children": cells},
                 {"name": "Countdown", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 22], sizeDelta=[-120, 60]),
                     {"$type": "TimeRemainUI", "TimeLb": f"{B}/Countdown/Text - Time"}],
                  "children": [{"name": "Text - Time", "components": [fill(), text(42, [0.45, 0.12, 0.06, 1])]}]}]}]}


def canvas(resources):
    return {"name": ROOT, "components": [
        {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 30},
        # the whole row of days stays on screen, on a tall window too
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1}],
        "children": [popup(resources)]}


def write(path):
    resources = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    with open(path, encoding="utf-8") as f:
        s = f.read()
    # under the shared panels (the reward popup, loading), over the screens
    s = put_top_object(s, canvas(resources), before="PanelController")
    s = set_component_field(s, "MenuUIController", "popupSevenDayCheckIn", P)
    write_scene_text(path, s)


if __name__ == "__main__":
    for scene in sys.argv[1:] or [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                                               "Scenes", "Menu.scene")]:
        write(scene)
