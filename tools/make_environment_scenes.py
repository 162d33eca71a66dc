#!/usr/bin/env python3
"""Writes the environment scenes the battles load beside the battle scene
(resources/Scenes/Level_00..Level_03.scene: meadow, coast, rocky hills, desert at dusk, for the
campaign; Olympus_00.scene, marble above the clouds, and Hell_01.scene, the underworld), the
battle scene's own ground look, and the materials and pictures they are drawn with
(resources/Environment). Run from the repository root; the output is committed.

The scenes are decoration only: the battle keeps its own ground collider and walkable surface,
so nothing here stands on the troops' strip (x in [-50, 50], z in [-10, 10]) and no scene holds
a walkable surface or a collider of its own. Everything is seen by the side-scrolling camera
looking along +z: pieces are flat shapes on their object's x-y plane, the ground a shape laid
flat. Draw order: sky, far backdrop, ground, then props behind the troops."""
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
ENV = os.path.join(ROOT, "Environment")
SCENES = os.path.join(ROOT, "Scenes")

BOX, SPHERE, CAPSULE = 0, 1, 2
ENVIRONMENT_LAYER = 9
# The troops' strip; props keep this far from it so no troop ever walks into one.
STRIP_HALF_X, STRIP_HALF_Z, PROP_MARGIN = 50.0, 10.0, 2.0
SKY, BACKDROP, GROUND, PROPS = -300, -250, -200, -20


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def clamp8(v):
    return max(0, min(255, int(round(v))))


# ---- pictures: white shapes on clear ground (the material colour tints them), or full colour ----

def pictures():
    solid, clear = (255, 255, 255, 255), (0, 0, 0, 0)
    out = {}

    def speckle(seed, spread):
        r = random.Random(seed)
        noise = [[r.random() for _ in range(64)] for _ in range(64)]

        def p(x, y):
            v = 255 - spread * noise[y][x] - (spread * 0.6 if (x * 7 + y * 3) % 23 == 0 else 0)
            return (clamp8(v), clamp8(v), clamp8(v), 255)
        return 64, 64, p
    out["Grass"] = speckle(1, 40)
    out["Sand"] = speckle(2, 25)
    out["Stone"] = speckle(3, 55)

    def tiles(x, y):  # marble slabs: veined squares with dark joints
        if x % 32 == 0 or y % 32 == 0:
            return (218, 216, 212, 255)
        v = 248 - 18 * abs(math.sin((x + y * 0.6) * 0.21 + math.sin(y * 0.13) * 2.0)) ** 6
        return (clamp8(v), clamp8(v), clamp8(v), 255)
    out["Tiles"] = (64, 64, tiles)

    def gradient(x, y):  # the sky: light at the horizon (bottom), deeper above
        v = 150 + 105 * (y / 63.0)
        return (clamp8(v), clamp8(v), clamp8(v), 255)
    out["SkyGradient"] = (4, 64, gradient)

    def peak(x, y):  # a mountain: a jagged triangle on the bottom edge
        u, v = x / 63.0, 1 - y / 63.0
        ridge = 1 - abs(u - 0.5) * 2 + 0.06 * math.sin(u * 31) + 0.04 * math.sin(u * 57)
        return solid if v <= ridge else clear
    out["Peak"] = (64, 64, peak)

    def cone(x, y):  # a cypress: a narrow flame shape
        u, v = (x - 15.5) / 16.0, 1 - y / 63.0
        return solid if abs(u) <= math.sin(math.pi * min(1.0, v * 1.05)) * (1 - v * 0.55) else clear
    out["Cypress"] = (32, 64, cone)

    def frond(x, y):  # a palm crown: drooping leaves from the middle
        u, v = (x - 31.5) / 32.0, (y - 31.5) / 32.0
        a = math.atan2(v, u)
        r = math.hypot(u, v)
        leaf = abs(math.sin(a * 3.5)) * 0.9 + 0.1
        return solid if r <= leaf and v > -0.55 + 0.25 * abs(u) else clear
    out["Frond"] = (64, 64, frond)

    def wave(x, y):  # the sea: horizontal bands of light ripples
        v = 225 + 30 * math.sin(x * 0.4 + (y // 4) * 1.7) * (1 if (y // 4) % 2 else 0.4)
        return (clamp8(v), clamp8(v), clamp8(v), 255)
    out["Waves"] = (64, 32, wave)

    def dune(x, y):  # a dune: a soft hump
        u, v = x / 63.0, 1 - y / 63.0
        return solid if v <= math.sin(math.pi * u) ** 1.5 * 0.9 else clear
    out["Dune"] = (64, 64, dune)

    def flag(x, y):  # a tent: a triangle with a door
        u, v = x / 31.0, 1 - y / 31.0
        inside = v <= 1 - abs(u - 0.5) * 2
        door = abs(u - 0.5) < 0.12 and v < 0.45
        return (110, 110, 110, 255) if inside and door else solid if inside else clear
    out["Tent"] = (32, 32, flag)

    for name, (w, h, pixel) in out.items():
        png(os.path.join(ENV, "Textures", name + ".png"), w, h, pixel)


MATERIALS = {}


def mat(name, color, texture=None):
    MATERIALS[name] = (color, texture)
    return "Environment/Materials/" + name


def write_materials():
    for name, (color, texture) in MATERIALS.items():
        m = {"color": list(color) + [1]}
        if texture:
            m["mainTexture"] = "Environment/Textures/" + texture
        write(os.path.join(ENV, "Materials", name + ".mat"), m)


# ---- scene building ----

def part(name, shape, pos, size, material, order, rotation=None):
    o = {"name": name, "layer": ENVIRONMENT_LAYER, "position": list(pos),
         "components": [{"$type": "MeshPart", "shape": shape, "center": [0, 0, 0], "size": [size[0], size[1], 0],
                         "sortingOrder": order, "sharedMaterials": [material]}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def group(name, pos, children):
    return {"name": name, "layer": ENVIRONMENT_LAYER, "position": list(pos), "children": children}


def flat_ground(name, material, x0, x1, z0, z1, order=GROUND):
    # Laid flat: the shape's y runs along the world's z.
    return part(name, BOX, ((x0 + x1) / 2, 0.0, (z0 + z1) / 2), (x1 - x0, z1 - z0), material, order,
                rotation=(90, 0, 0))


# A shape with a corner behind the camera is not drawn, so the ground is cut into strips across
# the view: wherever the camera stands, only the strips behind it drop out.
GROUND_STRIPS = [-40, -30, -24, -20, -17, -14, -11, -8, -4, 0, 5, 12, 25, 50, 100, 300]


def ground_strips(name, material, x0, x1, z0, z1, order=GROUND):
    edges = [z0] + [z for z in GROUND_STRIPS if z0 < z < z1] + [z1]
    return [flat_ground(name, material, x0, x1, a, b, order) for a, b in zip(edges, edges[1:])]


def sky(top, bottom, sun=None):
    children = [part("Gradient", BOX, (0, 60, 320), (900, 260), mat(top, bottom, "SkyGradient"), SKY)]
    if sun:
        color, y, r = sun
        children.append(part("Halo", SPHERE, (-60, y, 312), (r * 1.9, r * 1.9), mat(top + "Halo", [
            min(1, c * 0.6 + 0.4) for c in color]), SKY + 1))
        children.append(part("Sun", SPHERE, (-60, y, 310), (r, r), mat(top + "Sun", color), SKY + 2))
    return group("Sky", (0, 0, 0), children)


def light(color, intensity):
    return {"name": "Directional Light", "rotation": [50, -30, 0],
            "components": [{"$type": "Light", "type": 0, "color": list(color) + [1], "intensity": intensity}]}


def preview_camera(background):
    # Lets the scene be looked at on its own; the battle drops it on load.
    return {"name": "Preview Camera", "position": [0, 4, -16], "rotation": [12, 0, 0],
            "components": [{"$type": "Camera", "fieldOfView": 40, "backgroundColor": list(background) + [1]}]}


def check_clear_of_strip(props):
    for p in props:
        x, _, z = p["position"]
        if abs(z) < STRIP_HALF_Z + PROP_MARGIN:
            raise SystemExit("prop %s at z %.1f stands on the troops' strip" % (p["name"], z))


def scatter(rng, makers, count, z_range, x_range=(-75, 75)):
    out = []
    for i in range(count):
        x = x_range[0] + (x_range[1] - x_range[0]) * (i + rng.random() * 0.8) / count
        z = rng.uniform(*z_range)
        out.append(rng.choice(makers)(rng, x, z))
    return out


# prop makers: (rng, x, z) -> object standing on the ground at (x, 0, z)

def olive(rng, x, z):
    s = rng.uniform(0.8, 1.3)
    return group("OliveTree", (x, 0, z), [
        part("Trunk", CAPSULE, (0, 1.2 * s, 0.02), (0.45 * s, 2.6 * s), mat("OliveBark", [0.42, 0.3, 0.2]), PROPS),
        part("Crown", SPHERE, (0, 3.0 * s, 0), (3.4 * s, 2.2 * s), mat("OliveLeaf", [0.42, 0.55, 0.3]), PROPS + 1),
        part("CrownLight", SPHERE, (-0.5 * s, 3.4 * s, -0.01), (1.8 * s, 1.1 * s), mat("OliveLeafLight", [0.56, 0.68, 0.38]), PROPS + 2),
    ])


def cypress(rng, x, z):
    s = rng.uniform(0.9, 1.4)
    return group("Cypress", (x, 0, z), [
        part("Trunk", BOX, (0, 0.4 * s, 0.02), (0.3 * s, 0.8 * s), mat("OliveBark", [0.42, 0.3, 0.2]), PROPS),
        part("Crown", BOX, (0, 3.0 * s, 0), (1.6 * s, 5.4 * s), mat("CypressLeaf", [0.2, 0.36, 0.2], "Cypress"), PROPS + 1),
    ])


def rock(rng, x, z, material="Rock", color=(0.55, 0.53, 0.5)):
    s = rng.uniform(0.6, 1.6)
    return group("Rock", (x, 0, z), [
        part("Stone", SPHERE, (0, 0.35 * s, 0), (2.2 * s, 1.4 * s), mat(material, list(color), "Stone"), PROPS),
        part("Top", SPHERE, (-0.3 * s, 0.6 * s, -0.01), (1.1 * s, 0.6 * s), mat(material + "Light", [min(1, c * 1.2) for c in color], "Stone"), PROPS + 1),
    ])


def column(rng, x, z, broken=None):
    broken = rng.random() < 0.5 if broken is None else broken
    h = rng.uniform(1.5, 2.8) if broken else 4.5
    children = [
        part("Base", BOX, (0, 0.2, 0), (1.3, 0.4), mat("MarbleDark", [0.78, 0.76, 0.72]), PROPS),
        part("Shaft", BOX, (0, 0.4 + h / 2, 0.01), (0.8, h), mat("Marble", [0.93, 0.92, 0.88]), PROPS),
        part("Flute", BOX, (0.15, 0.4 + h / 2, 0.0), (0.1, h), mat("MarbleDark", [0.78, 0.76, 0.72]), PROPS + 1),
    ]
    if not broken:
        children.append(part("Capital", BOX, (0, 0.4 + h + 0.2, 0), (1.3, 0.4), mat("MarbleDark", [0.78, 0.76, 0.72]), PROPS + 1))
    return group("Column", (x, 0, z), children)


def temple(x, z):
    cols = [column(None, dx, 0, broken=False) for dx in (-4.5, -1.5, 1.5, 4.5)]
    for c in cols:
        c["position"] = [c["position"][0], 0, 0]
        c["name"] = "TempleColumn"
    return group("TempleRuin", (x, 0, z), [
        part("Steps", BOX, (0, 0.3, 0.05), (11.5, 0.6), mat("MarbleDark", [0.78, 0.76, 0.72]), PROPS),
        *[dict(c, position=[c["position"][0], 0.6, 0]) for c in cols],
        part("Architrave", BOX, (0, 6.2, 0), (11, 0.8), mat("Marble", [0.93, 0.92, 0.88]), PROPS + 2),
        part("Pediment", BOX, (0, 7.4, 0), (11.5, 1.6), mat("Pediment", [0.93, 0.92, 0.88], "Tent"), PROPS + 2),
    ])


def bush(rng, x, z, color=(0.3, 0.5, 0.22), flower=(0.95, 0.35, 0.45)):
    s = rng.uniform(0.7, 1.2)
    children = [part("Leaves", SPHERE, (0, 0.45 * s, 0), (1.8 * s, 1.0 * s), mat("Bush", list(color)), PROPS)]
    for i in range(3):
        children.append(part("Flower", SPHERE, ((i - 1) * 0.5 * s, (0.6 + 0.2 * (i % 2)) * s, -0.01), (0.25, 0.25),
                             mat("Flower", list(flower)), PROPS + 1))
    return group("Bush", (x, 0, z), children)


def palm(rng, x, z):
    s = rng.uniform(0.9, 1.3)
    lean = rng.uniform(-8, 8)
    return group("Palm", (x, 0, z), [
        part("Trunk", BOX, (0, 2.5 * s, 0.02), (0.4 * s, 5.0 * s), mat("PalmBark", [0.55, 0.42, 0.28]), PROPS, rotation=(0, 0, lean)),
        part("Crown", BOX, (-math.sin(math.radians(lean)) * 5 * s, 5.2 * s, 0), (4.2 * s, 3.0 * s),
             mat("PalmLeaf", [0.3, 0.55, 0.25], "Frond"), PROPS + 1),
    ])


def boulder_spire(rng, x, z):
    s = rng.uniform(0.8, 1.5)
    return group("Spire", (x, 0, z), [
        part("Pillar", BOX, (0, 3.5 * s, 0.01), (2.6 * s, 7.0 * s), mat("Spire", [0.52, 0.46, 0.42], "Peak"), PROPS),
        part("Foot", SPHERE, (0.6 * s, 0.4 * s, 0), (2.4 * s, 1.2 * s), mat("SpireFoot", [0.44, 0.4, 0.37], "Stone"), PROPS + 1),
    ])


def dead_tree(rng, x, z):
    s = rng.uniform(0.8, 1.3)
    bark = mat("DeadBark", [0.3, 0.25, 0.22])
    return group("DeadTree", (x, 0, z), [
        part("Trunk", BOX, (0, 1.6 * s, 0), (0.35 * s, 3.2 * s), bark, PROPS),
        part("BranchL", BOX, (-0.6 * s, 2.6 * s, 0), (0.16 * s, 1.6 * s), bark, PROPS, rotation=(0, 0, 40)),
        part("BranchR", BOX, (0.5 * s, 3.0 * s, 0), (0.14 * s, 1.3 * s), bark, PROPS, rotation=(0, 0, -35)),
    ])


def obelisk(rng, x, z):
    s = rng.uniform(0.9, 1.3)
    return group("Obelisk", (x, 0, z), [
        part("Shaft", BOX, (0, 3.0 * s, 0.01), (1.0 * s, 6.0 * s), mat("Sandstone", [0.72, 0.55, 0.38]), PROPS),
        part("Tip", BOX, (0, 6.5 * s, 0.01), (1.0 * s, 1.0 * s), mat("GildedTip", [0.95, 0.75, 0.3], "Peak"), PROPS),
        part("Plinth", BOX, (0, 0.25, 0), (1.8 * s, 0.5), mat("SandstoneDark", [0.55, 0.4, 0.27]), PROPS + 1),
    ])


def tent(rng, x, z):
    s = rng.uniform(1.0, 1.4)
    cloth = rng.choice([("TentRed", [0.7, 0.25, 0.2]), ("TentPurple", [0.5, 0.25, 0.55]), ("TentCream", [0.85, 0.78, 0.62])])
    return group("Tent", (x, 0, z), [
        part("Cloth", BOX, (0, 1.3 * s, 0), (3.4 * s, 2.6 * s), mat(cloth[0], cloth[1], "Tent"), PROPS),
        part("Pole", BOX, (0, 2.9 * s, 0.01), (0.1, 0.8 * s), mat("OliveBark", [0.42, 0.3, 0.2]), PROPS),
    ])


def backdrop_range(name, material, count, z, height, rng, x_span=(-260, 260), width=(50, 90), order=BACKDROP):
    out = []
    for i in range(count):
        x = x_span[0] + (x_span[1] - x_span[0]) * (i + 0.5) / count + rng.uniform(-15, 15)
        w, h = rng.uniform(*width), height * rng.uniform(0.7, 1.2)
        out.append(part(name, BOX, (x, h / 2 - 0.5, z + rng.uniform(-10, 10)), (w, h), material, order))
    return out


def hills(name, material, count, z, height, rng, order=BACKDROP):
    out = []
    for i in range(count):
        x = -260 + 520 * (i + 0.5) / count + rng.uniform(-20, 20)
        w, h = rng.uniform(80, 140), height * rng.uniform(0.8, 1.2)
        out.append(part(name, SPHERE, (x, 0, z + rng.uniform(-10, 10)), (w, h * 2), material, order))
    return out


def level_scene(name, ground_mat, backdrop, props, sky_group, light_obj, camera_bg, extra_ground=()):
    check_clear_of_strip(props)
    root = group(name, (0, 0, 0), [
        sky_group,
        group("Backdrop", (0, 0, 0), backdrop),
        group("Ground", (0, 0, 0), [*ground_strips("Field", ground_mat, -180, 180, -40, 300), *extra_ground]),
        group("Props", (0, 0, 0), props),
    ])
    return {"objects": [root, light_obj, preview_camera(camera_bg)]}


def meadow():
    rng = random.Random(100)
    props = scatter(rng, [olive, olive, cypress, rock, bush], 26, (14, 40))
    props += scatter(rng, [bush, rock], 12, (-22, -13))
    props.append(temple(18, 30))
    props.append(column(rng, -26, 22, broken=True))
    props.append(column(rng, -23, 24, broken=True))
    backdrop = hills("FarHill", mat("FarHill", [0.5, 0.66, 0.45]), 7, 170, 30, rng)
    backdrop += hills("NearHill", mat("NearHill", [0.4, 0.6, 0.32]), 9, 110, 16, rng, order=BACKDROP + 1)
    return level_scene("Level_00", mat("MeadowGrass", [0.45, 0.68, 0.3], "Grass"), backdrop, props,
                       sky("MeadowSky", [0.45, 0.68, 0.95], ([1.0, 0.95, 0.7], 70, 14)),
                       light([1.0, 0.98, 0.92], 1.0), [0.55, 0.75, 0.95])


def coast():
    rng = random.Random(200)
    props = scatter(rng, [palm, cypress, rock, column], 22, (14, 32))
    props += scatter(rng, [rock, bush], 10, (-22, -13))
    sea = [*ground_strips("Sea", mat("Sea", [0.2, 0.5, 0.75], "Waves"), -180, 180, 45, 300, order=GROUND + 1),
           flat_ground("Surf", mat("Surf", [0.85, 0.93, 0.95], "Waves"), -180, 180, 41, 45, order=GROUND + 2)]
    backdrop = backdrop_range("Island", mat("Island", [0.45, 0.5, 0.55], "Peak"), 4, 230, 28, rng, width=(70, 120))
    backdrop.append(group("Ship", (70, 0, 120), [
        # on the water, so drawn after it
        part("Hull", BOX, (0, 1.0, 0), (12, 2.0), mat("ShipHull", [0.35, 0.22, 0.12]), GROUND + 5),
        part("Mast", BOX, (0, 6.0, 0.01), (0.4, 9.0), mat("ShipHull", [0.35, 0.22, 0.12]), GROUND + 5),
        part("Sail", BOX, (0, 6.5, -0.01), (7, 6), mat("Sail", [0.95, 0.93, 0.85]), GROUND + 6)]))
    return level_scene("Level_01", mat("CoastSand", [0.9, 0.82, 0.6], "Sand"), backdrop, props,
                       sky("CoastSky", [0.55, 0.8, 0.98], ([1.0, 0.98, 0.8], 80, 12)),
                       light([1.0, 0.97, 0.9], 1.0), [0.6, 0.85, 1.0], extra_ground=sea)


def rocky_hills():
    rng = random.Random(300)
    props = scatter(rng, [boulder_spire, lambda r, x, z: rock(r, x, z, "HillRock", (0.5, 0.45, 0.4)), dead_tree], 24, (14, 42))
    props += scatter(rng, [lambda r, x, z: rock(r, x, z, "HillRock", (0.5, 0.45, 0.4))], 10, (-22, -13))
    backdrop = backdrop_range("FarPeak", mat("FarPeak", [0.55, 0.55, 0.62], "Peak"), 8, 200, 70, rng)
    # snow on the tallest far peaks: a smaller copy of the peak's tip
    for peak in sorted(backdrop, key=lambda p: -p["components"][0]["size"][1])[:3]:
        w, h = peak["components"][0]["size"][:2]
        x, y, z = peak["position"]
        backdrop.append(part("Snow", BOX, (x, y + h * 0.5 - h * 0.14, z - 0.5), (w * 0.28, h * 0.28),
                             mat("SnowCap", [0.95, 0.96, 1.0], "Peak"), BACKDROP + 1))
    backdrop += backdrop_range("NearPeak", mat("NearPeak", [0.45, 0.4, 0.36], "Peak"), 10, 120, 34, rng,
                               order=BACKDROP + 2)
    return level_scene("Level_02", mat("HillEarth", [0.48, 0.47, 0.46], "Stone"), backdrop, props,
                       sky("HillSky", [0.7, 0.76, 0.82]),
                       light([0.92, 0.95, 1.0], 0.85), [0.7, 0.76, 0.82])


def dusk():
    rng = random.Random(400)
    props = scatter(rng, [palm, obelisk, tent, tent], 22, (14, 36))
    props += scatter(rng, [lambda r, x, z: rock(r, x, z, "DuskRock", (0.45, 0.33, 0.28))], 8, (-22, -13))
    backdrop = backdrop_range("Dune", mat("FarDune", [0.55, 0.35, 0.32], "Dune"), 8, 180, 24, rng, width=(80, 140))
    backdrop += backdrop_range("Dune", mat("NearDune", [0.62, 0.4, 0.3], "Dune"), 9, 110, 14, rng, width=(60, 110),
                               order=BACKDROP + 1)
    backdrop.append(group("CityWalls", (-40, 0, 150), [
        part("Wall", BOX, (0, 3, 0), (50, 6), mat("DuskCity", [0.35, 0.22, 0.28]), BACKDROP + 2),
        part("DomeA", SPHERE, (-10, 7, 0), (10, 8), mat("DuskCity", [0.35, 0.22, 0.28]), BACKDROP + 2),
        part("DomeB", SPHERE, (12, 6.5, 0), (8, 7), mat("DuskCity", [0.35, 0.22, 0.28]), BACKDROP + 2),
        part("Tower", BOX, (2, 8, 0), (3, 16), mat("DuskCity", [0.35, 0.22, 0.28]), BACKDROP + 2)]))
    return level_scene("Level_03", mat("DuskSand", [0.8, 0.6, 0.42], "Sand"), backdrop, props,
                       sky("DuskSky", [0.95, 0.5, 0.4], ([1.0, 0.72, 0.35], 18, 26)),
                       light([1.0, 0.72, 0.52], 0.8), [0.5, 0.3, 0.45])


def cloud(rng, x, z, color=(0.98, 0.97, 0.95), order=PROPS, scale=1.0):
    s = rng.uniform(0.8, 1.4) * scale
    puff = mat("Cloud", list(color))
    shade = mat("CloudShade", [c * 0.88 for c in color])
    return group("Cloud", (x, 0, z), [
        part("Shade", SPHERE, (0.3 * s, 0.5 * s, 0.02), (6.0 * s, 1.8 * s), shade, order),
        part("PuffL", SPHERE, (-1.6 * s, 0.9 * s, 0), (3.2 * s, 2.2 * s), puff, order + 1),
        part("PuffM", SPHERE, (0.2 * s, 1.4 * s, 0), (3.8 * s, 3.0 * s), puff, order + 1),
        part("PuffR", SPHERE, (1.9 * s, 0.8 * s, 0), (2.8 * s, 1.9 * s), puff, order + 1),
    ])


def golden_statue(rng, x, z):
    gold, marble = mat("StatueGold", [0.95, 0.78, 0.3]), mat("MarbleDark", [0.78, 0.76, 0.72])
    return group("Statue", (x, 0, z), [
        part("Plinth", BOX, (0, 0.6, 0.02), (1.6, 1.2), marble, PROPS),
        part("Body", CAPSULE, (0, 2.2, 0), (0.8, 2.2), gold, PROPS + 1),
        part("Head", SPHERE, (0, 3.6, 0), (0.6, 0.6), gold, PROPS + 1),
        part("Spear", BOX, (0.6, 2.6, -0.01), (0.1, 3.4), gold, PROPS + 2),
    ])


def olympus():
    rng = random.Random(500)
    marble_column = lambda r, x, z: column(r, x, z, broken=False)
    props = scatter(rng, [marble_column, cloud, golden_statue, cloud], 24, (14, 40))
    props += scatter(rng, [cloud, marble_column], 10, (-22, -13))
    props.append(temple(-20, 32))
    props.append(temple(22, 34))
    backdrop = backdrop_range("FarPeak", mat("OlympusPeak", [0.82, 0.84, 0.9], "Peak"), 6, 210, 80, rng)
    for peak in sorted(backdrop, key=lambda p: -p["components"][0]["size"][1])[:4]:
        w, h = peak["components"][0]["size"][:2]
        x, y, z = peak["position"]
        backdrop.append(part("GoldenSnow", BOX, (x, y + h * 0.5 - h * 0.16, z - 0.5), (w * 0.32, h * 0.32),
                             mat("OlympusSnow", [1.0, 0.95, 0.8], "Peak"), BACKDROP + 1))
    backdrop += [cloud(rng, -240 + 480 * (i + 0.5) / 9, 140, color=(1.0, 0.98, 0.94), order=BACKDROP + 2, scale=6)
                 for i in range(9)]
    # The field is a marble floor above a sea of cloud.
    below = [*ground_strips("CloudSea", mat("CloudSea", [0.96, 0.96, 1.0], "Waves"), -180, 180, 44, 300,
                            order=GROUND + 1),
             flat_ground("Rim", mat("MarbleRim", [0.85, 0.78, 0.55], "Stone"), -180, 180, 40, 44, order=GROUND + 2)]
    return level_scene("Olympus_00", mat("MarbleFloor", [0.95, 0.93, 0.88], "Tiles"), backdrop, props,
                       sky("OlympusSky", [0.62, 0.8, 1.0], ([1.0, 0.92, 0.6], 75, 18)),
                       light([1.0, 0.97, 0.88], 1.1), [0.75, 0.88, 1.0], extra_ground=below)


def brazier(rng, x, z):
    s = rng.uniform(0.9, 1.3)
    return group("Brazier", (x, 0, z), [
        part("Stand", BOX, (0, 0.7 * s, 0.02), (0.3 * s, 1.4 * s), mat("Basalt", [0.16, 0.1, 0.1], "Stone"), PROPS),
        part("Bowl", SPHERE, (0, 1.45 * s, 0.01), (1.2 * s, 0.5 * s), mat("Basalt", [0.16, 0.1, 0.1], "Stone"), PROPS + 1),
        part("Glow", SPHERE, (0, 1.9 * s, 0.02), (1.6 * s, 1.4 * s), mat("FireGlow", [1.0, 0.4, 0.1]), PROPS),
        part("Flame", BOX, (0, 2.0 * s, 0), (0.8 * s, 1.2 * s), mat("Flame", [1.0, 0.78, 0.25], "Cypress"), PROPS + 2),
    ])


def hell():
    rng = random.Random(600)
    basalt_rock = lambda r, x, z: rock(r, x, z, "HellRock", (0.28, 0.14, 0.13))
    charred = lambda r, x, z: dict(dead_tree(r, x, z), name="CharredTree")
    spire = lambda r, x, z: dict(boulder_spire(r, x, z), name="Spire")
    props = scatter(rng, [spire, basalt_rock, charred, brazier], 24, (14, 40))
    props += scatter(rng, [basalt_rock, brazier], 10, (-22, -13))
    for p in props:  # the underworld's stone is dark and reddened
        for c in p.get("children", []):
            mats = c["components"][0]["sharedMaterials"]
            if mats[0].endswith("/Spire"):
                mats[0] = mat("HellSpire", [0.25, 0.1, 0.1], "Peak")
            elif mats[0].endswith("/SpireFoot"):
                mats[0] = mat("HellSpireFoot", [0.2, 0.09, 0.08], "Stone")
            elif mats[0].endswith("/DeadBark"):
                mats[0] = mat("CharredBark", [0.1, 0.07, 0.07])
    backdrop = backdrop_range("FarPeak", mat("HellPeak", [0.22, 0.07, 0.07], "Peak"), 8, 200, 70, rng)
    backdrop += backdrop_range("NearPeak", mat("HellNearPeak", [0.14, 0.05, 0.05], "Peak"), 10, 120, 36, rng,
                               order=BACKDROP + 2)
    # A river of fire behind the field, and its glow on the far bank.
    lava = [*ground_strips("Lava", mat("Lava", [1.0, 0.35, 0.08], "Waves"), -180, 180, 46, 300, order=GROUND + 1),
            flat_ground("LavaCrust", mat("LavaCrust", [0.55, 0.12, 0.05], "Stone"), -180, 180, 42, 46, order=GROUND + 2)]
    # grey ash under a red sky: the underworld's red-clad dead stand out against it
    return level_scene("Hell_01", mat("Ash", [0.48, 0.49, 0.56], "Stone"), backdrop, props,
                       sky("HellSky", [0.32, 0.06, 0.06], ([0.9, 0.3, 0.1], 30, 30)),
                       light([1.0, 0.55, 0.45], 0.7), [0.2, 0.04, 0.04], extra_ground=lava)


def battle_ground():
    # The battle scene's own ground (Battlefield_New/Environment/Ground) is drawn with this until
    # an environment scene replaces it.
    mat("BattleGround", [0.5, 0.62, 0.34], "Grass")


def main():
    pictures()
    battle_ground()
    for scene in (meadow(), coast(), rocky_hills(), dusk(), olympus(), hell()):
        write(os.path.join(SCENES, scene["objects"][0]["name"] + ".scene"), scene)
    write_materials()


if __name__ == "__main__":
    main()
