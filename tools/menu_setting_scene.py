#!/usr/bin/env python3
"""Writes the settings popup into the menu scene: the top-level "SettingCanvas" object, drawn
over home and the screens and under the shared message popup and loading panels (its questions
and notices show over it), and the menu controller's `popupSetting` reference to it. Rerunning
replaces only these two things.

  python3 tools/menu_setting_scene.py [resources-folder]
"""
import os
import sys

from scene_text import put_top_object, resources_dir, set_component_field, write_scene_text
from ui_nodes import BROWN, CREAM, GOLD, INK, PARCHMENT, button, centred, fill, image, rt, sorted_canvas, text

ROOT = "SettingCanvas"
P = f"{ROOT}/PopupSetting"
B = f"{P}/Box"
BOX_W, BOX_H = 1400, 900
LABEL_X = -640  # left edge of the row labels, from the box's centre
ROW_X = 110     # centre of what a row holds
TRACK = [0.36, 0.25, 0.12, 1]
# The game's page in the store; a desktop copies it to the clipboard.
STORE_LINK = "https://hellas.example.org/store"
LEVELS = [("Low", "LOW"), ("Normal", "NORMAL"), ("High", "HIGH")]
BUTTONS = [  # name, caption, field, x, y
    ("Button - Language", "LANGUAGE", "buttonLanguage", -420, -110),
    ("Button - Avatar", "AVATAR", "buttonAvatar", 0, -110),
    ("Button - Gift Code", "GIFT CODE", "buttonGiftCode", 420, -110),
    ("Button - Share", "SHARE", "buttonShare", -420, -240),
    ("Button - Backup", "BACK UP", "buttonBackup", 0, -240),
    ("Button - Restore", "RESTORE", "buttonRestore", 420, -240),
]


def label(name, y, caption):
    return {"name": name, "components": [
        rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0, 0.5], anchoredPosition=[LABEL_X, y],
           sizeDelta=[340, 70]), text(44, INK, caption, align=3)]}


def slider(name, y):
    """A track whose width is the value's range: the fill grows from the left, the knob rides on it."""
    path = f"{B}/Volumes/{name}"
    return {"name": name, "components": [
        centred(ROW_X, y, 780, 36), image(TRACK),
        {"$type": "Slider", "fillRect": f"{path}/Fill", "handleRect": f"{path}/Handle", "value": 1}],
        "children": [
            {"name": "Fill", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                            image(GOLD, raycast=False)]},
            {"name": "Handle", "components": [rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], sizeDelta=[44, 76]),
                                              image(BROWN, raycast=False)],
             "children": [{"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-12, -12]), image(CREAM, raycast=False)]}]}]}


def level_item(i, name, caption):
    """A level's button; a gold frame around it marks the chosen one."""
    path = f"{B}/Graphics/{name}"
    x = ROW_X - 290 + i * 290
    o = button(name, x, 0, 260, 84, caption, size=40)
    o["components"].append({"$type": "GraphicSettingItemUI", "selectedGo": f"{path}/Selected", "button": path})
    bar = lambda n, **k: {"name": n, "components": [rt(**k), image(GOLD, raycast=False)]}
    o["children"].append({"name": "Selected", "active": False, "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[20, 20])], "children": [
        bar("Top", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 10]),
        bar("Bottom", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 10]),
        bar("Left", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], sizeDelta=[10, 0]),
        bar("Right", anchorMin=[1, 0], anchorMax=[1, 1], pivot=[1, 0.5], sizeDelta=[10, 0])]})
    return o


def box():
    return {"name": "Box", "components": [centred(0, 0, BOX_W, BOX_H), image(PARCHMENT)], "children": [
        {"name": "Border", "components": [
            rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 16]), image(BROWN, raycast=False)]},
        {"name": "Text - Title", "components": [
            rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -34], sizeDelta=[-260, 80]),
            text(60, INK, "SETTINGS")]},
        button("Button - Close", BOX_W / 2 - 72, BOX_H / 2 - 72, 96, 96, "X", size=56),
        {"name": "Volumes", "components": [fill(), {"$type": "MusicSetting", "musicSlider": f"{B}/Volumes/Slider - Music",
                                                     "soundSlider": f"{B}/Volumes/Slider - Sound"}],
         "children": [label("Text - Music", 250, "MUSIC"), slider("Slider - Music", 250),
                      label("Text - Sound", 150, "SOUND"), slider("Slider - Sound", 150)]},
        label("Text - Graphics", 30, "GRAPHICS"),
        {"name": "Graphics", "components": [centred(0, 30, BOX_W, 100)],
         "children": [level_item(i, name, caption) for i, (name, caption) in enumerate(LEVELS)]},
        {"name": "Rule", "components": [centred(0, -40, BOX_W - 160, 4), image(BROWN, raycast=False)]},
    ] + [button(name, x, y, 380, 100, caption, size=42) for name, caption, _, x, y in BUTTONS] + [
        {"name": "Text - Version", "components": [
            rt(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], anchoredPosition=[-40, 24], sizeDelta=[600, 50]),
            text(32, [0.4, 0.28, 0.14, 1], "", align=5, bold=False)]}]}


def popup():
    fields = {field: f"{B}/{name}" for name, _, field, _, _ in BUTTONS}
    return {"name": "PopupSetting", "active": False, "components": [
        fill(),
        dict({"$type": "PopupSetting", "animationType": 1, "content": B, "overlay": f"{P}/Overlay",
              "buttonClose": f"{B}/Button - Close", "canEscapeKeyClose": True,
              "graphics": [f"{B}/Graphics/{name}" for name, _ in LEVELS], "versionLb": f"{B}/Text - Version",
              "storeLink": STORE_LINK}, **fields)],
        "children": [
            # dims home and keeps its buttons from being pressed through the popup
            {"name": "Overlay", "components": [fill(), image([0, 0, 0, 0.6])]},
            box()]}


def canvas():
    return sorted_canvas(ROOT, 50, [popup()])


def write(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        s = f.read()
    # under the shared panels (questions, notices, loading), over the screens
    s = put_top_object(s, canvas(), before="PanelController")
    s = set_component_field(s, "MenuUIController", "popupSetting", P)
    write_scene_text(path, s)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
