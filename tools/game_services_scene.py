#!/usr/bin/env python3
"""Writes the game services into the menu scene: the top-level "GameServices" object, which the
first menu keeps across scene loads (a later menu's removes itself), and the leaderboard list
the home screen's RANKING button opens, the top-level "LeaderboardCanvas". A battle started on its
own (a developer's path) runs without them. Rerunning replaces only these objects.

The list is a parchment box: its title, whose scores they are, and one row per board with the
board's name and the player's best there. Laid out at the 1920x1080 reference. Standard library
only.

  python3 tools/game_services_scene.py [RESOURCES]    edits RESOURCES/Scenes/Menu.scene
"""
import os
import sys

from scene_text import put_top_object, resources_dir, write_scene_text
from ui_nodes import BROWN, INK, PARCHMENT, button, centred, fill, image, rt, sorted_canvas, text

ROOT = "LeaderboardCanvas"
P = f"{ROOT}/PanelLeaderboard"
B = f"{P}/Box"
BOX_W, BOX_H = 1200, 820
BOARDS = 4
ROW_H, ROW_GAP, ROWS_TOP = 118, 18, 250
ROW = [0.86, 0.77, 0.58, 1]
GOLD_INK = [0.55, 0.33, 0.02, 1]


def services():
    return {"name": "GameServices", "components": [{"$type": "GameServicesWrapper"}]}


def row(i):
    name = f"Row {i + 1}"
    y = -(ROWS_TOP + i * (ROW_H + ROW_GAP))
    return {"name": name, "components": [
        rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, y], sizeDelta=[-120, ROW_H]),
        image(ROW, raycast=False)],
        "children": [
            {"name": "Text - Name", "components": [
                rt(anchorMin=[0, 0], anchorMax=[0.62, 1], sizeDelta=[-40, 0], anchoredPosition=[20, 0]),
                text(44, INK, "", align=3)]},
            {"name": "Text - Value", "components": [
                rt(anchorMin=[0.62, 0], anchorMax=[1, 1], sizeDelta=[-40, 0], anchoredPosition=[-20, 0]),
                text(48, GOLD_INK, "", align=5)]}]}


def panel():
    rows = [f"{B}/Row {i + 1}" for i in range(BOARDS)]
    return {"name": "PanelLeaderboard", "active": False, "components": [
        fill(),
        {"$type": "PanelLeaderboard", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
         "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True,
         "textTitle": f"{B}/Text - Title", "textUser": f"{B}/Text - User",
         "rowNames": [f"{r}/Text - Name" for r in rows], "rowValues": [f"{r}/Text - Value" for r in rows]}],
        "children": [
            # dims home and keeps its buttons from being pressed through the list
            {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6])]},
            {"name": "Box", "components": [centred(0, 0, BOX_W, BOX_H), image(PARCHMENT)],
             "children": [
                 {"name": "Border", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]),
                     image(BROWN, raycast=False)]},
                 {"name": "Text - Title", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -40],
                        sizeDelta=[-260, 80]), text(60, INK, "RANKING")]},
                 {"name": "Text - User", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -135],
                        sizeDelta=[-160, 70]), text(34, [0.32, 0.22, 0.1, 1], "", bold=False)]},
                 button("Button - Close", BOX_W / 2 - 72, BOX_H / 2 - 72, 96, 96, "X", size=56)]
             + [row(i) for i in range(BOARDS)]}]}


def canvas():
    return sorted_canvas(ROOT, 45, [panel()])


def write(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        s = f.read()
    for obj in (services(), canvas()):
        s = put_top_object(s, obj, before="PanelController")
    write_scene_text(path, s)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
