#!/usr/bin/env python3
"""Draws the tutorial's pictures (resources/Textures): the bright highlight ring ("TutorialFrame"),
the pointing arrow, drawn pointing right ("TutorialArrow"), the parchment speech bubble
("TutorialBubble"), the owl emblem that speaks from it ("TutorialOwl") and the thumb hint of the
steering lesson ("TutorialHand"). Standard library only; the output is committed."""
import math
import os

from make_artifact_icons import png
from make_chest_art import render

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Textures")
GOLD = (1.0, 0.84, 0.3)
GOLD_LIGHT = (1.0, 0.96, 0.72)
GOLD_DARK = (0.62, 0.38, 0.08)
PARCHMENT = (0.96, 0.9, 0.74)
PARCHMENT_DARK = (0.78, 0.64, 0.4)
INK = (0.3, 0.18, 0.07)
NONE = (0, 0, 0, 0)


def rounded_box(u, v, half, radius):
    """Signed distance from (u, v) to a rounded square centred at 0.5, 0.5 (negative inside)."""
    qx, qy = abs(u - 0.5) - half + radius, abs(v - 0.5) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def frame(u, v):
    # A thick golden ring with a dark edge either side and a soft glow outward, clear inside.
    d = rounded_box(u, v, 0.44, 0.12)
    if -0.035 < d < 0.0:
        shine = 0.5 + 0.5 * math.cos((d + 0.0175) / 0.0175 * math.pi / 2)
        c = tuple(a + (b - a) * shine for a, b in zip(GOLD, GOLD_LIGHT))
        return c + (1.0,)
    if -0.05 < d <= -0.035 or 0.0 <= d < 0.012:
        return GOLD_DARK + (1.0,)
    if 0.012 <= d < 0.06:
        return GOLD_LIGHT + (0.55 * (1 - (d - 0.012) / 0.048),)
    return NONE


def arrow(u, v):
    # A fat arrow pointing right: a shaft and a head, gold with a dark outline.
    x, y = u, abs(v - 0.5)
    def inside(grow):
        shaft = 0.04 - grow < x < 0.58 + grow and y < 0.16 + grow
        head = 0.5 - grow < x < 0.97 + grow and y < (0.97 + grow - x) * 0.95
        return shaft or head
    if inside(0.0):
        t = y / 0.48
        return tuple(a + (b - a) * (1 - t) for a, b in zip(GOLD, GOLD_LIGHT)) + (1.0,)
    if inside(0.035):
        return GOLD_DARK + (1.0,)
    return NONE


def bubble(u, v):
    # A parchment scroll: rolled ends left and right, a warm edge.
    if u < 0.06 or u > 0.94:
        e = (u if u < 0.5 else 1 - u) / 0.06
        if 0.04 < v < 0.96:
            tone = 0.75 + 0.25 * math.sin(e * math.pi)
            return tuple(c * tone for c in PARCHMENT_DARK) + (1.0,)
        return NONE
    if 0.08 < v < 0.92:
        edge = min(v - 0.08, 0.92 - v)
        if edge < 0.03:
            return PARCHMENT_DARK + (1.0,)
        grain = 0.97 + 0.03 * math.sin(u * 53 + v * 7)
        return tuple(c * grain for c in PARCHMENT) + (1.0,)
    return NONE


def owl(u, v):
    # Athena's owl on a bronze disc: big eyes, ear tufts, a beak.
    r = math.hypot(u - 0.5, v - 0.5)
    if r > 0.5:
        return NONE
    if r > 0.45:
        return GOLD_DARK + (1.0,)
    colour = (0.55, 0.36, 0.16)
    body = ((u - 0.5) / 0.28) ** 2 + ((v - 0.58) / 0.32) ** 2 < 1
    tuft = (abs(u - 0.5) > 0.12 and abs(u - 0.5) < 0.26 and 0.2 < v < 0.36
            and (v - 0.2) > (0.26 - abs(u - 0.5)) * 0.6)
    if body or tuft:
        colour = (0.42, 0.3, 0.2)
        for ex in (0.38, 0.62):
            e = math.hypot(u - ex, v - 0.48)
            if e < 0.1:
                colour = (1.0, 0.92, 0.55) if e > 0.045 else (0.1, 0.07, 0.04)
        if abs(u - 0.5) < 0.035 and 0.52 < v < 0.62 - abs(u - 0.5):
            colour = GOLD
    return colour + (1.0,)


def hand(u, v):
    # A round fingertip pressing down, with a ring around it that says "hold and steer".
    r = math.hypot(u - 0.5, v - 0.5)
    if 0.4 < r < 0.47:
        return GOLD_LIGHT + (0.85,)
    tip = ((u - 0.5) / 0.2) ** 2 + ((v - 0.42) / 0.26) ** 2 < 1
    finger = abs(u - 0.5) < 0.2 and 0.42 < v < 0.98
    if tip or finger:
        nail = ((u - 0.5) / 0.11) ** 2 + ((v - 0.3) / 0.12) ** 2 < 1
        return ((1.0, 0.9, 0.85) if nail else (0.98, 0.78, 0.62)) + (1.0,)
    return NONE


def main():
    for name, w, h, shade in [("TutorialFrame", 256, 256, frame), ("TutorialArrow", 160, 96, arrow),
                              ("TutorialBubble", 512, 192, bubble), ("TutorialOwl", 128, 128, owl),
                              ("TutorialHand", 128, 128, hand)]:
        png(os.path.join(ROOT, name + ".png"), w, h, render(w, h, shade))


if __name__ == "__main__":
    main()
