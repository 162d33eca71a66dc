#!/usr/bin/env python3
"""Draws the placeholder intro video: numbered PNG frames under resources/Video/Intro/, its
sound track, the clip description resources/Video/Intro.video and the screen texture
resources/Video/IntroScreen.png that the player draws into.

Dawn over a hill temple: the sky brightens, the sun rises behind the columns and a bar along
the bottom shows how far the clip has run. Everything is computed; running the script again
writes the same files. Standard library only.
"""
import argparse
import math
import os
import struct
import wave
import zlib

WIDTH, HEIGHT = 320, 180
FRAME_RATE = 12
SECONDS = 6
AUDIO_RATE = 22050


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def temple_mask(x, y):
    """The temple on the hill: steps, columns and a pediment, in pixel coordinates."""
    base_y, left, right = 128, 100, 220
    if base_y <= y < base_y + 8 and left - 6 <= x < right + 6:
        return True  # steps
    if base_y - 40 <= y < base_y:
        for c in range(7):
            cx = left + 6 + c * 18
            if cx <= x < cx + 8:
                return True  # columns
    if base_y - 46 <= y < base_y - 40 and left <= x < right:
        return True  # lintel
    top = base_y - 46
    if top - 16 <= y < top:
        half = (right - left) / 2 * (1 - (top - y) / 16)
        return abs(x - (left + right) / 2) < half  # pediment
    return False


def frame(index, count):
    t = index / max(1, count - 1)
    night_top, night_low = (18, 20, 58), (52, 40, 88)
    dawn_top, dawn_low = (96, 150, 220), (250, 190, 120)
    top, low = mix(night_top, dawn_top, t), mix(night_low, dawn_low, t)
    sun_x, sun_y = 160, 150 - 90 * t
    sun_colour = mix((240, 120, 60), (255, 236, 170), t)
    hill = mix((20, 18, 30), (70, 60, 50), t)
    temple = mix((10, 10, 16), (40, 34, 30), t)
    rows = []
    for y in range(HEIGHT):
        sky = mix(top, low, y / (HEIGHT - 1))
        hill_y = 150
        row = bytearray()
        for x in range(WIDTH):
            c = sky
            d = math.hypot(x - sun_x, y - sun_y)
            if d < 18:
                c = sun_colour
            elif d < 40:
                c = mix(sun_colour, sky, (d - 18) / 22)
            ridge = hill_y - 18 * math.exp(-((x - 160) / 70.0) ** 2)
            if y >= ridge:
                c = hill
            if temple_mask(x, y):
                c = temple
            if y >= HEIGHT - 4 and x < int(WIDTH * (index + 1) / count):
                c = (230, 200, 90)
            row.extend(c)
        rows.append(row)
    return rows


def sound(path, seconds):
    """A soft rising drone for the sound track."""
    n = AUDIO_RATE * seconds
    frames = bytearray()
    for i in range(n):
        t = i / AUDIO_RATE
        env = min(1.0, t / 0.5) * min(1.0, (seconds - t) / 0.5)
        f = 110 + 55 * t / seconds
        s = 0.25 * env * (math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * 1.5 * f * t))
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(AUDIO_RATE)
        w.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(here, "..", "..", "resources"))
    args = parser.parse_args()
    folder = os.path.join(args.resources, "Video", "Intro")
    os.makedirs(folder, exist_ok=True)
    count = FRAME_RATE * SECONDS
    for i in range(count):
        png(os.path.join(folder, "%04d.png" % (i + 1)), frame(i, count))
    # the texture the intro screen's player draws into and its raw image shows, first frame on it
    png(os.path.join(args.resources, "Video", "IntroScreen.png"), frame(0, count))
    sound(os.path.join(folder, "audio.wav"), SECONDS)
    with open(os.path.join(args.resources, "Video", "Intro.video"), "w") as f:
        f.write('{"frames": "Video/Intro", "frameRate": %d, "frameCount": %d, "audio": "Video/Intro/audio"}\n'
                % (FRAME_RATE, count))
    print("wrote %d frames and the sound track to %s" % (count, os.path.normpath(folder)))


if __name__ == "__main__":
    main()
