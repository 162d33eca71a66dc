#!/usr/bin/env python3
"""Draws the player's avatar pictures, 128 pixels square, in the order the avatar popup shows
them: 0 the plain figure every player starts with, then a hoplite, Athena's owl, Poseidon's
trident, Zeus's thunderbolt, the wooden horse, a laurel-crowned victor and Apollo's lyre, each on
a disc of its own colour. Standard library only; the drawing helpers are the portraits'.

  make_avatars.py [OUT_DIR]    default: resources/Avatars beside this script's repository
"""
import math
import os
import sys

from make_portraits import OUTLINE, SKIN, backdrop, blank, bust, disc, line, png, polygon, rect, ring

GOLD = (236, 190, 70, 255)
BRONZE = (196, 150, 60, 255)
WHITE = (246, 242, 230, 255)


def default(img):
    # A grey figure without a face: a picture still to be chosen.
    backdrop(img, (150, 150, 156, 255))
    polygon(img, [(30, 122), (36, 88), (50, 78), (78, 78), (92, 88), (98, 122)], (96, 96, 104, 255))
    disc(img, 64, 50, 21, (96, 96, 104, 255))


def hoplite(img):
    backdrop(img, (70, 110, 176, 255))
    bust(img, (150, 60, 48, 255), helmet=BRONZE)
    # The cheek guards of the helmet and its tall red crest.
    rect(img, 45, 44, 51, 64, BRONZE)
    rect(img, 77, 44, 83, 64, BRONZE)
    polygon(img, [(44, 32), (64, 10), (84, 32), (64, 26)], (200, 40, 36, 255))


def owl(img):
    backdrop(img, (70, 64, 110, 255))
    brown, light = (140, 104, 70, 255), (200, 170, 120, 255)
    disc(img, 64, 78, 34, brown)
    disc(img, 64, 86, 22, light)
    polygon(img, [(36, 40), (44, 22), (54, 40)], brown)
    polygon(img, [(74, 40), (84, 22), (92, 40)], brown)
    disc(img, 64, 50, 26, brown)
    for x in (52, 76):
        disc(img, x, 48, 11, WHITE)
        disc(img, x, 48, 6, GOLD)
        disc(img, x, 48, 3, OUTLINE)
    polygon(img, [(59, 58), (69, 58), (64, 70)], (230, 160, 50, 255))


def trident(img):
    backdrop(img, (40, 130, 150, 255))
    steel = (220, 226, 236, 255)
    line(img, 64, 118, 64, 40, 7, steel)
    line(img, 40, 48, 88, 48, 6, steel)
    for x in (40, 64, 88):
        line(img, x, 48, x, 22, 6, steel)
        polygon(img, [(x - 7, 24), (x, 8), (x + 7, 24)], steel)
    # the sea below the shaft
    for i in range(3):
        y = 100 + i * 8
        for x in range(16, 112, 2):
            disc(img, x, y + 3 * math.sin(x / 6.0 + i), 1.6, (150, 210, 230, 255))


def thunderbolt(img):
    backdrop(img, (56, 60, 96, 255))
    polygon(img, [(72, 10), (38, 70), (60, 70), (48, 118), (92, 52), (68, 52), (82, 10)], OUTLINE)
    polygon(img, [(73, 16), (44, 66), (64, 66), (55, 106), (86, 56), (63, 56), (78, 16)], (250, 220, 80, 255))


def horse(img):
    backdrop(img, (120, 170, 96, 255))
    wood, dark = (170, 110, 60, 255), (110, 68, 34, 255)
    # A wooden horse's head and neck, with its mane and a plank seam.
    polygon(img, [(40, 120), (48, 66), (60, 38), (78, 26), (100, 40), (104, 56), (86, 58), (74, 70), (72, 120)], wood)
    polygon(img, [(54, 50), (64, 30), (70, 34), (60, 60), (52, 86)], dark)
    line(img, 52, 96, 70, 96, 2, dark)
    line(img, 50, 80, 72, 80, 2, dark)
    disc(img, 84, 40, 3.5, OUTLINE)
    disc(img, 100, 50, 2.5, dark)


def victor(img):
    backdrop(img, (200, 110, 80, 255))
    bust(img, WHITE)
    for side in (-1, 1):
        for i in range(6):
            a = math.pi / 2 + side * (0.5 + i * 0.42)
            disc(img, 64 + 22 * math.cos(a - math.pi), 50 - 20 * math.sin(a - math.pi), 4, (86, 150, 60, 255))
    ring(img, 64, 104, 10, 3, GOLD)


def lyre(img):
    backdrop(img, (150, 96, 160, 255))
    # Two curved arms, the cross bar, the sound box and the strings.
    for side in (-1, 1):
        for i in range(40):
            t = i / 39
            x = 64 + side * (18 + 16 * math.sin(t * math.pi))
            disc(img, x, 104 - 84 * t, 4, GOLD)
    line(img, 44, 28, 84, 28, 5, GOLD)
    disc(img, 64, 100, 18, (180, 130, 60, 255))
    ring(img, 64, 100, 18, 3, OUTLINE)
    for x in (56, 61, 67, 72):
        line(img, x, 30, x, 100, 1.2, WHITE)


AVATARS = [default, hoplite, owl, trident, thunderbolt, horse, victor, lyre]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "Avatars")
    os.makedirs(out, exist_ok=True)
    for i, draw in enumerate(AVATARS):
        img = blank()
        draw(img)
        with open(os.path.join(out, f"avatar_{i:02d}.png"), "wb") as f:
            f.write(png(img))


if __name__ == "__main__":
    main()
