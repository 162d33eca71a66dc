#!/usr/bin/env python3
"""Writes the army line-up behind the home screen into the menu scene.

  menu_showcase_scene.py [RESOURCES]    edits RESOURCES/Scenes/Menu.scene (default: the game's resources/)

Only its own object changes: the top-level "Showcase" (replaced, or added before "PanelController"),
which holds the menu's 3D camera with its HighlightingCamera, a light, the backdrop and ground,
the seven places (fortress first, then the six troop kinds in record order), each with its camera
anchor as first child, the pools the line-up spawns from, and the invisible overlay on a canvas
above the home screen. Every other line stays as it is, so it can run again on any merged scene.
Standard library only.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from scene_text import write_menu_object  # noqa: E402

ROOT = "Showcase"
OVERLAY = f"{ROOT}/OverlayCanvas/InvisibleOverlay"

# The overview: the camera stands back and a little high; the line-up tilts it 5 degrees up.
CAMERA_POS = [0, 3.0, -12.5]
CAMERA_PITCH = 13
CAMERA_FOV = 36
SKY = [0.55, 0.72, 0.9, 1]

# (name, x, z, facing yaw, height of the unit): the fortress at the back in the middle, the troops
# in a shallow V in front of it, the small ones nearest, so no one hides another. Units are drawn
# in profile, so each stands side-on to the camera, the troops turned toward the middle.
PLACES = [
    ("Fortress", 0.0, 6.5, 90, 6.0),
    ("Hunter", -1.9, 0.0, 90, 2.0),
    ("Swordman", 1.9, 0.0, 270, 2.0),
    ("Bowman", -4.0, 1.0, 90, 2.0),
    ("Hoplite", 4.0, 1.0, 270, 2.0),
    ("Priest", -6.1, 2.2, 90, 2.0),
    ("Cyclops", 6.3, 2.4, 270, 3.4),
]
# The close view frames the unit's whole height in the 20 degree view, looking slightly down.
CLOSE_FOV = 20
CLOSE_PITCH = 6


def anchor(height):
    """In the place's frame: in front of the unit (its +z), turned back to look at it."""
    distance = height * 0.7 / math.tan(math.radians(CLOSE_FOV / 2))
    y = height * 0.5 + distance * math.tan(math.radians(CLOSE_PITCH))
    return {"name": "CameraAnchor", "position": [0, round(y, 3), round(distance, 3)],
            "rotation": [CLOSE_PITCH, 180, 0], "components": []}


def place(i, name, x, z, yaw, height):
    return {"name": f"Place {i} - {name}", "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [],
            "children": [anchor(height)]}


def mesh(name, shape, size, order, material, pos, rot=None):
    o = {"name": name, "position": pos, "components": [
        {"$type": "MeshPart", "shape": shape, "center": [0, 0, 0], "size": size, "sortingOrder": order,
         "sharedMaterials": [f"Environment/Materials/{material}"]}]}
    if rot:
        o["rotation"] = rot
    return o


def backdrop():
    hills = [(-70, 150, 110, 60), (-10, 160, 130, 70), (60, 150, 120, 55), (120, 165, 140, 66), (-130, 165, 120, 62)]
    return {"name": "Backdrop", "components": [], "children": [
        mesh("Sky", 0, [700, 240, 0], -300, "MeadowSky", [0, 50, 260]),
        *[mesh("FarHill", 1, [w, h, 0], -250, "FarHill", [x, 0, z]) for x, z, w, h in hills],
        # In strips that each lie wholly in front of the camera: a quad reaching behind it is not drawn.
        *[mesh("Field", 0, [400, depth, 0], -200, "MeadowGrass", [0, 0, z], [90, 0, 0])
          for z, depth in ((-7, 10), (8, 20), (43, 50), (118, 100))],
        # A marble disc under each unit sets it apart from the field.
        *[mesh("Plinth", 1, [h * 0.9 + 1.4, h * 0.9 + 1.4, 0], -190, "MarbleFloor", [x, 0.02, z], [90, 0, 0])
          for _, x, z, _, h in PLACES]]}


def camera():
    fields = {"$type": "HighlightingCamera", "invisibleOverlay": OVERLAY, "smoothSpeed": 7,
              "unitPositions": [f"{ROOT}/Places/Place {i} - {p[0]}" for i, p in enumerate(PLACES)]}
    return {"name": "Main Camera", "position": CAMERA_POS, "rotation": [CAMERA_PITCH, 0, 0], "components": [
        {"$type": "Camera", "fieldOfView": CAMERA_FOV, "backgroundColor": SKY}, fields]}


def pools():
    """The line-up's own pools: troops, the fortress and the release burst. No health bars."""
    return {"name": "Pools", "components": [{"$type": "UnitManager"}], "children": [
        {"name": "TroopPool", "components": [{"$type": "TroopPool", "resourcesPath": "UnitsPrefabs"}]},
        {"name": "CastlePool", "components": [{"$type": "CastlePool", "resourcesPath": "Castles"}]},
        {"name": "VisualFXManager", "components": [{"$type": "VisualFXPool", "resourcesPath": "Effects"},
                                                   {"$type": "VisualFXManager"}]}]}


def overlay():
    """Above the home screen and the mode choice, below the shared popups and loading."""
    return {"name": "OverlayCanvas", "components": [
        {"$type": "RectTransform"}, {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 90},
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
        "children": [{"name": "InvisibleOverlay", "active": False, "components": [
            {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
             "sizeDelta": [0, 0]},
            {"$type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True}]}]}


def showcase_object():
    return {"name": ROOT, "components": [], "children": [
        camera(),
        {"name": "Directional Light", "rotation": [40, -30, 0],
         "components": [{"$type": "Light", "type": 0, "color": [1.0, 0.97, 0.9, 1], "intensity": 1.0}]},
        backdrop(),
        {"name": "Places", "components": [], "children": [place(i, *p) for i, p in enumerate(PLACES)]},
        pools(),
        overlay()]}


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    write_menu_object(resources, ROOT, showcase_object())


if __name__ == "__main__":
    main()
