#!/usr/bin/env python3
"""Writes the intro screen template resources/Canvas-Cinematic.prefab: the clip full screen (black
bars where the window is not 16:9), the full-screen skip button whose image is the black fade,
and the loading dots in a corner. Rerunning writes the same file.

  python3 tools/video/make_intro_canvas.py [--resources resources]
"""
import argparse
import json
import os

REF_W, REF_H = 1920, 1080
BLACK = [0, 0, 0, 1]
GOLD = [0.93, 0.78, 0.42, 1]


def rt(**k):
    d = {"$type": "RectTransform"}
    d.update(k)
    return d


def fill():
    return rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def bar(name, anchor_min, anchor_max, pivot, size):
    # outside the picture's own rect, so they go when the picture is hidden
    return {"name": name, "components": [
        rt(anchorMin=anchor_min, anchorMax=anchor_max, pivot=pivot, sizeDelta=size),
        {"$type": "Image", "color": BLACK, "raycastTarget": False}]}


def canvas():
    far = 4 * REF_W  # wider than any window shape leaves beside the picture
    screen = {"name": "Screen", "components": [
        rt(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[REF_W, REF_H]),
        {"$type": "RawImage", "texture": "Video/IntroScreen", "raycastTarget": False}],
        "children": [
            bar("Bar - Left", [0, 0], [0, 1], [1, 0.5], [far, far]),
            bar("Bar - Right", [1, 0], [1, 1], [0, 0.5], [far, far]),
            bar("Bar - Top", [0, 1], [1, 1], [0.5, 0], [far, far]),
            bar("Bar - Bottom", [0, 0], [1, 0], [0.5, 1], [far, far])]}
    overlay = {"name": "Button - Overlay", "components": [
        fill(), {"$type": "Image", "color": [0, 0, 0, 0]}, {"$type": "Button", "transition": 0}]}
    loading = {"name": "Loading", "components": [
        rt(anchorMin=[1, 0], anchorMax=[1, 0], pivot=[1, 0], anchoredPosition=[-40, 30], sizeDelta=[220, 80]),
        {"$type": "Text", "text": "...", "fontSize": 72, "fontStyle": 1, "color": GOLD, "alignment": 8,
         "raycastTarget": False}]}
    # overlay alpha over the fade: slow to start, slow to settle
    curve = {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                      {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}
    return {"name": "Canvas-Cinematic", "components": [
        rt(),
        {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 200},
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [REF_W, REF_H], "screenMatchMode": 1},
        {"$type": "VideoPlayer", "clip": "Video/Intro", "playOnAwake": True, "isLooping": False,
         "targetTexture": "Video/IntroScreen"},
        {"$type": "Cinematic", "buttonOverlay": "Button - Overlay", "imageScreen": "Screen", "videoPlayer": ".",
         "loading": "Loading", "curveOverlayAlpha": curve, "fadeOutDuration": 2, "fadeInDuration": 1}],
        "children": [screen, overlay, loading]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(here, "..", "..", "resources"))
    args = parser.parse_args()
    path = os.path.join(args.resources, "Canvas-Cinematic.prefab")
    with open(path, "w") as f:
        json.dump(canvas(), f, indent=1)
        f.write("\n")
    print("wrote " + os.path.normpath(path))


if __name__ == "__main__":
    main()
