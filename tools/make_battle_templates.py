#!/usr/bin/env python3
"""Writes the battle's effect, projectile, health-bar and floating-text templates
(resources/Effects, resources/HUD) and the two small pictures they are drawn with
(resources/Textures). Run from the repository root; the output is committed."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write(folder, name, obj):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name + ".prefab"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def sprite(name, color, size, pos=(0, 0, 0), order=5, picture="Textures/WhiteSquare", rot=None):
    o = {"name": name, "components": [{"$type": "SpriteRenderer", "sprite": picture, "color": color,
                                       "drawMode": 1, "size": size, "sortingOrder": order}]}
    if pos != (0, 0, 0):
        o["position"] = list(pos)
    if rot:
        o["rotation"] = rot
    return o


def particles(color, lifetime, loop, size=0.3, speed=2.0, rate=30.0, radius=0.3, gravity=0.0, duration=1.0):
    return {"$type": "ParticleSystem", "sortingOrder": 6,
            "main": {"duration": duration, "loop": loop, "startLifetime": lifetime, "startSpeed": speed,
                     "startSize": size, "startColor": color, "gravityModifier": gravity, "simulationSpace": 1},
            "emission": {"rateOverTime": rate}, "shape": {"radius": radius}}


def stone_burst(name):
    """A statue's stone breaking off: chunks thrown out and falling, grit, and a dust cloud at the
    height of the troop's body, pale enough to hide its change of look as the stone wears off."""
    stone, dark, dust = [0.66, 0.64, 0.6, 1], [0.36, 0.35, 0.33, 1], [0.86, 0.84, 0.8, 0.65]
    return {"name": name, "components": [{"$type": "VisualFXBehaviour"}], "children": [
        {"name": "Chunks", "position": [0, 1.0, 0], "components": [
            particles(stone, 0.75, False, size=0.32, speed=4.5, rate=110.0, radius=0.45, gravity=1.0, duration=0.3)]},
        {"name": "Grit", "position": [0, 1.0, 0], "components": [
            particles(dark, 0.7, False, size=0.16, speed=3.2, rate=140.0, radius=0.5, gravity=1.0, duration=0.3)]},
        {"name": "Dust", "position": [0, 0.9, 0], "components": [
            particles(dust, 1.2, False, size=0.9, speed=0.7, rate=50.0, radius=0.6, gravity=-0.05, duration=0.4)]}]}


def effect(name, color, lifetime, loop, kind="burst", behaviour="VisualFXBehaviour", extra=None, children=None):
    """A particle effect with a core picture of its own so each reads apart at a glance."""
    fx = {"$type": behaviour}
    fx.update(extra or {})
    kids = list(children or [])
    if kind == "burst":       # a flash and sparks flying out
        comps = [fx, particles(color, lifetime, loop, size=0.25, speed=4.0, rate=60.0, gravity=0.5)]
        kids.append(sprite("Flash", color[:3] + [0.8], [0.6, 0.6], order=7, picture="Textures/SoftDot"))
    elif kind == "aura":      # a ring on the ground and motes rising
        comps = [fx, particles(color, lifetime, loop, size=0.15, speed=0.8, rate=20.0, radius=0.6, gravity=-0.1)]
        kids.append(sprite("Ring", color[:3] + [0.45], [1.6, 0.35], pos=(0, 0.05, 0), order=4, picture="Textures/SoftDot"))
    elif kind == "selection":  # the steered troop: a bright ring around its feet and a star over it
        comps = [fx, particles(color, lifetime, loop, size=0.22, speed=1.0, rate=30.0, radius=0.7, gravity=-0.2)]
        kids.append(sprite("Ring", color[:3] + [0.9], [2.2, 0.6], pos=(0, 0.05, 0), order=4, picture="Textures/SoftDot"))
        kids.append(sprite("Core", [1, 1, 1, 0.55], [1.3, 0.32], pos=(0, 0.06, 0), order=4, picture="Textures/SoftDot"))
        kids.append(sprite("Marker", [1, 0.86, 0.25, 1], [1.0, 1.0], pos=(0, 3.0, 0), order=9, picture="Textures/Star"))
    elif kind == "column":    # a beam standing up
        comps = [fx, particles(color, lifetime, loop, size=0.2, speed=1.5, rate=25.0, radius=0.4, gravity=-0.3)]
        kids.append(sprite("Beam", color[:3] + [0.5], [0.7, 2.6], pos=(0, 1.3, 0), order=5))
    elif kind == "slam":      # a flat wave on the ground
        comps = [fx, particles(color, lifetime, loop, size=0.35, speed=5.0, rate=80.0, radius=0.2, gravity=1.0)]
        kids.append(sprite("Wave", color[:3] + [0.7], [3.0, 0.4], pos=(0, 0.1, 0), order=5, picture="Textures/SoftDot"))
    elif kind == "spark":     # a cloud of glitter
        comps = [fx, particles(color, lifetime, loop, size=0.12, speed=1.2, rate=50.0, radius=0.7)]
        kids.append(sprite("Star", color[:3] + [0.9], [0.35, 0.35], order=7, picture="Textures/Star"))
    elif kind == "dust":      # low brown puffs
        comps = [fx, particles(color, lifetime, loop, size=0.5, speed=0.8, rate=30.0, radius=0.5, gravity=-0.05)]
        kids.append(sprite("Puff", color[:3] + [0.5], [1.0, 0.4], pos=(0, 0.2, 0), order=4, picture="Textures/SoftDot"))
    else:
        raise ValueError(kind)
    o = {"name": name, "components": comps}
    o["children"] = kids
    return o


# Each god or hero arriving: the colour of its meteor, the colour of its trail and the emblem
# that shows in the meteor's heart and rises from its impact.
GODS = {
    "Hermes": ([0.6, 0.88, 1.0, 1], [1.0, 1.0, 1.0, 1], "Wings"),
    "Achiles": ([1.0, 0.6, 0.2, 1], [0.85, 0.15, 0.1, 1], "Spear"),
    "Zeus": ([1.0, 0.97, 0.45, 1], [0.55, 0.6, 1.0, 1], "Bolt"),
    "Godhades": ([0.45, 0.15, 0.65, 1], [0.3, 0.6, 1.0, 1], "Skull"),
    "Venus": ([1.0, 0.55, 0.8, 1], [1.0, 0.85, 0.4, 1], "Heart"),
    "Helios": ([1.0, 0.7, 0.15, 1], [1.0, 0.35, 0.05, 1], "Sun"),
    "Poseidon": ([0.2, 0.6, 0.95, 1], [0.6, 0.95, 0.9, 1], "Trident"),
    "Circe": ([0.3, 0.95, 0.45, 1], [0.6, 0.2, 0.8, 1], "Swirl"),
    "CyclopsPolyphemus": ([0.6, 0.55, 0.48, 1], [0.45, 0.35, 0.25, 1], "Rock"),
}


def god_pictures():
    n = 32
    on, off = (255, 255, 255, 255), (255, 255, 255, 0)

    def at(f):
        return lambda x, y: on if f((x + 0.5) / n * 2 - 1, 1 - (y + 0.5) / n * 2) else off

    def near(u, v, points, width):  # within `width` of a polyline
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
            if (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 < width * width:
                return True
        return False

    def ellipse(u, v, cx, cy, rx, ry, angle):
        c, s_ = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        x, y = (u - cx) * c + (v - cy) * s_, -(u - cx) * s_ + (v - cy) * c
        return (x / rx) ** 2 + (y / ry) ** 2 < 1

    def wings(u, v):  # two swept wings, their feathers fanned along the lower edge
        a = abs(u)
        if not ellipse(a, v, 0.5, 0.15, 0.48, 0.28, 30):
            return False
        return v > 0.05 or int((a + 1) * 7) % 2 == 0

    def spear(u, v):  # a spear with a broad leaf head
        return near(u, v, [(-0.85, -0.85), (0.45, 0.45)], 0.09) or ellipse(u, v, 0.58, 0.58, 0.38, 0.16, 45)

    def bolt(u, v):  # a zigzag thunderbolt
        return near(u, v, [(0.45, 0.95), (-0.2, 0.08), (0.25, 0.08), (-0.45, -0.95)], 0.14)

    def skull(u, v):
        head = u * u + (v - 0.15) ** 2 < 0.55
        jaw = abs(u) < 0.4 and -0.75 < v < -0.3
        eyes = (abs(abs(u) - 0.3) ** 2 + (v - 0.1) ** 2) < 0.03
        nose = abs(u) < 0.08 and -0.3 < v < -0.1
        return (head or jaw) and not eyes and not nose

    def heart(u, v):
        x, y = u * 1.2, v * 1.2 + 0.2
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 < 0

    def sun(u, v):
        r = (u * u + v * v) ** 0.5
        ang = math.atan2(v, u)
        return r < 0.45 or (r < 0.95 and math.cos(ang * 12) > 0.55)

    def trident(u, v):
        shaft = abs(u) < 0.08 and v < 0.4
        bar = abs(v - 0.35) < 0.07 and abs(u) < 0.55
        tines = any(abs(u - t) < 0.08 for t in (-0.5, 0, 0.5)) and 0.35 < v < 0.95
        return shaft or bar or tines

    def swirl(u, v):
        r = (u * u + v * v) ** 0.5
        ang = math.atan2(v, u)
        return r < 0.95 and math.sin(ang + r * 9) > 0.3

    def rock(u, v):
        r = (u * u + v * v) ** 0.5
        ang = math.atan2(v, u)
        return r < 0.75 + 0.15 * math.sin(ang * 5) + 0.08 * math.cos(ang * 11)

    for name, f in [("Wings", wings), ("Spear", spear), ("Bolt", bolt), ("Skull", skull), ("Heart", heart),
                    ("Sun", sun), ("Trident", trident), ("Swirl", swirl), ("Rock", rock)]:
        png(os.path.join(ROOT, "Textures", "Emblem" + name + ".png"), n, n, at(f))


def meteor(name, color, trail, emblem):
    """A falling star: a glowing head around the god's emblem, a long trail of sparks."""
    return {"name": name, "components": [
        {"$type": "VisualFXBehaviour"},
        particles(trail, 0.7, True, size=0.35, speed=0.6, rate=70.0, radius=0.35, gravity=-0.6)],
        "children": [
            sprite("Glow", color[:3] + [0.55], [2.4, 2.4], order=6, picture="Textures/SoftDot"),
            sprite("Tail", trail[:3] + [0.45], [0.9, 3.2], pos=(0, 1.7, 0), order=5, picture="Textures/SoftDot"),
            sprite("Core", [1, 1, 1, 0.95], [0.9, 0.9], order=7, picture="Textures/SoftDot"),
            sprite("Emblem", color, [1.3, 1.3], order=8, picture="Textures/Emblem" + emblem)]}


def god_hit(name, color, trail, emblem):
    """The landing: a ring of the god's colour across the ground, a burst, its emblem standing
    over the crater."""
    return {"name": name, "components": [
        {"$type": "VisualFXBehaviour"},
        particles(color, 1.0, False, size=0.4, speed=6.0, rate=120.0, radius=0.3, gravity=1.2, duration=0.4)],
        "children": [
            sprite("Shockwave", color[:3] + [0.7], [6.0, 0.7], pos=(0, 0.1, 0), order=5, picture="Textures/SoftDot"),
            sprite("Crater", [0.15, 0.12, 0.1, 0.8], [2.6, 0.35], pos=(0, 0.05, 0), order=4,
                   picture="Textures/SoftDot"),
            sprite("Flash", trail[:3] + [0.6], [3.0, 3.0], pos=(0, 1.2, 0), order=6, picture="Textures/SoftDot"),
            sprite("Emblem", color, [2.0, 2.0], pos=(0, 2.2, 0), order=8, picture="Textures/Emblem" + emblem)]}


def arrow_look(shaft, head, fletch, length=1.0, width=0.06):
    # Shots face along their local z; the look lies in a plane holding that axis so a side
    # camera sees it whole.
    return {"name": "Look", "rotation": [0, -90, 0], "children": [
        sprite("Shaft", shaft, [length, width], order=8),
        sprite("Head", head, [0.3, 0.22], pos=(length / 2 + 0.1, 0, 0), order=9, picture="Textures/ArrowHead"),
        sprite("Fletch", fletch, [0.22, 0.16], pos=(-length / 2 + 0.08, 0, 0), order=9),
    ]}


def main():
    os.makedirs(os.path.join(ROOT, "Textures"), exist_ok=True)
    png(os.path.join(ROOT, "Textures", "WhiteSquare.png"), 8, 8, lambda x, y: (255, 255, 255, 255))

    def soft(x, y, n=32):
        d = (((x + 0.5) / n - 0.5) ** 2 + ((y + 0.5) / n - 0.5) ** 2) ** 0.5 * 2
        return (255, 255, 255, max(0, int(255 * (1 - d))) if d < 1 else 0)
    png(os.path.join(ROOT, "Textures", "SoftDot.png"), 32, 32, soft)

    def head(x, y, n=16):  # a triangle pointing to +x
        c = (n - 1) / 2
        return (255, 255, 255, 255 if abs(y - c) <= (x + 0.5) / 2 else 0)
    png(os.path.join(ROOT, "Textures", "ArrowHead.png"), 16, 16, head)

    def star(x, y, n=16):
        c = (n - 1) / 2
        dx, dy = abs(x - c), abs(y - c)
        return (255, 255, 255, 255 if dx * dy < 3 and dx + dy < 8 else 0)
    png(os.path.join(ROOT, "Textures", "Star.png"), 16, 16, star)

    def coin(x, y, n=32):  # a gold coin: dark rim, bright face, raised ring and a star, lit from the top left
        c = (n - 1) / 2
        dx, dy = (x - c) / (n / 2), (y - c) / (n / 2)
        d = (dx * dx + dy * dy) ** 0.5
        if d > 1.0:
            return (0, 0, 0, 0)
        light = max(0.0, 1.0 - ((dx + 0.45) ** 2 + (dy + 0.45) ** 2) ** 0.5)
        if d > 0.84:
            base = (150, 95, 10)
        elif 0.62 < d < 0.7:
            base = (190, 130, 20)
        else:
            base = (245, 190, 40)
            ax, ay = abs(dx), abs(dy)
            if d < 0.5 and (ax * ay < 0.02 or abs(ax - ay) < 0.06 and d < 0.38):
                base = (200, 140, 25)
        return tuple(min(255, int(v + 70 * light)) for v in base) + (255,)
    png(os.path.join(ROOT, "Textures", "CoinGold.png"), 32, 32, coin)

    red, green, blue = [0.85, 0.1, 0.1, 1], [0.2, 0.9, 0.3, 1], [0.3, 0.5, 1.0, 1]
    yellow, purple, pink = [1.0, 0.85, 0.2, 1], [0.7, 0.3, 0.95, 1], [1.0, 0.45, 0.75, 1]
    ice, brown, grey = [0.7, 0.9, 1.0, 1], [0.55, 0.4, 0.25, 1], [0.75, 0.75, 0.7, 1]

    effects = [
        ("BloodExplosion", red, 0.6, False, "burst"),
        ("BloodBoneExplosionHuge", [0.9, 0.85, 0.8, 1], 1.0, False, "burst"),
        ("SmokeOnKnockdownLand", grey, 0.8, False, "dust"),
        ("SurfaceImpactDirt", brown, 0.5, False, "dust"),
        ("SelectionBuffAura", [1.0, 0.86, 0.3, 1], 1.0, True, "selection"),
        ("SelectionBuffAuraEnemy", red, 1.0, True, "aura"),
        ("DashGreen", green, 0.4, False, "burst"),
        ("TorchRed", [1.0, 0.4, 0.1, 1], 0.5, False, "burst"),
        ("BeamupCylinderGreen", green, 1.0, True, "column"),
        ("DashRed", red, 0.4, False, "slam"),
        ("SparkleRed", red, 0.8, True, "spark"),
        ("SparkleBlue", blue, 0.8, True, "spark"),
        ("SparkleYellow", yellow, 0.8, True, "spark"),
        ("SparklePurple", purple, 0.8, True, "spark"),
        ("RegenerateRed", [1.0, 0.3, 0.35, 1], 1.0, True, "column"),
        ("GlowZoneYellow", yellow, 1.2, False, "aura"),
        ("SpikeWaveIce", ice, 0.9, False, "slam"),
        ("GroundSlamRed", red, 0.9, False, "slam"),
        ("GroundSlamPink", pink, 0.9, False, "slam"),
        ("TalentLevelUp", yellow, 1.0, False, "column"),
    ]
    # The wrecks of falling castles: dust in the colour of what they were built of.
    for name, c in [("CastleCollapseStone", [0.74, 0.62, 0.45, 1]), ("CastleCollapseMarble", [0.92, 0.92, 0.9, 1]),
                    ("CastleCollapseBasalt", [0.32, 0.32, 0.36, 1]), ("CastleCollapseBrick", [0.8, 0.6, 0.36, 1]),
                    ("CastleCollapseWood", [0.55, 0.38, 0.2, 1])]:
        effects.append((name, c, 1.6, False, "dust"))
    for name, c, life, loop, kind in effects:
        write("Effects", name, effect(name, c, life, loop, kind))
    write("Effects", "ReleaseStonnedTroop", stone_burst("ReleaseStonnedTroop"))
    god_pictures()
    for god, (c, trail, emblem) in GODS.items():
        write("Effects", god + "SummonMeteor", meteor(god + "SummonMeteor", c, trail, emblem))
        write("Effects", god + "SummonHit", god_hit(god + "SummonHit", c, trail, emblem))

    wood, steel, feather = [0.6, 0.45, 0.25, 1], [0.8, 0.82, 0.85, 1], [0.9, 0.15, 0.1, 1]
    write("Effects", "LinearArrow", {"name": "LinearArrow", "components": [
        {"$type": "ProjectileFXBehaviour", "speed": 16, "vfxImpact": "SurfaceImpactDirt",
         "curveHeightAdd": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.12}, {"time": 1, "value": 0}]}}],
        "children": [arrow_look(wood, steel, feather)]})
    write("Effects", "SpikeMissileRed", {"name": "SpikeMissileRed", "components": [
        {"$type": "ProjectileFXBehaviour", "speed": 14, "vfxImpact": "BloodExplosion",
         "curveHeightAdd": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.2}, {"time": 1, "value": 0}]}},
        particles(red, 0.3, True, size=0.15, speed=0.3, rate=40.0, radius=0.05)],
        "children": [arrow_look([0.5, 0.05, 0.05, 1], red, [1.0, 0.5, 0.3, 1], length=0.8, width=0.1)]})
    write("Effects", "IceTornado", {"name": "IceTornado", "components": [
        {"$type": "ProjectileFXBehaviour", "speed": 6, "isLinear": True, "vfxImpact": "SpikeWaveIce"},
        particles(ice, 0.6, True, size=0.3, speed=1.5, rate=60.0, radius=0.6, gravity=-0.4)],
        "children": [sprite("Funnel", ice[:3] + [0.55], [1.2, 2.8], pos=(0, 1.4, 0), order=5, picture="Textures/SoftDot")]})
    # Three faces square to each other, so however the coin tumbles one of them faces the camera.
    coin_faces = [sprite("Face", [1, 1, 1, 1], [0.6, 0.6], order=8, picture="Textures/CoinGold"),
                  sprite("FaceSide", [1, 1, 1, 1], [0.6, 0.6], order=8, picture="Textures/CoinGold", rot=[0, 90, 0]),
                  sprite("FaceFlat", [1, 1, 1, 1], [0.6, 0.6], order=8, picture="Textures/CoinGold", rot=[90, 0, 0])]
    write("Effects", "CollectableCoinObject_v2", {"name": "CollectableCoinObject_v2", "components": [
        {"$type": "CollectableCoinObject"},
        {"$type": "SphereCollider", "radius": 0.25},
        {"$type": "Rigidbody", "mass": 1.0, "drag": 0.2, "angularDrag": 1.5, "bounciness": 0.35, "friction": 0.8},
        particles(yellow, 0.6, True, size=0.1, speed=0.5, rate=10.0, radius=0.4)],
        "children": [{"name": "Coin", "position": [0, 0.3, 0], "components": [{"$type": "Rotate"}],
                      "children": coin_faces}]})

    bar = {"name": "CommonHealthBar", "components": [
        {"$type": "HUDHealthBarBehaviour", "background": "Background", "foreground": "Foreground",
         "sizeDelta": [1.0, 0.12], "bgOriginA": 0.55, "fgOriginA": 0.9,
         "curveAlpha": {"keys": [{"time": 0, "value": 1}, {"time": 0.7, "value": 1}, {"time": 1, "value": 0}]}}],
        "children": [sprite("Background", [0.05, 0.05, 0.05, 0.55], [1.0, 0.12], order=20),
                     sprite("Foreground", [1, 1, 1, 0.9], [0.98, 0.1], order=21)]}
    write("HUD", "CommonHealthBar", bar)

    def text(name, words, color, size, rise, pop):
        return {"name": name, "components": [
            {"$type": "TextMesh", "text": words, "fontSize": size, "characterSize": 0.1, "color": color,
             "sortingOrder": 15},
            {"$type": "HUDTextBehaviour", "duration": 1.0,
             "curvePosition": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": rise}]},
             "curveScale": {"keys": [{"time": 0, "value": pop}, {"time": 0.15, "value": 1}, {"time": 1, "value": 1}]},
             "curveAlpha": {"keys": [{"time": 0, "value": 1}, {"time": 0.6, "value": 1}, {"time": 1, "value": 0}]}}]}
    write("HUD", "Text-NormalDamage", text("Text-NormalDamage", "0", [1, 0.95, 0.85, 1], 40, 1.0, 1.2))
    write("HUD", "Text-CriticalDamage", text("Text-CriticalDamage", "0", [1, 0.35, 0.1, 1], 56, 1.3, 1.6))
    write("HUD", "Text-HealthRestore", text("Text-HealthRestore", "0", [0.3, 1, 0.35, 1], 40, 1.0, 1.2))
    write("HUD", "Text-Stunned", text("Text-Stunned", "STUNNED", [1, 0.9, 0.2, 1], 36, 0.6, 1.3))

    # The gods' and heroes' skills: sea spray for the cleave and the trident, green for the
    # sorceress' blast, soft gold for the healing, and a looping bolt that flies until stopped.
    sea, foam = [0.15, 0.55, 0.9, 1], [0.7, 0.95, 1.0, 1]
    skill_effects = [
        ("TidebringerImpact", foam, 0.5, False, "burst"),
        ("TridentSlam", sea, 0.8, False, "slam"),
        ("TotemBlast", [0.35, 0.95, 0.4, 1], 0.8, False, "slam"),
        ("HealingSelfGlow", [1.0, 0.95, 0.6, 1], 1.0, False, "column"),
        ("HealingAllyGlow", [0.6, 1.0, 0.6, 1], 0.8, False, "aura"),
        ("PowershotBolt", [1.0, 0.98, 0.6, 1], 0.3, True, "spark"),
    ]
    for name, c, life, loop, kind in skill_effects:
        write("Effects", name, effect(name, c, life, loop, kind))

    # Monster skills: the golem's slam, the chimera's poison, the hydra's fire, the harpy's shriek.
    for name, c, life, loop, kind in [
            ("GolemSlamDust", [0.62, 0.56, 0.45, 1], 0.9, False, "slam"),
            ("PoisonBuffGreen", [0.45, 0.95, 0.15, 1], 1.0, True, "aura"),
            ("HydraFlameThrow", [1.0, 0.45, 0.05, 1], 0.6, True, "burst"),
            ("BurningBodyOrange", [1.0, 0.6, 0.1, 1], 0.8, True, "column"),
            ("HarpyShriekRay", [0.85, 0.7, 1.0, 1], 0.5, True, "column")]:
        write("Effects", name, effect(name, c, life, loop, kind))

    # Ranged and summoning skills: their shots, burns, calls and cheers.
    ember, gold, dusk = [1.0, 0.45, 0.05, 1], [1.0, 0.8, 0.25, 1], [0.35, 0.1, 0.45, 1]
    for name, c, life, loop, kind in [
        ("HellFireBurst", ember, 0.7, False, "burst"),
        ("BurningBody", [1.0, 0.3, 0.0, 1], 0.6, True, "spark"),
        ("ClubmanSpawn", [0.65, 0.5, 0.3, 1], 0.8, False, "slam"),
        ("EncourageGive", [1.0, 0.95, 0.55, 1], 0.5, False, "burst"),
        ("EncourageAura", gold, 1.0, True, "aura"),
        ("EncourageHeal", [0.55, 1.0, 0.6, 1], 0.9, False, "column"),
        ("WolfPackCall", dusk, 1.0, False, "slam"),
        ("WolfAppear", [0.25, 0.15, 0.3, 1], 0.7, False, "dust"),
    ]:
        write("Effects", name, effect(name, c, life, loop, kind))
    write("Effects", "StrafeArrow", {"name": "StrafeArrow", "components": [
        {"$type": "ProjectileFXBehaviour", "speed": 18, "vfxImpact": "SurfaceImpactDirt",
         "curveHeightAdd": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.1}, {"time": 1, "value": 0}]}}],
        "children": [arrow_look([0.5, 0.35, 0.2, 1], steel, [0.2, 0.7, 0.3, 1])]})
    write("Effects", "HellFireArrow", {"name": "HellFireArrow", "components": [
        {"$type": "ProjectileFXBehaviour", "speed": 12, "vfxImpact": "HellFireBurst",
         "curveHeightAdd": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.25}, {"time": 1, "value": 0}]}},
        particles(ember, 0.35, True, size=0.18, speed=0.4, rate=50.0, radius=0.06, gravity=-0.3)],
        "children": [arrow_look([0.2, 0.08, 0.05, 1], ember, [1.0, 0.75, 0.1, 1], length=1.1, width=0.08)]})


    # Strike skills: each blow its own colour and shape, the braced block a steady aura.
    for name, c, life, loop, kind in [
            ("QuakeImpactBrown", [0.6, 0.42, 0.22, 1], 0.9, False, "slam"),
            ("ChainsOfLightBurst", [1.0, 0.97, 0.7, 1], 0.8, False, "column"),
            ("CripplingSlashOrange", [1.0, 0.55, 0.15, 1], 0.4, False, "burst"),
            ("RoarWaveCrimson", [0.75, 0.08, 0.25, 1], 0.9, False, "slam"),
            ("RazorSlashWhite", [0.95, 0.95, 1.0, 1], 0.35, False, "spark"),
            ("ShieldBashBronze", [0.85, 0.6, 0.25, 1], 0.45, False, "burst"),
            ("SolidDefenseAuraBlue", [0.35, 0.6, 1.0, 1], 1.0, True, "aura")]:
        write("Effects", name, effect(name, c, life, loop, kind))


if __name__ == "__main__":
    main()
