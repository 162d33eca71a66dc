#!/usr/bin/env python3
"""Writes the testers' overlays into the menu and battle scenes: the top-level "DevTools" object
(drawn under the cheat panel) and the start-up object's `logViewer` and `fpsDisplay` references to
the parts of it that show-log shows. The build label decides for itself as its scene starts; the
rest (frame rate, push token, recorder key, a click on the frame rate for a screenshot) lives under
"DevOverlay", hidden unless show-log is on, so a player's R key records nothing. Rerunning
replaces only these three things.

  python3 tools/devtools_scene.py [resources/Scenes/Menu.scene resources/Scenes/Battle.scene ...]
"""
import json
import os
import re
import sys

from scene_text import put_top_object, write_scene_text
from ui_nodes import rt, sorted_canvas, text

ROOT = "DevTools"
OVERLAY = f"{ROOT}/DevOverlay"
LOG = f"{ROOT}/LogViewer"
FPS = f"{OVERLAY}/Fps"
ORDER = 250  # over every screen, under the cheat panel (300)
VERSION, VERSION_CODE = "1.0", 1
WHITE = [1, 1, 1, 1]
SHADE = [0, 0, 0, 0.55]


def corner(anchor, pivot, x, y, w, h):
    return rt(anchorMin=anchor, anchorMax=anchor, pivot=pivot, anchoredPosition=[x, y], sizeDelta=[w, h])


# Where each piece sits: the menu has room at the top centre (between the player card and home's
# buttons) and at the right under those buttons; the battle keeps its top for the army orders and
# has room in the right part of the spawn bar.
MENU = {"label": ([0.5, 1], -70, -58, 1), "fps": ([0.5, 1], -40, -4), "log": ([1, 1], -16, -130, 900, 310, 12)}
BATTLE = {"label": ([1, 0], -600, 152, 5), "fps": ([1, 0], -16, 150), "log": ([1, 0], -16, 8, 1100, 136, 5)}


def build_label(at):
    anchor, x, y, align = at["label"]
    return {"name": "BuildLabel", "components": [
        corner(anchor, anchor, x, y, 600, 36),
        text(24, [1, 1, 1, 0.85], f"Test build {VERSION} ({VERSION_CODE})", align=align, bold=False,
             horizontalOverflow=1),
        {"$type": "BuildSetup", "buildSetupType": 3, "version": VERSION, "versionCode": VERSION_CODE,
         "productsName": ["Hellas"], "canShowUI": False}]}


def fps(at):
    # The background grows from its anchor with the text each frame; the text sits in its middle.
    anchor, x, y = at["fps"]
    return {"name": "Fps", "components": [
        corner(anchor, anchor, x, y, 10, 10),
        {"$type": "Console", "bgFps": f"{FPS}/Background", "textFps": f"{FPS}/Background/Text - Fps"}],
        "children": [
            # a click on the line takes a screenshot
            {"name": "Background", "components": [
                corner(anchor, anchor, 0, 0, 18, 14), {"$type": "Image", "color": SHADE},
                {"$type": "Button", "transition": 0}],
             "children": [
                 {"name": "Text - Fps", "components": [
                     rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[900, 60]),
                     text(28, WHITE, "", align=4, bold=False, horizontalOverflow=1)]}]}]}


def overlay(at):
    return {"name": "DevOverlay", "active": False, "components": [
        rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])], "children": [
        fps(at),
        {"name": "Token", "components": [
            corner([0.5, 1], [0.5, 1], 0, -110, 1400, 90),
            text(24, WHITE, "", align=1, bold=False), {"$type": "FireTokenDebugText"}]},
        {"name": "Recorder", "components": [
            rt(), {"$type": "ScreenRecorder", "framesPerSecond": 10, "folder": "Recordings"},
            {"$type": "BattleOperator", "recorder": f"{OVERLAY}/Recorder"},
            {"$type": "CaptureScreen", "width": 1920, "height": 1080, "button": f"{FPS}/Background"}]}]}


def log_viewer(at):
    # the last lines of the log; clicks go through to the screen below
    anchor, x, y, w, h, lines = at["log"]
    return {"name": "LogViewer", "active": False, "components": [
        corner(anchor, anchor, x, y, w, h), {"$type": "Image", "color": SHADE, "raycastTarget": False},
        {"$type": "RectMask2D"},
        {"$type": "LogViewer", "text": f"{LOG}/Text - Log", "maxLines": lines, "maxLineLength": 160}], "children": [
        {"name": "Text - Log", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, -16]),
            text(20, WHITE, "", align=6, bold=False, horizontalOverflow=1)]}]}


def canvas(at):
    return sorted_canvas(ROOT, ORDER, [build_label(at), log_viewer(at), overlay(at)])


def set_setup_field(s, field, value):
    """The start-up object's block keeps one field a line: replace the field's line, or add it
    after the block's first field."""
    start = s.index('"$type": "GameSetup",')
    end = s.index("}]}", start)
    block = s[start:end]
    line = f'    "{field}": {json.dumps(value, ensure_ascii=False)},'
    pat = re.compile(r'^    "%s": .*$' % re.escape(field), re.M)
    if pat.search(block):
        block = pat.sub(lambda m: line if m.group(0).endswith(",") else line[:-1], block, count=1)
    else:
        block = block.replace('"$type": "GameSetup",\n', '"$type": "GameSetup",\n' + line + "\n", 1)
    return s[:start] + block + s[end:]


def write(path):
    with open(path, encoding="utf-8") as f:
        s = f.read()
    at = BATTLE if os.path.basename(path).startswith("Battle") else MENU
    s = put_top_object(s, canvas(at), before="PanelController")
    s = set_setup_field(s, "fpsDisplay", OVERLAY)
    s = set_setup_field(s, "logViewer", LOG)
    write_scene_text(path, s)


if __name__ == "__main__":
    scenes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Scenes")
    for scene in sys.argv[1:] or [os.path.join(scenes, "Menu.scene"), os.path.join(scenes, "Battle.scene")]:
        write(scene)
