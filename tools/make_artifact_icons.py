#!/usr/bin/env python3
"""Draws the ten full-set power icons (resources/FullArtifactIcons/FullArtifactIcons_1..10.png):
a round medallion in the set's colours with the set's own sign on it. 128 pixels square, four
samples a pixel. Run from anywhere; the output is committed. Standard library only."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "FullArtifactIcons")
N = 128


def png(path, w, h, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def near(u, v, points, width):  # within `width` of a polyline
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        if (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 < width * width:
            return True
    return False


def ellipse(u, v, cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    x, y = (u - cx) * c + (v - cy) * s, -(u - cx) * s + (v - cy) * c
    return (x / rx) ** 2 + (y / ry) ** 2 < 1


# The signs, in the unit square of the medallion's face (x right, y up).
def wheat(u, v):  # Demeter: a stalk with grains on both sides
    if near(u, v, [(0, -0.8), (0, 0.75)], 0.05):
        return True
    for k in range(4):
        y = -0.2 + k * 0.25
        if ellipse(u, v, -0.17, y, 0.2, 0.09, 35) or ellipse(u, v, 0.17, y, 0.2, 0.09, -35):
            return True
    return ellipse(u, v, 0, 0.82, 0.08, 0.16)


def mist(u, v):  # Achlys: a weeping eye over drifting mist
    eye = ellipse(u, v, 0, 0.3, 0.6, 0.28) and not ellipse(u, v, 0, 0.3, 0.18, 0.18)
    tear = ellipse(u, v, 0.05, -0.12, 0.07, 0.12)
    waves = any(abs(v - (y + 0.06 * math.sin(u * 9))) < 0.05 and abs(u) < 0.7 for y in (-0.4, -0.6))
    return eye or tear or waves


def hourglass(u, v):  # Chronos
    frame = abs(v) > 0.7 and abs(v) < 0.82 and abs(u) < 0.6
    glass = abs(v) < 0.7 and abs(u) < 0.08 + 0.45 * abs(v) / 0.7 and abs(u) > 0.45 * abs(v) / 0.7 - 0.02
    sand = (v < -0.25 and abs(v) < 0.7 and abs(u) < 0.45 * abs(v) / 0.7) or (0.1 < v < 0.4 and abs(u) < 0.45 * v / 0.7)
    return frame or glass or sand


def spear(u, v):  # Ares: two crossed spears
    return (near(u, v, [(-0.7, -0.7), (0.45, 0.45)], 0.06) or ellipse(u, v, 0.55, 0.55, 0.28, 0.12, 45) or
            near(u, v, [(0.7, -0.7), (-0.45, 0.45)], 0.06) or ellipse(u, v, -0.55, 0.55, 0.28, 0.12, -45))


def skull(u, v):  # Hades
    head = u * u + (v - 0.15) ** 2 < 0.42
    jaw = abs(u) < 0.35 and -0.65 < v < -0.3
    eyes = (abs(abs(u) - 0.25) ** 2 + (v - 0.1) ** 2) < 0.025
    nose = abs(u) < 0.07 and -0.28 < v < -0.08
    teeth = -0.65 < v < -0.45 and int((u + 1) * 10) % 2 == 0 and abs(u) < 0.3
    return (head or jaw) and not eyes and not nose and not teeth


def tornado(u, v):  # China: a funnel of stacked rings
    if not -0.8 < v < 0.75:
        return False
    k = (v + 0.8) / 1.55
    half = 0.1 + 0.6 * k
    ring = (v * 7) % 1.0 < 0.55
    return abs(u - 0.15 * math.sin(v * 4)) < half and ring


def spikes(u, v):  # Germany: ice spikes out of the ground
    if v < -0.6 and v > -0.75 and abs(u) < 0.8:
        return True
    for cx, h, w in ((-0.45, 0.55, 0.2), (0, 0.85, 0.24), (0.45, 0.45, 0.2)):
        if -0.6 <= v < h and abs(u - cx) < w * (h - v) / (h + 0.6):
            return True
    return False


def sun(u, v):  # Spain: a blazing sun with a sword through it
    r = (u * u + v * v) ** 0.5
    ang = math.atan2(v, u)
    blade = abs(u) < 0.06 and -0.85 < v < 0.85
    guard = abs(v + 0.45) < 0.05 and abs(u) < 0.3
    return (r < 0.4 and not blade) or (0.5 < r < 0.9 and math.cos(ang * 8) > 0.6) or blade or guard


def laurel(u, v):  # Roman: a laurel wreath round an eagle
    r = (u * u + v * v) ** 0.5
    ang = math.atan2(v, u)
    leaves = 0.58 < r < 0.82 and abs(u) > 0.2 and v > -0.65 and math.sin(ang * 16) > -0.3
    body = ellipse(u, v, 0, 0.0, 0.13, 0.35)
    head = ellipse(u, v, 0, 0.42, 0.12, 0.12)
    wings = ellipse(abs(u), v, 0.28, 0.12, 0.26, 0.1, -25) or ellipse(abs(u), v, 0.26, 0.0, 0.24, 0.08, -15)
    return leaves or body or head or wings


def fleur(u, v):  # Joan of Arc: a lily over a cross
    petal = ellipse(u, v, 0, 0.45, 0.14, 0.38) or ellipse(u, v, -0.32, 0.25, 0.12, 0.3, -35) or \
        ellipse(u, v, 0.32, 0.25, 0.12, 0.3, 35)
    band = abs(v) < 0.07 and abs(u) < 0.45
    stem = abs(u) < 0.07 and -0.85 < v < 0.0
    cross = abs(v + 0.45) < 0.06 and abs(u) < 0.3
    return petal or band or stem or cross


# Set number: (sign, face colour at the top, face colour at the bottom, sign colour, rim colour).
SETS = {
    1: (wheat, (120, 170, 70), (60, 110, 40), (250, 220, 120), (200, 160, 60)),
    2: (mist, (110, 70, 150), (40, 20, 70), (215, 190, 255), (150, 110, 200)),
    3: (hourglass, (240, 200, 90), (170, 120, 40), (80, 50, 20), (255, 230, 150)),
    4: (spear, (200, 60, 40), (110, 20, 20), (250, 225, 190), (230, 170, 70)),
    5: (skull, (90, 30, 30), (20, 10, 10), (235, 225, 205), (170, 40, 40)),
    6: (tornado, (150, 210, 240), (50, 110, 170), (245, 252, 255), (220, 240, 255)),
    7: (spikes, (60, 90, 130), (25, 40, 70), (190, 235, 255), (140, 160, 180)),
    8: (sun, (230, 150, 40), (170, 40, 30), (255, 235, 120), (255, 210, 90)),
    9: (laurel, (230, 130, 160), (150, 50, 90), (255, 240, 200), (235, 200, 110)),
    10: (fleur, (80, 160, 110), (30, 80, 60), (250, 250, 235), (220, 200, 120)),
}


def draw(sign, top, bottom, ink, rim):
    px = bytearray(N * N * 4)
    sub = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for y in range(N):
        for x in range(N):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sx, sy in sub:
                u = (x + sx) / N * 2 - 1
                v = 1 - (y + sy) / N * 2
                r = (u * u + v * v) ** 0.5
                if r > 0.98:
                    continue
                if r > 0.86:
                    c = rim if r < 0.95 else tuple(int(k * 0.6) for k in rim)
                else:
                    t = (1 - v) / 2
                    c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
                    if sign(u / 0.8, v / 0.8):
                        c = ink
                    elif sign((u + 0.03) / 0.8, (v + 0.03) / 0.8):
                        c = tuple(int(k * 0.55) for k in c)  # a drop shadow under the sign
                acc[0] += c[0]
                acc[1] += c[1]
                acc[2] += c[2]
                acc[3] += 255
            i = (y * N + x) * 4
            if acc[3] > 0:
                px[i:i + 3] = bytes(round(k * 255 / acc[3]) for k in acc[:3])
            px[i + 3] = round(acc[3] / 4)
    return px


def main():
    os.makedirs(ROOT, exist_ok=True)
    for s, (sign, top, bottom, ink, rim) in SETS.items():
        png(os.path.join(ROOT, "FullArtifactIcons_%d.png" % s), N, N, draw(sign, top, bottom, ink, rim))


if __name__ == "__main__":
    main()
