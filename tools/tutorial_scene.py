#!/usr/bin/env python3
"""Writes the top-level "Tutorial" object (the tutorial runner and its look) into the scenes given:
a light full-screen dimming that catches input, the golden highlight ring with its button and
pop-in clip, the arrow with one clip per arrow style, the parchment speech body with the owl and
its text (its first two children are the tap hints the runner hides), and the steering thumb.
Its canvas sorts at 150: over every screen, under the intro. Runs again on any merged scene.
  python3 tools/tutorial_scene.py resources/Scenes/Menu.scene resources/Scenes/Battle.scene"""
import json
import sys

from scene_text import put_top_object
from ui_nodes import CREAM, INK, centred, fill, image, rt, text

T = "Tutorial"
# ClipTrack properties and eases by their numbers
POSITION, SCALE, ROTATION, ALPHA = 0, 1, 2, 3
LINEAR, IN_OUT_SINE, OUT_QUAD, OUT_BACK = 0, 3, 5, 23
YOYO = 1


def track(prop, start, end, duration, path="", ease=OUT_QUAD, delay=0.0, loops=1):
    t = {"property": prop, "from": start, "to": end, "duration": duration, "ease": ease}
    if path: t["path"] = path
    if delay: t["delay"] = delay
    if loops != 1: t.update(loops=loops, loopType=YOYO)
    return t


def clip(name, *tracks):
    return {"name": name, "tracks": list(tracks)}


def body_appear(name, side):
    # The bubble slides in from its own side while the body fades and pops up.
    return clip(name,
                track(POSITION, [side * 260, 0, 0], [0, 0, 0], 0.35, path="Bubble", ease=OUT_BACK),
                track(SCALE, [0.6, 0.6, 1], [1, 1, 1], 0.3, ease=OUT_BACK),
                track(ALPHA, [0, 0, 0], [1, 0, 0], 0.2))


overlay = {"name": "Overlay", "active": False, "components": [fill(), image([0.05, 0.04, 0.03, 0.38])]}

frame = {"name": "Frame", "active": False, "components": [
    centred(0, 0, 333, 333), image([1, 1, 1, 1], "Textures/TutorialFrame"), {"$type": "Button", "transition": 0},
    {"$type": "ClipPlayer", "playOnEnable": "TutorialFrame_Appear", "clips": [
        clip("TutorialFrame_Appear", track(SCALE, [1.6, 1.6, 1], [1, 1, 1], 0.3, ease=OUT_BACK),
             track(ALPHA, [0, 0, 0], [1, 0, 0], 0.2))]}],
    "children": [
        # a second ring breathing around the first, on its own tween so taps are never held back
        {"name": "Pulse", "components": [
            fill(), image([1, 0.95, 0.7, 0.55], "Textures/TutorialFrame", raycast=False),
            {"$type": "TweenAnimation", "kind": 2, "endValue": [1.12, 1.12, 1], "duration": 0.6,
             "ease": IN_OUT_SINE, "loops": -1, "loopType": YOYO}]}]}

arrow = {"name": "Arrow", "active": False, "components": [
    centred(0, 0, 160, 96),
    {"$type": "ClipPlayer", "clips": [
        # the art points right; the runner turns the arrow half round so it points at the frame
        clip("TutorialArrow_Default", track(POSITION, [-10, 0, 0], [22, 0, 0], 0.45, path="Image",
                                            ease=IN_OUT_SINE, loops=-1)),
        clip("TutorialArrow_SideSwipes",
             track(POSITION, [-180, 0, 0], [180, 0, 0], 0.9, path="Image", ease=IN_OUT_SINE, loops=-1))]}],
    "children": [{"name": "Image", "components": [
        centred(0, 0, 160, 96), image([1, 1, 1, 1], "Textures/TutorialArrow", raycast=False)]}]}

body = {"name": "Body", "active": False, "components": [
    centred(0, 0, 820, 250), {"$type": "CanvasGroup", "blocksRaycasts": False},
    {"$type": "ClipPlayer", "clips": [body_appear("TutorialBody_AppearLeft", -1),
                                      body_appear("TutorialBody_AppearRight", 1)]}],
    "children": [
        {"name": "Hint - Tap", "active": False, "components": [
            centred(360, -110, 80, 80), image([1, 1, 1, 1], "Textures/TutorialHand", raycast=False)]},
        {"name": "Hint - Next", "active": False, "components": [
            centred(300, -110, 200, 50), text(28, CREAM, "...")]},
        {"name": "Bubble", "components": [
            fill(), image([1, 1, 1, 1], "Textures/TutorialBubble", raycast=False)],
         "children": [
             {"name": "Owl", "components": [
                 rt(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[120, 0], sizeDelta=[170, 170]),
                 image([1, 1, 1, 1], "Textures/TutorialOwl", raycast=False)]},
             {"name": "Text - Body", "components": [
                 rt(anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[95, 0], sizeDelta=[-310, -70]),
                 text(38, INK, align=3, supportRichText=True)]}]}]}

hand = {"name": "Hand", "active": False, "components": [
    rt(anchorMin=[0, 0], anchorMax=[0, 0], anchoredPosition=[300, 260], sizeDelta=[150, 150]),
    image([1, 1, 1, 1], "Textures/TutorialHand", raycast=False),
    {"$type": "TweenAnimation", "kind": 2, "endValue": [0.85, 0.85, 1], "duration": 0.5, "ease": IN_OUT_SINE,
     "loops": -1, "loopType": YOYO}]}

obj = {"name": T, "components": [
    rt(), {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 150},
    {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
    {"$type": "Tutorial", "textBody": f"{T}/Body/Bubble/Text - Body", "bodyPart": f"{T}/Body",
     "arrow": f"{T}/Arrow", "background": f"{T}/Frame", "overlay": f"{T}/Overlay",
     "overlayImage": f"{T}/Overlay", "arrowAngleOffset": 180, "leftHandThumb": f"{T}/Hand"}],
    "children": [overlay, frame, arrow, body, hand]}


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            s = f.read()
        s = put_top_object(s, obj)
        json.loads(s)
        with open(path, "w", encoding="utf-8") as f:
            f.write(s)


if __name__ == "__main__":
    main(sys.argv[1:])
