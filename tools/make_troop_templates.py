#!/usr/bin/env python3
"""Writes the player troops' templates (resources/UnitsPrefabs/*.prefab), their model
materials and the clips of the kinds that move differently (resources/Animations/Clips).
Each template keeps the talents it already has. Run from the repository root; the output
is committed."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
PREFABS = os.path.join(ROOT, "UnitsPrefabs")
CLIPS = os.path.join(ROOT, "Animations", "Clips")

MATERIALS = {
    "Skin": [0.93, 0.76, 0.6], "SkinCyclops": [0.62, 0.72, 0.5], "Bronze": [0.8, 0.58, 0.25],
    "Steel": [0.78, 0.8, 0.85], "Wood": [0.55, 0.38, 0.2], "Linen": [0.93, 0.91, 0.84],
    "Leather": [0.45, 0.3, 0.18], "Fur": [0.5, 0.4, 0.3], "Horse": [0.55, 0.35, 0.2],
    "Dark": [0.12, 0.1, 0.1], "Gold": [0.95, 0.8, 0.3], "Team": [1, 1, 1],
}

# The costume sets: a crest on the head and a mantle on the back, in the set's two colours.
# Their part names carry the set name, so the costume shows exactly the set worn; every other
# part is named "...Common" and always shows.
SETS = {
    "Demeter": ([0.95, 0.78, 0.2], [0.35, 0.6, 0.2]), "Achlys": ([0.35, 0.2, 0.45], [0.15, 0.12, 0.2]),
    "Chronos": ([0.3, 0.5, 0.9], [0.85, 0.85, 0.95]), "Ares": ([0.8, 0.1, 0.1], [0.25, 0.2, 0.2]),
    "Hades": ([0.2, 0.75, 0.45], [0.1, 0.1, 0.12]), "China": ([0.85, 0.15, 0.15], [0.95, 0.75, 0.2]),
    "Germany": ([0.2, 0.2, 0.2], [0.85, 0.7, 0.15]), "Spain": ([0.9, 0.7, 0.1], [0.7, 0.1, 0.1]),
    "Roman": ([0.65, 0.1, 0.15], [0.9, 0.75, 0.3]), "JoanofArc": ([0.9, 0.9, 0.95], [0.2, 0.3, 0.7]),
}
STONE = [0.55, 0.55, 0.52]
GOLD = [0.98, 0.8, 0.25]

SLOTS = ["Idle", "IdleInjured", "Walk", "WalkInjured", "Run", "Hit", "Attack1", "Attack2", "Critical",
         "Knockdown", "Standup", "Death", "Ability1", "Ability2", "Ability3", "Stunned"]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def clip(length, loop, events=()):
    return {"length": length, "loop": loop, "events": [{"time": t, "function": f} for t, f in events]}


def kind_clips(name, scale, action):
    """A kind's own clip set: every clip `scale` times the shared length, attacks firing `action`."""
    base = {
        "Idle": clip(2.0, True), "IdleInjured": clip(2.0, True),
        "Walk": clip(1.0, True, [(0.25, "FootL"), (0.75, "FootR")]),
        "WalkInjured": clip(1.2, True, [(0.3, "FootL"), (0.9, "FootR")]),
        "Run": clip(0.7, True, [(0.175, "FootL"), (0.525, "FootR")]),
        "Hit": clip(0.4, False), "Attack1": clip(1.0, False, [(0.45, action)]),
        "Attack2": clip(1.0, False, [(0.5, action)]), "Critical": clip(1.2, False, [(0.55, action)]),
        "Knockdown": clip(1.0, False, [(0.4, "FalldownLanding")]), "Standup": clip(1.0, False),
        "Death": clip(1.5, False), "Ability1": clip(1.5, False, [(0.6, "ActivateEffect")]),
        "Ability2": clip(1.5, False, [(0.6, "ActivateEffect")]), "Ability3": clip(2.0, False, [(0.8, "ActivateEffect")]),
        "Stunned": clip(1.0, True),
    }
    for slot, c in base.items():
        c["length"] = round(c["length"] * scale, 3)
        for e in c["events"]:
            e["time"] = round(e["time"] * scale, 3)
        write(os.path.join(CLIPS, name, slot + ".clip"), c)


def part(name, shape, center, size, material, order, children=()):
    return {"name": name,
            "components": [{"$type": "MeshPart", "shape": shape, "center": center, "size": size,
                            "sortingOrder": order, "sharedMaterials": ["UnitsPrefabs/Materials/" + material]}],
            "children": list(children)}


def costume_parts(s, head):
    """The crests (on the head joint) or mantles (on the body joint) of every set, hidden until worn."""
    out = []
    for name in SETS:
        if head:
            p = part("Crest_" + name, CAPSULE, [-0.08 * s, 0.5 * s, 0], [0.55 * s, 0.16 * s, 0], "Set" + name + "A", 8)
        else:
            p = part("Mantle_" + name, BOX, [-0.28 * s, 0.3 * s, 0], [0.14 * s, 0.9 * s, 0], "Set" + name + "B", 2)
        p["active"] = False
        out.append(p)
    return out


def common_names(node):
    """Every model part that belongs to no set shows whatever the costume."""
    if node.get("components") and not any(node["name"].startswith(x) for x in ("Crest_", "Mantle_")):
        node["name"] += "Common"
    for c in node.get("children", []):
        common_names(c)
    return node


def joint(name, position, children):
    return {"name": name, "position": position, "children": children}


BOX, SPHERE, CAPSULE = 0, 1, 2


def humanoid(skin, torso, head_gear, weapon, shield=None, extra=(), scale=1.0):
    s = scale
    legs = [joint("LegL", [0, 0.9 * s, 0], [part("ShinL", CAPSULE, [0, -0.45 * s, 0], [0.2 * s, 0.9 * s, 0], skin, 1)]),
            joint("LegR", [0, 0.9 * s, 0], [part("ShinR", CAPSULE, [0, -0.45 * s, 0], [0.2 * s, 0.9 * s, 0], "Leather", 1)])]
    body = joint("Body", [0, 0.9 * s, 0], [
        part("Torso", CAPSULE, [0, 0.35 * s, 0], [0.5 * s, 0.8 * s, 0], torso, 3),
        part("TeamBelt", BOX, [0, 0.05 * s, 0], [0.52 * s, 0.12 * s, 0], "Team", 4),
        joint("Head", [0, 0.85 * s, 0], [part("Face", SPHERE, [0, 0.18 * s, 0], [0.36 * s, 0.4 * s, 0], skin, 5)] + head_gear
              + costume_parts(s, True)),
        joint("ArmWeapon", [0, 0.6 * s, 0], weapon),
    ] + ([joint("ArmShield", [0.1 * s, 0.5 * s, 0], shield)] if shield else []) + list(extra)
                 + costume_parts(s, False))
    return legs + [body]


def kinds():
    k = {}
    k["SwordMan"] = dict(unit=2, material=3, radius=0.4, height=2.0, clips="Troop", speed=3.2, parts=humanoid(
        "Skin", "Linen",
        [part("TeamHelmet", SPHERE, [0, 0.3, 0], [0.42, 0.26, 0], "Team", 6),
         part("HelmetRim", BOX, [0, 0.2, 0], [0.44, 0.06, 0], "Bronze", 7)],
        [part("Arm", CAPSULE, [0.0, -0.25, 0], [0.14, 0.5, 0], "Skin", 8),
         part("Sword", BOX, [0.05, 0.1, 0], [0.08, 0.8, 0], "Steel", 9),
         part("Guard", BOX, [0.05, -0.3, 0], [0.25, 0.06, 0], "Bronze", 10)],
        [part("Buckler", SPHERE, [0.2, 0, 0], [0.1, 0.45, 0], "Bronze", 11)]))
    k["Hoplite"] = dict(unit=4, material=3, radius=0.45, height=2.0, clips="Troop", speed=2.6, parts=humanoid(
        "Skin", "Bronze",
        [part("Helmet", SPHERE, [0, 0.2, 0], [0.44, 0.46, 0], "Bronze", 6),
         part("TeamCrest", CAPSULE, [-0.05, 0.48, 0], [0.5, 0.14, 0], "Team", 7)],
        [part("Spear", BOX, [0.4, 0.2, 0], [1.9, 0.06, 0], "Wood", 9),
         part("SpearTip", SPHERE, [1.38, 0.2, 0], [0.2, 0.1, 0], "Steel", 9)],
        [part("Aspis", SPHERE, [0.3, 0, 0], [0.14, 0.9, 0], "Bronze", 11),
         part("TeamBoss", SPHERE, [0.32, 0, 0], [0.1, 0.3, 0], "Team", 12)]))
    k["Bowman"] = dict(unit=3, material=0, radius=0.4, height=2.0, clips="Ranged", speed=3.0, parts=humanoid(
        "Skin", "Leather",
        [part("TeamCap", SPHERE, [-0.03, 0.3, 0], [0.4, 0.2, 0], "Team", 6)],
        [part("Bow", CAPSULE, [0.3, 0.0, 0], [0.1, 1.1, 0], "Wood", 9),
         part("String", BOX, [0.25, 0.0, 0], [0.02, 1.0, 0], "Linen", 8)],
        extra=[part("Quiver", BOX, [-0.3, 0.45, 0], [0.16, 0.6, 0], "Leather", 2)]))
    k["Priest"] = dict(unit=5, material=0, radius=0.4, height=2.0, clips="Troop", speed=2.8, parts=humanoid(
        "Skin", "Linen",
        [part("Laurel", BOX, [0, 0.3, 0], [0.42, 0.07, 0], "Gold", 6)],
        [part("Staff", BOX, [0.15, 0.2, 0], [0.07, 1.6, 0], "Wood", 9),
         part("Orb", SPHERE, [0.15, 1.05, 0], [0.26, 0.26, 0], "Gold", 10)],
        extra=[part("Robe", BOX, [0, -0.45, 0], [0.6, 0.9, 0], "Linen", 2),
               part("TeamSash", BOX, [0, 0.35, 0], [0.1, 0.8, 0], "Team", 4)]))
    k["Hunter"] = dict(unit=1, material=0, radius=0.4, height=2.0, clips="Troop", speed=3.4, parts=humanoid(
        "Skin", "Fur",
        [part("TeamHood", SPHERE, [-0.05, 0.25, 0], [0.42, 0.34, 0], "Team", 6)],
        [part("Haft", BOX, [0.05, 0.1, 0], [0.07, 0.8, 0], "Wood", 9),
         part("AxeHead", BOX, [0.15, 0.45, 0], [0.22, 0.18, 0], "Steel", 10)],
        extra=[part("Pelt", BOX, [-0.2, 0.4, 0], [0.2, 0.7, 0], "Fur", 2)]))
    k["Cyclops"] = dict(unit=6, material=0, radius=0.7, height=3.4, clips="Cyclops", speed=2.2, parts=humanoid(
        "SkinCyclops", "SkinCyclops",
        [part("Eye", SPHERE, [0.1, 0.22, 0], [0.16, 0.16, 0], "Linen", 6),
         part("Pupil", SPHERE, [0.13, 0.22, 0], [0.07, 0.07, 0], "Dark", 7)],
        [part("Club", CAPSULE, [0.55, 0.3, 0], [0.25, 1.3, 0], "Wood", 9)],
        extra=[part("TeamLoin", BOX, [0, 0.0, 0], [0.7, 0.3, 0], "Team", 4)], scale=1.7))
    rider = humanoid("Skin", "Leather", [part("TeamCap", SPHERE, [-0.03, 0.3, 0], [0.4, 0.2, 0], "Team", 12)],
                     [part("Bow", CAPSULE, [0.3, 0.0, 0], [0.1, 1.0, 0], "Wood", 14)])
    rider_body = [p for p in rider if p["name"] == "Body"][0]
    rider_body["position"] = [-0.1, 1.45, 0]
    for c in rider_body["children"]:
        for comp in c.get("components", []):
            comp["sortingOrder"] += 8
    k["OstrelHorse"] = dict(unit=0, material=0, radius=0.6, height=2.2, clips="Ranged", speed=4.5, parts=[
        joint("LegL", [0.45, 0.8, 0], [part("FrontLeg", CAPSULE, [0, -0.4, 0], [0.16, 0.8, 0], "Horse", 1)]),
        joint("LegR", [-0.45, 0.8, 0], [part("HindLeg", CAPSULE, [0, -0.4, 0], [0.16, 0.8, 0], "Horse", 1)]),
        part("Barrel", CAPSULE, [0, 1.05, 0], [1.4, 0.55, 0], "Horse", 3),
        part("Neck", CAPSULE, [0.7, 1.45, 0], [0.25, 0.6, 0], "Horse", 4),
        part("Muzzle", CAPSULE, [0.9, 1.7, 0], [0.45, 0.22, 0], "Horse", 5),
        part("Tail", CAPSULE, [-0.8, 1.0, 0], [0.12, 0.5, 0], "Dark", 2),
        part("TeamSaddle", BOX, [-0.05, 1.35, 0], [0.5, 0.12, 0], "Team", 6),
        rider_body])
    return k


def write_png(path, w, h, pixel):
    import struct
    import zlib
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_textures():
    """Per kind and side a light weave that keeps the parts' own colours readable, tinted a
    quarter of the way toward the set's colour for each costume; stone and gold skins."""
    for name in kinds():
        for team in ("01", "02"):
            for set_name, tint in [(None, [1, 1, 1])] + [(n, c[0]) for n, c in SETS.items()]:
                def weave(x, y, tint=tint):
                    shade = 1.0 if (x // 2 + y // 2) % 2 == 0 else 0.9
                    return [int(255 * shade * (0.75 + 0.25 * c)) for c in tint] + [255]
                leaf = "%s_%s%s.png" % (name, set_name + "_" if set_name else "", team)
                write_png(os.path.join(PREFABS, leaf), 8, 8, weave)
        def stone(x, y, seed=len(name)):
            n = ((x * 7 + y * 13 + seed) * 2654435761 >> 7) % 40
            return [int(255 * c) - 20 + n for c in STONE] + [255]

        def gold(x, y):
            band = 25 if (x + y) % 8 < 4 else 0
            return [min(255, int(255 * c) + band) for c in GOLD] + [255]
        write_png(os.path.join(PREFABS, "Stoned", "skin_stone_" + name + ".png"), 16, 16, stone)
        write_png(os.path.join(PREFABS, "Golded", name.lower() + "_golded.png"), 16, 16, gold)


def main():
    for name, rgb in MATERIALS.items():
        write(os.path.join(PREFABS, "Materials", name + ".mat"), {"color": rgb + [1]})
    for name, (a, b) in SETS.items():
        write(os.path.join(PREFABS, "Materials", "Set" + name + "A.mat"), {"color": a + [1]})
        write(os.path.join(PREFABS, "Materials", "Set" + name + "B.mat"), {"color": b + [1]})
    # The costume refresh puts every shown part on this white material; the part keeps its colour.
    write(os.path.join(PREFABS, "Troop_CommonMaterial.mat"), {"color": [1, 1, 1, 1]})
    write_textures()
    kind_clips("Ranged", 1.0, "Shoot")
    kind_clips("Cyclops", 1.35, "Hit")
    for name, k in kinds().items():
        path = os.path.join(PREFABS, name + ".prefab")
        talents = []
        if os.path.exists(path):
            with open(path) as f:
                talents = [c for c in json.load(f).get("components", []) if c.get("$type") == "Talent"]
        folder = k["clips"]
        animation_set = {"clip" + s: "Animations/Clips/%s/%s" % (folder, s) for s in SLOTS}
        troop = {"$type": "Troop", "unitType": k["unit"], "material": k["material"],
                 "movementSpeed": k["speed"], "animationSet": animation_set}
        if folder == "Ranged":
            troop["projectileFX"] = "LinearArrow"
        controller = {"$type": "CharacterController", "radius": k["radius"], "height": k["height"],
                      "center": [0, k["height"] / 2, 0]}
        model = {"name": "Model", "rotation": [0, -90, 0],
                 "components": [{"$type": "Animator"}, {"$type": "AnimationEventListener"},
                                {"$type": "ModelRenderer"}, {"$type": "TroopPuppet"}],
                 "children": [common_names(p) for p in k["parts"]]}
        origin = {"name": "ProjectileLaunchOrigin", "position": [0, k["height"] * 0.7, 0.4]}
        write(path, {"name": name, "components": [controller, troop] + talents, "children": [model, origin]})


if __name__ == "__main__":
    main()
