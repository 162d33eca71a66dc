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
from scene_text import resources_dir, write_menu_object  # noqa: E402

ROOT = "Showcase"
OVERLAY = f"{ROOT}/OverlayCanvas/InvisibleOverlay"

# The overview: the camera stands back and a little high; the line-up tilts it 5 degrees up.
CAMERA_POS = [0.3, 3.3, -13.8]
CAMERA_PITCH = 12
CAMERA_FOV = 36
SKY = [0.55, 0.72, 0.9, 1]

# (name, x, z, facing yaw, height of the unit). Units are flat pictures drawn in profile, so each
# stands side-on to the camera, facing the way the army marches (+x). The fortress draws over any
# troop it overlaps on screen, whatever their depths, so it stands on the left, clear of the
# troops, which line up to its right with a little depth between neighbours.
PLACES = [
    ("Fortress", -6.0, 6.0, 90, 6.0),
    ("Hunter", -0.9, 0.6, 90, 2.0),
    ("Swordman", 0.5, 0.0, 90, 2.0),
    ("Bowman", 1.9, 0.6, 90, 2.0),
    ("Hoplite", 3.3, 0.0, 90, 2.0),
    ("Priest", 4.7, 0.6, 90, 2.0),
    ("Cyclops", 6.2, 0.3, 90, 3.4),
]
# The close view frames the unit's whole height in the 20 degree view, looking slightly down.
CLOSE_FOV = 20
CLOSE_PITCH = 6


def anchor(height, yaw):
    """In front of the unit on the camera's side (world -z) whatever way the unit faces, looking
    along world +z: the place's turn is taken back out of the anchor's own."""
    distance = height * 0.7 / math.tan(math.radians(CLOSE_FOV / 2))
    y = height * 0.5 + distance * math.tan(math.radians(CLOSE_PITCH))
    a = math.radians(-yaw)
    local = [-distance * math.sin(a), y, -distance * math.cos(a)]
    return {"name": "CameraAnchor", "position": [round(v, 3) + 0.0 for v in local],
            "rotation": [CLOSE_PITCH, -yaw, 0], "components": []}


def place(i, name, x, z, yaw, height):
    return {"name": f"Place {i} - {name}", "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [],
            "children": [anchor(height, yaw)]}


def mesh(name, shape, size, order, material, pos, rot=None):
    o = {"name": name, "position": pos, "components": [
        {"$type": "MeshPart", "shape": shape, "center": [0, 0, 0], "size": size, "sortingOrder": order,
         "sharedMaterials": [f"Environment/Materials/{material}"]}]}
    if rot:
        o["rotation"] = rot
    return o


def backdrop():
    hills = [(-70, 150, 110, 60), (-10, 160, 130, 70), (60, 150, 120, 55), (120, 165, 140, 66), (-130, 165, 120, 62)]
    # The sky is the camera's own background colour: a full-screen picture behind the hills would
    # cost the menu frame a whole screen of fill for the thin band of it that shows.
    return {"name": "Backdrop", "components": [], "children": [
        *[mesh("FarHill", 1, [w, h, 0], -250, "FarHill", [x, 0, z]) for x, z, w, h in hills],
        # In strips that each lie wholly in front of the camera: a quad reaching behind it is not drawn.
        *[mesh("Field", 0, [400, depth, 0], -200, "MeadowGrass", [0, 0, z], [90, 0, 0])
          for z, depth in ((-7, 10), (8, 20), (43, 50), (118, 100))],
        # A marble disc under each unit sets it apart from the field.
        *[mesh("Plinth", 1, [h * 0.6 + 1.0, h * 0.6 + 1.0, 0], -190, "MarbleFloor", [x, 0.02, z], [90, 0, 0])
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
    resources = resources_dir(sys.argv)
    write_menu_object(resources, ROOT, showcase_object())


if __name__ == "__main__":
    main()
