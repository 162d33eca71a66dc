#!/usr/bin/env python3
"""Draws the battle's magic book icons: one round badge per book, each its own colour and sign,
plus the book bag and the shop button. Standard library only.

  make_book_icons.py [OUT_DIR]   writes item_magic_0..8.png, bag.png and shop.png
                                 (default: resources/Icons/magic_book)
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SS = 3  # samples per pixel side


def seg(px, py, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2 <= w * w


def poly(px, py, pts):
    inside = False
    for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
        if (ya > py) != (yb > py) and px < xa + (py - ya) * (xb - xa) / (yb - ya):
            inside = not inside
    return inside


def disc(px, py, cx, cy, r):
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


# Signs in a 0..1 square, y down. Each returns True where the sign is drawn.
def antlers(x, y):
    w = 0.035
    return (seg(x, y, .5, .85, .5, .55, w) or seg(x, y, .5, .55, .3, .2, w) or seg(x, y, .5, .55, .7, .2, w)
            or seg(x, y, .38, .36, .2, .35, w) or seg(x, y, .62, .36, .8, .35, w)
            or seg(x, y, .33, .27, .4, .12, w) or seg(x, y, .67, .27, .6, .12, w))


def sword(x, y):
    return (poly(x, y, [(.47, .62), (.53, .62), (.53, .2), (.5, .12), (.47, .2)])
            or seg(x, y, .33, .64, .67, .64, .035) or seg(x, y, .5, .66, .5, .82, .035) or disc(x, y, .5, .85, .045))


def arrows(x, y):
    for cx, top in ((.3, .15), (.5, .25), (.7, .15)):
        if seg(x, y, cx, top, cx, top + .45, .025) or poly(x, y, [(cx - .08, top + .43), (cx + .08, top + .43), (cx, top + .58)]):
            return True
    return False


def shield(x, y):
    outer = poly(x, y, [(.22, .2), (.78, .2), (.78, .5), (.5, .86), (.22, .5)])
    inner = poly(x, y, [(.3, .27), (.7, .27), (.7, .48), (.5, .75), (.3, .48)])
    return (outer and not inner) or disc(x, y, .5, .45, .09)


def heart(x, y):
    return disc(x, y, .37, .38, .15) or disc(x, y, .63, .38, .15) or poly(x, y, [(.23, .44), (.77, .44), (.5, .82)])


def wings(x, y):
    for s in (-1, 1):
        for i, l in enumerate((.3, .25, .2)):
            yy = .32 + i * .13
            if seg(x, y, .5 + s * .08, .45 + i * .05, .5 + s * (.08 + l), yy, .045):
                return True
    return disc(x, y, .5, .55, .08)


def helmet(x, y):
    dome = disc(x, y, .5, .5, .28) and y < .62
    slot = .44 < y < .56 and abs(x - .5) < .16
    crest = poly(x, y, [(.3, .2), (.5, .1), (.72, .22), (.5, .26)])
    cheek = poly(x, y, [(.22, .5), (.36, .5), (.36, .8), (.26, .74)]) or poly(x, y, [(.64, .5), (.78, .5), (.74, .74), (.64, .8)])
    return ((dome or cheek) and not slot) or crest


def hammer(x, y):
    return poly(x, y, [(.25, .18), (.75, .18), (.75, .38), (.25, .38)]) or seg(x, y, .5, .38, .5, .86, .05)


def bolt(x, y):
    return poly(x, y, [(.58, .1), (.28, .54), (.48, .54), (.4, .9), (.74, .42), (.53, .42)])


def plus(x, y):
    return seg(x, y, .5, .26, .5, .74, .07) or seg(x, y, .26, .5, .74, .5, .07)


def book(x, y):
    cover = poly(x, y, [(.24, .22), (.76, .22), (.76, .8), (.24, .8)])
    pages = poly(x, y, [(.3, .28), (.7, .28), (.7, .74), (.3, .74)])
    spine = .48 < x < .52 and .28 < y < .74
    return (cover and not pages) or spine or seg(x, y, .36, .4, .44, .4, .015) or seg(x, y, .56, .4, .64, .4, .015)


ICONS = [
    ("item_magic_0", (70, 140, 60), antlers),
    ("item_magic_1", (50, 90, 170), sword),
    ("item_magic_2", (205, 110, 40), arrows),
    ("item_magic_3", (200, 165, 40), shield),
    ("item_magic_4", (200, 70, 120), heart),
    ("item_magic_5", (40, 160, 175), wings),
    ("item_magic_6", (175, 45, 45), helmet),
    ("item_magic_7", (120, 70, 40), hammer),
    ("item_magic_8", (110, 60, 170), bolt),
    ("bag", (140, 90, 45), book),
    ("shop", (215, 170, 50), plus),
]


def render(colour, sign):
    dark = tuple(int(c * .55) for c in colour)
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + .5) / SS) / SIZE
                    y = (py + (sy + .5) / SS) / SIZE
                    r = math.hypot(x - .5, y - .5)
                    if r > .49:
                        continue
                    if r > .44:
                        c = dark
                    elif sign(x, y):
                        c = (250, 246, 232)
                    else:
                        k = 1.1 - .5 * r
                        c = tuple(min(255, int(v * k)) for v in colour)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 255
            n = SS * SS
            a = acc[3] // n
            if a:
                cov = acc[3] / 255
                row += bytes((int(acc[0] / cov), int(acc[1] / cov), int(acc[2] / cov), a))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Icons", "magic_book")
    os.makedirs(out, exist_ok=True)
    for name, colour, sign in ICONS:
        write_png(os.path.join(out, name + ".png"), render(colour, sign))


if __name__ == "__main__":
    main()
