#!/usr/bin/env python3
"""Writes the developer scene resources/Scenes/UnitTest.scene (opened with `hellas --scene
UnitTest`; it stays out of BuildSettings.json, so the game never lists it): a small field with
the battle's unit pools and one spawn point per side, a top bar (name filter, attack toggle,
game speed, clear) and, below the field, a scrolled list of stat rows that UnitTestTool copies
from the hidden "PrototypeItem" row, one per troop template. The castle and resource row
templates stand hidden beside it. The whole file is this script's; rerunning writes it again.

  python3 tools/unit_test_scene.py [resources]
"""
import os
import sys

from scene_text import node, resources_dir, write_scene_text
from ui_nodes import BROWN, CREAM, GOLD, GREEN, INK, PARCHMENT, centred, fill, image, rt, sorted_canvas, text

CANVAS = "UnitTestCanvas"
BAR = f"{CANVAS}/TopBar"
VIEW = f"{CANVAS}/Rows/Viewport"
CONTENT = f"{VIEW}/Content"
PANEL_H = 560  # the rows' panel along the bottom; the field shows above it
BAR_H = 100
ROW_H, ROW_GAP = 132, 8
TITLE_W = 250
FIELD_FACE = [1, 0.98, 0.92, 1]
HINT_INK = [0.55, 0.45, 0.32, 1]
RED = [0.62, 0.2, 0.15, 1]
BLUE = [0.2, 0.35, 0.6, 1]
SIDE_X = 10  # the spawn points' distance from the middle of the field

# input field, row caption, the record's field it edits
BATTLE_INPUTS = [
    ("inputHitPoint", "HP"), ("inputBlock", "Block"), ("inputDamage", "Damage"), ("inputAtkRange", "Atk range"),
    ("inputSightRange", "Sight"), ("inputBAT", "Atk time"), ("inputMS", "Speed"), ("inputCritical", "Critical"),
]
TROOP_INPUTS = BATTLE_INPUTS + [
    ("inputInjuredAdjust", "Injured"), ("inputMoveAdjust", "Move adj"), ("inputFoodCost", "Food"),
    ("inputPopulationCost", "Population"), ("inputPreparingDuration", "Prepare s"),
]
INPUT_W, INPUT_GAP = 116, 6
TALENT_LISTS = 3
TALENT_W, COSTUME_W, LINE2_H = 340, 230, 46


def top_left(x, y, w, h, **k):
    return rt(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[x, y], sizeDelta=[w, h], **k)


def label(name, x, y, w, h, caption, size=22, color=INK, align=3, bold=False):
    return {"name": name, "components": [top_left(x, y, w, h), text(size, color, caption, align=align, bold=bold)]}


def input_field(path, name, x, y, w, h, hint="", size=24):
    """A one-line text box: the rim takes the clicks, the face lights up while it has the keyboard."""
    me = f"{path}/{name}"
    return {"name": name, "components": [
        top_left(x, y, w, h), image(BROWN), {"$type": "RectMask2D"},
        {"$type": "InputField", "targetGraphic": f"{me}/Face", "textComponent": f"{me}/Text",
         "placeholder": f"{me}/Placeholder", "characterLimit": 16 if not hint else 40, "caretColor": INK,
         "caretWidth": 3,
         "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.96, 0.96, 0.96, 1],
                    "pressedColor": [0.9, 0.9, 0.86, 1], "selectedColor": [1, 1, 0.75, 1],
                    "disabledColor": [0.78, 0.78, 0.78, 0.5], "colorMultiplier": 1, "fadeDuration": 0.1}}],
        "children": [
            {"name": "Face", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-4, -4]),
                                             image(FIELD_FACE, raycast=False)]},
            {"name": "Placeholder", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, 0]),
                                                    text(size, HINT_INK, hint, align=3, bold=False, fontStyle=2,
                                                         horizontalOverflow=1)]},
            {"name": "Text", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, 0]),
                                             text(size, INK, align=3, bold=False, horizontalOverflow=1)]}]}


def flat_button(name, x, y, w, h, caption, color, size=24, active=True):
    o = {"name": name, "components": [top_left(x, y, w, h), image(color), {"$type": "Button"}],
         "children": [{"name": "Text - Caption", "components": [fill(), text(size, CREAM, caption)]}]}
    if not active:
        o["active"] = False
    return o


def dropdown(path, name, x, y, w, h):
    """A choice list: the caption and an arrow on a box; the hidden template below it holds one
    option row (label, check mark) that the list copies per option."""
    me = f"{path}/{name}"
    item = f"{me}/Template/Item"
    return {"name": name, "components": [
        top_left(x, y, w, h), image(FIELD_FACE),
        {"$type": "Dropdown", "captionText": f"{me}/Label", "listTemplate": f"{me}/Template",
         "itemText": f"{item}/Item Label", "itemCheckmark": f"{item}/Item Checkmark",
         "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.96, 0.96, 0.96, 1],
                    "pressedColor": [0.85, 0.85, 0.8, 1], "selectedColor": [1, 1, 0.9, 1],
                    "disabledColor": [0.6, 0.58, 0.55, 0.45], "colorMultiplier": 1, "fadeDuration": 0.1}}],
        "children": [
            {"name": "Label", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[-10, 0],
                                                sizeDelta=[-40, 0]),
                                             text(17, INK, align=3, bold=False, horizontalOverflow=1)]},
            {"name": "Arrow", "components": [rt(anchorMin=[1, 0], anchorMax=[1, 1], pivot=[1, 0.5],
                                                anchoredPosition=[-6, 0], sizeDelta=[24, 0]),
                                             text(18, BROWN, "\u25bc")]},
            {"name": "Template", "active": False, "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[0, -2], sizeDelta=[0, 48]),
                image(BROWN)],
             "children": [
                 {"name": "Item", "components": [
                     rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -4], sizeDelta=[-8, 40]),
                     image(PARCHMENT), {"$type": "Button"}],
                  "children": [
                      {"name": "Item Checkmark", "components": [
                          rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[16, 0], sizeDelta=[14, 14]),
                          image(GREEN, raycast=False)]},
                      {"name": "Item Label", "components": [
                          rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[16, 0], sizeDelta=[-48, 0]),
                          text(17, INK, align=3, bold=False, horizontalOverflow=1)]}]}]}]}


def stat_inputs(path, inputs):
    """Line one of a row: a caption over each input, left to right after the title."""
    out, fields = [], {}
    for i, (field, caption) in enumerate(inputs):
        x = TITLE_W + i * (INPUT_W + INPUT_GAP)
        name = f"Input - {field[5:]}"
        out.append(label(f"Caption - {field[5:]}", x, -6, INPUT_W, 24, caption, size=18, color=BROWN))
        out.append(input_field(path, name, x, -30, INPUT_W, 40))
        fields[field] = f"{path}/{name}"
    return out, fields


def row(name, component, inputs, talents, costume, active=False):
    """One row: the title and the stat inputs, then the choice lists, spawn, reload and save."""
    path = f"{CONTENT}/{name}"
    children, fields = stat_inputs(path, inputs)
    line2 = -ROW_H + LINE2_H + 12
    children.insert(0, {"name": "Text - Title", "components": [top_left(12, -8, TITLE_W - 16, 56),
                                                               text(21, INK, name, align=3, horizontalOverflow=1)]})
    children.append(flat_button("Button - Spawn Left", 12, line2, 110, LINE2_H, "\u25c0 Left", BLUE, size=22))
    children.append(flat_button("Button - Spawn Right", 128, line2, 110, LINE2_H, "Right \u25b6", RED, size=22))
    x = TITLE_W
    lists = []
    for i in range(talents):
        children.append(dropdown(path, f"Dropdown - Talent {i}", x, line2, TALENT_W, LINE2_H))
        lists.append(f"{path}/Dropdown - Talent {i}")
        x += TALENT_W + 10
    if costume:
        children.append(dropdown(path, "Dropdown - Costume", x, line2, COSTUME_W, LINE2_H))
        x += COSTUME_W + 10
    children.append(flat_button("Button - Reload", x, line2, 150, LINE2_H, "Reload", BROWN, active=False))
    children.append(flat_button("Button - Save", x + 160, line2, 150, LINE2_H, "Save", GREEN, active=False))
    me = {"$type": component, "textTitle": f"{path}/Text - Title",
          "buttonReload": f"{path}/Button - Reload", "buttonSave": f"{path}/Button - Save",
          "buttonSpawnLeft": f"{path}/Button - Spawn Left", "buttonSpawnRight": f"{path}/Button - Spawn Right",
          "sideSpawnLeft": 1, "sideSpawnRight": 2}
    me.update(fields)
    if talents:
        me["dropdownsTalent"] = lists
    if costume:
        me["dropdownCostume"] = f"{path}/Dropdown - Costume"
    o = {"name": name, "components": [
        rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[-16, ROW_H]), image(PARCHMENT, raycast=False),
        me], "children": children}
    if not active:
        o["active"] = False
    return o


def rows_panel():
    return {"name": "Rows", "components": [
        rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, PANEL_H]), image([0.3, 0.2, 0.1, 0.85])],
        "children": [{"name": "Viewport", "components": [
            rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-16, -16]), image([0, 0, 0, 0]), {"$type": "RectMask2D"},
            {"$type": "ScrollRect", "content": CONTENT, "viewport": VIEW, "horizontal": False, "vertical": True,
             "movementType": 2, "inertia": True, "decelerationRate": 0.135, "scrollSensitivity": 60}],
            "children": [{"name": "Content", "components": [
                rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 0])],
                "children": [
                    row("PrototypeItem", "PrototypeItem", TROOP_INPUTS, TALENT_LISTS, True),
                    row("PrototypeItemCastle", "PrototypeItemCastle", BATTLE_INPUTS, TALENT_LISTS, False),
                    row("PrototypeItemRes", "PrototypeItemRes", BATTLE_INPUTS, 0, False)]}]}]}


def top_bar():
    slider = f"{BAR}/Slider - Timing"
    toggle = f"{BAR}/Toggle - AutoAttack"
    return {"name": "TopBar", "components": [
        rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, BAR_H]), image([0.3, 0.2, 0.1, 0.85])],
        "children": [
            label("Text - Title", 24, -20, 260, 60, "UNIT TEST", size=40, color=GOLD, bold=True),
            input_field(BAR, "InputField - Name", 300, -20, 460, 60, hint="Filter by name", size=30),
            {"name": "Toggle - AutoAttack", "components": [
                top_left(800, -20, 300, 60), image([0, 0, 0, 0]),
                {"$type": "Toggle", "isOn": False, "targetGraphic": f"{toggle}/Box", "graphic": f"{toggle}/Box/Check"}],
             "children": [
                 {"name": "Box", "components": [top_left(0, -6, 48, 48), image(FIELD_FACE)],
                  "children": [{"name": "Check", "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-14, -14]), image(GREEN, raycast=False)]}]},
                 label("Text - Label", 60, 0, 240, 60, "Auto attack", size=30, color=CREAM)]},
            label("Text - Speed", 1140, -20, 120, 60, "Speed", size=30, color=CREAM),
            {"name": "Slider - Timing", "components": [
                top_left(1260, -38, 340, 24), image([0.2, 0.13, 0.06, 1]),
                {"$type": "Slider", "fillRect": f"{slider}/Fill", "handleRect": f"{slider}/Handle",
                 "minValue": 0, "maxValue": 2, "value": 0.5}],
             "children": [
                 {"name": "Fill", "components": [fill(), image(GOLD, raycast=False)]},
                 {"name": "Handle", "components": [rt(anchorMin=[1, 0.5], anchorMax=[1, 0.5], sizeDelta=[30, 56]),
                                                   image(CREAM, raycast=False)]}]},
            flat_button("Button - Clear", 1660, -20, 220, 60, "Clear", RED, size=32)]}


def status():
    """Under the top bar, over the sky: where the last save went."""
    return {"name": "Text - Status", "components": [
        top_left(24, -BAR_H - 8, 1872, 34), text(24, CREAM, "", align=3, bold=False, horizontalOverflow=1)]}


def field():
    """The ground the troops stand and walk on: the battle's ground, shorter."""
    return {"name": "Field", "components": [], "children": [
        {"name": "Ground", "layer": 9, "static": True, "rotation": [90, 0, 0], "components": [
            {"$type": "BoxCollider", "size": [60, 20, 1], "center": [0, 0, 0.5]},
            {"$type": "NavMeshSurface", "size": [0, 0, 0], "cellSize": 0.25, "maxAgents": 256},
            {"$type": "MeshPart", "shape": 0, "size": [60, 20, 0], "sortingOrder": -200,
             "sharedMaterials": ["Environment/Materials/BattleGround"]}]}]}


def spawn_points():
    """Entry s is side s's: side 1 on the left facing right, side 2 on the right facing left."""
    return {"name": "SpawnPoints", "components": [], "children": [
        {"name": "Spawn 0", "position": [0, 0, 0], "components": []},
        {"name": "Spawn 1", "position": [-SIDE_X - 1, 0, -1], "rotation": [0, 90, 0], "components": []},
        {"name": "Spawn 2", "position": [SIDE_X - 1, 0, -1], "rotation": [0, -90, 0], "components": []}]}


def pools():
    """The battle's unit, effect and bar pools."""
    return {"name": "Pools", "components": [{"$type": "UnitManager"}], "children": [
        {"name": "TroopPool", "components": [{"$type": "TroopPool", "resourcesPath": "UnitsPrefabs"}]},
        {"name": "CastlePool", "components": [{"$type": "CastlePool", "resourcesPath": "Castles"}]},
        {"name": "DeadDeerPool", "components": [{"$type": "DeadDeerPool", "resourcesPath": "DeadDeer"}]},
        {"name": "VisualFXManager", "components": [{"$type": "VisualFXPool", "resourcesPath": "Effects"},
                                                   {"$type": "VisualFXManager"}]},
        {"name": "BattleHUDManager", "components": [{"$type": "BattleHUDManager"},
                                                    {"$type": "HUDHealthBarPool", "resourcesPath": "HUD"},
                                                    {"$type": "HUDTextPool", "resourcesPath": "HUD"}]}]}


def tool():
    return {"name": "UnitTestTool", "components": [{
        "$type": "UnitTestTool", "buttonClear": f"{BAR}/Button - Clear", "toggleAutoAttack": f"{BAR}/Toggle - AutoAttack",
        "sliderTiming": f"{BAR}/Slider - Timing", "prototypeCharItemUI": f"{CONTENT}/PrototypeItem",
        "prototypeItemCastle": f"{CONTENT}/PrototypeItemCastle", "prototypeItemResource": f"{CONTENT}/PrototypeItemRes",
        "spawnPoints": ["SpawnPoints/Spawn 0", "SpawnPoints/Spawn 1", "SpawnPoints/Spawn 2"],
        "nameInputField": f"{BAR}/InputField - Name", "textStatus": f"{CANVAS}/Text - Status", "rowSpacing": ROW_GAP}]}


def scene():
    return [
        {"name": "EventDispatcher", "components": [{"$type": "EventDispatcher"}]},
        # low and close, looking down past the field so it shows between the top bar and the rows
        {"name": "Main Camera", "position": [0, 3.5, -24], "rotation": [17, 0, 0],
         "components": [{"$type": "Camera", "fieldOfView": 40}]},
        field(), spawn_points(), pools(),
        sorted_canvas(CANVAS, 10, [top_bar(), status(), rows_panel()]),
        tool()]


def write(resources):
    text = '{"objects": [\n' + ",\n".join(node(o, 2) for o in scene()) + "\n]}\n"
    write_scene_text(os.path.join(resources, "Scenes", "UnitTest.scene"), text)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
