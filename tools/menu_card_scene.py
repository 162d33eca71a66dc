#!/usr/bin/env python3
"""Writes the player's card and its two popups into the menu scene.

  menu_card_scene.py [RESOURCES]    edits RESOURCES/Scenes/Menu.scene (default: the game's resources/)

Only its own things change: the top-level "CardCanvas" object (the language and avatar popups,
over the settings popup) and the fields "popupLanguage" and "popupAvatar" of the
"MenuUIController" component. The card itself lies on the home screen, which takes it from
player_card() (tools/menu_home_scene.py). One avatar cell per picture of RESOURCES/Avatars
(tools/make_avatars.py), so rerun this after adding pictures. Standard library only.
"""
import os
import sys

from scene_text import put_top_object, resources_dir, set_component_field, write_scene_text
from ui_nodes import sorted_canvas

ROOT = "CardCanvas"
LANG = f"{ROOT}/PopupLanguage"
AVATAR = f"{ROOT}/PopupAvatar"

BROWN = [0.55, 0.35, 0.12, 1]; INK = [0.2, 0.13, 0.06, 1]; CREAM = [1, 0.96, 0.85, 1]
PARCHMENT = [0.93, 0.86, 0.7, 1]; GOLD = [1, 0.8, 0.2, 1]; PLATE = [0.1, 0.07, 0.04, 0.72]
ROW_FACE = [0.36, 0.24, 0.1, 1]; ROW_PALE = [0.84, 0.74, 0.55, 1]; CHOSEN_GREEN = [0.16, 0.46, 0.2, 1]

COLUMNS, CELL, GAP = 4, 200, 36


def rt(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"$type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=0):
    return rt((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def top(y, height, inset=0):
    """A strip across the parent, `y` below its top edge."""
    return rt((0, 1), (1, 1), (0, -y), (-2 * inset, height), (0.5, 1))


def image(color, raycast=False, sprite=None):
    c = {"$type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        c["preserveAspect"] = True
    return c


def text(size, color, value="", align=4, bold=True):
    return {"$type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "fontStyle": 1 if bold else 0, "raycastTarget": False}


def node(name, *components, children=(), active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def frame(name, thickness, color):
    """Four bars along the parent's edges."""
    t = thickness
    return node(name, fill(), children=[
        node("Top", rt((0, 1), (1, 1), (0, 0), (0, t), (0.5, 1)), image(color)),
        node("Bottom", rt((0, 0), (1, 0), (0, 0), (0, t), (0.5, 0)), image(color)),
        node("Left", rt((0, 0), (0, 1), (0, 0), (t, 0), (0, 0.5)), image(color)),
        node("Right", rt((1, 0), (1, 1), (0, 0), (t, 0), (1, 0.5)), image(color))])


def box(path, width, height, title, children):
    """A parchment box over a dimmed screen, with its title and close button."""
    b = f"{path}/Box"
    return [
        # dims the screens below and keeps their buttons from being pressed through the popup
        node("Overlay", fill(), image([0, 0, 0, 0.6], raycast=True)),
        node("Box", rt(size=(width, height)), image(PARCHMENT, raycast=True), children=[
            node("Border", top(0, 16), image(BROWN)),
            node("Text - Title", top(34, 80, 130), text(56, INK, title)),
            node("Button - Close", rt((1, 1), (1, 1), (-24, -24), (96, 96), (1, 1)), image(BROWN, raycast=True),
                 {"$type": "Button"}, children=[node("Text - Caption", fill(), text(56, CREAM, "X"))])]
            + children)], f"{b}/Button - Close", f"{b}/Text - Title", b


def language_popup():
    content = f"{LANG}/Box/Scroll View/Content"
    row = f"{content}/Toggle - Language"
    prototype = node("Toggle - Language", top(0, 96, 20), image(ROW_PALE, raycast=True),
                     {"$type": "Toggle", "isOn": False, "graphic": f"{row}/Selected", "group": content},
                     children=[
                         # the language in force: a gold face (the toggle shows it while on)
                         node("Selected", fill(), image(GOLD)),
                         node("Text - Name", fill(16), text(44, INK))], active=False)
    kids, close, title, b = box(LANG, 760, 700, "LANGUAGE", [
        node("Scroll View", rt((0, 0), (1, 1), (0, -50), (-80, -240)), image([0, 0, 0, 0.08], raycast=True),
             {"$type": "RectMask2D"},
             {"$type": "ScrollRect", "content": content, "viewport": f"{LANG}/Box/Scroll View", "horizontal": False,
              "vertical": True, "movementType": 1, "inertia": True, "decelerationRate": 0.135},
             children=[node("Content", top(0, 0), {"$type": "ToggleGroup", "allowSwitchOff": False},
                            children=[prototype])])])
    return node("PopupLanguage", fill(),
                {"$type": "PopupLanguage", "animationType": 1, "content": b, "overlay": f"{LANG}/Overlay",
                 "buttonClose": close, "canEscapeKeyClose": True, "togglePrototype": row, "contentParent": content,
                 "titleLb": title},
                children=kids, active=False)


def avatar_cell(i, x, y):
    path = f"{AVATAR}/Box/Grid/Avatar {i}"
    return node(f"Avatar {i}", rt(pos=(x, y), size=(CELL, CELL)), image(ROW_FACE, raycast=True), {"$type": "Button"},
                {"$type": "AvatarItemUI", "img": f"{path}/Image - Avatar", "selectedGo": f"{path}/Selected",
                 "index": i},
                children=[
                    node("Image - Avatar", fill(12), image([1, 1, 1, 1], sprite=f"Avatars/avatar_{i:02d}")),
                    # the picture in use: a gold frame and a check mark in the corner
                    node("Selected", fill(), children=[
                        frame("Frame", 10, GOLD),
                        node("Check", rt((1, 1), (1, 1), (8, 8), (64, 64), (1, 1)), image(CHOSEN_GREEN),
                             children=[node("Text - Check", fill(), text(48, CREAM, "\u2713"))])], active=False)])


def avatar_count(resources):
    folder = os.path.join(resources, "Avatars")
    try:
        names = sorted(n for n in os.listdir(folder) if n.startswith("avatar_") and n.endswith(".png"))
    except OSError as e:
        raise SystemExit(f"{folder}: cannot list the avatar pictures ({e}); run tools/make_avatars.py")
    expected = [f"avatar_{i:02d}.png" for i in range(len(names))]
    if not names or names != expected:
        raise SystemExit(f"{folder}: the pictures must be avatar_00.png, avatar_01.png, ... without a gap")
    return len(names)


def avatar_popup(count):
    rows = (count + COLUMNS - 1) // COLUMNS
    width = COLUMNS * CELL + (COLUMNS - 1) * GAP
    height = rows * CELL + (rows - 1) * GAP
    cells = []
    for i in range(count):
        r, c = divmod(i, COLUMNS)
        in_row = min(COLUMNS, count - r * COLUMNS)
        row_width = in_row * CELL + (in_row - 1) * GAP
        cells.append(avatar_cell(i, -row_width / 2 + CELL / 2 + c * (CELL + GAP), height / 2 - CELL / 2 - r * (CELL + GAP)))
    kids, close, title, b = box(AVATAR, width + 160, height + 260, "CHOOSE YOUR AVATAR", [
        node("Grid", rt(pos=(0, -50), size=(width, height)), children=cells)])
    return node("PopupAvatar", fill(),
                {"$type": "PopupAvatar", "animationType": 1, "content": b, "overlay": f"{AVATAR}/Overlay",
                 "buttonClose": close, "canEscapeKeyClose": True, "titleLb": title,
                 "items": [f"{AVATAR}/Box/Grid/Avatar {i}" for i in range(count)]},
                children=kids, active=False)


def player_card(home):
    """The home screen's card: the avatar, the player's name and, while the first picture is in
    place, a hint to choose one. A click anywhere on it opens the avatar popup."""
    card = f"{home}/Player Card"
    return node("Player Card", rt((0, 1), (0, 1), (30, -130), (620, 124), (0, 1)), image(PLATE, raycast=True),
                {"$type": "Button"},
                {"$type": "UserInfoUI", "avatar": f"{card}/Avatar Frame/Image - Avatar", "editGo": f"{card}/Edit Hint",
                 "hintLb": f"{card}/Edit Hint/Text - Hint"},
                children=[
                    node("Avatar Frame", rt((0, 0.5), (0, 0.5), (8, 0), (108, 108), (0, 0.5)), image(GOLD), children=[
                        node("Image - Avatar", fill(5), image([1, 1, 1, 1], sprite="Avatars/avatar_00"))]),
                    node("Text - Name", rt((0, 0.5), (1, 1), (134, -4), (-150, -8), (0, 0.5)),
                         text(42, CREAM, align=3), {"$type": "PlayerNameText"}),
                    node("Edit Hint", fill(), children=[
                        node("Pencil", rt((0, 0), (0, 0), (92, 4), (44, 44), (0.5, 0)), image(GOLD), children=[
                            node("Text - Pencil", fill(), text(34, INK, "\u270e", bold=False))]),
                        node("Text - Hint", rt((0, 0), (1, 0.5), (134, 6), (-150, -10), (0, 0.5)),
                             text(28, [0.95, 0.85, 0.55, 1], "Click to choose your picture", align=3, bold=False))])])


def canvas(resources):
    # Over the settings popup (50), which opens the language popup.
    return sorted_canvas(ROOT, 55, [language_popup(), avatar_popup(avatar_count(resources))],
                         matchWidthOrHeight=0.5)


def write(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        s = f.read()
    s = put_top_object(s, canvas(resources), before="PanelController")
    s = set_component_field(s, "MenuUIController", "popupLanguage", LANG)
    s = set_component_field(s, "MenuUIController", "popupAvatar", AVATAR)
    write_scene_text(path, s)


if __name__ == "__main__":
    write(resources_dir(sys.argv))
