#!/usr/bin/env python3
"""Draws the application icon: a wooden horse on wheels inside a Greek-key border, warm colours.
Drawn at 256x256 and averaged down for smaller sizes. Standard library only.

  make_icon.py OUT.png [SIZE]        a PNG, 256 pixels square unless SIZE says otherwise
  make_icon.py --header OUT.h SIZE   the RGBA pixels as a C++ header, for the window icon
"""
import struct
import sys
import zlib

SIZE = 256
SKY_TOP = (250, 196, 104)
SKY_BOTTOM = (222, 120, 58)
BORDER = (120, 52, 28)
KEY = (246, 222, 160)
WOOD = (150, 88, 40)
WOOD_DARK = (104, 58, 26)
WHEEL = (70, 38, 18)
GROUND = (110, 62, 30)


def blank():
    img = []
    for y in range(SIZE):
        t = y / (SIZE - 1)
        row = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
        img.append([row] * SIZE)
    return img


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(SIZE, y1)):
        for x in range(max(0, x0), min(SIZE, x1)):
            img[y][x] = colour


def disc(img, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < SIZE and 0 <= y < SIZE and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = colour


def polygon(img, points, colour):
    ys = [p[1] for p in points]
    for y in range(max(0, min(ys)), min(SIZE, max(ys) + 1)):
        xs = []
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya <= y < yb) or (yb <= y < ya):
                xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(max(0, int(a)), min(SIZE, int(b) + 1)):
                img[y][x] = colour


def greek_key_border(img):
    band = 24
    rect(img, 0, 0, SIZE, band, BORDER)
    rect(img, 0, SIZE - band, SIZE, SIZE, BORDER)
    rect(img, 0, 0, band, SIZE, BORDER)
    rect(img, SIZE - band, 0, SIZE, SIZE, BORDER)
    # One meander unit every 32 pixels along each edge.
    step, w = 32, 3
    for i in range(0, SIZE, step):
        for edge in range(4):
            def put(x0, y0, x1, y1):
                pts = [(i + x0, y0), (i + x1, y1)]
                if edge == 0:
                    rect(img, pts[0][0], 4 + pts[0][1], pts[1][0], 4 + pts[1][1], KEY)
                elif edge == 1:
                    rect(img, pts[0][0], SIZE - 20 + pts[0][1], pts[1][0], SIZE - 20 + pts[1][1], KEY)
                elif edge == 2:
                    rect(img, 4 + pts[0][1], pts[0][0], 4 + pts[1][1], pts[1][0], KEY)
                else:
                    rect(img, SIZE - 20 + pts[0][1], pts[0][0], SIZE - 20 + pts[1][1], pts[1][0], KEY)
            put(4, 13, 28, 13 + w)      # base line
            put(4, 0, 4 + w, 16)        # left post
            put(4, 0, 20, w)            # top bar
            put(20 - w, 0, 20, 10)      # hook down
            put(12, 10 - w, 20, 10)     # hook in
            put(12, 5, 12 + w, 10)      # hook up


def horse(img):
    rect(img, 24, 206, 232, 232, GROUND)
    # Platform and wheels.
    rect(img, 54, 176, 206, 188, WOOD_DARK)
    for cx in (74, 128, 182):
        disc(img, cx, 196, 13, WHEEL)
        disc(img, cx, 196, 5, WOOD)
    # Legs.
    for x in (70, 96, 150, 176):
        rect(img, x, 140, x + 14, 178, WOOD_DARK)
    # Body, neck and head.
    polygon(img, [(60, 104), (196, 104), (204, 146), (56, 146)], WOOD)
    polygon(img, [(160, 108), (186, 48), (206, 52), (196, 112)], WOOD)
    polygon(img, [(180, 40), (226, 58), (222, 76), (186, 66)], WOOD)
    polygon(img, [(182, 44), (188, 26), (196, 44)], WOOD_DARK)
    disc(img, 204, 54, 3, WHEEL)
    # Mane, tail and planks.
    polygon(img, [(176, 44), (182, 44), (164, 104), (156, 104)], WOOD_DARK)
    polygon(img, [(60, 108), (40, 150), (48, 152), (64, 118)], WOOD_DARK)
    for y in (116, 128):
        rect(img, 62, y, 198, y + 2, WOOD_DARK)
    rect(img, 118, 114, 140, 136, WOOD_DARK)


def resample(img, size):
    """Averages the picture down to size x size, each target pixel weighing the source area it covers."""
    if size == SIZE:
        return img
    step = SIZE / size

    def weights(i):
        lo, hi = i * step, (i + 1) * step
        return [(s, min(hi, s + 1) - max(lo, s)) for s in range(int(lo), min(SIZE, int(hi) + 1)) if min(hi, s + 1) > max(lo, s)]

    table = [weights(i) for i in range(size)]
    rows = [[tuple(sum(row[s][c] * w for s, w in table[x]) / step for c in range(3)) for x in range(size)] for row in img]
    return [[tuple(round(sum(rows[s][x][c] * w for s, w in table[y]) / step) for c in range(3)) for x in range(size)]
            for y in range(size)]


def draw(size):
    img = blank()
    greek_key_border(img)
    horse(img)
    return resample(img, size)


def png(img):
    size = len(img)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def header(img):
    size = len(img)
    values = [str(c) for row in img for px in row for c in (*px, 255)]
    lines = [", ".join(values[i:i + 24]) for i in range(0, len(values), 24)]
    return ("// Made by tools/make_icon.py; do not edit.\n#pragma once\n#include <cstdint>\n\nnamespace hellas {\n"
            f"inline constexpr int kIconSize = {size};\n"
            "inline constexpr std::uint8_t kIconRgba[] = {\n    " + ",\n    ".join(lines) + "};\n}  // namespace hellas\n")


def main():
    args = sys.argv[1:]
    if args[:1] == ["--header"] and len(args) == 3:
        text = header(draw(int(args[2])))
        with open(args[1], "w") as f:
            f.write(text)
        return
    if not 1 <= len(args) <= 2 or (len(args) == 2 and not args[1].isdigit()) or args[0].startswith("-"):
        sys.exit(__doc__)
    out = args[0]
    size = int(args[1]) if len(args) == 2 else SIZE
    if not 1 <= size <= SIZE:
        sys.exit(f"make_icon.py: the size must be 1 to {SIZE}, not {size}")
    data = png(draw(size))
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
