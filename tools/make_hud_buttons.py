#!/usr/bin/env python3
"""Draws the battle HUD's button pictures: the army-order button backgrounds (current order and
the others), the speed toggle's icons (normal, fast, locked) and the pause icon. Standard library
only; antialiased by drawing at 4x and averaging down.

  make_hud_buttons.py [OUT_DIR]    default: resources/Textures beside this script's folder
"""
import os
import struct
import sys
import zlib

SS = 4


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(w, h, shade):
    """shade(x, y) in 0..1 picture space gives an RGBA tuple or None (transparent)."""
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade((x + (sx + 0.5) / SS) / w, (y + (sy + 0.5) / SS) / h)
                    if c:
                        a = c[3] / 255.0
                        for i in range(3):
                            acc[i] += c[i] * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            rgb = [round(acc[i] / acc[3]) if acc[3] > 0 else 0 for i in range(3)]
            row.append((*rgb, round(a * 255)))
        out.append(row)
    return out


def rounded(x, y, inset, radius):
    dx = max(inset + radius - x, 0, x - (1 - inset - radius))
    dy = max(inset + radius - y, 0, y - (1 - inset - radius))
    return dx * dx + dy * dy <= radius * radius


def order_button(fill, border, glow):
    def shade(x, y):
        if not rounded(x, y, 0.0, 0.16):
            return None
        if not rounded(x, y, 0.06, 0.12):
            return (*border, 255)
        t = y
        return tuple(round(a + (b - a) * t) for a, b in zip(glow, fill)) + (245,)
    return shade


def triangle(x, y, left, right, top=0.25, bottom=0.75):
    if x < left or x > right:
        return False
    half = (right - x) / (right - left) * (bottom - top) / 2
    return abs(y - 0.5) <= half


def icon(kind):
    gold = (250, 222, 140, 255)
    dark = (60, 36, 18, 255)

    def shade(x, y):
        if not rounded(x, y, 0.0, 0.5):
            return None
        if kind == "x1" and triangle(x, y, 0.36, 0.7):
            return gold
        if kind == "x2" and (triangle(x, y, 0.22, 0.5) or triangle(x, y, 0.5, 0.78)):
            return gold
        if kind == "pause" and 0.3 <= y <= 0.7 and (0.32 <= x <= 0.44 or 0.56 <= x <= 0.68):
            return gold
        if kind == "lock":
            body = 0.32 <= x <= 0.68 and 0.48 <= y <= 0.76
            r = ((x - 0.5) ** 2 + (y - 0.46) ** 2) ** 0.5
            shackle = 0.11 <= r <= 0.16 and y <= 0.48
            if body or shackle:
                return (170, 170, 170, 255)
        return dark
    return shade


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Textures")
    pictures = {
        "ButtonOrderOn": (190, 120, order_button((214, 150, 40), (255, 236, 160), (255, 212, 96))),
        "ButtonOrderOff": (190, 120, order_button((74, 44, 18), (140, 96, 52), (110, 70, 30))),
        "IconSpeedX1": (96, 96, icon("x1")),
        "IconSpeedX2": (96, 96, icon("x2")),
        "IconSpeedLock": (96, 96, icon("lock")),
        "IconPause": (96, 96, icon("pause")),
    }
    for name, (w, h, shade) in pictures.items():
        png(os.path.join(out, name + ".png"), w, h, render(w, h, shade))


if __name__ == "__main__":
    main()
