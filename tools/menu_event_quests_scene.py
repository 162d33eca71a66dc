#!/usr/bin/env python3
"""Writes the seven-day event screen into the menu scene: the top-level "EventQuestsCanvas"
object (seven day tabs, the selected day's progress bar and the scrolling list of its quests with
their claim buttons) and the menu controller's `panelEventQuests` reference to it. Rerunning
replaces only these two things.

Home's event button (its countdown to the event's end and its badge) is built by `home_button`
below and placed by tools/menu_home_scene.py, which owns home.

  python3 tools/menu_event_quests_scene.py [RESOURCES]   (default: the game's resources/)
"""
import os
import sys

from badge_scene import EVENT_QUEST, badge
from scene_text import put_top_object, resources_dir, set_component_field, write_scene_text
from ui_nodes import BROWN, CREAM, GOLD, INK, PARCHMENT, centred, fill, image, rt, text

ROOT = "EventQuestsCanvas"
P = f"{ROOT}/PanelEventQuests"
B = f"{P}/Box"
LIST = f"{B}/Scroll View - Quests"
CELL = f"{B}/Mission Cell"
DAYS = 7
TAB_W, TAB_H, TAB_GAP = 200, 150, 12
BOX_W, BOX_H = 1560, 960
# The list's cells are 90 high (the panel says so); the gap keeps them apart.
CELL_H, CELL_GAP = 90, 12
LIST_H = 5 * CELL_H + 4 * CELL_GAP + 20

TAB_FACE = [0.42, 0.28, 0.15, 1]    # an unselected tab: its tan label reads on it
TAB_LIT = [1, 0.95, 0.82, 1]        # the selected tab: its dark brown label reads on it
BAR_BACK = [0.3, 0.2, 0.1, 1]
BAR_FILL = [0.36, 0.66, 0.24, 1]
ROW_FACE = [0.98, 0.93, 0.8, 1]
CLAIM_FACE = [0.3, 0.55, 0.25, 1]
RED_INK = [0.55, 0.12, 0.05, 1]


def tab(day, x):
    path = f"{B}/Tabs/Tab {day + 1}"
    return {"name": f"Tab {day + 1}", "components": [
        centred(x, 0, TAB_W, TAB_H), image(TAB_FACE), {"$type": "Button"},
        {"$type": "UIDayQuest", "Index": day, "m_textDay": f"{path}/Text - Day", "lineActive": f"{path}/Line Active",
         "timeRemainUI": f"{path}/Countdown", "Button": path, "badgeUI": f"{path}/Badge"}],
        "children": [
            # the selected tab lights up and gets a gold line at its foot
            {"name": "Line Active", "active": False, "components": [fill(), image(TAB_LIT, raycast=False)],
             "children": [{"name": "Line", "components": [
                 rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 12]), image(GOLD, raycast=False)]}]},
            {"name": "Text - Day", "components": [
                rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -14], sizeDelta=[-10, 64]),
                text(46, [0.725, 0.612, 0.486, 1], f"DAY {day + 1}")]},
            {"name": "Countdown", "components": [
                # room for two lines: a longer language wraps the time below its words
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 16], sizeDelta=[-8, 62]),
                {"$type": "TimeRemainUI", "TimeLb": f"{path}/Countdown/Text - Time"}],
             "children": [{"name": "Text - Time", "components": [fill(), text(24, RED_INK)]}]},
            # type 0: the tab's dot follows its own day only, never the event's badge posts
            badge(f"{path}/Badge", 0, size=44, inset=(8, 8))]}


def mission_cell():
    return {"name": "Mission Cell", "active": False, "components": [
        # stretched across the list; the list sets its height and place
        rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[-20, CELL_H]), image(ROW_FACE, raycast=False),
        {"$type": "UIMissionDay", "cellIdentifier": "mission", "textDesc": f"{CELL}/Text - Desc",
         "textReward": f"{CELL}/Reward/Text - Reward", "ImgIcon": f"{CELL}/Reward/Image - Icon",
         "buttonClaim": f"{CELL}/Button - Claim"}],
        "children": [
            {"name": "Edge", "components": [
                rt(anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[10, 0]), image(BROWN, raycast=False)]},
            {"name": "Text - Desc", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0, 0.5], anchoredPosition=[34, 0], sizeDelta=[-620, 0]),
                text(32, INK, "", align=3, bold=False)]},
            {"name": "Reward", "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5], anchoredPosition=[-300, 0], sizeDelta=[250, 76])],
             "children": [
                 {"name": "Image - Icon", "components": [
                     rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], sizeDelta=[72, 72]),
                     image([1, 1, 1, 1], raycast=False, preserveAspect=True)]},
                 {"name": "Text - Reward", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0, 0.5], anchoredPosition=[84, 0], sizeDelta=[-84, 0]),
                     text(38, INK, "", align=3)]}]},
            {"name": "Button - Claim", "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5], anchoredPosition=[-24, 0], sizeDelta=[250, 70]),
                image(CLAIM_FACE), {"$type": "Button"}],
             "children": [{"name": "Text - Caption", "components": [fill(), text(34, CREAM, "CLAIM")]}]}]}


def popup():
    row = DAYS * TAB_W + (DAYS - 1) * TAB_GAP
    tabs = [tab(d, -row / 2 + TAB_W / 2 + d * (TAB_W + TAB_GAP)) for d in range(DAYS)]
    list_w = row
    return {"name": "PanelEventQuests", "active": False, "components": [
        fill(),
        {"$type": "PanelEventQuests", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
         "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True, "scroller": LIST, "cellTemplate": CELL},
        {"$type": "EventQuestsUI", "m_DayQuest": [f"{B}/Tabs/Tab {d + 1}" for d in range(DAYS)],
         "m_processbar": f"{B}/Progress/Fill", "panelEventQuests": P,
         "m_textTitle": f"{B}/Text - Title", "m_textHint": f"{B}/Text - Hint"}],
        "children": [
            # dims home and keeps its buttons from being pressed through the screen
            {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6])]},
            {"name": "Box", "components": [centred(0, 0, BOX_W, BOX_H), image(PARCHMENT)], "children": [
                {"name": "Border", "components": [
                    rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]), image(BROWN, raycast=False)]},
                {"name": "Text - Title", "components": [
                    rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -30], sizeDelta=[-260, 76]),
                    text(58, INK, "SEVEN-DAY EVENT")]},
                {"name": "Text - Hint", "components": [
                    rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -104], sizeDelta=[-260, 44]),
                    text(30, [0.4, 0.28, 0.14, 1], "", bold=False)]},
                {"name": "Button - Close", "components": [
                    rt(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-24, -24], sizeDelta=[96, 96]),
                    image(BROWN), {"$type": "Button"}],
                 "children": [{"name": "Text - Caption", "components": [fill(), text(56, CREAM, "X")]}]},
                {"name": "Tabs", "components": [
                    rt(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -166],
                       sizeDelta=[row, TAB_H])], "children": tabs},
                # the selected day's share of finished quests
                {"name": "Progress", "components": [
                    rt(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -340],
                       sizeDelta=[row, 34]), image(BAR_BACK, raycast=False)],
                 "children": [{"name": "Fill", "components": [
                     fill(), image(BAR_FILL, raycast=False, type=3, fillMethod=0, fillOrigin=0, fillAmount=0)]}]},
                {"name": "Scroll View - Quests", "components": [
                    rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 40],
                       sizeDelta=[list_w, LIST_H]), image([0.55, 0.4, 0.22, 0.25]), {"$type": "RectMask2D"},
                    {"$type": "ScrollRect", "content": f"{LIST}/Content", "horizontal": False, "vertical": True,
                     "movementType": 2, "inertia": True, "decelerationRate": 0.135, "scrollSensitivity": 30},
                    {"$type": "RecyclingListView", "scrollDirection": 0, "spacing": CELL_GAP, "paddingStart": 10,
                     "paddingEnd": 10}],
                 "children": [{"name": "Content", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0])]}]},
                mission_cell()]}]}


def canvas():
    # over home (5), the map (10) and the check-in (30), under the shared panels (100), so the
    # loading indicator of a request shows over it
    return {"name": ROOT, "components": [
        {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 35},
        # the whole row of tabs stays on screen, on a tall window too
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1}],
        "children": [popup()]}


def home_button(home, name, rect, edge, face):
    """Home's event button at `home`/Top/`name`: its label, the countdown to the event's end
    under it and the event's badge. Hidden until home finds an open event."""
    path = f"{home}/Top/{name}"
    return {"name": name, "active": False, "components": [
        rect, {"$type": "Image", "color": edge}, {"$type": "Button"},
        {"$type": "ButtonEventQuests", "m_textTime": f"{path}/Countdown", "m_textQuest": f"{path}/Text - Caption",
         "badgeUI": f"{path}/Badge"}],
        "children": [
            {"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-12, -12]),
                                             image(face, raycast=False)]},
            {"name": "Text - Caption", "components": [
                rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -10], sizeDelta=[-20, 50]),
                text(30, CREAM, "EVENT")]},
            {"name": "Countdown", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 12], sizeDelta=[-20, 46]),
                {"$type": "TimeRemainUI", "TimeLb": f"{path}/Countdown/Text - Time"}],
             "children": [{"name": "Text - Time", "components": [fill(), text(32, GOLD, "")]}]},
            badge(f"{path}/Badge", EVENT_QUEST, size=44, inset=(8, 8))]}


def write(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        s = f.read()
    s = put_top_object(s, canvas(), before="PanelController")
    s = set_component_field(s, "MenuUIController", "panelEventQuests", P)
    write_scene_text(path, s)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
