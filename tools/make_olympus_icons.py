#!/usr/bin/env python3
"""Draws the Olympus stage icons: a gold medallion with the foe's sign on a sky disc, the winged
sandal of Hermes, the spear and shield of Achilles and the thunderbolt of Zeus.

  make_olympus_icons.py [RESOURCES]    writes RESOURCES/OlympusIcons/olympus_stage_0N.png

The panel shows them at their own size (240 pixels), so they are drawn at that size with 3x3
samples a pixel. Standard library only; the same input always gives the same files.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 240
SS = 3
C = SIZE / 2
GOLD = (236, 186, 60)
GOLD_DARK = (150, 100, 24)
SKY = {1: (120, 178, 226), 2: (196, 120, 84), 3: (60, 70, 130)}
SIGN = (255, 246, 214)
SIGN_EDGE = (70, 44, 14)


def inside_poly(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def in_ellipse(x, y, cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u, v = dx * ca + dy * sa, -dx * sa + dy * ca
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0


def sandal(x, y):
    x, y = x - 22, y + 10  # the sign sits right of centre, so the wings stay clear of the rim
    sole = inside_poly(x, y, [(62, 168), (178, 168), (184, 150), (150, 142), (104, 120), (70, 124), (58, 150)])
    wings = False
    for i, (a, length) in enumerate(((-2.0, 52), (-2.45, 46), (-2.9, 38))):
        cx, cy = 92 + math.cos(a) * length * 0.9, 122 + math.sin(a) * length * 0.9
        wings = wings or in_ellipse(x, y, cx, cy, length, 10 - i, a)
    return sole or wings


def spear_shield(x, y):
    shaft = inside_poly(x, y, [(60, 188), (68, 196), (182, 66), (174, 58)])
    head = inside_poly(x, y, [(170, 52), (200, 40), (188, 70)])
    shield = (x - 110) ** 2 + (y - 134) ** 2 <= 52 ** 2
    return shaft or head or shield


def bolt(x, y):
    return inside_poly(x, y, [(136, 36), (78, 130), (114, 130), (92, 204), (164, 104), (126, 104), (154, 36)])


SIGNS = {1: sandal, 2: spear_shield, 3: bolt}


def colour_at(stage, x, y):
    r = math.hypot(x - C, y - C)
    if r > 118:
        return None
    if r > 104:
        t = (r - 104) / 14
        return tuple(round(a + (b - a) * t) for a, b in zip(GOLD, GOLD_DARK))
    if r > 98:
        return GOLD_DARK
    sign = SIGNS[stage]
    if sign(x, y):
        if stage == 2 and 36 ** 2 <= (x - 110) ** 2 + (y - 134) ** 2 <= 44 ** 2:
            return GOLD
        return SIGN
    # a thin dark rim around the sign keeps it readable on the sky
    if any(sign(x + dx, y + dy) for dx, dy in ((3, 0), (-3, 0), (0, 3), (0, -3))):
        return SIGN_EDGE
    shade = 1.0 - 0.35 * (y / SIZE)
    return tuple(round(c * shade) for c in SKY[stage])


def raster(colour_at, size, samples):
    """RGBA rows of a size x size picture from `colour_at(x, y)` (None is clear), averaged over
    samples x samples points a pixel."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = acc[3] // 255
            if n:
                row += bytes((acc[0] // n, acc[1] // n, acc[2] // n, acc[3] // (samples * samples)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def draw(stage):
    return raster(lambda x, y: colour_at(stage, x, y), SIZE, SS)


def write_png(path, rows):
    """Square RGBA rows as a PNG file."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    size = len(rows)
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    out = os.path.join(resources, "OlympusIcons")
    os.makedirs(out, exist_ok=True)
    for stage in SIGNS:
        write_png(os.path.join(out, f"olympus_stage_{stage:02d}.png"), draw(stage))


if __name__ == "__main__":
    main()
