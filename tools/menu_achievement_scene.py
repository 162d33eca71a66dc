#!/usr/bin/env python3
"""Writes the achievements panel into the menu scene: the top-level "AchievementCanvas" object,
drawn over the home screen and under the shared panels (the message popup, loading), and the menu
controller's `panelAchievement` reference to it. Rerunning replaces only these two things.

The panel is a parchment box with a scrolling list of one wide cell per achievement: its medallion,
its title and what it asks, the first reward's picture and amount, and a claim button once the
achievement is complete. Laid out at the 1920x1080 reference. Standard library only.

  python3 tools/menu_achievement_scene.py [RESOURCES]    edits RESOURCES/Scenes/Menu.scene
"""
import os
import sys

from scene_text import put_top_object, resources_dir, set_component_field, write_scene_text
from ui_nodes import BROWN, CREAM, GREEN, INK, PARCHMENT, button, centred, fill, image, rt, sorted_canvas, text

ROOT = "AchievementCanvas"
P = f"{ROOT}/PanelAchievement"
B = f"{P}/Box"
LIST = f"{B}/Scroll View"
CELL = f"{B}/Cell"
BOX_W, BOX_H = 1560, 980
# The list's cells are this tall: the panel asks the list for this size.
CELL_H = 273.2
ROW = [0.86, 0.77, 0.58, 1]
ROW_EDGE = [0.62, 0.46, 0.24, 1]
GOLD_INK = [0.55, 0.33, 0.02, 1]


def left(x, y, w, h):
    """A rectangle whose top left corner sits (x, -y) from the cell's top left."""
    return rt(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[x, -y], sizeDelta=[w, h])


def cell():
    return {"name": "Cell", "active": False, "components": [
        # full width of the list; the list sets the height and the place
        rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[-24, CELL_H]), image(ROW_EDGE, raycast=False),
        {"$type": "UIAchievementItem", "cellIdentifier": "achievement",
         "icon": f"{CELL}/Image - Icon", "textCaption": f"{CELL}/Text - Caption", "textDesc": f"{CELL}/Text - Desc",
         "textReward": f"{CELL}/Reward/Text - Reward", "rewardIcon": f"{CELL}/Reward/Image - Reward",
         "buttonClaim": f"{CELL}/Button - Claim"}],
        "children": [
            {"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-8, -8]),
                                            image(ROW, raycast=False)]},
            {"name": "Image - Icon", "components": [
                rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[32, 0],
                   sizeDelta=[200, 200]), image([1, 1, 1, 1], raycast=False, preserveAspect=True)]},
            {"name": "Text - Caption", "components": [left(262, 30, 640, 70), text(50, INK, "", align=3)]},
            {"name": "Text - Desc", "components": [
                left(262, 108, 640, 140), text(36, [0.32, 0.22, 0.1, 1], "", align=0, bold=False)]},
            # the first reward: its small picture and amount
            {"name": "Reward", "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5], anchoredPosition=[-330, 0],
                   sizeDelta=[230, 110])],
             "children": [
                 {"name": "Image - Reward", "components": [
                     rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], sizeDelta=[90, 90]),
                     image([1, 1, 1, 1], raycast=False, preserveAspect=True),
                     {"$type": "UISmallIcon", "icon": f"{CELL}/Reward/Image - Reward"}]},
                 {"name": "Text - Reward", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0, 0.5], anchoredPosition=[100, 0],
                        sizeDelta=[-100, 0]), text(50, GOLD_INK, "", align=3)]}]},
            # shown once the achievement is complete: CLAIM, or a dimmed CLAIMED
            {"name": "Button - Claim", "active": False, "components": [
                rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], pivot=[1, 0.5], anchoredPosition=[-36, 0],
                   sizeDelta=[270, 110]), image(GREEN), {"$type": "Button"}],
             "children": [{"name": "Text - Caption", "components": [fill(), text(44, CREAM, "CLAIM")]}]}]}


def scroll_view():
    return {"name": "Scroll View", "components": [
        rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, -55], sizeDelta=[-60, -170]),
        # a pale well behind the cells, which also takes the drags between them
        image([0.8, 0.7, 0.5, 0.5]),
        {"$type": "ScrollRect", "content": f"{LIST}/Content", "viewport": LIST, "horizontal": False, "vertical": True,
         "movementType": 1, "inertia": True, "decelerationRate": 0.135},
        {"$type": "RecyclingListView", "scrollDirection": 0, "spacing": 14, "paddingStart": 12, "paddingEnd": 12}],
        "children": [{"name": "Content", "components": [
            rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0])]}]}


def panel():
    return {"name": "PanelAchievement", "active": False, "components": [
        fill(),
        {"$type": "PanelAchievement", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
         "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True,
         "cellPrefab": CELL, "scroller": LIST, "textTitle": f"{B}/Text - Title"}],
        "children": [
            # dims home and keeps its buttons from being pressed through the panel
            {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6])]},
            {"name": "Box", "components": [centred(0, 0, BOX_W, BOX_H), image(PARCHMENT)],
             "children": [
                 {"name": "Border", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]), image(BROWN, raycast=False)]},
                 {"name": "Text - Title", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -34], sizeDelta=[-260, 80]),
                     text(60, INK, "ACHIEVEMENTS")]},
                 button("Button - Close", BOX_W / 2 - 72, BOX_H / 2 - 72, 96, 96, "X", size=56),
                 scroll_view(),
                 cell()]}]}


def canvas():
    return sorted_canvas(ROOT, 40, [panel()])


def write(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        s = f.read()
    # under the shared panels (the reward popup, loading), over the screens
    s = put_top_object(s, canvas(), before="PanelController")
    s = set_component_field(s, "MenuUIController", "panelAchievement", P)
    write_scene_text(path, s)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
