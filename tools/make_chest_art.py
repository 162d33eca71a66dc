#!/usr/bin/env python3
"""Draws the treasure chest of the chest panel (resources/Chest/Textures): the front of the box
("chest_front"), the lid seen from the front ("chest_lid", drawn on the lid's top face), its
inside ("chest_inside") and a soft light ("chest_glow") for the open chest,
and the red disc behind the home corner's chest count ("chest_badge"). Wood planks, gold
bands and a lock, two samples a pixel a side. Standard library only; the output is committed."""
import math
import os

from make_artifact_icons import png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Chest", "Textures")
WOOD = (0.47, 0.27, 0.12)
WOOD_DARK = (0.3, 0.16, 0.07)
GOLD = (0.95, 0.74, 0.22)
GOLD_DARK = (0.65, 0.45, 0.1)


def render(w, h, shade):
    """shade(u, v) -> (r, g, b, a) in 0..1 with u, v in 0..1 from the top-left; 2x2 samples."""
    out = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    r, g, b, a = shade((x + sx) / w, (y + sy) / h)
                    acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
            a = acc[3] / 4
            i = (y * w + x) * 4
            if a > 0:
                out[i:i + 4] = bytes(int(max(0, min(1, c / acc[3])) * 255) for c in acc[:3]) + bytes([int(a * 255)])
    return out


def planks(u, v, count, grain):
    band = int(v * count)
    edge = abs(v * count - band - 0.5) > 0.44
    tone = 0.85 + 0.15 * math.sin(u * grain + band * 2.1) + 0.05 * math.sin(u * 47 + v * 13)
    base = WOOD_DARK if edge else WOOD
    return tuple(c * tone for c in base)


def front(u, v):
    # gold bands at both sides and along the top and bottom, a lock plate in the middle
    gold = u < 0.08 or u > 0.92 or v < 0.08 or v > 0.92 or abs(u - 0.3) < 0.03 or abs(u - 0.7) < 0.03
    lock = abs(u - 0.5) < 0.09 and 0.05 < v < 0.42
    if lock:
        hole = (u - 0.5) ** 2 + ((v - 0.22) * 1.3) ** 2 < 0.03 ** 2 or (abs(u - 0.5) < 0.012 and 0.22 < v < 0.32)
        return (*((0.08, 0.05, 0.02) if hole else GOLD), 1)
    if gold:
        rim = u < 0.02 or u > 0.98 or v < 0.02 or v > 0.98
        return (*(GOLD_DARK if rim else GOLD), 1)
    return (*planks(u, v, 4, 9), 1)


def lid(u, v):
    # the top face: planks running across, with bands at the edges and the hinge side darker
    gold = u < 0.08 or u > 0.92 or v > 0.88 or abs(u - 0.3) < 0.03 or abs(u - 0.7) < 0.03
    if gold:
        return (*(GOLD_DARK if v > 0.97 else GOLD), 1)
    r, g, b = planks(v, u, 3, 7)
    dim = 0.75 + 0.25 * v
    return (r * dim, g * dim, b * dim, 1)


def inside(u, v):
    glow = max(0.0, 1 - ((u - 0.5) ** 2 * 4 + (v - 0.5) ** 2 * 6))
    base = (0.12, 0.07, 0.03)
    return (base[0] + 0.85 * glow, base[1] + 0.65 * glow, base[2] + 0.2 * glow, 1)


def glow(u, v):
    d = math.hypot(u - 0.5, v - 0.5) * 2
    a = max(0.0, 1 - d) ** 1.6
    return (1.0, 0.9, 0.55, a)


def badge(u, v):
    # the red disc behind the chest count, with a light rim
    d = math.hypot(u - 0.5, v - 0.5) * 2
    if d > 1:
        return (0, 0, 0, 0)
    rim = d > 0.84
    return ((0.98, 0.85, 0.6) if rim else (0.78, 0.1, 0.08)) + (1,)


os.makedirs(ROOT, exist_ok=True)
for name, w, h, shade in (("chest_front", 256, 160, front), ("chest_lid", 256, 128, lid),
                          ("chest_inside", 128, 64, inside), ("chest_glow", 128, 128, glow),
                          ("chest_badge", 64, 64, badge)):
    png(os.path.join(ROOT, name + ".png"), w, h, render(w, h, shade))
