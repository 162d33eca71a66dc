#!/usr/bin/env python3
"""Draws the quest icons, one per quest kind: a bronze medallion with the kind's sign on a disc of
the kind's colour (a tower to build, an arrow to upgrade, crossed swords to kill, a flag to
complete, a book to use, an hourglass to count, an open padlock to unlock).

  make_achievement_icons.py [RESOURCES]    writes RESOURCES/AchievementIcons/icon_achievement_<kind>.png

The achievement cells show them at 200 pixels, so they are drawn at that size with 3x3 samples a
pixel. Standard library only; the same input always gives the same files.
"""
import math
import os
import sys

from make_olympus_icons import inside_poly, raster, write_png

SIZE = 200
SS = 3
C = SIZE / 2
RIM = (214, 160, 70)
RIM_DARK = (120, 78, 26)
SIGN = (255, 246, 214)
SIGN_EDGE = (60, 36, 12)
DISC = {"build": (92, 128, 70), "upgrade": (70, 118, 186), "kill": (170, 58, 44), "complete": (196, 150, 40),
        "use": (116, 76, 160), "count": (48, 130, 138), "unlock": (206, 112, 42)}


def tower(x, y):
    body = 64 <= x <= 136 and 80 <= y <= 156
    teeth = 56 <= x <= 144 and 52 <= y <= 80 and int((x - 56) // 17.6) % 2 == 0
    door = (x - 100) ** 2 + (y - 132) ** 2 <= 14 ** 2 or (86 <= x <= 114 and 132 <= y <= 156)
    return (body or teeth) and not door


def arrow(x, y):
    return inside_poly(x, y, [(100, 40), (152, 98), (122, 98), (122, 158), (78, 158), (78, 98), (48, 98)])


def swords(x, y):
    for a in (-math.pi / 4, -3 * math.pi / 4):  # both tips up, the hilts at the bottom corners
        ca, sa = math.cos(a), math.sin(a)
        # along the blade from the hilt (negative) to the tip (positive)
        u = (x - C) * ca + (y - C) * sa
        v = -(x - C) * sa + (y - C) * ca
        blade = -7 <= v <= 7 and -34 <= u <= 62 - abs(v) * 2
        guard = -20 <= v <= 20 and -44 <= u <= -34
        grip = -4 <= v <= 4 and -64 <= u <= -44
        if blade or guard or grip:
            return True
    return False


def flag(x, y):
    pole = 58 <= x <= 68 and 40 <= y <= 162
    cloth = inside_poly(x, y, [(68, 44), (150, 58), (128, 80), (150, 102), (68, 104)])
    return pole or cloth


def book(x, y):
    left = inside_poly(x, y, [(40, 64), (96, 76), (96, 148), (40, 136)])
    right = inside_poly(x, y, [(104, 76), (160, 64), (160, 136), (104, 148)])
    return left or right


def hourglass(x, y):
    caps = 58 <= x <= 142 and (40 <= y <= 52 or 148 <= y <= 160)
    glass = inside_poly(x, y, [(66, 52), (134, 52), (106, 100), (134, 148), (66, 148), (94, 100)])
    return caps or glass


def padlock(x, y):
    body = 58 <= x <= 142 and 92 <= y <= 158
    keyhole = (x - 100) ** 2 + (y - 116) ** 2 <= 9 ** 2 or (96 <= x <= 104 and 116 <= y <= 140)
    r = math.hypot(x - 84, y - 70)
    # the shackle swung open: it stands on the left post only
    shackle = 22 <= r <= 34 and y <= 70 or (50 <= x <= 62 and 70 <= y <= 92)
    return (body and not keyhole) or shackle


SIGNS = {"build": tower, "upgrade": arrow, "kill": swords, "complete": flag, "use": book, "count": hourglass,
         "unlock": padlock}


def colour_at(kind, x, y):
    r = math.hypot(x - C, y - C)
    if r > 98:
        return None
    if r > 86:
        t = (r - 86) / 12
        return tuple(round(a + (b - a) * t) for a, b in zip(RIM, RIM_DARK))
    if r > 81:
        return RIM_DARK
    sign = SIGNS[kind]
    if sign(x, y):
        return SIGN
    # a thin dark rim around the sign keeps it readable on the disc
    if any(sign(x + dx, y + dy) for dx, dy in ((3, 0), (-3, 0), (0, 3), (0, -3))):
        return SIGN_EDGE
    shade = 1.1 - 0.4 * (y / SIZE)
    return tuple(min(255, round(c * shade)) for c in DISC[kind])


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    out = os.path.join(resources, "AchievementIcons")
    os.makedirs(out, exist_ok=True)
    for kind in SIGNS:
        write_png(os.path.join(out, f"icon_achievement_{kind}.png"),
                  raster(lambda x, y, kind=kind: colour_at(kind, x, y), SIZE, SS))


if __name__ == "__main__":
    main()
