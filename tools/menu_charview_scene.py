#!/usr/bin/env python3
"""Writes the unit view ("PanelCharView") into the menu scene: its own top-level object
"CharViewCanvas" and the menu controller's `panelCharView` reference to it. Rerunning replaces
only these two things; every other line stays as it is.

  python3 tools/menu_charview_scene.py [resources/Scenes/Menu.scene]

Laid out at the 1920x1080 reference. The line-up's camera closes in on the viewed unit in the
middle of the screen, so the view keeps the left half clear: the name and the arrows frame the
unit, and the tabs with their pages sit in one column on the right. Standard library only.
"""
import json
import re
import sys

import ui_nodes
from scene_text import node
from ui_nodes import rt, text

ROOT = "CharViewCanvas"
P = f"{ROOT}/PanelCharView"
FORM = f"{P}/Form"
PAGES = ["Page - Talent", "Page - Skill", "Page - Artifact"]
TABS = [("Toggle - Talent", "TALENTS"), ("Toggle - Skill", "SKILLS"), ("Toggle - Artifact", "SETS")]
SKILL_ROWS = 3
SETS = 11
# UnitType order: the fortress, then the six troop kinds.
KINDS = ["ostrelhorse", "hunter", "swordman", "bowman", "hoplite", "priest", "cyclops"]

CREAM = [1, 0.96, 0.85, 1]
INK = [0.16, 0.1, 0.05, 1]
GOLD = [1, 0.8, 0.25, 1]
GREY = [0.75, 0.72, 0.66, 1]
BROWN = [0.55, 0.35, 0.12, 1]
GREEN = [0.25, 0.55, 0.22, 1]
SHEET = [0.1, 0.08, 0.06, 0.82]
ROW = [0.24, 0.18, 0.12, 0.9]


def at(x, y, w, h, ax=0.5, ay=0.5, px=None, py=None):
    """A rectangle w x h whose pivot sits at (x, y) from the anchor point (ax, ay)."""
    return rt(anchorMin=[ax, ay], anchorMax=[ax, ay], pivot=[ax if px is None else px, ay if py is None else py],
              anchoredPosition=[x, y], sizeDelta=[w, h])


def fill(l=0, b=0, r=0, t=0):
    return rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[(l - r) / 2, (b - t) / 2],
              sizeDelta=[-(l + r), -(b + t)])


def span(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return rt(anchorMin=list(amin), anchorMax=list(amax), pivot=list(pivot), anchoredPosition=list(pos),
              sizeDelta=list(size))


def image(color=None, sprite=None, raycast=False, **k):
    """An image that lets clicks through unless told otherwise."""
    return ui_nodes.image(color, sprite, raycast, **k)


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, rect, size, color, value="", align=4, bold=True):
    return obj(name, [rect, text(size, color, value, align, bold)])


def button(name, rect, caption, color=BROWN, size=40, children=()):
    return obj(name, [rect, image(color, raycast=True), {"$type": "Button"}],
               [label("Text - Caption", fill(), size, CREAM, caption)] + list(children))


# --- talents ------------------------------------------------------------------------------------

def talent_bar():
    """The level bar: a mask whose width shows the level over the cap's segmented picture."""
    bar = f"{FORM}/{PAGES[0]}/Rows/Talent Row/Level Bar"
    return obj("Level Bar", [
        at(170, 24, 300, 30, 0, 0, 0, 0.5), image([0, 0, 0, 0.55]),
        {"$type": "TalentLevelProgress", "foreground": f"{bar}/Mask/Foreground", "rectMask": f"{bar}/Mask",
         "spriteByLevel": [f"TalentIcons/talent_bar_{n}" for n in (1, 2, 3, 4, 5)]}],
        [obj("Mask", [at(0, 0, 0, 30, 0, 0.5, 0, 0.5), {"$type": "RectMask2D"}],
             [obj("Foreground", [at(0, 0, 300, 30, 0, 0.5, 0, 0.5), image(sprite="TalentIcons/talent_bar_3")])])])


def talent_row():
    return obj("Talent Row", [at(0, -10, 660, 196, 0.5, 1, 0.5, 1), image(ROW)], [
        obj("Image - Icon", [at(24, 0, 136, 136, 0, 0.5, 0, 0.5), image([1, 1, 1, 1], preserveAspect=True)]),
        label("Text - Name", at(170, -14, 310, 46, 0, 1, 0, 1), 28, GOLD, "", align=3),
        label("Text - Description", at(170, -62, 310, 80, 0, 1, 0, 1), 22, CREAM, "", align=0, bold=False),
        talent_bar(),
        button("Button - Upgrade", at(-20, 26, 160, 84, 1, 0.5, 1, 0.5), "UPGRADE", GREEN, 28),
        obj("Text - Exp", [at(-60, -46, 110, 44, 1, 0.5, 1, 0.5), text(32, CREAM, "100", align=5)],
            [obj("Icon", [at(8, 0, 40, 40, 1, 0.5, 0, 0.5), image(sprite="SmallIcons/icon_exp_03", preserveAspect=True)])])],
        active=False)


def talent_page():
    return obj(PAGES[0], [fill(20, 20, 20, 120)], [obj("Rows", [fill()], [talent_row()])])


# --- skills -------------------------------------------------------------------------------------

def skill_row(k):
    path = f"{FORM}/{PAGES[1]}/Skill {k}"
    group = f"{path}/Upgrade"
    cost = [obj(f"Cost {j}", [at(-215 + 105 * j, -50, 100, 48, 1, 0.5, 0, 0.5), {"$type": "UISmallIcon",
                                                                                  "icon": f"{group}/Cost {j}/Icon",
                                                                                  "quantityLb": f"{group}/Cost {j}/Text - Quantity"}],
                [obj("Icon", [at(0, 0, 44, 44, 0, 0.5, 0, 0.5), image(preserveAspect=True)]),
                 label("Text - Quantity", at(48, 0, 70, 44, 0, 0.5, 0, 0.5), 28, CREAM, "", align=3)])
            for j in range(2)]
    return obj(f"Skill {k}", [
        at(0, -10 - 262 * k, 660, 250, 0.5, 1, 0.5, 1), image(ROW),
        {"$type": "UICharacterSkillItem", "imageSkill": f"{path}/Image - Icon", "textLevel": f"{path}/Image - Icon/Text - Level",
         "textName": f"{path}/Text - Name", "textDescription": f"{path}/Text - Description",
         "textDetails": f"{path}/Text - Details", "textProcessLevel": f"{path}/Progress/Text - Process",
         "uiSpentItems": [f"{group}/Cost {j}" for j in range(2)], "textMaxLevel": f"{path}/Text - Max",
         "gameobjectUpgrade": group, "btn": f"{group}/Button - Upgrade", "imageLevelProcess": f"{path}/Progress/Fill"}], [
        obj("Image - Icon", [at(22, -22, 120, 120, 0, 1, 0, 1), image([1, 1, 1, 1], preserveAspect=True)],
            [obj("Badge", [at(0, 0, 54, 54, 1, 0, 0.7, 0.3), image(GOLD)]),
             label("Text - Level", at(0, 0, 54, 54, 1, 0, 0.7, 0.3), 30, INK, "1")]),
        label("Text - Name", at(160, -14, 270, 44, 0, 1, 0, 1), 28, GOLD, "", align=3),
        label("Text - Description", at(160, -58, 260, 92, 0, 1, 0, 1), 20, CREAM, "", align=0, bold=False),
        label("Text - Details", at(160, -156, 260, 60, 0, 1, 0, 1), 18, GREY, "", align=0, bold=False),
        obj("Progress", [at(22, 20, 120, 26, 0, 0, 0, 0), image([0, 0, 0, 0.6])], [
            obj("Fill", [fill(), image(GOLD, type=3, fillMethod=0, fillOrigin=0, fillAmount=0)]),
            label("Text - Process", fill(), 20, CREAM, "0/0")]),
        label("Text - Max", at(-30, 0, 200, 70, 1, 0.5, 1, 0.5), 44, GOLD, "MAX"),
        obj("Upgrade", [fill()], [
            button("Button - Upgrade", at(-20, 30, 200, 84, 1, 0.5, 1, 0.5), "UPGRADE", GREEN, 28)] + cost)])


def skill_page():
    return obj(PAGES[1], [fill(20, 20, 20, 120)], [skill_row(k) for k in range(SKILL_ROWS)], active=False)


# --- costume sets -------------------------------------------------------------------------------

def set_toggle(i):
    path = f"{FORM}/{PAGES[2]}/Sets/Set {i}"
    col, row = i % 6, i // 6
    icons = [f"SetIcons/set_icon_{i}_{kind}" for kind in KINDS]
    return obj(f"Set {i}", [
        at(-260 + 104 * col + (52 if row else 0), -10 - 106 * row, 96, 96, 0.5, 1, 0.5, 1), image([0.32, 0.25, 0.16, 1], raycast=True),
        {"$type": "Toggle", "graphic": f"{path}/Selected", "group": f"{FORM}/{PAGES[2]}/Sets"},
        {"$type": "AtifactItemToggle", "iconImg": f"{path}/Icon", "imageLock": f"{path}/Lock",
         "imageUnlocked": f"{path}/Equipped", "artifactIcons": icons, "toggle": path}], [
        obj("Selected", [fill(-8, -8, -8, -8), image(GOLD)]),
        obj("Back", [fill(), image([0.32, 0.25, 0.16, 1])]),
        obj("Icon", [fill(8, 8, 8, 8), image([1, 1, 1, 1], sprite=icons[1], preserveAspect=True)]),
        obj("Lock", [fill(), image([0, 0, 0, 0.55])],
            [label("Text - Lock", fill(), 20, CREAM, "LOCKED")], active=False),
        obj("Equipped", [at(-6, -6, 40, 40, 1, 1, 1, 1), image(GREEN)],
            [label("Text - Mark", fill(), 30, CREAM, "E")], active=False)])


def details():
    d = f"{FORM}/{PAGES[2]}/Details"
    return obj("Details", [span((0, 0), (1, 1), (0, -115), (0, -230), (0.5, 0.5)), image(ROW)], [
        label("Text - Name", at(0, -16, 620, 56, 0.5, 1, 0.5, 1), 44, GOLD, "", align=1),
        label("Text - Description", at(0, -80, 620, 110, 0.5, 1, 0.5, 1), 26, CREAM, "", align=1, bold=False),
        obj("Image - Special", [at(30, -200, 120, 120, 0, 1, 0, 1), image([1, 1, 1, 1], preserveAspect=True)]),
        label("Text - Special", at(170, -196, 450, 140, 0, 1, 0, 1), 24, CREAM, "", align=0, bold=False),
        button("Button - Equip", at(0, 30, 300, 90, 0.5, 0, 0.5, 0), "EQUIP", GREEN, 38),
        obj("Unlock", [fill()], [
            button("Button - Unlock", at(0, 30, 300, 90, 0.5, 0, 0.5, 0), "", BROWN, 38, children=[
                obj("Text - Coin", [fill(60, 0, 0, 0), text(40, GOLD, "0", align=4)],
                    [obj("Icon", [at(-56, 0, 44, 44, 0, 0.5, 0, 0.5), image(sprite="SmallIcons/icon_coin_03", preserveAspect=True)])])])])])


def artifact_page():
    return obj(PAGES[2], [fill(20, 20, 20, 120)], [
        obj("Sets", [span((0, 1), (1, 1), (0, 0), (0, 230), (0.5, 1)), {"$type": "ToggleGroup", "allowSwitchOff": False}],
            [set_toggle(i) for i in range(SETS)]),
        details()], active=False)


# --- the view -----------------------------------------------------------------------------------

def tab(i, name, caption):
    path = f"{FORM}/Tabs/{name}"
    return obj(name, [
        at(-220 + 220 * i, 0, 210, 86), image([0.32, 0.25, 0.16, 1], raycast=True),
        {"$type": "Toggle", "isOn": i == 0, "graphic": f"{path}/Selected", "group": f"{FORM}/Tabs"}], [
        obj("Selected", [fill(), image(BROWN)]),
        label("Text - Caption", fill(), 38, CREAM, caption)])


def form():
    return obj("Form", [span((0.615, 0.04), (0.985, 0.93)), image(SHEET)], [
        obj("Tabs", [span((0, 1), (1, 1), (0, -56), (0, 90)), {"$type": "ToggleGroup", "allowSwitchOff": False}],
            [tab(i, n, c) for i, (n, c) in enumerate(TABS)]),
        talent_page(), skill_page(), artifact_page(),
        label("Text - Require", span((0, 0), (1, 0), (0, 60), (-60, 90), (0.5, 0)), 30, CREAM, "")])


def panel():
    comp = {"$type": "PanelCharView", "animationType": 0, "canEscapeKeyClose": True,
            "buttonClose": f"{P}/Button - Back",
            "textCharName": f"{P}/Text - Name", "textCharDesc": f"{P}/Text - Hint",
            "buttonPrev": f"{P}/Button - Prev", "buttonNext": f"{P}/Button - Next",
            "togglesTab": [f"{FORM}/Tabs/{n}" for n, _ in TABS],
            "groupsTab": [f"{FORM}/{p}" for p in PAGES],
            "prototypeTalent": f"{FORM}/{PAGES[0]}/Rows/Talent Row",
            "atifactItemToggles": [f"{FORM}/{PAGES[2]}/Sets/Set {i}" for i in range(SETS)],
            "atifactDetailsGroup": f"{FORM}/{PAGES[2]}/Details",
            "skills": [f"{FORM}/{PAGES[1]}/Skill {k}" for k in range(SKILL_ROWS)],
            "textRequireUnlock": f"{FORM}/Text - Require"}
    return obj("PanelCharView", [fill(), comp], [
        button("Button - Back", at(30, -30, 240, 90, 0, 1, 0, 1), "< BACK", size=44),
        label("Text - Name", at(0, -40, 700, 100, 0.33, 1, 0.5, 1), 72, GOLD, ""),
        label("Text - Hint", at(0, -140, 760, 90, 0.33, 1, 0.5, 1), 32, CREAM, ""),
        button("Button - Prev", at(60, 0, 120, 180, 0, 0.5, 0, 0.5), "<", size=96),
        button("Button - Next", at(-20, 0, 120, 180, 0.615, 0.5, 1, 0.5), ">", size=96),
        form()], active=False)


view = obj(ROOT, [
    {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 15},
    {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
    [panel()])


def set_menu_reference(s):
    # Only the menu controller's own component gains the field; its other fields stay as they are.
    key = '{"$type": "MenuUIController"'
    start = s.index(key)
    comp, end = json.JSONDecoder().raw_decode(s, start)
    comp["panelCharView"] = P
    return s[:start] + json.dumps(comp, ensure_ascii=False) + s[end:]


def write(path):
    s = open(path, encoding="utf-8").read()
    new = node(view, 2)
    head = f'  {{"name": "{ROOT}",'
    top = re.compile(r'\n  \{"name": ')
    if head in s:
        start = s.index(head)
        m = top.search(s, start + 10)
        end = m.start() + 1 if m else s.rindex("\n]}")
        block = s[start:end]
        trailing = ",\n" if block.rstrip().endswith(",") else ""
        s = s[:start] + new + trailing + s[end:]
    else:
        # over home and the map, under the shared popups
        where = s.index('  {"name": "PanelController",')
        s = s[:where] + new + ",\n" + s[where:]
    s = set_menu_reference(s)
    json.loads(s)
    open(path, "w", encoding="utf-8").write(s)


for scene in sys.argv[1:] or ["resources/Scenes/Menu.scene"]:
    write(scene)
