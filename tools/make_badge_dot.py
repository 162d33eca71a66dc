#!/usr/bin/env python3
"""Draws the badge dot: a bright red disc with a white rim and a dark edge, so it reads on light
and dark buttons alike. Standard library only.

  make_badge_dot.py [RESOURCES_DIR]   writes Textures/BadgeDot.png (default: resources/)
"""
import math
import os
import sys

from make_item_icons import render, write_png

SIZE = 64


def dot(x, y):
    r = math.hypot(x, y)
    if r > 0.96:
        return None
    if r > 0.88:
        return (90, 10, 10)
    if r > 0.72:
        return (255, 255, 255)
    shine = max(0.0, 1.0 - math.hypot(x + 0.25, y + 0.3) * 1.8)
    return tuple(min(255, round(c + 70 * shine)) for c in (226, 28, 30))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    path = os.path.join(out, "Textures", "BadgeDot.png")
    write_png(path, render(dot, SIZE), SIZE)


if __name__ == "__main__":
    main()
