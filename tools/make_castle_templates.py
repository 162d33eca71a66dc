#!/usr/bin/env python3
"""Writes the castle templates (resources/Castles: the four chapter fortresses of the enemy and
the player's wooden horse on wheels), the dead deer (resources/DeadDeer), their materials and
the few pictures they are drawn with. Run from the repository root; the output is committed.

Models are drawn in the side view: every piece is a flat shape on its model's x-y plane, the
front (the gate, the battlefield) toward +x, so a castle turned to its side's direction shows
its gate to the enemy. Each piece is its own object so a falling castle breaks into them."""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "datagen"))
import gen_templates  # noqa: E402  the horse's talents, from the talent table

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
CASTLES = os.path.join(ROOT, "Castles")
DEER = os.path.join(ROOT, "DeadDeer")

BOX, SPHERE, CAPSULE = 0, 1, 2
UNITS_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "units")
_told = set()


def reflects(type_name, field, template):
    """True when the component's source reflects the field. A template naming a field its build
    cannot read fails to load, so such a field waits (with a notice) for a build that reads it."""
    for ext in (".cpp", ".h"):
        path = os.path.join(UNITS_SOURCE, type_name + ext)
        if os.path.exists(path) and ('"%s"' % field) in open(path).read():
            return True
    if (type_name, field) not in _told:
        _told.add((type_name, field))
        print("%s does not read \"%s\" yet: left out of %s and the others; run again once it does"
              % (type_name, field, template))
    return False

# Material name -> (colour, picture or None). Pictures are white shapes on clear ground; the
# colour tints them.
MATERIALS = {
    # shared
    "Timber": ([0.5, 0.33, 0.17], None), "TimberDark": ([0.33, 0.21, 0.1], None),
    "TimberLight": ([0.68, 0.5, 0.3], None), "Iron": ([0.3, 0.3, 0.33], None),
    "Shadow": ([0.08, 0.07, 0.07], None), "Rope": ([0.78, 0.68, 0.45], None),
    "Gold": ([0.96, 0.8, 0.28], None), "White": ([0.95, 0.95, 0.92], None),
    "Flame": ([1.0, 0.55, 0.12], None),
    # chapter 1: rough sandstone and red
    "Ch1Wall": ([0.74, 0.62, 0.45], None), "Ch1WallDark": ([0.58, 0.47, 0.33], None),
    "Ch1Roof": ([0.72, 0.24, 0.16], "Roof"), "Ch1Banner": ([0.82, 0.12, 0.1], "Pennant"),
    # chapter 2: white marble and blue
    "Ch2Wall": ([0.9, 0.9, 0.87], None), "Ch2WallDark": ([0.72, 0.74, 0.76], None),
    "Ch2Roof": ([0.18, 0.36, 0.78], "Roof"), "Ch2Banner": ([0.16, 0.42, 0.92], "Banner"),
    # chapter 3: dark basalt, green bronze and green fire
    "Ch3Wall": ([0.3, 0.3, 0.34], None), "Ch3WallDark": ([0.2, 0.2, 0.23], None),
    "Ch3Roof": ([0.22, 0.55, 0.42], "Spike"), "Ch3Banner": ([0.2, 0.8, 0.35], "Pennant"),
    "Ch3Fire": ([0.35, 1.0, 0.55], "Drop"),
    # chapter 4: mud brick, golden domes and purple
    "Ch4Wall": ([0.8, 0.62, 0.38], None), "Ch4WallDark": ([0.64, 0.46, 0.26], None),
    "Ch4Dome": ([0.95, 0.74, 0.2], "Dome"), "Ch4Banner": ([0.55, 0.18, 0.65], "Banner"),
    "Ch4Tile": ([0.2, 0.55, 0.72], None),
    # the horse
    "HorseBody": ([0.62, 0.43, 0.22], None), "HorsePlank": ([0.47, 0.31, 0.15], None),
    "HorseMane": ([0.25, 0.15, 0.08], None), "HorseCloth": ([0.2, 0.4, 0.9], "Banner"),
    # the deer
    "DeerHide": ([0.62, 0.4, 0.22], None), "DeerBelly": ([0.86, 0.74, 0.56], None),
    "DeerDark": ([0.22, 0.14, 0.08], None), "Antler": ([0.88, 0.82, 0.68], None),
    "DeerSpots": ([0.93, 0.88, 0.78], None), "Blood": ([0.55, 0.05, 0.05], None),
}


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def pictures():
    n = 32
    solid, clear = (255, 255, 255, 255), (255, 255, 255, 0)

    def roof(x, y):  # a triangle standing on the bottom edge
        return solid if abs(x + 0.5 - n / 2) <= (y + 0.5) / 2 else clear

    def spike(x, y):  # a narrow spire
        return solid if abs(x + 0.5 - n / 2) <= (y + 0.5) / 5 else clear

    def dome(x, y):  # the upper half of a disc with a point on top
        dx, dy = (x + 0.5 - n / 2) / (n / 2), (n - y - 0.5) / (n * 0.75)
        onion = dx * dx + dy * dy <= 1 or (y < n * 0.3 and abs(dx) < (y + 0.5) / (n * 0.3) * 0.3)
        return solid if onion else clear

    def pennant(x, y):  # a swallow-tailed flag, pole side at the left
        u, v = (x + 0.5) / n, abs((y + 0.5) / n - 0.5) * 2
        notch = u > 0.7 and v < (u - 0.7) / 0.3
        return solid if v <= 1 - 0.6 * u and not notch else clear

    def banner(x, y):  # a hanging banner with a pointed foot and a lighter stripe
        u, v = (x + 0.5) / n, (y + 0.5) / n
        if v > 0.8 and abs(u - 0.5) * 2 > (1 - v) / 0.2:
            return clear
        stripe = 0.4 < u < 0.6
        return (255, 255, 255, 255) if not stripe else (255, 240, 170, 255)

    def drop(x, y):  # a flame tongue
        u, v = (x + 0.5) / n - 0.5, (y + 0.5) / n
        return solid if abs(u) * 2 <= math.sin(math.pi * v) * (0.4 + 0.6 * v) else clear

    for name, f in [("Roof", roof), ("Spike", spike), ("Dome", dome), ("Pennant", pennant), ("Banner", banner),
                    ("Drop", drop)]:
        png(os.path.join(CASTLES, "Textures", name + ".png"), n, n, f)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def materials():
    for name, (rgb, pic) in MATERIALS.items():
        m = {"color": rgb + [1]}
        if pic:
            m["mainTexture"] = "Castles/Textures/" + pic
        write(os.path.join(CASTLES, "Materials", name + ".mat"), m)


class Model:
    """Collects the pieces of one model; each piece is a child object with one flat shape."""

    def __init__(self):
        self.pieces = []
        self.names = {}

    def add(self, name, shape, pos, size, material, order, angle=0.0):
        n = self.names.get(name, 0)
        self.names[name] = n + 1
        o = {"name": "%s_%d" % (name, n) if n or name.endswith("_") else name,
             "position": [round(pos[0], 3), round(pos[1], 3), 0],
             "components": [{"$type": "MeshPart", "shape": shape, "center": [0, 0, 0],
                             "size": [round(size[0], 3), round(size[1], 3), 0], "sortingOrder": order,
                             "sharedMaterials": ["Castles/Materials/" + material]}]}
        if angle:
            o["rotation"] = [0, 0, angle]
        self.pieces.append(o)
        return o

    def box(self, name, x0, y0, x1, y1, material, order, angle=0.0):
        return self.add(name, BOX, ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0, y1 - y0), material, order, angle)

    def node(self, rotation=(0, -90, 0)):
        return {"name": "Model", "rotation": list(rotation), "components": [{"$type": "ModelRenderer"}],
                "children": self.pieces}


def crenels(m, x0, x1, y, material, order, width=0.4, gap=0.35, height=0.45):
    x = x0
    while x + width <= x1 + 1e-6:
        m.box("Merlon", x, y, x + width, y + height, material, order)
        x += width + gap


def flag(m, x, y, pole, material, order, length=1.2):
    m.box("FlagPole", x - 0.04, y, x + 0.04, y + pole, "TimberDark", order)
    m.box("Flag", x + 0.04, y + pole - 0.55, x + 0.04 + length, y + pole, material, order + 1)


def tower(m, cx, width, height, wall, dark, roof, order, roof_height=1.6):
    m.box("Tower", cx - width / 2, 0, cx + width / 2, height, wall, order)
    m.box("TowerBand", cx - width / 2 - 0.1, height - 0.2, cx + width / 2 + 0.1, height, dark, order + 1)
    m.box("Window", cx - 0.12, height * 0.55, cx + 0.12, height * 0.55 + 0.5, "Shadow", order + 1)
    if roof:
        m.box("TowerRoof", cx - width / 2 - 0.25, height, cx + width / 2 + 0.25, height + roof_height, roof, order + 2)
    else:
        crenels(m, cx - width / 2, cx + width / 2, height, wall, order, width=0.35, gap=0.3)


def gate(m, x, width, height, order, arch="Shadow"):
    m.box("GateArch", x - width / 2, 0, x + width / 2, height, arch, order)
    m.add("GateTop", SPHERE, (x, height), (width, width * 0.8), arch, order)
    m.box("GateDoor", x - width / 2 + 0.12, 0, x + width / 2 - 0.12, height - 0.1, "Timber", order + 1)
    for i in range(3):
        y = 0.35 + i * (height - 0.6) / 2
        m.box("GateIron", x - width / 2 + 0.12, y, x + width / 2 - 0.12, y + 0.1, "Iron", order + 2)


def castle_ch1():
    """A rough sandstone keep of the first chapter: two square towers with red pointed roofs, a
    crenellated curtain wall, red pennants."""
    m = Model()
    m.box("BackWall", -4.2, 0, 4.2, 3.4, "Ch1WallDark", 1)
    tower(m, -3.4, 1.6, 5.2, "Ch1Wall", "Ch1WallDark", "Ch1Roof", 3)
    tower(m, 3.4, 1.6, 5.2, "Ch1Wall", "Ch1WallDark", "Ch1Roof", 3)
    m.box("Keep", -1.6, 0, 1.6, 4.6, "Ch1Wall", 2)
    crenels(m, -1.6, 1.6, 4.6, "Ch1Wall", 2)
    m.box("CurtainWall", -2.6, 0, 2.6, 2.8, "Ch1WallDark", 5)
    crenels(m, -2.6, 2.6, 2.8, "Ch1WallDark", 5)
    for i in range(5):  # rough courses of stone
        y = 0.5 + i * 0.45
        m.box("Course", -2.6, y, 2.6, y + 0.05, "Ch1Wall", 6)
    for x in (-1.8, 1.8):
        m.box("Arrowslit", x - 0.08, 1.4, x + 0.08, 2.2, "Shadow", 6)
    gate(m, 1.2, 1.4, 1.9, 6)
    flag(m, -3.4, 6.8, 1.3, "Ch1Banner", 6)
    flag(m, 3.4, 6.8, 1.3, "Ch1Banner", 6)
    flag(m, 0.0, 5.05, 1.4, "Ch1Banner", 6, length=1.5)
    return m, [(-2.0, 2.8), (0.0, 4.6), (2.0, 2.8)]


def castle_ch2():
    """The white marble citadel of the second chapter: a columned temple front, tall round towers
    under blue cones, long blue banners hanging from the walls."""
    m = Model()
    m.box("BackWall", -4.4, 0, 4.4, 4.0, "Ch2WallDark", 1)
    for cx in (-3.6, 3.6):
        m.add("RoundTower", CAPSULE, (cx, 3.0), (1.5, 6.0), "Ch2Wall", 3)
        m.box("TowerRoof", cx - 1.0, 6.0, cx + 1.0, 8.2, "Ch2Roof", 4)
        m.box("Window", cx - 0.12, 3.6, cx + 0.12, 4.2, "Shadow", 4)
    m.box("Stylobate", -2.8, 0, 2.8, 0.5, "Ch2WallDark", 5)
    m.box("Entablature", -2.8, 3.6, 2.8, 4.1, "Ch2Wall", 6)
    m.box("Pediment", -3.0, 4.1, 3.0, 5.4, "Ch2Roof", 6)
    for i in range(6):
        x = -2.45 + i * 0.98
        m.box("Column", x - 0.2, 0.5, x + 0.2, 3.6, "Ch2Wall", 7)
        m.box("Capital", x - 0.3, 3.4, x + 0.3, 3.6, "Gold", 8)
    m.box("Cella", -2.4, 0.5, 2.4, 3.4, "Ch2WallDark", 5)
    gate(m, 1.5, 1.3, 2.2, 8, arch="Shadow")
    for x in (-1.4, 0.0):
        m.box("HangingBanner", x - 0.35, 1.4, x + 0.35, 3.4, "Ch2Banner", 8)
    flag(m, -3.6, 8.2, 1.0, "Ch2Banner", 5)
    flag(m, 3.6, 8.2, 1.0, "Ch2Banner", 5)
    return m, [(-2.6, 4.1), (0.0, 5.35), (2.6, 4.1)]


def castle_ch3():
    """The basalt fortress of the third chapter: jagged black walls, green-bronze spires, braziers
    of green fire and green pennants."""
    m = Model()
    m.box("BackWall", -4.6, 0, 4.6, 3.6, "Ch3WallDark", 1)
    for cx, h in ((-3.7, 5.8), (-1.3, 4.4), (1.3, 4.4), (3.7, 5.8)):
        w = 1.3 if abs(cx) > 3 else 1.0
        m.box("Tower", cx - w / 2, 0, cx + w / 2, h, "Ch3Wall", 3)
        m.box("Spire", cx - w / 2 - 0.1, h, cx + w / 2 + 0.1, h + 2.2, "Ch3Roof", 4)
        m.box("Window", cx - 0.1, h * 0.6, cx + 0.1, h * 0.6 + 0.5, "Ch3Fire", 4)
    m.box("CurtainWall", -3.1, 0, 3.1, 3.0, "Ch3Wall", 5)
    # jagged teeth instead of square merlons
    for i in range(9):
        x = -2.9 + i * 0.72
        m.add("Tooth", BOX, (x, 3.0), (0.42, 0.42), "Ch3Wall", 5, angle=45)
    gate(m, 1.3, 1.5, 2.0, 6)
    m.add("Skull", SPHERE, (1.3, 2.45), (0.5, 0.45), "White", 7)
    m.box("SkullEyes", 1.18, 2.42, 1.42, 2.52, "Shadow", 8)
    for x in (-2.2, 0.0):
        m.box("Brazier", x - 0.3, 3.0, x + 0.3, 3.3, "Iron", 6)
        m.box("GreenFire", x - 0.3, 3.3, x + 0.3, 4.1, "Ch3Fire", 7)
    flag(m, -3.7, 8.0, 1.1, "Ch3Banner", 5)
    flag(m, 3.7, 8.0, 1.1, "Ch3Banner", 5)
    return m, [(-2.9, 3.0), (-0.8, 3.0), (0.6, 3.0), (2.5, 3.0)]


def castle_ch4():
    """The mud-brick palace of the fourth chapter: a broad terrace, slim towers under golden onion
    domes, a great golden dome in the middle, tiled bands and purple banners."""
    m = Model()
    m.box("BackWall", -4.8, 0, 4.8, 3.2, "Ch4WallDark", 1)
    m.box("Terrace", -4.6, 0, 4.6, 1.0, "Ch4WallDark", 5)
    m.box("Hall", -2.4, 1.0, 2.4, 4.2, "Ch4Wall", 3)
    m.box("HallTiles", -2.4, 3.8, 2.4, 4.1, "Ch4Tile", 4)
    m.box("GreatDome", -1.8, 4.2, 1.8, 6.8, "Ch4Dome", 4)
    for cx in (-4.0, -2.9, 2.9, 4.0):
        h = 6.0 if abs(cx) > 3.5 else 5.0
        m.box("Minaret", cx - 0.35, 1.0, cx + 0.35, h, "Ch4Wall", 2)
        m.box("MinaretTiles", cx - 0.4, h - 0.6, cx + 0.4, h - 0.3, "Ch4Tile", 3)
        m.box("OnionDome", cx - 0.55, h, cx + 0.55, h + 1.3, "Ch4Dome", 3)
        if abs(cx) > 3.5:  # a balcony for the archers
            m.box("Balcony", cx - 0.65, 4.0, cx + 0.65, 4.2, "Ch4Tile", 4)
    for i in range(4):
        x = -1.7 + i * 1.1
        m.box("Window", x - 0.15, 2.2, x + 0.15, 3.1, "Shadow", 4)
    gate(m, 0.0, 1.6, 2.6, 6)
    for x in (-3.45, 3.45):
        m.box("HangingBanner", x - 0.3, 1.2, x + 0.3, 3.6, "Ch4Banner", 6)
    flag(m, 0.0, 6.8, 1.2, "Ch4Banner", 5, length=1.4)
    return m, [(-4.0, 4.2), (-2.15, 4.2), (2.15, 4.2), (4.0, 4.2)]


def horse():
    """The player's fortress: a wooden horse on a wheeled platform, a hatch in its belly, a blue
    saddle cloth and room for archers on its back."""
    m = Model()
    m.box("Platform", -3.3, 0.85, 3.3, 1.35, "TimberDark", 2)
    m.box("PlatformEdge", -3.4, 1.25, 3.4, 1.45, "TimberLight", 3)
    for x in (-1.9, 1.9):  # legs stand on the platform
        m.add("HindLeg" if x < 0 else "ForeLeg", CAPSULE, (x - 0.3, 2.55), (0.42, 2.3), "HorseBody", 4)
        m.add("HindLeg" if x < 0 else "ForeLeg", CAPSULE, (x + 0.3, 2.55), (0.42, 2.3), "HorsePlank", 3)
        m.box("Hoof", x - 0.55, 1.4, x + 0.55, 1.65, "HorseMane", 5)
    m.add("Barrel", CAPSULE, (0, 4.1), (5.0, 1.9), "HorseBody", 6)
    for i in range(4):
        y = 3.45 + i * 0.42
        m.box("Plank", -2.2, y, 2.2, y + 0.06, "HorsePlank", 7)
    m.box("Hatch", -0.5, 3.2, 0.5, 3.9, "TimberDark", 8)
    m.box("HatchIron", -0.5, 3.5, 0.5, 3.6, "Iron", 9)
    m.add("Neck", CAPSULE, (2.55, 5.3), (1.0, 2.6), "HorseBody", 7, angle=-28)
    m.add("Head", CAPSULE, (3.35, 6.2), (1.9, 0.8), "HorseBody", 8, angle=-22)
    m.add("Muzzle", SPHERE, (4.15, 5.85), (0.6, 0.5), "HorsePlank", 9)
    m.add("Eye", SPHERE, (3.25, 6.35), (0.22, 0.22), "Shadow", 9)
    m.add("Ear", CAPSULE, (2.9, 6.85), (0.2, 0.6), "HorseBody", 7, angle=-15)
    for i in range(5):  # the mane, a row of dark tufts down the neck
        m.add("Mane", SPHERE, (2.35 + i * 0.16, 6.5 - i * 0.42), (0.5, 0.45), "HorseMane", 6)
    m.add("Tail", CAPSULE, (-2.75, 3.5), (0.4, 1.8), "HorseMane", 5, angle=-25)
    m.box("SaddleCloth", -1.3, 3.55, 0.9, 5.1, "HorseCloth", 8)
    m.box("Rail", -2.2, 5.05, 1.6, 5.2, "Rope", 9)
    for x in (-2.1, -0.9, 0.3, 1.5):
        m.box("RailPost", x - 0.05, 5.0, x + 0.05, 5.55, "Rope", 9)
    return m, [(-1.5, 5.05), (0.0, 5.05), (1.3, 5.05)], [-2.4, -0.8, 0.8, 2.4]


def wheel(i, z, radius):
    """A wheel turning about its own x axis (the axle); the disc is drawn in the side plane."""
    spokes = []
    for k, a in enumerate((0, 45, 90, 135)):
        spokes.append({"name": "Spoke_%d" % k, "rotation": [0, 0, a], "components": [{
            "$type": "MeshPart", "shape": BOX, "center": [0, 0, 0], "size": [radius * 1.8, 0.12, 0],
            "sortingOrder": 12, "sharedMaterials": ["Castles/Materials/TimberLight"]}]})
    disc = {"name": "Disc", "rotation": [0, -90, 0], "children": [
        {"name": "Rim", "components": [{"$type": "MeshPart", "shape": SPHERE, "center": [0, 0, 0],
                                         "size": [radius * 2, radius * 2, 0], "sortingOrder": 10,
                                         "sharedMaterials": ["Castles/Materials/Iron"]}]},
        {"name": "Face", "components": [{"$type": "MeshPart", "shape": SPHERE, "center": [0, 0, 0],
                                          "size": [radius * 1.7, radius * 1.7, 0], "sortingOrder": 11,
                                          "sharedMaterials": ["Castles/Materials/TimberDark"]}]}]
        + spokes + [
        {"name": "Hub", "components": [{"$type": "MeshPart", "shape": SPHERE, "center": [0, 0, 0],
                                         "size": [0.35, 0.35, 0], "sortingOrder": 13,
                                         "sharedMaterials": ["Castles/Materials/Iron"]}]}]}
    return {"name": "Wheel_%d" % i, "position": [0, radius, z], "children": [disc]}


def hit_impact(color, y):
    return {"name": "HitImpact", "position": [0, y, 0], "components": [{
        "$type": "ParticleSystem", "sortingOrder": 20,
        "main": {"duration": 0.4, "loop": False, "playOnAwake": False, "startLifetime": 0.6, "startSpeed": 3.5,
                 "startSize": 0.35, "startColor": color, "gravityModifier": 0.8, "simulationSpace": 1},
        "emission": {"rateOverTime": 40.0}, "shape": {"radius": 1.2}}]}


def castle_template(name, model, archers, radius, height, material, breaking, debris_color, wheels=(),
                    speed=0.0, unit_type=None):
    children = [model.node()]
    wheel_names = []
    for i, z in enumerate(wheels):
        children.append(wheel(i, z, 0.8))
        wheel_names.append("Wheel_%d" % i)
    # Archer points stand on wall tops, not under roofs: a piece's model x is the castle's forward
    # distance.
    arch_names = []
    for i, (x, y) in enumerate(archers):
        children.append({"name": "ArcherPos_%d" % i, "position": [0, y, x]})
        arch_names.append("ArcherPos_%d" % i)
    # The gate faces out of the castle; its scale is its size (x wide, z deep).
    children.append({"name": "Gate", "position": [0, 0, radius + 0.3], "scale": [3.0, 1.0, 2.0]})
    children.append(hit_impact(debris_color, height * 0.5))
    children.append({"name": "FormationGrid", "position": [0, 0, radius + 4.0],
                     "components": [{"$type": "RectangleFormationGrid"}]})
    castle = {"$type": "Castle", "material": material, "movementSpeed": speed}
    fields = {"wheels": wheel_names, "archerPositions": arch_names, "gatePosition": "Gate",
              "psHitImpact": "HitImpact", "vfxBreaking": breaking, "headHUDOffset": [0, 1.2, 0],
              "guardianAtkDamage": 0.0, "guardianAtkRange": 0.0, "limitPopulation": 50, "troopImportCd": 0.1}
    castle.update({f: v for f, v in fields.items() if reflects("Castle", f, name)})
    if unit_type is not None:
        castle["unitType"] = unit_type
    controller = {"$type": "CharacterController", "radius": radius, "height": height, "center": [0, height / 2, 0]}
    return {"name": name, "components": [controller, castle], "children": children}


def deer_model():
    """A deer lying on its side: hide and pale belly, legs stretched out, the head on the ground
    with a crown of antlers; readable from any side of the lane."""
    m = Model()
    m.add("Body", SPHERE, (0, 0.45), (1.9, 0.85), "DeerHide", 3)
    m.add("Belly", SPHERE, (0.05, 0.3), (1.5, 0.4), "DeerBelly", 4)
    for i, (x, y) in enumerate(((-0.5, 0.62), (-0.15, 0.7), (0.25, 0.66), (-0.3, 0.5))):
        m.add("Spot", SPHERE, (x, y), (0.14, 0.1), "DeerSpots", 5)
    for x, a in ((-0.75, -70), (-0.55, -95), (0.55, -80), (0.75, -105)):
        m.add("Leg", CAPSULE, (x, 0.18), (0.13, 0.8), "DeerHide", 2, angle=a)
        m.add("Hoof", SPHERE, (x + 0.38 * math.cos(math.radians(a + 90)) * -1, 0.1), (0.12, 0.12), "DeerDark", 2)
    m.add("Neck", CAPSULE, (1.0, 0.45), (0.35, 0.7), "DeerHide", 4, angle=-60)
    m.add("Head", CAPSULE, (1.4, 0.3), (0.75, 0.36), "DeerHide", 5, angle=-10)
    m.add("Nose", SPHERE, (1.75, 0.24), (0.15, 0.13), "DeerDark", 6)
    m.box("ClosedEye", 1.3, 0.36, 1.46, 0.4, "DeerDark", 6)
    m.add("Ear", CAPSULE, (1.12, 0.55), (0.14, 0.34), "DeerHide", 4, angle=-40)
    for base, sign in ((1.2, 1), (1.32, -1)):
        m.add("Antler", BOX, (base + 0.05, 0.85), (0.07, 0.75), "Antler", 7, angle=-20 * sign)
        m.add("Tine", BOX, (base + 0.18 * sign + 0.05, 0.95), (0.06, 0.35), "Antler", 7, angle=-60 * sign)
        m.add("Tine", BOX, (base - 0.05 * sign + 0.1, 1.12), (0.05, 0.3), "Antler", 7, angle=30 * sign)
    m.add("Tail", SPHERE, (-0.98, 0.55), (0.2, 0.15), "DeerBelly", 4)
    m.add("Wound", SPHERE, (0.35, 0.52), (0.22, 0.14), "Blood", 6)
    side = m.node()
    side["name"] = "Model"
    # The deer lies at any angle to the lane; a crossed copy keeps it readable when the side copy
    # is seen edge on.
    end = json.loads(json.dumps(side))
    end["name"] = "ModelCross"
    end["rotation"] = [0, 0, 0]
    end["components"] = []
    return [side, end]


def main():
    pictures()
    materials()
    enemy = [("EnemyCastle_Ch1", castle_ch1, 2, "CastleCollapseStone", [0.74, 0.62, 0.45, 1]),
             ("EnemyCastle_Ch2", castle_ch2, 2, "CastleCollapseMarble", [0.9, 0.9, 0.87, 1]),
             ("EnemyCastle_Ch3", castle_ch3, 2, "CastleCollapseBasalt", [0.3, 0.3, 0.34, 1]),
             ("EnemyCastle_Ch4", castle_ch4, 2, "CastleCollapseBrick", [0.8, 0.62, 0.38, 1])]
    for name, build, material, breaking, color in enemy:
        model, archers = build()
        write(os.path.join(CASTLES, name + ".prefab"),
              castle_template(name, model, archers, 3.8, 6.0, material, breaking, color))
    model, archers, wheels = horse()
    horse_template = castle_template("OstrelHorse", model, archers, 3.2, 6.0, 1, "CastleCollapseWood",
                                     [0.55, 0.38, 0.2, 1], wheels=wheels, speed=1.0, unit_type=0)
    # The saved talent levels of the horse act on the template it fights as.
    horse_template["components"] += gen_templates.unit_talents("OstrelHorse")
    write(os.path.join(CASTLES, "OstrelHorse.prefab"), horse_template)
    deer = {"name": "DeadDeer", "components": [
        {"$type": "CharacterController", "radius": 0.8, "height": 1.0, "center": [0, 0.5, 0]},
        {"$type": "DeadDeer"}], "children": deer_model()}
    write(os.path.join(DEER, "DeadDeer.prefab"), deer)


if __name__ == "__main__":
    main()
