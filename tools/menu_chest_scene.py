#!/usr/bin/env python3
"""Writes the treasure chest panel into the menu scene: the top-level object "ChestCanvas" with
the 3D chest scene ("ChestScene": the chest with its lid as child 1, god rays, sunshine and the
camera drawing into "UI/ChestFilm") and the panel ("PanelChest") that shows the film under its
buttons. Rerunning replaces only "ChestCanvas".

The home screen's chest corner is `chest_corner(parent)`: tools/menu_home_scene.py places it
under the home screen.

  python3 tools/menu_chest_scene.py [resources/Scenes/Menu.scene]
"""
import json
import sys

from scene_text import put_top_object
from ui_nodes import BROWN, CREAM, GOLD, GREEN, INK, button, centred, fill, image, rt, text

C = "ChestCanvas"
P = f"{C}/PanelChest"
S = f"{C}/ChestScene"
FILM = "UI/ChestFilm"
# Far below everything else of the menu, so only the chest camera sees it.
SCENE_AT = [0, -3000, 0]
CAMERA_POSE = ([0, 2.8, 7.6], [16, 180, 0])
CAMERA_ACTIVE = ([0, 2.4, 7.1], [15, 180, 0])


def part(name, pos, rot, size, material, order=0):
    o = {"name": name, "position": pos, "components": [
        {"$type": "MeshPart", "shape": 0, "center": [0, 0, 0], "size": size, "sortingOrder": order,
         "sharedMaterials": [f"Chest/Materials/{material}"]}]}
    if rot: o["rotation"] = rot
    return o


def particles(name, pos, active, lifetime, speed, size, color, rate, radius, gravity):
    o = {"name": name, "position": pos, "components": [{"$type": "ParticleSystem", "main": {
        "duration": 2, "loop": True, "playOnAwake": True, "startLifetime": lifetime, "startSpeed": speed,
        "startSize": size, "startColor": color, "gravityModifier": gravity},
        "emission": {"rateOverTime": rate}, "shape": {"radius": radius}}]}
    if not active: o["active"] = False
    return o


# The front of the box faces +z, towards the camera; the lid is hinged at the back of the top.
chest = {"name": "Chest", "components": [
    {"$type": "TweenAnimation", "kind": 1, "endValue": [0, 0.08, 0], "isRelative": True, "duration": 1.2,
     "ease": 3, "loops": -1, "loopType": 1}],
    "children": [
        {"name": "Box", "children": [
            part("Left", [-1.2, 0.7, 0], [0, 90, 0], [1.6, 1.4, 0], "ChestSide"),
            part("Right", [1.2, 0.7, 0], [0, 90, 0], [1.6, 1.4, 0], "ChestSide"),
            part("Inside", [0, 1.38, 0], [90, 0, 0], [2.36, 1.56, 0], "ChestInside"),
            part("Front", [0, 0.7, 0.8], None, [2.4, 1.4, 0], "ChestFront", 1)]},
        {"name": "Lid", "position": [0, 1.4, -0.8], "children": [
            part("Top", [0, 0.04, 0.8], [90, 0, 0], [2.5, 1.64, 0], "ChestLid", 2),
            part("Lip", [0, -0.08, 1.62], None, [2.5, 0.26, 0], "ChestSide", 3)]}]}

scene = {"name": "ChestScene", "active": False, "position": SCENE_AT, "children": [
    {"name": "Camera", "position": CAMERA_POSE[0], "rotation": CAMERA_POSE[1], "components": [
        {"$type": "Camera", "fieldOfView": 40, "depth": 3, "backgroundColor": [0, 0, 0, 0], "targetTexture": FILM}]},
    chest,
    particles("GodRay", [0, 1.2, 0.2], True, [1.2, 2.0], [0.6, 1.2], [0.05, 0.12], [1, 0.86, 0.45, 1], 30, 1.1, -0.05),
    particles("SunShines", [0, 1.6, 0.2], False, [0.8, 1.4], [1.5, 3.0], [0.08, 0.2], [1, 0.95, 0.7, 1], 90, 0.6, 0.1)]}


def slot(i):
    x = (i - 1) * 440
    path = f"{P}/Items/Slot {i}"
    return {"name": f"Slot {i}", "components": [centred(x, -175, 230, 230), image(raycast=False, preserveAspect=True)],
            "children": [
                {"name": "TextOwned", "active": False, "components": [
                    rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 0], anchoredPosition=[0, 6], sizeDelta=[0, 50]),
                    text(34, GOLD, "OWNED")]},
                {"name": "Text-Amount", "components": [
                    rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 1], anchoredPosition=[0, -8], sizeDelta=[120, 70]),
                    text(56, CREAM, "")]}]}


def gap(i):
    return {"name": f"Gap {i}", "components": [centred(0, 0, 0, 0)]}


panel = {"name": "PanelChest", "active": False, "components": [
    fill(), {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 30},
    {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "screenMatchMode": 1},
    {"$type": "PanelChest", "buttonClose": f"{P}/Button - Close", "canEscapeKeyClose": True,
     "contextParent": S, "contextCam": f"{S}/Camera",
     "activeCamPos": CAMERA_ACTIVE[0], "activeCamEuler": CAMERA_ACTIVE[1],
     "chestObject": f"{S}/Chest", "bgOpenChest": f"{P}/BgOpenChest",
     "psGodRay": f"{S}/GodRay", "psSunShines": f"{S}/SunShines", "itemsGroup": f"{P}/Items",
     "buttonOpen": f"{P}/Button - Open", "buttonClaim": f"{P}/Button - Claim"}],
    "children": [
        # dims home and keeps its buttons from being pressed through the panel
        {"name": "Backdrop", "components": [fill(), image([0.05, 0.03, 0.08, 0.88])]},
        {"name": "Film", "components": [fill(), {"$type": "RawImage", "texture": FILM, "raycastTarget": False}]},
        {"name": "Text - Title", "components": [
            rt(anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], anchoredPosition=[0, -40], sizeDelta=[-300, 100]),
            text(70, GOLD, "TREASURE CHEST")]},
        {"name": "BgOpenChest", "active": False, "components": [fill()], "children": [
            {"name": "Glow", "components": [centred(0, -175, 1500, 420), image(sprite="Chest/Textures/chest_glow", raycast=False)]}]
            + [{"name": f"Plate {i}", "components": [centred((i - 1) * 440, -175, 270, 270),
                                                     image([0.16, 0.1, 0.05, 0.85], raycast=False)]} for i in range(3)]},
        {"name": "Items", "active": False, "components": [fill()],
         "children": [slot(0), gap(1), slot(1), gap(2), slot(2)]},
        button("Button - Open", 0, -430, 480, 120, "OPEN CHEST", color=GREEN, size=50),
        button("Button - Claim", 560, -430, 320, 120, "CLAIM", color=BROWN, size=50, active=False),
        button("Button - Close", 860, 440, 100, 100, "X", size=56)]}


def chest_corner(parent, anchor=(0, 0), position=(40, 40)):
    """The home screen's chest corner, to be placed under `parent` (the path of its canvas)."""
    c = f"{parent}/ChestCorner"
    return {"name": "ChestCorner", "components": [
        rt(anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(anchor), anchoredPosition=list(position),
           sizeDelta=[400, 250]),
        {"$type": "TreasureChestButton", "buttonMain": f"{c}/Button - Chest", "buttonWatchAd": f"{c}/Button - Watch",
         "textTip1": f"{c}/Text - Tip 1", "textTip2": f"{c}/Text - Tip 2", "textStarProg": f"{c}/Bar/Text - Stars",
         "sliderRect": f"{c}/Bar/Fill", "panelChest": P, "starThreshold": 10,
         "smallChestAnim": f"{c}/Button - Chest/Chest", "dailyRewardItem": f"{c}/Button - Watch/Reward",
         "chestContent": f"{c}/Content"}],
        "children": [
            {"name": "Plate", "components": [fill(), image([0.12, 0.08, 0.05, 0.6], raycast=False)]},
            {"name": "Button - Chest", "components": [
                rt(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[15, -8], sizeDelta=[170, 150]),
                image([1, 1, 1, 0]), {"$type": "Button"}],
             "children": [
                 {"name": "Chest", "components": [fill(), image(sprite="Icons/icon_reward_chest", raycast=False,
                                                                preserveAspect=True),
                                                  {"$type": "TweenAnimation", "kind": 6, "endValue": [0.12, 0.12, 0],
                                                   "duration": 0.9, "loops": -1, "vibrato": 4, "elasticity": 0.6,
                                                   "autoPlay": False}]},
                 {"name": "Count", "components": [
                     rt(anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-12, -12], sizeDelta=[64, 64]),
                     # its colour is the count label's: white tints nothing, clear hides it
                     image([1, 1, 1, 0], sprite="Chest/Textures/chest_badge", raycast=False)],
                  "children": [{"name": "Text - Count", "components": [fill(), text(38, [1, 1, 1, 0], ""),
                                                                      {"$type": "TreasureAmountText"}]}]}]},
            {"name": "Button - Watch", "active": False, "components": [
                rt(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-15, -10], sizeDelta=[170, 150]),
                image([0.42, 0.22, 0.5, 1]), {"$type": "Button"}],
             "children": [
                 {"name": "Text - Caption", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 6], sizeDelta=[0, 44]),
                     text(32, CREAM, "FREE")]},
                 {"name": "Reward", "components": [
                     rt(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -6], sizeDelta=[96, 96]),
                     {"$type": "UIMapRewardItem", "icon": f"{c}/Button - Watch/Reward/Image - Icon",
                      "textQuantity": f"{c}/Button - Watch/Reward/Text - Quantity"}],
                  "children": [
                      {"name": "Image - Icon", "components": [fill(), image(raycast=False, preserveAspect=True),
                                                              {"$type": "UISmallIcon",
                                                               "icon": f"{c}/Button - Watch/Reward/Image - Icon"}]},
                      {"name": "Text - Quantity", "components": [
                          rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 36]),
                          text(30, CREAM, "")]}]}]},
            {"name": "Bar", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 50], sizeDelta=[-30, 46]),
                image([0.45, 0.35, 0.2, 1], raycast=False)],
             "children": [
                 {"name": "Fill", "components": [
                     rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-8, -8]),
                     image(GOLD, raycast=False, type=3, fillMethod=0, fillAmount=0)]},
                 {"name": "Text - Stars", "components": [fill(), text(34, INK, "0/10")]}]},
            {"name": "Text - Tip 1", "active": False, "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 6], sizeDelta=[0, 40]),
                text(26, CREAM, "OPEN YOUR CHESTS")]},
            {"name": "Text - Tip 2", "components": [
                rt(anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], anchoredPosition=[0, 6], sizeDelta=[0, 40]),
                text(26, CREAM, "WIN STARS FOR CHESTS")]},
            {"name": "Content", "active": False, "components": [fill()]}]}


def canvas():
    return {"name": C, "children": [scene, panel]}


def write(path):
    s = open(path).read()
    s = put_top_object(s, canvas(), "PanelController")
    json.loads(s)
    open(path, "w").write(s)


if __name__ == "__main__":
    for scene_path in sys.argv[1:] or ["resources/Scenes/Menu.scene"]:
        write(scene_path)
