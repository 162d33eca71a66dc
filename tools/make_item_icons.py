#!/usr/bin/env python3
"""Draws the reward item icons that the message popup and the item widgets show: the coin, the
experience gem and the treasure chest, each as a normal icon and (coin, experience) a small one.
Standard library only.

  make_item_icons.py [RESOURCES_DIR]   writes Icons/icon_artifacts_coin.png, Icons/icon_exp.png,
                                       Icons/icon_reward_chest.png, SmallIcons/icon_coin_03.png,
                                       SmallIcons/icon_exp_03.png (default: resources/)
"""
import math
import os
import struct
import sys
import zlib

SS = 3  # samples per pixel side


def coin(x, y):
    r = math.hypot(x, y)
    if r > 0.92:
        return None
    if r > 0.78:
        return (176, 118, 28)
    # a plain face with a ring and a shine
    if 0.52 < r < 0.58:
        return (196, 140, 40)
    shine = max(0.0, 1.0 - math.hypot(x + 0.3, y + 0.3) * 1.4)
    return tuple(min(255, round(c + 60 * shine)) for c in (232, 182, 58))


def gem(x, y):
    # a rhombus cut in four facets
    if abs(x) / 0.72 + abs(y) / 0.92 > 1.0:
        return None
    if abs(x) / 0.72 + abs(y) / 0.92 > 0.86:
        return (40, 70, 140)
    light = 40 if (x < 0) == (y < 0) else -10
    base = (90, 150, 235) if y < 0 else (60, 110, 210)
    return tuple(max(0, min(255, c + light)) for c in base)


def chest(x, y):
    if abs(x) > 0.88 or y < -0.62 or y > 0.72:
        return None
    if abs(x) > 0.8 or y > 0.64 or y < -0.54:
        return (70, 38, 16)
    if abs(x) < 0.12 and -0.1 < y < 0.3:
        return (246, 210, 90)  # the lock
    if abs(y - 0.05) < 0.06 or abs(abs(x) - 0.5) < 0.06:
        return (212, 160, 50)  # the bands
    return (150, 84, 34) if y < 0.05 else (128, 70, 28)


def render(shape, size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / SS) / size) * 2 - 1
                    c = shape(x, y)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = SS * SS
            a = acc[3] // n
            cover = acc[3] // 255 or 1
            row += bytes((acc[0] // cover, acc[1] // cover, acc[2] // cover, a))
        rows.append(bytes(row))
    return rows


def write_png(path, rows, size):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


ICONS = [
    ("Icons/icon_artifacts_coin", coin, 128),
    ("Icons/icon_exp", gem, 128),
    ("Icons/icon_reward_chest", chest, 128),
    ("SmallIcons/icon_coin_03", coin, 48),
    ("SmallIcons/icon_exp_03", gem, 48),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    for name, shape, size in ICONS:
        path = os.path.join(out, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, render(shape, size), size)


if __name__ == "__main__":
    main()
