#!/usr/bin/env python3
"""Draws the intro video: numbered PNG frames under resources/Video/Intro/, its sound track, the
clip description resources/Video/Intro.video and the screen texture resources/Video/IntroScreen.png
that the player draws into.

The tale in the manner of the old painted vases, black figures on terracotta between bands of
the key pattern: the title, the fleet crossing the sea, the wooden horse rolled to the city walls,
the warriors in the burning night (figures on black), and the game's name. Scenes meet through
black. Everything is computed; running the script again writes the same files. Standard library
only.

  python3 tools/video/make_intro_frames.py [--resources resources] [--only SECONDS...]

--only draws just the frames at those times into the current folder, to look at a scene.
"""
import argparse
import math
import os
import struct
import wave
import zlib

WIDTH, HEIGHT = 640, 360
FRAME_RATE = 12
SECONDS = 18
AUDIO_RATE = 22050

CLAY = (201, 106, 52)      # the terracotta ground
CLAY_LIGHT = (222, 138, 78)
CLAY_RAY = (212, 123, 66)
GLAZE = (24, 16, 12)       # the black of the figures
CREAM = (238, 222, 186)
FLAME = (246, 176, 64)
FLAME_CORE = (255, 228, 140)


# ---- drawing on rows of RGB bytes, by spans --------------------------------------------------

class Canvas:
    def __init__(self, colour):
        row = bytes(colour) * WIDTH
        self.rows = [bytearray(row) for _ in range(HEIGHT)]
        self.fade = 1.0

    def _c(self, colour):
        return tuple(int(round(c * self.fade)) for c in colour)

    def band(self, y0, y1, colour):
        c = bytes(self._c(colour)) * WIDTH
        for y in range(max(0, int(y0)), min(HEIGHT, int(y1))):
            self.rows[y][:] = c

    def span(self, y, xa, xb, colour):
        """Covers [xa, xb) of row y; the two end pixels get their share of the colour."""
        if y < 0 or y >= HEIGHT or xb <= xa:
            return
        xa, xb = max(0.0, xa), min(float(WIDTH), xb)
        if xb <= xa:
            return
        row = self.rows[y]
        ia, ib = int(xa), int(xb)
        if ia == ib:
            self._blend(row, ia, colour, xb - xa)
            return
        if xa > ia:
            self._blend(row, ia, colour, ia + 1 - xa)
            ia += 1
        if ib > ia:
            row[ia * 3:ib * 3] = bytes(colour) * (ib - ia)
        if xb > ib and ib < WIDTH:
            self._blend(row, ib, colour, xb - ib)

    @staticmethod
    def _blend(row, x, colour, share):
        i = x * 3
        for k in range(3):
            row[i + k] = int(row[i + k] + (colour[k] - row[i + k]) * share + 0.5)

    def polygon(self, pts, colour):
        c = self._c(colour)
        ys = [p[1] for p in pts]
        edges = list(zip(pts, pts[1:] + pts[:1]))
        for y in range(max(0, int(min(ys))), min(HEIGHT, int(max(ys)) + 1)):
            sy = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in edges:
                if (ya > sy) != (yb > sy):
                    xs.append(xa + (sy - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.span(y, xs[i], xs[i + 1], c)

    def disc(self, cx, cy, r, colour):
        c = self._c(colour)
        for y in range(max(0, int(cy - r)), min(HEIGHT, int(cy + r) + 1)):
            dy = y + 0.5 - cy
            if abs(dy) < r:
                dx = math.sqrt(r * r - dy * dy)
                self.span(y, cx - dx, cx + dx, c)

    def line(self, ax, ay, bx, by, w, colour, caps=True):
        dx, dy = bx - ax, by - ay
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d * w / 2, dx / d * w / 2
        self.polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], colour)
        if caps:
            self.disc(ax, ay, w / 2, colour)
            self.disc(bx, by, w / 2, colour)

    def polyline(self, pts, w, colour):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], w, colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(r) for r in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


# ---- letters: carved capitals as strokes on a 4 x 6 grid ---------------------------------------

def _oval(cx, cy, rx, ry, n=20):
    return [(cx + rx * math.sin(2 * math.pi * i / n), cy - ry * math.cos(2 * math.pi * i / n)) for i in range(n + 1)]


LETTERS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.9, 3.9), (3.1, 3.9)]],
    "D": [[(0, 0), (2.1, 0), (3.5, 1.1), (4, 3), (3.5, 4.9), (2.1, 6), (0, 6), (0, 0)]],
    "E": [[(3.8, 0), (0, 0), (0, 6), (3.8, 6)], [(0, 3), (3, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "L": [[(0, 0), (0, 6), (3.8, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [_oval(2, 3, 2.1, 3)],
    "R": [[(0, 6), (0, 0), (2.8, 0), (3.8, 0.8), (3.8, 2.2), (2.8, 3), (0, 3)], [(1.8, 3), (4, 6)]],
    "S": [[(3.9, 0.8), (3.1, 0), (0.9, 0), (0.1, 0.8), (0.1, 2.1), (0.9, 2.9), (3.1, 3.1), (3.9, 3.9),
           (3.9, 5.2), (3.1, 6), (0.9, 6), (0.1, 5.2)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "W": [[(0, 0), (1.1, 6), (2, 2), (2.9, 6), (4, 0)]],
}


def text(cv, s, cx, top, height, colour, weight=0.16, spacing=1.9):
    u = height / 6.0
    advance = (4 + spacing) * u
    width = len(s) * advance - spacing * u
    x = cx - width / 2
    for ch in s:
        for stroke in LETTERS.get(ch, []):
            cv.polyline([(x + px * u, top + py * u) for px, py in stroke], height * weight, colour)
        x += advance


# ---- the shared border ------------------------------------------------------------------------

def meander(cv, y0, colour, ground):
    """A band of the key pattern, 22 px high, from y0."""
    cv.band(y0, y0 + 22, ground)
    cv.line(0, y0 + 1.5, WIDTH, y0 + 1.5, 2.4, colour, caps=False)
    cv.line(0, y0 + 20.5, WIDTH, y0 + 20.5, 2.4, colour, caps=False)
    for x0 in range(-4, WIDTH, 20):
        cv.polyline([(x0 + 2, y0 + 18), (x0 + 2, y0 + 5), (x0 + 16, y0 + 5), (x0 + 16, y0 + 15),
                     (x0 + 7, y0 + 15), (x0 + 7, y0 + 10), (x0 + 11, y0 + 10)], 2.2, colour)
        cv.line(x0 + 2, y0 + 18, x0 + 22, y0 + 18, 2.2, colour)


def borders(cv, colour=GLAZE, ground=CLAY):
    meander(cv, 10, colour, ground)
    meander(cv, HEIGHT - 32, colour, ground)


# ---- figures -----------------------------------------------------------------------------------

def horse(cv, x, y, s, colour, wheel_turn=0.0, ground=CLAY):
    """The wooden horse on its cart, facing right; (x, y) is the ground under the cart's middle."""
    def p(px, py):
        return (x + px * s, y - py * s)
    cart_top = 14
    cv.polygon([p(-62, cart_top), p(62, cart_top), p(58, 6), p(-58, 6)], colour)
    for wx in (-44, 44):
        cx, cy = p(wx, 6)
        cv.disc(cx, cy, 11 * s, colour)
        cv.disc(cx, cy, 6.5 * s, ground)
        for k in range(4):
            a = wheel_turn + k * math.pi / 4
            cv.line(cx - math.cos(a) * 7 * s, cy - math.sin(a) * 7 * s, cx + math.cos(a) * 7 * s,
                    cy + math.sin(a) * 7 * s, 1.6 * s, colour)
        cv.disc(cx, cy, 2.2 * s, colour)
    for lx in (-38, -24, 26, 40):  # legs, straight as carpentry
        cv.polygon([p(lx - 4, cart_top), p(lx + 4, cart_top), p(lx + 5, 62), p(lx - 5, 62)], colour)
    cv.polygon([p(-52, 60), p(-46, 88), p(-20, 98), p(30, 96), p(50, 86), p(54, 62), p(36, 54), p(-40, 54)], colour)
    cv.polygon([p(28, 90), p(44, 132), p(52, 150), p(62, 152), p(66, 138), p(58, 112), p(56, 86)], colour)
    cv.polygon([p(50, 150), p(86, 134), p(92, 126), p(86, 118), p(62, 126), p(58, 140)], colour)  # head
    cv.polygon([p(52, 150), p(54, 164), p(60, 152)], colour)  # ear
    cv.polygon([p(40, 140), p(30, 112), p(26, 92), p(34, 96), p(40, 118), p(50, 142)], colour)  # mane
    cv.polygon([p(-52, 86), p(-66, 72), p(-70, 44), p(-62, 46), p(-58, 70), p(-48, 78)], colour)  # tail
    # the planks and the hidden door, scratched through the glaze
    for k in range(3):
        yy = 66 + k * 9
        cv.line(*p(-42, yy), *p(44, yy), 1.1 * s, ground, caps=False)
    cv.polygon([p(-8, 62), p(10, 62), p(10, 82), p(-8, 82)], ground)
    cv.polygon([p(-6, 64), p(8, 64), p(8, 80), p(-6, 80)], colour)
    ex, ey = p(76, 130)
    cv.disc(ex, ey, 2.2 * s, ground)


def ship(cv, x, y, s, colour, ground, roll=0.0):
    def p(px, py):
        a = roll
        rx, ry = px * math.cos(a) - py * math.sin(a), px * math.sin(a) + py * math.cos(a)
        return (x + rx * s, y - ry * s)
    cv.polygon([p(-70, 14), p(-50, 0), p(48, 0), p(66, 12), p(80, 30), p(86, 44), p(78, 40), p(60, 20), p(-72, 22)], colour)
    cv.polygon([p(-72, 20), p(-84, 36), p(-80, 38), p(-66, 22)], colour)  # stern curl
    cv.line(*p(0, 20), *p(0, 110), 2.6 * s, colour)
    cv.line(*p(-40, 106), *p(40, 106), 2.4 * s, colour)
    cv.polygon([p(-36, 104), p(36, 104), p(40, 40), p(-40, 40)], colour)  # the sail
    for k in range(1, 4):
        xx = -40 + 20 * k
        cv.line(*p(xx, 100), *p(xx, 44), 1.2 * s, ground, caps=False)
    for k in range(7):  # oars
        ox = -48 + k * 15
        cv.line(*p(ox, 8), *p(ox - 9, -14), 1.6 * s, colour)
    ex, ey = p(62, 16)
    cv.disc(ex, ey, 2.4 * s, ground)  # the painted eye at the bow


def waves(cv, y, t, colour, ground, amp=4.0):
    cv.band(y, HEIGHT - 32, colour)
    for row in range(3):
        yy = y + 14 + row * 16
        shift = (t * 30 * (1 + 0.3 * row)) % 40
        for x0 in range(-40, WIDTH + 40, 40):
            xx = x0 + shift - 20 * row
            pts = [(xx + i * 2, yy - amp * math.sin(i / 20 * math.pi)) for i in range(21)]
            cv.polyline(pts, 1.8, ground)


def walls(cv, x, ground_y, s, colour, ground, burning=0.0, t=0.0):
    """The city on the right: wall, two towers, a gate; flames on the towers when burning."""
    def p(px, py):
        return (x + px * s, ground_y - py * s)
    cv.polygon([p(0, 0), p(400, 0), p(400, 120), p(0, 120)], colour)
    for tx in (20, 170):
        cv.polygon([p(tx, 0), p(tx + 70, 0), p(tx + 70, 170), p(tx, 170)], colour)
        for k in range(4):
            cx = tx + 4 + k * 18
            cv.polygon([p(cx, 170), p(cx + 10, 170), p(cx + 10, 184), p(cx, 184)], colour)
    for k in range(12):
        cx = 90 + k * 26
        if 160 < cx < 250:
            continue
        cv.polygon([p(cx, 120), p(cx + 12, 120), p(cx + 12, 132), p(cx, 132)], colour)
    cv.polygon([p(96, 0), p(146, 0), p(146, 62), p(121, 80), p(96, 62)], ground)  # the gate
    cv.polygon([p(102, 0), p(140, 0), p(140, 58), p(121, 72), p(102, 58)], colour)
    for k in range(6):  # courses of stone
        yy = 20 + k * 18
        cv.line(*p(0, yy), *p(400, yy), 0.9 * s, ground, caps=False)
    if burning > 0:
        for tx in (55, 205):
            base_y = 188
            for k in range(5):
                fx = tx - 26 + k * 13
                h = (26 + 18 * math.sin(t * 9 + k * 1.7 + tx)) * burning
                cv.polygon([p(fx - 9, base_y), p(fx + 9, base_y), p(fx + 2, base_y + h)], FLAME)
                cv.polygon([p(fx - 4, base_y), p(fx + 4, base_y), p(fx + 1, base_y + h * 0.55)], FLAME_CORE)


def warrior(cv, x, y, s, colour, step, ground):
    """A hoplite marching right: crested helmet, round shield, spear; `step` swings the legs."""
    def p(px, py):
        return (x + px * s, y - py * s)
    swing = math.sin(step) * 9
    cv.line(*p(0, 34), *p(swing, 2), 5 * s, colour)
    cv.line(*p(2, 34), *p(-swing, 2), 5 * s, colour)
    cv.polygon([p(-7, 34), p(9, 34), p(8, 62), p(-6, 62)], colour)  # body
    cv.disc(*p(2, 70), 7 * s, colour)  # head
    cv.polygon([p(-6, 72), p(0, 86), p(14, 84), p(12, 78), p(2, 80)], colour)  # crest
    cv.line(*p(-16, 8), *p(30, 96), 2 * s, colour)  # spear
    cv.polygon([p(28, 92), p(34, 104), p(32, 92)], colour)
    cx, cy = p(14, 48)
    cv.disc(cx, cy, 17 * s, colour)  # shield
    cv.disc(cx, cy, 12 * s, ground)
    cv.disc(cx, cy, 10 * s, colour)
    cv.disc(cx, cy, 3.5 * s, ground)


# ---- the scenes --------------------------------------------------------------------------------

def scene_title(cv, t, d):
    cv.band(0, HEIGHT, CLAY)
    borders(cv)
    horse(cv, WIDTH / 2, 178, 0.72, GLAZE, wheel_turn=0.0)
    text(cv, "THE", WIDTH / 2, 198, 24, GLAZE, weight=0.18)
    rise = smooth((t - 0.3) / 1.2)
    text(cv, "WOODEN HORSE", WIDTH / 2, 236 + (1 - rise) * 8, 42, mix(CLAY, GLAZE, rise))


def scene_fleet(cv, t, d):
    cv.band(0, HEIGHT, CLAY)
    sea = 232
    cv.disc(470, 120, 52, CLAY_LIGHT)
    waves(cv, sea, t, GLAZE, CLAY)
    for k, (x0, s, speed, phase) in enumerate(((60, 0.9, 34, 0.0), (300, 0.75, 30, 1.3), (-170, 0.62, 38, 2.1))):
        x = x0 + t * speed
        bob = 3 * math.sin(t * 2.2 + phase)
        ship(cv, x, sea + 6 + bob + (1 - s) * 10, s, GLAZE, CLAY, roll=0.04 * math.sin(t * 2.2 + phase + 0.8))
    waves_top = sea + 2
    cv.line(0, waves_top, WIDTH, waves_top, 2, GLAZE, caps=False)
    borders(cv)


def scene_horse(cv, t, d):
    cv.band(0, HEIGHT, CLAY)
    ground_y = 300
    cv.band(ground_y, HEIGHT, GLAZE)
    walls(cv, 420, ground_y + 1, 0.92, GLAZE, CLAY)
    travel = smooth(t / d * 1.1)
    x = -90 + travel * 380
    horse(cv, x, ground_y, 1.0, GLAZE, wheel_turn=x / 11.0)
    # the men who haul it
    for k in range(3):
        wx = x + 120 + k * 26
        if wx < 400:
            warrior(cv, wx, ground_y, 0.62, GLAZE, t * 7 + k, CLAY)
    borders(cv)


def scene_night(cv, t, d):
    cv.band(0, HEIGHT, GLAZE)  # night: the figures in clay on black
    ground_y = 300
    cv.band(ground_y, HEIGHT, CLAY)
    cv.disc(110, 88, 26, CREAM)
    cv.disc(122, 80, 24, GLAZE)  # the moon's sickle
    burn = smooth(t / 1.2)
    walls(cv, 420, ground_y + 1, 0.92, CLAY, GLAZE, burning=burn, t=t)
    horse(cv, 286, ground_y, 1.0, CLAY, wheel_turn=286 / 11.0, ground=GLAZE)
    march = t * 40
    for k in range(5):
        wx = -60 + k * 52 + march
        warrior(cv, wx, ground_y, 0.95, CLAY, t * 8 + k * 1.3, GLAZE)
    borders(cv, CLAY, GLAZE)


def scene_name(cv, t, d):
    cv.band(0, HEIGHT, CLAY)
    turn = t * 0.12
    for k in range(16):  # rays behind the name
        a0 = turn + k * math.pi / 8
        a1 = a0 + math.pi / 16
        cx, cy, r = WIDTH / 2, HEIGHT / 2, 600
        cv.polygon([(cx, cy), (cx + math.cos(a0) * r, cy + math.sin(a0) * r), (cx + math.cos(a1) * r, cy + math.sin(a1) * r)],
                   CLAY_RAY)
    borders(cv)
    grow = smooth(t / 1.0)
    h = 84 + 8 * grow
    text(cv, "HELLAS", WIDTH / 2, HEIGHT / 2 - h / 2 - 6, h, GLAZE, weight=0.17)
    cv.line(WIDTH / 2 - 190 * grow, HEIGHT / 2 + h / 2 + 14, WIDTH / 2 + 190 * grow, HEIGHT / 2 + h / 2 + 14, 3, GLAZE)


SCENES = [(scene_title, 3.2), (scene_fleet, 3.4), (scene_horse, 3.6), (scene_night, 3.4), (scene_name, 4.4)]
BLEND = 0.35  # seconds through black between scenes


def frame(time):
    start = 0.0
    for draw, length in SCENES:
        if time < start + length or draw is SCENES[-1][0]:
            t = time - start
            cv = Canvas((0, 0, 0))
            cv.fade = smooth(min(t / BLEND, (length - t) / BLEND if draw is not SCENES[-1][0] else 1.0))
            draw(cv, t, length)
            return cv
        start += length
    raise AssertionError("unreachable")


# ---- the sound track ---------------------------------------------------------------------------

def pluck(freq, seconds, seed):
    """A plucked string: a burst of noise through a short delay line that loses its brightness."""
    n = int(AUDIO_RATE * seconds)
    period = max(2, int(AUDIO_RATE / freq))
    state = seed
    line = []
    for _ in range(period):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        line.append((state / 0x7FFFFFFF) * 2 - 1)
    out = []
    for i in range(n):
        j = i % period
        v = line[j]
        line[j] = 0.996 * 0.5 * (v + line[(j + 1) % period])
        out.append(v)
    return out


def sound(path, seconds):
    """A low drone with a lyre tune over it, a drum for the march, softer at the end."""
    n = AUDIO_RATE * seconds
    mixd = [0.0] * n
    for i in range(n):
        t = i / AUDIO_RATE
        env = min(1.0, t / 1.5) * min(1.0, (seconds - t) / 1.5)
        f = 73.42  # D
        mixd[i] = 0.10 * env * (math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * 1.5 * f * t))
    # the tune, in the old Dorian mode on D
    scale = [146.83, 164.81, 174.61, 196.0, 220.0, 246.94, 261.63, 293.66]
    tune = [0, 2, 4, 3, 2, 1, 0, None, 4, 5, 7, 5, 4, 3, 4, None, 2, 4, 5, 4, 3, 2, 1, 0, None,
            0, 4, 7, 6, 4, 5, 4, 2, 0]
    beat = 0.45
    for k, note in enumerate(tune):
        if note is None:
            continue
        start = int((0.6 + k * beat) * AUDIO_RATE)
        if start >= n:
            break
        s = pluck(scale[note], 1.6, 7 + k)
        for i, v in enumerate(s):
            if start + i < n:
                mixd[start + i] += 0.32 * v
    # drum beats for the march in the night scene
    night = sum(length for _, length in SCENES[:3])
    for k in range(8):
        start = int((night + k * 0.4) * AUDIO_RATE)
        for i in range(int(0.25 * AUDIO_RATE)):
            if start + i < n:
                tt = i / AUDIO_RATE
                mixd[start + i] += 0.35 * math.exp(-tt * 18) * math.sin(2 * math.pi * (60 + 40 * math.exp(-tt * 30)) * tt)
    frames = bytearray()
    for i, s in enumerate(mixd):
        t = i / AUDIO_RATE
        s *= min(1.0, (seconds - t) / 1.0)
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
    parser.add_argument("--only", type=float, nargs="+", help="draw only the frames at these times (s)")
    args = parser.parse_args()
    if args.only:
        for t in args.only:
            name = "intro_%05.2f.png" % t
            with open(name, "wb") as f:
                f.write(frame(t).png())
            print("wrote " + name)
        return
    folder = os.path.join(args.resources, "Video", "Intro")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.endswith(".png"):
            os.remove(os.path.join(folder, old))
    count = FRAME_RATE * SECONDS
    first = None
    for i in range(count):
        data = frame(i / FRAME_RATE).png()
        first = first or data
        with open(os.path.join(folder, "%04d.png" % (i + 1)), "wb") as f:
            f.write(data)
    # the texture the intro screen's player draws into and its raw image shows, first frame on it
    with open(os.path.join(args.resources, "Video", "IntroScreen.png"), "wb") as f:
        f.write(first)
    sound(os.path.join(folder, "audio.wav"), SECONDS)
    with open(os.path.join(args.resources, "Video", "Intro.video"), "w") as f:
        f.write('{"frames": "Video/Intro", "frameRate": %d, "frameCount": %d, "audio": "Video/Intro/audio"}\n'
                % (FRAME_RATE, count))
    print("wrote %d frames and the sound track to %s" % (count, os.path.normpath(folder)))


if __name__ == "__main__":
    main()
