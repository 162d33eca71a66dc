#!/usr/bin/env python3
"""Draws the spawn bar's pictures, 128 pixels square: the portraits of the six player troop
kinds, each a bust on a coloured disc with the kind's own mark (hunter's meat and knife,
swordsman's blade, bowman's bow, hoplite's round shield and spear, priest's sun staff, cyclops's
one eye), colours after the troop templates' look; the food and population icons; and the two
preparation fills (plain, and green while the fortress prepares faster). Standard library only.

  make_portraits.py [OUT_DIR]    default: resources/Textures beside this script's repository
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
CLEAR = (0, 0, 0, 0)
SKIN = (236, 190, 150, 255)
SKIN_DARK = (200, 150, 112, 255)
OUTLINE = (40, 26, 16, 255)


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def put(img, x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        img[y][x] = c


def disc(img, cx, cy, r, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                put(img, x, y, c)


def ring(img, cx, cy, r, w, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r - w <= d <= r:
                put(img, x, y, c)


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, int(y0)), min(SIZE, int(y1))):
        for x in range(max(0, int(x0)), min(SIZE, int(x1))):
            img[y][x] = c


def polygon(img, pts, c):
    ys = [p[1] for p in pts]
    for y in range(max(0, int(min(ys))), min(SIZE, int(max(ys)) + 1)):
        yc = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(max(0, int(a + 0.5)), min(SIZE, int(b + 0.5))):
                img[y][x] = c


def line(img, x0, y0, x1, y1, w, c):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(steps + 1):
        t = i / steps
        disc(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w / 2, c)


def backdrop(img, colour):
    disc(img, 64, 64, 62, OUTLINE)
    disc(img, 64, 64, 58, colour)


def bust(img, tunic, helmet=None, head_r=17, head_y=50, skin=SKIN):
    # Shoulders and chest, then the head over them.
    polygon(img, [(30, 122), (36, 86), (50, 76), (78, 76), (92, 86), (98, 122)], tunic)
    disc(img, 64, head_y, head_r + 2, OUTLINE)
    disc(img, 64, head_y, head_r, skin)
    disc(img, 58, head_y - 1, 2.2, OUTLINE)
    disc(img, 70, head_y - 1, 2.2, OUTLINE)
    if helmet:
        polygon(img, [(64 - head_r - 2, head_y - 3), (64 - head_r + 2, head_y - head_r - 4),
                      (64 + head_r - 2, head_y - head_r - 4), (64 + head_r + 2, head_y - 3)], helmet)


def hunter(img):
    backdrop(img, (122, 164, 92, 255))
    bust(img, (134, 88, 50, 255))
    # Fur hood and a haunch of meat with its bone.
    polygon(img, [(44, 46), (50, 28), (64, 24), (78, 28), (84, 46), (78, 36), (50, 36)], (96, 62, 34, 255))
    disc(img, 96, 88, 12, (168, 64, 48, 255))
    line(img, 86, 98, 76, 110, 5, (240, 232, 210, 255))
    line(img, 30, 104, 40, 80, 4, (180, 180, 190, 255))


def swordman(img):
    backdrop(img, (92, 128, 196, 255))
    bust(img, (70, 90, 160, 255), helmet=(60, 100, 200, 255))
    # A raised blade with its cross guard.
    line(img, 96, 112, 96, 40, 7, (214, 218, 228, 255))
    polygon(img, [(92, 40), (96, 30), (100, 40)], (214, 218, 228, 255))
    rect(img, 86, 100, 107, 105, (150, 110, 40, 255))


def bowman(img):
    backdrop(img, (214, 178, 96, 255))
    bust(img, (120, 84, 56, 255), helmet=(62, 98, 190, 255))
    # A drawn bow across the right side, the string taut.
    for i in range(60):
        a = -1.1 + 2.2 * i / 59
        disc(img, 70 + 30 * math.cos(a), 80 + 34 * math.sin(a), 2.6, (110, 64, 30, 255))
    line(img, 70 + 30 * math.cos(-1.1), 80 + 34 * math.sin(-1.1), 70 + 30 * math.cos(1.1), 80 + 34 * math.sin(1.1),
         1.5, (240, 240, 230, 255))
    line(img, 60, 80, 108, 80, 2, (90, 60, 30, 255))
    polygon(img, [(108, 76), (116, 80), (108, 84)], (160, 160, 170, 255))


def hoplite(img):
    backdrop(img, (176, 72, 56, 255))
    bust(img, (150, 110, 60, 255), helmet=(196, 150, 60, 255))
    # The crest, a spear behind and the round bronze shield in front.
    polygon(img, [(50, 28), (64, 14), (78, 28)], (200, 40, 36, 255))
    line(img, 100, 118, 100, 20, 3, (110, 70, 36, 255))
    polygon(img, [(96, 22), (100, 10), (104, 22)], (200, 200, 210, 255))
    disc(img, 48, 96, 24, OUTLINE)
    disc(img, 48, 96, 21, (206, 156, 64, 255))
    ring(img, 48, 96, 14, 3, (150, 100, 36, 255))
    disc(img, 48, 96, 5, (150, 100, 36, 255))


def priest(img):
    backdrop(img, (126, 92, 168, 255))
    bust(img, (244, 240, 228, 255))
    # A laurel wreath and a staff crowned with a sun.
    for i in range(9):
        a = math.pi + i * math.pi / 8
        disc(img, 64 + 18 * math.cos(a), 47 + 14 * math.sin(a), 3, (86, 150, 60, 255))
    line(img, 98, 118, 98, 38, 4, (150, 110, 50, 255))
    for i in range(8):
        a = i * math.pi / 4
        line(img, 98, 30, 98 + 12 * math.cos(a), 30 + 12 * math.sin(a), 2, (250, 200, 60, 255))
    disc(img, 98, 30, 7, (250, 214, 80, 255))
    rect(img, 56, 82, 72, 122, (120, 160, 220, 255))


def cyclops(img):
    backdrop(img, (96, 78, 70, 255))
    green = (132, 170, 96, 255)
    polygon(img, [(18, 124), (26, 84), (46, 72), (82, 72), (102, 84), (110, 124)], (150, 190, 110, 255))
    rect(img, 30, 110, 98, 124, (70, 100, 170, 255))
    disc(img, 64, 50, 30, OUTLINE)
    disc(img, 64, 50, 28, green)
    # One great eye, and a club over the shoulder.
    disc(img, 64, 44, 12, (250, 250, 240, 255))
    disc(img, 64, 44, 6, (60, 40, 30, 255))
    line(img, 50, 64, 78, 64, 3, OUTLINE)
    line(img, 100, 116, 110, 40, 9, (120, 76, 40, 255))
    disc(img, 110, 38, 9, (120, 76, 40, 255))


def food_icon(img):
    disc(img, 56, 70, 40, OUTLINE)
    disc(img, 56, 70, 36, (176, 70, 50, 255))
    disc(img, 46, 60, 12, (210, 110, 86, 255))
    line(img, 84, 96, 112, 122, 14, OUTLINE)
    line(img, 84, 96, 110, 120, 9, (244, 236, 214, 255))
    disc(img, 112, 116, 9, (244, 236, 214, 255))
    disc(img, 118, 124, 7, (244, 236, 214, 255))


def population_icon(img):
    polygon(img, [(20, 120), (24, 58), (40, 26), (64, 16), (88, 26), (104, 58), (108, 120), (84, 120), (84, 70),
                  (44, 70), (44, 120)], OUTLINE)
    polygon(img, [(26, 116), (30, 60), (44, 32), (64, 22), (84, 32), (98, 60), (102, 116), (90, 116), (90, 64),
                  (38, 64), (38, 116)], (206, 156, 64, 255))
    polygon(img, [(40, 14), (64, 2), (88, 14), (64, 22)], (200, 40, 36, 255))
    rect(img, 60, 64, 68, 110, (206, 156, 64, 255))


def solid(colour):
    def draw(img):
        rect(img, 0, 0, SIZE, SIZE, colour)
    return draw


KINDS = [("Hunter", hunter), ("SwordMan", swordman), ("Bowman", bowman),
         ("Hoplite", hoplite), ("Priest", priest), ("Cyclops", cyclops)]
PICTURES = [("Portrait_" + name, draw) for name, draw in KINDS] + [
    ("Icon_Food", food_icon), ("Icon_Population", population_icon),
    ("Fill_Normal", solid((250, 210, 90, 200))), ("Fill_Reduce", solid((90, 220, 120, 200)))]


def png(img):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "Textures")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES:
        img = blank()
        draw(img)
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(img))


if __name__ == "__main__":
    main()
