#!/usr/bin/env python3
"""Writes the mode choice and the Olympus panel into the menu scene.

  menu_modes_scene.py [RESOURCES]    edits RESOURCES/Scenes/Menu.scene (default: the game's resources/)

Only its own things change: the top-level "ModesCanvas" object (replaced, or added before
"PanelController") and the two fields "panelModeSelection" and "panelOlympus" of the
"MenuUIController" component; every other line stays as it is. Laid out at the 1920x1080
reference; the canvas matches the window's width, so the row of three always fits across and
the rows are spaced to fit down to a 21:9 window. Standard library only.
"""
import json
import os
import sys

from scene_text import put_top_text, set_component_field, write_scene_text, resources_dir

ROOT = "ModesCanvas"
MODES = f"{ROOT}/PanelModeSelection"
OLYMPUS = f"{ROOT}/PanelOlympus"

CREAM = [1, 0.96, 0.85, 1]
INK = [0.16, 0.1, 0.05, 1]
GOLD = [0.95, 0.78, 0.3, 1]


def rt(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"$type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill():
    return rt((0, 0), (1, 1))


def text(name, value, size, color, rect, style=1, align=4):
    return {"name": name, "components": [rect, {"$type": "Text", "text": value, "fontSize": size, "fontStyle": style,
                                                 "color": color, "alignment": align, "raycastTarget": False}]}


def image(name, color, rect, raycast=False, children=None):
    o = {"name": name, "components": [rect, {"$type": "Image", "color": color, "raycastTarget": raycast}]}
    if children:
        o["children"] = children
    return o


def back_button(path):
    """Top left, where a player looks for the way back."""
    return {"name": "Button - Back", "components": [
        rt((0, 1), (0, 1), (30, -30), (240, 90), (0, 1)), {"$type": "Image", "color": [0.45, 0.28, 0.1, 1]},
        {"$type": "Button"}],
        "children": [text("Text - Caption", "< BACK", 44, CREAM, fill())]}


def mode_button(name, title, subtitle, x, face, edge):
    return {"name": name, "components": [
        rt(pos=(x, -10), size=(520, 520)), {"$type": "Image", "color": edge}, {"$type": "Button"}],
        "children": [
            image("Face", face, rt((0, 0), (1, 1), (0, 0), (-24, -24))),
            text("Text - Title", title, 72, CREAM, rt((0, 1), (1, 1), (0, -50), (-40, 110), (0.5, 1))),
            text("Text - Subtitle", subtitle, 34, [1, 1, 1, 0.85], rt((0, 1), (1, 1), (0, -165), (-60, 100), (0.5, 1)), style=0),
            image("Status Band", [0, 0, 0, 0.45], rt((0, 0), (1, 0), (0, 30), (-24, 120), (0.5, 0))),
            text("Text - Status", "", 38, GOLD, rt((0, 0), (1, 0), (0, 30), (-44, 120), (0.5, 0)))]}


def won_count(label, x):
    return {"name": f"Won {label}", "components": [rt((0.5, 0), (0.5, 0), (x, 20), (300, 70), (0.5, 0))],
            "children": [text("Text - Label", label.upper(), 34, CREAM, rt((0, 0), (0.6, 1)), align=5),
                         text(f"Text - {label}", "0", 44, GOLD, rt((0.62, 0), (1, 1)), align=3)]}


def mode_selection():
    panel = {"$type": "PanelModeSelection", "animationType": 0, "canEscapeKeyClose": True,
             "buttonClose": f"{MODES}/Button - Back",
             "modeButtons": [f"{MODES}/Button - Campaign", f"{MODES}/Button - Olympus", f"{MODES}/Button - Hell"],
             "easyStageLb": f"{MODES}/Won Easy/Text - Easy", "normalStageLb": f"{MODES}/Won Normal/Text - Normal",
             "hardStageLb": f"{MODES}/Won Hard/Text - Hard"}
    return {"name": "PanelModeSelection", "active": False,
            "components": [fill(), {"$type": "Image", "color": [0.13, 0.11, 0.16, 1]}, panel],
            "children": [
                text("Text - Title", "CHOOSE YOUR BATTLE", 72, GOLD, rt((0, 1), (1, 1), (0, -30), (0, 100), (0.5, 1))),
                mode_button("Button - Campaign", "CAMPAIGN", "The road through Greece", -580,
                            [0.36, 0.5, 0.25, 1], [0.2, 0.3, 0.12, 1]),
                mode_button("Button - Olympus", "OLYMPUS", "Golden foes, coins to win", 0,
                            [0.78, 0.6, 0.18, 1], [0.5, 0.36, 0.06, 1]),
                mode_button("Button - Hell", "HELL", "Survive the endless nights", 580,
                            [0.5, 0.1, 0.08, 1], [0.26, 0.04, 0.03, 1]),
                text("Text - Won", "STAGES WON", 34, CREAM, rt((0.5, 0), (0.5, 0), (-640, 20), (300, 70), (0.5, 0))),
                won_count("Easy", -300), won_count("Normal", 40), won_count("Hard", 380),
                back_button(MODES)]}


def entry_template():
    return {"name": "Entry Template", "active": False, "components": [
        rt(pos=(0, -40), size=(500, 600)), {"$type": "Image", "color": [0.98, 0.9, 0.66, 1]}, {"$type": "Button"}],
        "children": [
            {"name": "Image - Icon", "components": [rt((0.5, 1), (0.5, 1), (0, -30), (240, 240), (0.5, 1)),
                                                    {"$type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False,
                                                     "preserveAspect": True}]},
            text("Text - Description", "", 30, INK, rt((0, 1), (1, 1), (0, -285), (-50, 130), (0.5, 1)), style=0),
            text("Text - Coin", "", 40, [0.45, 0.28, 0.02, 1], rt((0, 0), (1, 0), (0, 90), (-40, 56), (0.5, 0))),
            text("Text - Cooldown", "", 34, [0.6, 0.1, 0.08, 1], rt((0, 0), (1, 0), (0, 30), (-40, 52), (0.5, 0)))]}


def olympus_panel():
    panel = {"$type": "PanelOlympus", "animationType": 0, "canEscapeKeyClose": True,
             "buttonClose": f"{OLYMPUS}/Button - Back", "prototypeEntryButton": f"{OLYMPUS}/Entries/Entry Template"}
    return {"name": "PanelOlympus", "active": False,
            "components": [fill(), {"$type": "Image", "color": [0.46, 0.6, 0.8, 1]}, panel],
            "children": [
                image("Summit", [0.93, 0.92, 0.88, 1], rt((0, 0), (1, 0.3), (0, 0), (0, 0), (0.5, 0))),
                text("Text - Title", "MOUNT OLYMPUS", 72, [1, 0.92, 0.6, 1], rt((0, 1), (1, 1), (0, -30), (0, 100), (0.5, 1))),
                {"name": "Entries", "components": [fill()], "children": [entry_template()]},
                back_button(OLYMPUS)]}


def modes_object():
    return {"name": ROOT, "components": [
        {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 20},
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0}],
        "children": [mode_selection(), olympus_panel()]}


def one(o):
    return json.dumps(o, ensure_ascii=False)


def object_lines(obj):
    """One line per panel child, so a change reads as a diff."""
    head = {k: v for k, v in obj.items() if k != "children"}
    lines = ["  " + one(head)[:-1] + ', "children": [']
    for i, panel in enumerate(obj["children"]):
        ph = {k: v for k, v in panel.items() if k != "children"}
        kids = ",\n".join("      " + one(c) for c in panel["children"])
        tail = "]}" + ("," if i < len(obj["children"]) - 1 else "")
        lines.append("    " + one(ph)[:-1] + ', "children": [\n' + kids + tail)
    return "\n".join(lines) + "]}"


def write_scene(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    put_top_text(lines, ROOT, object_lines(modes_object()))
    # The controller's line: only its two fields change.
    text = set_component_field("\n".join(lines), "MenuUIController", "panelModeSelection", MODES)
    text = set_component_field(text, "MenuUIController", "panelOlympus", OLYMPUS)
    write_scene_text(path, text)


def main():
    resources = resources_dir(sys.argv)
    write_scene(resources)


if __name__ == "__main__":
    main()
