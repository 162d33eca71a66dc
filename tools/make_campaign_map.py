#!/usr/bin/env python3
"""Authors the campaign map: a landscape strip of Greece in four chapter pictures (Ostrelon's
olive hills, the sea around Ithaca, the plain of Marathon, the pass of Thermopylae), the stage
medallions, stars and number ribbon, and the map's screen in the menu scene (53 stage buttons in
a winding line, 52 dotted path segments between them, the chapter names).

  make_campaign_map.py [RESOURCES]    writes under RESOURCES (default: the game's resources/)

The pictures go to Textures/Map/; in Scenes/Menu.scene only the top-level "Canvas" object is
written (replaced, or added before "PanelController"), so the other objects' lines stay as
they are. Standard library only; the same input always gives the same files.
"""
import json
import math
import os
import struct
import sys
import zlib

from scene_text import put_top_text, write_scene_text, resources_dir

STAGES = 53
SPACING = 260          # reference units between two stages
MARGIN = 240           # before the first stage and after the last
CONTENT_WIDTH = 2 * MARGIN + (STAGES - 1) * SPACING
ART_SCALE = 4          # the chapter pictures are drawn at a quarter of their size on screen
ART_HEIGHT = 270
CHAPTERS = [("Ostrelon", 1, 12), ("Ithaca", 13, 26), ("Marathon", 27, 40), ("Thermopylae", 41, 53)]
DOTS_PER_SEGMENT = 3


# ---- PNG ------------------------------------------------------------------------------------
def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, w, h, colour=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[list(colour) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, c, a=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        a *= (c[3] / 255.0) if len(c) > 3 else 1.0
        p = self.px[y][x]
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = round((c[i] * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def rows(self):
        return [[v for p in row for v in p] for row in self.px]

    def save(self, path):
        write_png(path, self.w, self.h, self.rows())


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def disc(cv, cx, cy, r, colour, soft=1.0):
    for y in range(int(cy - r - 2), int(cy + r + 3)):
        for x in range(int(cx - r - 2), int(cx + r + 3)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cv.blend(x, y, colour, max(0.0, min(1.0, (r - d) / soft + 0.5)))


def polygon(cv, points, colour):
    ys = [p[1] for p in points]
    for y in range(max(0, int(min(ys))), min(cv.h, int(max(ys)) + 1)):
        xs = []
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya <= y < yb) or (yb <= y < ya):
                xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(max(0, int(a)), min(cv.w, int(b) + 1)):
                cv.blend(x, y, colour)


def rect(cv, x0, y0, x1, y1, colour):
    for y in range(max(0, int(y0)), min(cv.h, int(y1))):
        for x in range(max(0, int(x0)), min(cv.w, int(x1))):
            cv.blend(x, y, colour)


# ---- the landscape --------------------------------------------------------------------------
def ridge(width, base, amp, seed, waves=3):
    return [base - amp * sum(math.sin(x * (0.011 + 0.007 * k) + seed * (k + 1)) / (k + 1) for k in range(waves))
            for x in range(width)]


def fill_below(cv, heights, colour_top, colour_bottom):
    for x, top in enumerate(heights):
        for y in range(max(0, int(top)), cv.h):
            t = (y - top) / max(1.0, cv.h - top)
            cv.blend(x, y, lerp(colour_top, colour_bottom, t))


def temple(cv, x, ground, size):
    white, shade = (246, 240, 226), (190, 180, 160)
    polygon(cv, [(x - size, ground - size * 1.2), (x + size, ground - size * 1.2), (x, ground - size * 1.7)], white)
    rect(cv, x - size, ground - size * 1.25, x + size, ground - size * 1.1, shade)
    for k in range(5):
        cx = x - size + 2 + k * (2 * size - 4) / 4
        rect(cv, cx - 1, ground - size * 1.1, cx + 2, ground - 1, white)
    rect(cv, x - size - 2, ground - 2, x + size + 2, ground + 1, shade)


def tree(cv, x, ground, r, colour=(54, 92, 40)):
    rect(cv, x - 1, ground - r, x + 1, ground, (90, 60, 30))
    disc(cv, x, ground - r * 1.3, r, colour)


def chapter_picture(index, width):
    cv = Canvas(width, ART_HEIGHT, (0, 0, 0, 255))
    sky_top, sky_bottom = [((120, 178, 230), (236, 222, 180)), ((110, 170, 230), (230, 236, 240)),
                           ((150, 176, 214), (246, 214, 160)), ((196, 130, 92), (250, 200, 130))][index]
    for y in range(ART_HEIGHT):
        c = lerp(sky_top, sky_bottom, y / (ART_HEIGHT - 1))
        for x in range(width):
            cv.px[y][x] = [c[0], c[1], c[2], 255]
    disc(cv, width * 0.8, 34, 16, (255, 244, 200), 2.0)
    far = ridge(width, 120, 22, 1.3 + index, 3)
    fill_below(cv, far, (150, 160, 180), (170, 176, 186))
    if index == 1:  # Ithaca: the sea with islands
        for y in range(140, ART_HEIGHT):
            c = lerp((70, 140, 200), (30, 90, 150), (y - 140) / (ART_HEIGHT - 140))
            for x in range(width):
                cv.blend(x, y, c)
        for k, cx in enumerate(range(60, width, 170)):
            polygon(cv, [(cx - 70, 200 + (k % 2) * 20), (cx - 20, 150 + (k % 3) * 8), (cx + 40, 160), (cx + 80, 205 + (k % 2) * 20)],
                    (112, 150, 72))
            if k % 2 == 0:
                temple(cv, cx, 168, 10)
        for x in range(0, width, 9):
            for y in range(150, ART_HEIGHT, 23):
                cv.blend(x + (y // 23) % 9, y, (220, 240, 255), 0.5)
        return cv
    near_colour = [((110, 150, 70), (70, 110, 44)), None, ((176, 168, 88), (120, 130, 60)), ((150, 110, 70), (100, 70, 46))][index]
    near = ridge(width, 165, 18, 2.1 + index * 0.7, 2)
    fill_below(cv, near, near_colour[0], near_colour[1])
    if index == 3:  # Thermopylae: cliffs on one side, the sea on the other
        for x in range(width):
            top = 40 + 30 * math.sin(x * 0.02) + 12 * math.sin(x * 0.07)
            for y in range(int(top), 150):
                cv.blend(x, y, lerp((130, 96, 72), (96, 70, 52), (y - top) / 150))
        for y in range(232, ART_HEIGHT):
            for x in range(width):
                cv.blend(x, y, (50, 100, 150))
    for k, x in enumerate(range(30, width, 47)):
        ground = int(near[min(x, width - 1)]) + 14 + (k * 37) % 50
        if index == 0:
            tree(cv, x, ground, 6 + k % 3, (86, 110, 60))  # olives
        elif index == 2:
            if k % 3 == 0:
                rect(cv, x - 14, ground - 2, x + 14, ground + 1, (150, 140, 60))  # fields
            else:
                tree(cv, x, ground, 4, (60, 90, 40))
        elif index == 3 and ground < 228:
            tree(cv, x, ground, 3, (70, 80, 40))
    if index in (0, 2):
        temple(cv, width * 0.3, int(near[int(width * 0.3)]) + 10, 14)
    if index == 2:  # the burial mound of Marathon
        disc(cv, width * 0.7, int(near[int(width * 0.7)]) + 40, 24, (140, 130, 70))
    return cv


# ---- medallions, stars, ribbon --------------------------------------------------------------
def medallion(face, ring, glow=None):
    size = 128
    cv = Canvas(size, size)
    if glow:
        for r in range(62, 50, -1):
            disc(cv, 64, 64, r, glow + (round(90 * (62 - r) / 12),))
    disc(cv, 64, 64, 56, ring, 1.2)
    disc(cv, 64, 64, 47, face, 1.2)
    disc(cv, 64, 58, 40, lerp(face, (255, 255, 255), 0.25) + (110,), 2.0)
    return cv


def star(colour, outline):
    size = 64
    cv = Canvas(size, size)
    def points(r_out, r_in):
        pts = []
        for k in range(10):
            r = r_out if k % 2 == 0 else r_in
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((32 + r * math.cos(a), 34 + r * math.sin(a)))
        return pts
    polygon(cv, points(31, 13), outline)
    polygon(cv, points(25, 10.5), colour)
    return cv


def ribbon():
    cv = Canvas(160, 48)
    rect(cv, 8, 4, 152, 44, (120, 74, 30))
    rect(cv, 12, 8, 148, 40, (252, 238, 204))
    polygon(cv, [(0, 8), (12, 8), (12, 44), (0, 44), (6, 26)], (150, 90, 40))
    polygon(cv, [(148, 8), (160, 8), (154, 26), (160, 44), (148, 44)], (150, 90, 40))
    return cv


# ---- the screen -----------------------------------------------------------------------------
def stage_x(p):
    return MARGIN + p * SPACING


def stage_y(p):
    # Anchor height as a share of the screen: a winding road, kept clear of both edges.
    return 0.45 + 0.2 * math.sin(p * 0.8) + 0.06 * math.sin(p * 2.3)


def rt(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=None):
    c = {"$type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": [round(pos[0], 1), round(pos[1], 1)], "sizeDelta": list(size)}
    if pivot:
        c["pivot"] = list(pivot)
    return c


def one(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(", ", ": "))


def stage_object(p):
    n = p + 1
    base = f"Canvas/PanelMapView/Scroll View/Viewport/Content/Stage {n}"
    y = stage_y(p)
    stars = []
    for k in range(3):
        stars.append({"name": f"Star {k + 1}", "components": [rt((0.5, 0.5), (0.5, 0.5), ((k - 1) * 52, 0), (50, 50)),
                      {"$type": "Image", "sprite": "Textures/Map/star_empty", "raycastTarget": False}],
                      "children": [{"name": "Active", "components": [rt((0, 0), (1, 1)),
                                    {"$type": "Image", "sprite": "Textures/Map/star_active", "raycastTarget": False}]}]})
    sprites = {"notCompleteSprite": "MapStage_Locked", "stageCurrentSprite": "MapStage_Current",
               "easySprite": "MapStage_Easy", "normalSprite": "MapStage_Normal", "hardSprite": "MapStage_Hard"}
    ui = {"$type": "MapButtonUI", "img": base, "btn": base, "stageLb": base + "/Text - Stage",
          "stageLevelGo": base + "/Badge", "stars": [f"{base}/Stars/Star {k + 1}/Active" for k in range(3)]}
    ui.update({k: "Textures/Map/" + v for k, v in sprites.items()})
    return {"name": f"Stage {n}",
            "components": [rt((0, y), (0, y), (stage_x(p), 0), (170, 170)),
                           {"$type": "Image", "sprite": "Textures/Map/MapStage_Locked"}, {"$type": "Button"}, ui],
            "children": [
                {"name": "Badge", "components": [rt((0.5, 0.5), (0.5, 0.5), (0, -4), (156, 46)),
                                                 {"$type": "Image", "sprite": "Textures/Map/stage_map_number", "raycastTarget": False}]},
                # inside the medallion's rim, "STAGE 53" included
                {"name": "Text - Stage", "components": [rt((0.5, 0.5), (0.5, 0.5), (0, -4), (130, 46)),
                                                        {"$type": "Text", "text": f"STAGE {n}", "fontSize": 22, "fontStyle": 1,
                                                         "color": [0.25, 0.14, 0.05, 1], "alignment": 4, "raycastTarget": False}]},
                {"name": "Stars", "components": [rt((0.5, 1), (0.5, 1), (0, 22), (170, 50))], "children": stars}]}


def map_object():
    lines, dots = [], []
    for p in range(STAGES - 1):
        paths = []
        for k in range(DOTS_PER_SEGMENT):
            t = 0.34 + 0.32 * k / (DOTS_PER_SEGMENT - 1)  # clear of the medallions
            x = stage_x(p) + (stage_x(p + 1) - stage_x(p)) * t
            y = stage_y(p) + (stage_y(p + 1) - stage_y(p)) * t
            name = f"Path {p + 1}-{k + 1}"
            dots.append({"name": name, "components": [rt((0, y), (0, y), (x, 0), (38, 38)),
                         {"$type": "Image", "sprite": "Textures/SoftDot", "raycastTarget": False}]})
            paths.append("Canvas/PanelMapView/Scroll View/Viewport/Content/" + name)
        lines.append({"lines": paths})
    backgrounds, titles = [], []
    for i, (title, first, last) in enumerate(CHAPTERS):
        x0 = 0 if i == 0 else (stage_x(first - 2) + stage_x(first - 1)) // 2
        x1 = CONTENT_WIDTH if i == len(CHAPTERS) - 1 else (stage_x(last - 1) + stage_x(last)) // 2
        backgrounds.append({"name": f"Chapter {i + 1}", "components": [rt((0, 0), (0, 1), (x0, 0), (x1 - x0, 0), (0, 0.5)),
                            {"$type": "Image", "sprite": f"Textures/Map/MapChapter{i + 1}", "raycastTarget": False}]})
        # below the back button's row, so that a title scrolling past never slides under it
        titles.append({"name": f"Text - Chapter {i + 1}", "components": [rt((0, 1), (0, 1), ((x0 + x1) / 2, -195), (900, 90)),
                       {"$type": "Text", "text": f"{title}  ·  {first}-{last}", "fontSize": 54, "fontStyle": 1,
                        "color": [1, 0.97, 0.88, 1], "alignment": 4, "raycastTarget": False}]})
    stages = [stage_object(p) for p in range(STAGES)]
    content = "Canvas/PanelMapView/Scroll View/Viewport/Content"
    panel = {"$type": "PanelMapView", "lockColor": [0.3, 0.27, 0.24, 1], "unlockColor": [1, 0.8, 0.2, 1],
             "mapLines": lines, "maps": [f"{content}/Stage {p + 1}" for p in range(STAGES)],
             "buttonClose": "Canvas/PanelMapView/Button - Back", "canEscapeKeyClose": True}
    # The menu opens the map from the mode choice; its back button returns there.
    back = {"name": "Button - Back", "components": [rt((0, 1), (0, 1), (40, -40), (260, 100), (0, 1)),
                                                   {"$type": "Image", "color": [0.45, 0.28, 0.1, 1]}, {"$type": "Button"}],
            "children": [{"name": "Text - Caption", "components": [rt((0, 0), (1, 1)),
                          {"$type": "Text", "text": "< BACK", "fontSize": 44, "fontStyle": 1, "color": [1, 0.96, 0.85, 1],
                           "alignment": 4, "raycastTarget": False}]}]}
    scroll = {"$type": "ScrollRect", "content": content, "viewport": "Canvas/PanelMapView/Scroll View/Viewport",
              "horizontal": True, "vertical": False, "scrollSensitivity": 6}
    return {"name": "Canvas", "components": [{"$type": "RectTransform"},
                                              {"$type": "Canvas", "overrideSorting": True, "sortingOrder": 10},
                                              {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
            "children": [{"name": "PanelMapView", "active": False, "components": [rt((0, 0), (1, 1)), panel], "children": [
                {"name": "Scroll View", "components": [rt((0, 0), (1, 1)), {"$type": "Image", "color": [0.55, 0.7, 0.85, 1]}, scroll],
                 "children": [{"name": "Viewport", "components": [rt((0, 0), (1, 1))], "children": [
                     {"name": "Content", "components": [rt((0, 0), (0, 1), (0, 0), (CONTENT_WIDTH, 0), (0, 0.5))],
                      "children": backgrounds + titles + dots + stages}]}]}, back]}]}


def scene_lines(obj):
    """The object as lines: one per stage, path dot and picture, so a change reads as a diff."""
    kids = obj["children"][0]["children"][0]["children"][0]["children"][0]["children"]
    shell = json.loads(json.dumps(obj))
    shell["children"][0]["children"][0]["children"][0]["children"][0]["children"] = ["@KIDS@"]
    text = one(shell)
    head, tail = text.split('"@KIDS@"')
    body = ",\n".join("      " + one(k) for k in kids)
    return "  " + head + "\n" + body + "\n  " + tail


def write_scene(resources):
    path = os.path.join(resources, "Scenes", "Menu.scene")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    put_top_text(lines, "Canvas", scene_lines(map_object()))
    text = "\n".join(lines)
    write_scene_text(path, text)


def main():
    resources = resources_dir(sys.argv)
    out = os.path.join(resources, "Textures", "Map")
    for i, (_, first, last) in enumerate(CHAPTERS):
        x0 = 0 if i == 0 else (stage_x(first - 2) + stage_x(first - 1)) // 2
        x1 = CONTENT_WIDTH if i == len(CHAPTERS) - 1 else (stage_x(last - 1) + stage_x(last)) // 2
        chapter_picture(i, (x1 - x0) // ART_SCALE).save(os.path.join(out, f"MapChapter{i + 1}.png"))
    medallion((150, 146, 140), (96, 94, 90)).save(os.path.join(out, "MapStage_Locked.png"))
    medallion((252, 236, 196), (236, 170, 40), (255, 220, 120)).save(os.path.join(out, "MapStage_Current.png"))
    medallion((222, 160, 100), (140, 84, 40)).save(os.path.join(out, "MapStage_Easy.png"))
    medallion((226, 230, 238), (130, 136, 150)).save(os.path.join(out, "MapStage_Normal.png"))
    medallion((250, 214, 100), (176, 120, 20)).save(os.path.join(out, "MapStage_Hard.png"))
    star((255, 206, 50), (120, 70, 10)).save(os.path.join(out, "star_active.png"))
    star((60, 44, 30, 170), (30, 20, 10, 200)).save(os.path.join(out, "star_empty.png"))
    ribbon().save(os.path.join(out, "stage_map_number.png"))
    write_scene(resources)


if __name__ == "__main__":
    main()
