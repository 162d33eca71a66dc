#!/usr/bin/env python3
"""Synthesises the game's placeholder sounds into resources/AudioClips/ as 16-bit mono WAVs.

Every clip is made from its name alone (a seeded generator per name), so running the script
again writes the same files. Each family of names has its own kind of sound; within a family
the pitch and timbre differ per name. Standard library only: wave, math, random, zlib.

    tools/audio/make_sounds.py [--out DIR] [extra clip names...]
"""
import argparse
import json
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 22050

# The clip names the game's code asks for; templates may name more (pass them as arguments).
NAMES = [
    "BgMusic_Menu",
    "BgMusic_Battle",
    "UI Tight 03",
    "UI Tight 04",
    "Coins 02",
    "Coin and Purse 05",
    "Page 01",
    "Page 02",
    "Page 03",
    "Special Click 05",
] + ["FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR%d_mono" % i for i in range(1, 5)] + [
    "Metal Weapon Hit Metal 4_1",
    "Metal Weapon Hit Metal 5_1",
    "Metal Weapon Hit Metal 6_1",
    "Metal Weapon Hit Stone 1_5",
    "Metal Weapon Hit Stone 2_3",
    "Metal Weapon Hit Stone 3_1",
] + ["Whoosh %d_%d" % (a, b) for a in (1, 2) for b in range(1, 6)] + [
    "GRUNT_Male_Hurt_01_mono",
    "GRUNT_Male_Hurt_02_mono",
    "GRUNT_Male_Hurt_03_mono",
    "GRUNT_Male_Hurt_With_Cough_mono",
    "GRUNT_Male_Quick_Deep_mono",
    "GRUNT_Male_Quick_mono",
    "GRUNT_Male_Subtle_Hurt_mono",
    "GRUNT_Male_Subtle_Quick_mono",
    "GROAN_Male_Hurt_Long_mono",
    "GROAN_Male_Hurt_Long_Pain_mono",
]

# Clips kept in a file of another name; the game finds them through AudioClips/ClipFiles.json.
STORED_AS = {
    "Special Click 05": "Bright Click 05",
}
# Running steps sound like the walking ones.
STORED_AS.update({
    "FOOTSTEP_Run_Trainers_Compact_Gravel_RR%d_mono" % i: "FOOTSTEP_Walk_Trainers_Compact_Gravel_Slow_RR%d_mono" % ((i - 1) % 4 + 1)
    for i in range(1, 7)
})


def envelope(i, n, attack, release_power=2.0):
    """Quick rise, then a decay to silence at the end."""
    t = i / n
    rise = min(1.0, i / max(1, attack))
    return rise * (1.0 - t) ** release_power


def lowpass(samples, amount):
    out, y = [], 0.0
    for s in samples:
        y += amount * (s - y)
        out.append(y)
    return out


def click(rng, seconds=0.07):
    n = int(RATE * seconds)
    f = rng.uniform(1400, 2600)
    return [0.8 * envelope(i, n, 20, 3) * math.sin(2 * math.pi * f * i / RATE) for i in range(n)]


def page(rng):
    n = int(RATE * rng.uniform(0.22, 0.3))
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    soft = lowpass(noise, rng.uniform(0.15, 0.35))
    # a swish: rises and falls
    return [0.9 * math.sin(math.pi * i / n) ** 2 * s for i, s in enumerate(soft)]


def chime(rng):
    n = int(RATE * 0.35)
    f1 = rng.uniform(700, 900)
    f2 = f1 * rng.choice([1.25, 1.5, 2.0])
    out = []
    for i in range(n):
        f = f1 if i < n // 3 else f2
        out.append(0.6 * envelope(i, n, 30, 2) * math.sin(2 * math.pi * f * i / RATE))
    return out


def coins(rng):
    n = int(RATE * rng.uniform(0.4, 0.55))
    out = [0.0] * n
    for _ in range(rng.randint(3, 6)):
        at = rng.randint(0, n // 2)
        f = rng.uniform(2500, 4500)
        length = n - at
        for i in range(length):
            e = math.exp(-i / (RATE * 0.04))
            out[at + i] += 0.35 * e * (math.sin(2 * math.pi * f * i / RATE) + 0.5 * math.sin(2 * math.pi * f * 2.7 * i / RATE))
    return out


def footstep(rng):
    n = int(RATE * rng.uniform(0.1, 0.14))
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], rng.uniform(0.05, 0.12))
    thump = rng.uniform(70, 110)
    return [envelope(i, n, 40, 3) * (2.5 * s + 0.5 * math.sin(2 * math.pi * thump * i / RATE)) for i, s in enumerate(noise)]


def metal_hit(rng):
    n = int(RATE * rng.uniform(0.35, 0.45))
    base = rng.uniform(300, 600)
    partials = [(base * r, a) for r, a in [(1.0, 0.5), (2.76, 0.3), (5.4, 0.2), (8.93, 0.1)]]
    out = []
    for i in range(n):
        t = i / RATE
        ring = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials)
        crack = rng.uniform(-1, 1) * math.exp(-i / (RATE * 0.01))
        out.append(math.exp(-t / 0.12) * ring + 0.5 * crack)
    return out


def stone_hit(rng):
    n = int(RATE * rng.uniform(0.25, 0.32))
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], rng.uniform(0.2, 0.4))
    return [2.0 * math.exp(-i / (RATE * 0.05)) * s for i, s in enumerate(noise)]


def music(rng, seconds=6.0):
    """A short loop: a plucked arpeggio over a soft drone, in a scale chosen per name."""
    n = int(RATE * seconds)
    root = rng.choice([196.0, 220.0, 246.9, 261.6])
    scale = rng.choice([[0, 3, 5, 7, 10], [0, 2, 4, 7, 9], [0, 2, 3, 7, 8]])
    beat = rng.choice([0.25, 0.3, 0.375])
    steps = int(seconds / beat)
    out = [0.0] * n
    for k in range(steps):
        note = root * 2 ** (rng.choice(scale) / 12.0) * rng.choice([1, 1, 2])
        at = int(k * beat * RATE)
        length = min(n - at, int(RATE * beat * 1.8))
        for i in range(length):
            e = math.exp(-i / (RATE * 0.18))
            out[at + i] += 0.3 * e * math.sin(2 * math.pi * note * i / RATE)
    for i in range(n):
        out[i] += 0.08 * math.sin(2 * math.pi * root / 2 * i / RATE)
    # fade the ends a little so the loop point does not click
    edge = int(RATE * 0.02)
    for i in range(edge):
        out[i] *= i / edge
        out[n - 1 - i] *= i / edge
    return out


def whoosh(rng):
    """A swing through the air: noise whose brightness rises and falls."""
    n = int(RATE * rng.uniform(0.18, 0.3))
    out, low = [], 0.0
    for i in range(n):
        t = i / n
        amount = 0.05 + 0.5 * math.sin(math.pi * t)
        low += amount * (rng.uniform(-1, 1) - low)
        out.append(0.8 * math.sin(math.pi * t) ** 1.5 * low)
    return out


def voice(rng, seconds):
    """A low voiced cry: a falling buzz with a little breath."""
    n = int(RATE * seconds)
    f0 = rng.uniform(95, 150)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = f0 * (1.15 - 0.35 * t)
        phase += 2 * math.pi * f / RATE
        buzz = sum(math.sin(k * phase) / k for k in range(1, 6))
        out.append(envelope(i, n, 200, 1.5) * (0.5 * buzz + 0.15 * rng.uniform(-1, 1)))
    return lowpass(out, 0.35)


def grunt(rng):
    return voice(rng, rng.uniform(0.2, 0.35))


def groan(rng):
    return voice(rng, rng.uniform(0.6, 0.9))


def generic(rng):
    n = int(RATE * 0.25)
    f = rng.uniform(300, 1200)
    return [0.6 * envelope(i, n, 30, 2) * math.sin(2 * math.pi * f * i / RATE) for i in range(n)]


# Name prefix -> the kind of sound made for it; the first match wins.
FAMILIES = [
    ("BgMusic", music),
    ("UI ", click),
    ("Page", page),
    ("Special Click", chime),
    ("Coin", coins),
    ("FOOTSTEP", footstep),
    ("Metal Weapon Hit Metal", metal_hit),
    ("Metal Weapon Hit Stone", stone_hit),
    ("Whoosh", whoosh),
    ("GRUNT", grunt),
    ("GROAN", groan),
]


def synth(name):
    rng = random.Random(zlib.crc32(name.encode("utf-8")))
    make = next((f for prefix, f in FAMILIES if name.startswith(prefix)), generic)
    return make(rng)


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources", "AudioClips"))
    parser.add_argument("names", nargs="*", help="more clip names to make")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name in NAMES + args.names:
        if "/" in name or "\\" in name or name.startswith("."):
            sys.exit("make_sounds: %r is not a plain clip name" % name)
        write_wav(os.path.join(args.out, STORED_AS.get(name, name) + ".wav"), synth(name))
    with open(os.path.join(args.out, "ClipFiles.json"), "w", encoding="utf-8") as table:
        json.dump(STORED_AS, table, indent=2, ensure_ascii=False)
        table.write("\n")
    print("wrote %d clips to %s" % (len(NAMES) + len(args.names), os.path.normpath(args.out)))


if __name__ == "__main__":
    main()
