#!/usr/bin/env python3
"""Writes the player troops' templates (resources/UnitsPrefabs/*.prefab), the gods' and heroes'
templates beside them, their model materials and the clips of the kinds that move differently
(resources/Animations/Clips), the hunter's carrying clips among them. Each player template keeps
the talents it already has. Run from the repository root; the output is committed."""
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
    # gods and heroes
    "SkinPale": [0.96, 0.86, 0.78], "SkinAsh": [0.62, 0.64, 0.7], "SkinSea": [0.55, 0.78, 0.74],
    "Sky": [0.45, 0.75, 1.0], "Wing": [0.98, 0.98, 1.0], "Storm": [0.45, 0.5, 0.62],
    "Bolt": [1.0, 0.95, 0.35], "Beard": [0.92, 0.92, 0.95], "HadesRobe": [0.14, 0.1, 0.2],
    "HadesFlame": [0.3, 0.6, 1.0], "Emerald": [0.2, 0.95, 0.5], "Rose": [1.0, 0.5, 0.72],
    "HairGold": [1.0, 0.82, 0.4], "Sun": [1.0, 0.62, 0.1], "Sea": [0.1, 0.45, 0.7],
    "Coral": [1.0, 0.45, 0.35], "Kelp": [0.25, 0.5, 0.3], "Violet": [0.52, 0.2, 0.7],
    "Plume": [0.85, 0.1, 0.12], "Fleece": [0.92, 0.9, 0.82], "Boulder": [0.45, 0.42, 0.38],
    "Meat": [0.72, 0.22, 0.18], "Bone": [0.96, 0.93, 0.84],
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


def humanoid(skin, torso, head_gear, weapon, shield=None, extra=(), scale=1.0, costumes=True):
    s = scale
    legs = [joint("LegL", [0, 0.9 * s, 0], [part("ShinL", CAPSULE, [0, -0.45 * s, 0], [0.2 * s, 0.9 * s, 0], skin, 1)]),
            joint("LegR", [0, 0.9 * s, 0], [part("ShinR", CAPSULE, [0, -0.45 * s, 0], [0.2 * s, 0.9 * s, 0], "Leather", 1)])]
    body = joint("Body", [0, 0.9 * s, 0], [
        part("Torso", CAPSULE, [0, 0.35 * s, 0], [0.5 * s, 0.8 * s, 0], torso, 3),
        part("TeamBelt", BOX, [0, 0.05 * s, 0], [0.52 * s, 0.12 * s, 0], "Team", 4),
        joint("Head", [0, 0.85 * s, 0], [part("Face", SPHERE, [0, 0.18 * s, 0], [0.36 * s, 0.4 * s, 0], skin, 5)] + head_gear
              + (costume_parts(s, True) if costumes else [])),
        joint("ArmWeapon", [0, 0.6 * s, 0], weapon),
    ] + ([joint("ArmShield", [0.1 * s, 0.5 * s, 0], shield)] if shield else []) + list(extra)
                 + (costume_parts(s, False) if costumes else []))
    return legs + [body]


def meat_piece():
    """The haunch a hunter carries home, held in the weapon hand; shown only while carrying."""
    haunch = joint("MeatPiece", [0.25, -0.1, 0], [
        tilted(part("Meat", SPHERE, [0, 0, 0], [0.5, 0.32, 0], "Meat", 11), -20),
        tilted(part("MeatBone", BOX, [-0.3, 0.1, 0], [0.28, 0.07, 0], "Bone", 10), -20),
        part("MeatKnob", SPHERE, [-0.44, 0.16, 0], [0.12, 0.12, 0], "Bone", 10)])
    haunch["active"] = False
    return haunch


_told = set()


def reflects(type_name, field):
    """True when the component's source reflects the field. A template naming a field its build
    cannot read fails to load, so such a field waits (with a notice) for a build that reads it."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "units")
    for ext in (".cpp", ".h"):
        path = os.path.join(here, type_name + ext)
        if os.path.exists(path) and ('"%s"' % field) in open(path).read():
            return True
    if (type_name, field) not in _told:
        _told.add((type_name, field))
        print('%s does not read "%s" yet: left out; run again once it does' % (type_name, field))
    return False


def hunter_clips():
    write(os.path.join(CLIPS, "Hunter", "TransportMeat.clip"),
          clip(1.3, True, [(0.325, "FootL"), (0.975, "FootR")]))
    write(os.path.join(CLIPS, "Hunter", "IdleWithMeat.clip"), clip(2.0, True))
    write(os.path.join(CLIPS, "Hunter", "Harvest.clip"), clip(2.0, False))


HUNTER_CARRY = {"clipTransportMeat": "Animations/Clips/Hunter/TransportMeat",
                "clipIdleWithMeat": "Animations/Clips/Hunter/IdleWithMeat",
                "meatPiece": "Model/Body/ArmWeapon/MeatPiece",
                # The hands' frame looks from the right hand to the left, across the lane, so
                # the haunch unturned lies in the side view's plane.
                "meatOffsetPos": [0, -0.1, 0], "meatOffsetRot": [0, 0, 0]}


# The fighting kinds stand in their side's formation; a lower order stands nearer the castle, so
# archers and priests shoot over the shields of the front rows.
WARRIOR_ORDER = {"Bowman": 0, "Priest": 1, "Cyclops": 2, "SwordMan": 3, "Hoplite": 4}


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
         part("AxeHead", BOX, [0.15, 0.45, 0], [0.22, 0.18, 0], "Steel", 10), meat_piece()],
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
    # Each kind's skills in ability order, with seven entries per level list (skill levels 0-6).
    k["SwordMan"]["skills"] = [
        skill("RazorFocus", "Troop", 1, cooldown=8, vfxSplash="RazorSlashWhite",
              criticalMultipliers=[30, 40, 50, 60, 70, 85, 100]),
        skill("CripplingStrikes", "Troop", 2, cooldown=12, vfxSplash="CripplingSlashOrange",
              cooldowns=[12, 11.5, 11, 10.5, 10, 9, 8])]
    k["Hoplite"]["skills"] = [
        skill("ShieldAttack", "Troop", 1, cooldown=9, vfxImpact="ShieldBashBronze",
              baseDamageBonuss=[75, 90, 105, 120, 135, 150, 170]),
        skill("SolidDefense", "Troop", 2, cooldown=25, duration=15, vfxBuffOnBody="SolidDefenseAuraBlue",
              blockBonusPercents=[70, 73, 76, 79, 82, 86, 90])]
    k["Cyclops"]["skills"] = [
        skill("BeatenToDeath", "Cyclops", 1, cooldown=14, vfxImpactAOE="QuakeImpactBrown",
              attackPercents=[100, 115, 130, 145, 160, 180, 200]),
        skill("RagingRoar", "Cyclops", 2, cooldown=18, vfxImpactAOE="RoarWaveCrimson",
              aoeRanges=[0, 10, 20, 30, 40, 50, 60])]
    k["Bowman"]["skills"] = [
        skill("DoubleStrafe", "Ranged", 1, cooldown=10, projectileFx="LinearArrow",
              numberArrows=[2, 2, 3, 3, 4, 4, 5]),
        skill("HellArrowShower", "Ranged", 2, cooldown=16, projectileFx="SpikeMissileRed", vfxBurningBody="TorchRed",
              burnDurations=[3, 3.5, 4, 4.5, 5, 5.5, 6])]
    k["Priest"]["skills"] = [
        skill("SummonClubman", "Troop", 1, cooldown=20, vfxSpawn="BeamupCylinderGreen",
              cooldowns=[20, 19, 18, 17, 16, 15, 14]),
        skill("Encouragement", "Troop", 2, cooldown=15, vfxGiveBuff="DashGreen", vfxBuffOnBody="SparkleYellow",
              vfxHealth="RegenerateRed", attackSpeedBuffPercents=[50, 55, 60, 65, 70, 75, 80]),
        skill("ChainsOfLight", "Troop", 3, cooldown=12, vfxImpact="ChainsOfLightBurst",
              aoeRanges=[1, 1.2, 1.4, 1.6, 1.8, 2, 2.2])]
    return k


def skill(type_name, clips, slot, **fields):
    """A skill component casting with its slot's clip of the kind's clip set."""
    return dict({"$type": type_name, "performClip": "Animations/Clips/%s/Ability%d" % (clips, slot)}, **fields)


def skill_built(type_name):
    """True when the skill's class is part of this build; a template naming a component the build
    lacks fails to load, so such a skill waits (with a notice) for a build that has it."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "abilities")
    path = os.path.join(here, type_name + ".cpp")
    if os.path.exists(path) and ("HELLAS_REGISTER_COMPONENT(%s," % type_name) in open(path).read():
        return True
    if (type_name, "") not in _told:
        _told.add((type_name, ""))
        print("%s is not built yet: left out; run again once it is" % type_name)
    return False


def scaled(parts, s):
    """The parts with their shapes (not their joints) grown by s, for gear drawn at size 1."""
    out = []
    for p in parts:
        p = json.loads(json.dumps(p))
        for comp in p.get("components", []):
            comp["center"] = [round(v * s, 3) for v in comp["center"]]
            comp["size"] = [round(v * s, 3) for v in comp["size"]]
        p["children"] = scaled(p.get("children", []), s)
        if "position" in p:
            p["position"] = [round(v * s, 3) for v in p["position"]]
        out.append(p)
    return out


def tilted(p, angle):
    """The part turned in the picture plane about its own middle."""
    comp = p["components"][0]
    p["position"] = comp["center"]
    comp["center"] = [0, 0, 0]
    p["rotation"] = [0, 0, angle]
    return p


def gods():
    """The gods and heroes: each of its own size, colours and attributes; costumes never change
    them, so their models carry no set parts."""
    g = {}

    def god(name, unit, material, radius, height, clips, speed, s, skin, torso, head, weapon, shield=None, extra=(),
            projectile=None):
        g[name] = dict(unit=unit, material=material, radius=radius, height=height, clips=clips, speed=speed,
                       projectile=projectile, parts=humanoid(skin, torso, scaled(head, s), scaled(weapon, s),
                                                             scaled(shield, s) if shield else None,
                                                             scaled(list(extra), s), scale=s, costumes=False))
    # Hermes: the messenger, light and quick, winged cap and staff with two snakes.
    god("Hermes", 7, 0, 0.45, 2.3, "Troop", 4.2, 1.15, "Skin", "Sky",
        [part("Petasos", SPHERE, [0, 0.3, 0], [0.5, 0.2, 0], "Gold", 6),
         tilted(part("WingL", CAPSULE, [-0.1, 0.42, 0], [0.14, 0.45, 0], "Wing", 7), 50),
         tilted(part("WingR", CAPSULE, [0.1, 0.45, 0], [0.12, 0.38, 0], "Wing", 5), 35)],
        [part("Caduceus", BOX, [0.15, 0.2, 0], [0.07, 1.5, 0], "Gold", 9),
         part("SnakeA", CAPSULE, [0.1, 0.55, 0], [0.08, 0.5, 0], "Emerald", 10),
         part("SnakeB", CAPSULE, [0.2, 0.55, 0], [0.08, 0.5, 0], "Emerald", 10),
         part("StaffWings", CAPSULE, [0.15, 0.95, 0], [0.5, 0.1, 0], "Wing", 10)],
        extra=[part("TravelCloak", BOX, [-0.3, 0.3, 0], [0.16, 0.8, 0], "Wing", 2),
               part("SandalWing", CAPSULE, [-0.15, -0.85, 0], [0.3, 0.1, 0], "Wing", 2)])
    # Achiles: the bronze hero, tall red plume, spear and great round shield.
    god("Achiles", 8, 3, 0.5, 2.4, "Troop", 4.2, 1.2, "Skin", "Gold",
        [part("Helm", SPHERE, [0, 0.2, 0], [0.46, 0.5, 0], "Bronze", 6),
         part("Plume", CAPSULE, [-0.05, 0.55, 0], [0.7, 0.22, 0], "Plume", 7),
         part("PlumeTail", CAPSULE, [-0.32, 0.35, 0], [0.12, 0.45, 0], "Plume", 5)],
        [part("Spear", BOX, [0.5, 0.2, 0], [2.2, 0.07, 0], "Wood", 9),
         part("SpearHead", SPHERE, [1.65, 0.2, 0], [0.3, 0.12, 0], "Gold", 9)],
        [part("GreatShield", SPHERE, [0.3, 0, 0], [0.16, 1.05, 0], "Gold", 11),
         part("ShieldRim", SPHERE, [0.32, 0, 0], [0.1, 0.7, 0], "Bronze", 12),
         part("ShieldBoss", SPHERE, [0.34, 0, 0], [0.08, 0.25, 0], "Plume", 13)],
        extra=[part("Cape", BOX, [-0.3, 0.25, 0], [0.16, 0.95, 0], "Plume", 2)])
    # Zeus: the king of the gods, tallest, white beard, golden crown, a thunderbolt in hand.
    god("Zeus", 9, 0, 0.55, 3.0, "Ranged", 3.4, 1.5, "Skin", "Wing",
        [part("Crown", BOX, [0, 0.38, 0], [0.4, 0.12, 0], "Gold", 7),
         part("Beard", SPHERE, [0.06, 0.02, 0], [0.34, 0.4, 0], "Beard", 6),
         part("Hair", SPHERE, [-0.06, 0.26, 0], [0.4, 0.3, 0], "Beard", 4)],
        [tilted(part("BoltA", BOX, [0.2, 0.2, 0], [0.1, 0.55, 0], "Bolt", 10), 25),
         tilted(part("BoltB", BOX, [0.25, 0.65, 0], [0.1, 0.55, 0], "Bolt", 10), -25),
         tilted(part("BoltC", BOX, [0.2, 1.1, 0], [0.1, 0.55, 0], "Bolt", 10), 25)],
        extra=[part("Himation", BOX, [0.05, -0.3, 0], [0.62, 1.1, 0], "Wing", 2),
               part("Sash", BOX, [0, 0.35, 0], [0.12, 0.85, 0], "Storm", 4),
               part("StormCloud", SPHERE, [-0.35, 0.8, 0], [0.55, 0.3, 0], "Storm", 1)],
        projectile="SpikeMissileRed")
    # Hades: the lord below, ashen, a crown of blue flame, black robe and a two-pronged staff.
    god("Godhades", -1, 0, 0.55, 3.0, "Troop", 4.2, 1.5, "SkinAsh", "HadesRobe",
        [part("FlameHair", CAPSULE, [-0.05, 0.38, 0], [0.3, 0.55, 0], "HadesFlame", 4),
         part("Eyes", BOX, [0.12, 0.2, 0], [0.08, 0.05, 0], "Emerald", 7),
         part("DarkCrown", BOX, [0, 0.35, 0], [0.42, 0.1, 0], "Dark", 6)],
        [part("Bident", BOX, [0.15, 0.2, 0], [0.08, 1.8, 0], "Dark", 9),
         part("ProngA", BOX, [0.08, 1.2, 0], [0.06, 0.35, 0], "HadesFlame", 10),
         part("ProngB", BOX, [0.22, 1.2, 0], [0.06, 0.35, 0], "HadesFlame", 10)],
        extra=[part("Robe", BOX, [0, -0.4, 0], [0.7, 1.1, 0], "HadesRobe", 2),
               part("Mantle", BOX, [-0.32, 0.3, 0], [0.2, 1.0, 0], "Dark", 1),
               part("Skulls", SPHERE, [0, 0.05, 0], [0.5, 0.12, 0], "Bone", 4)])
    # Venus: the goddess of love, golden hair, a rose gown and a golden mirror.
    god("Venus", -1, 0, 0.45, 2.7, "Ranged", 4.2, 1.3, "SkinPale", "Rose",
        [part("LongHair", CAPSULE, [-0.1, 0.05, 0], [0.3, 0.65, 0], "HairGold", 4),
         part("HairTop", SPHERE, [-0.02, 0.3, 0], [0.42, 0.22, 0], "HairGold", 6),
         part("Flower", SPHERE, [0.1, 0.36, 0], [0.12, 0.12, 0], "Plume", 7)],
        [part("Mirror", SPHERE, [0.3, 0.35, 0], [0.3, 0.36, 0], "Gold", 10),
         part("Glass", SPHERE, [0.3, 0.35, 0], [0.2, 0.24, 0], "Wing", 11),
         part("Handle", BOX, [0.3, 0.05, 0], [0.06, 0.3, 0], "Gold", 9)],
        extra=[part("Gown", BOX, [0, -0.45, 0], [0.66, 1.0, 0], "Rose", 2),
               part("Girdle", BOX, [0, 0.1, 0], [0.54, 0.08, 0], "Gold", 4)],
        projectile="SpikeMissileRed")
    # Helios: the sun, in gold, a crown of rays and a blazing disc.
    god("Helios", -1, 3, 0.6, 3.2, "Troop", 2.6, 1.6, "Skin", "Gold",
        [part("Halo", SPHERE, [-0.05, 0.2, 0], [0.75, 0.75, 0], "Sun", 3)]
        + [tilted(part("Ray%d" % i, BOX, [0.0, 0.2, 0], [0.95, 0.07, 0], "Bolt", 2), a)
           for i, a in enumerate((0, 45, 90, 135))],
        [part("Torch", BOX, [0.2, 0.2, 0], [0.08, 1.0, 0], "Bronze", 9),
         part("TorchFire", SPHERE, [0.2, 0.8, 0], [0.32, 0.45, 0], "Sun", 10)],
        [part("SunDisc", SPHERE, [0.32, 0, 0], [0.2, 0.9, 0], "Sun", 11),
         part("DiscCore", SPHERE, [0.34, 0, 0], [0.12, 0.45, 0], "Bolt", 12)],
        extra=[part("Cuirass", BOX, [0.02, 0.35, 0], [0.54, 0.6, 0], "Bronze", 4)])
    # Poseidon: the sea, sea-green skin, kelp beard, coral crown and a trident.
    god("Poseidon", -1, 0, 0.6, 3.2, "Troop", 2.6, 1.6, "SkinSea", "Sea",
        [part("KelpBeard", CAPSULE, [0.06, -0.02, 0], [0.3, 0.5, 0], "Kelp", 6),
         part("CoralCrown", BOX, [0, 0.38, 0], [0.42, 0.14, 0], "Coral", 7),
         part("CoralSpike", BOX, [0.05, 0.5, 0], [0.06, 0.2, 0], "Coral", 7)],
        [part("TridentShaft", BOX, [0.15, 0.25, 0], [0.08, 2.0, 0], "Gold", 9),
         part("TridentBar", BOX, [0.15, 1.2, 0], [0.42, 0.07, 0], "Gold", 10),
         part("TineL", BOX, [-0.03, 1.38, 0], [0.06, 0.35, 0], "Gold", 10),
         part("TineM", BOX, [0.15, 1.45, 0], [0.06, 0.45, 0], "Gold", 10),
         part("TineR", BOX, [0.33, 1.38, 0], [0.06, 0.35, 0], "Gold", 10)],
        extra=[part("Waves", BOX, [0, -0.35, 0], [0.66, 0.9, 0], "Sea", 2),
               part("Foam", BOX, [0, -0.05, 0], [0.62, 0.1, 0], "Wing", 4)])
    # Circe: the sorceress, violet robe, dark hair and a staff crowned with a green light.
    god("Circe", -1, 0, 0.45, 2.7, "Ranged", 2.8, 1.3, "SkinPale", "Violet",
        [part("DarkHair", CAPSULE, [-0.12, 0.05, 0], [0.28, 0.7, 0], "Dark", 4),
         part("Diadem", BOX, [0, 0.33, 0], [0.4, 0.07, 0], "Emerald", 7)],
        [part("WitchStaff", BOX, [0.15, 0.2, 0], [0.07, 1.6, 0], "Dark", 9),
         part("GreenOrb", SPHERE, [0.15, 1.05, 0], [0.3, 0.3, 0], "Emerald", 10),
         part("Claw", CAPSULE, [0.15, 0.92, 0], [0.36, 0.08, 0], "Gold", 9)],
        extra=[part("Robe", BOX, [0, -0.45, 0], [0.68, 1.0, 0], "Violet", 2),
               part("Shawl", BOX, [-0.28, 0.35, 0], [0.18, 0.7, 0], "Emerald", 1)],
        projectile="SpikeMissileRed")
    # Polyphemus: the giant cyclops, far taller than his kin, fleece loincloth and a boulder club.
    god("CyclopsPolyphemus", -1, 0, 0.95, 4.8, "Cyclops", 2.0, 2.4, "SkinCyclops", "SkinCyclops",
        [part("Eye", SPHERE, [0.1, 0.22, 0], [0.18, 0.18, 0], "Linen", 6),
         part("Pupil", SPHERE, [0.14, 0.22, 0], [0.08, 0.08, 0], "Dark", 7),
         part("Beard", SPHERE, [0.04, 0.0, 0], [0.34, 0.28, 0], "Fur", 6),
         part("Brow", BOX, [0.08, 0.3, 0], [0.3, 0.05, 0], "Dark", 7)],
        [part("Trunk", CAPSULE, [0.55, 0.3, 0], [0.28, 1.4, 0], "Wood", 9),
         part("Boulder", SPHERE, [0.55, 1.0, 0], [0.5, 0.45, 0], "Boulder", 10)],
        extra=[part("Fleece", BOX, [0, 0.0, 0], [0.62, 0.3, 0], "Fleece", 4),
               part("TeamBand", BOX, [0, 0.5, 0], [0.56, 0.08, 0], "Team", 5)])

    # Their skills. A cast skill plays the god's own cast clip ("Cast"); one that glows while
    # it charges names its glow, a particle system on a child of that name, with its colour.
    def skills(name, abilities, marks=(), glows=()):
        g[name].update(skills=abilities, marks=list(marks), glows=list(glows))
    for name in g:
        skills(name, [])
    cast = "Animations/Clips/%s/Cast"
    skills("Hermes", [{"$type": "HealingSalve", "performClip": cast % "Hermes", "cooldown": 8.0,
                       "vfxHealingSelf": "HealingSelfGlow", "vfxHealingAlly": "HealingAllyGlow"}])
    skills("Poseidon", [{"$type": "TridentCrush", "performClip": cast % "Poseidon", "cooldown": 6.0,
                         "aoeAffectPercent": 80, "bonusDamagePercent": 50, "minStunDuration": 0.5,
                         "maxStunDuration": 2.5, "vfxImpactAOE": "TridentSlam"}])
    skills("Achiles", [{"$type": "Bulwark", "performClip": cast % "Achiles", "cooldown": 10.0,
                        "damageReflection": 100, "chanceToKnock": 50, "psBuffFX": "GuardGlow"}],
           glows=[("GuardGlow", [1.0, 0.75, 0.3, 1])])
    skills("Zeus", [{"$type": "Powershot", "performClip": cast % "Zeus", "cooldown": 9.0, "castRange": 12.0,
                     "particleFx": "ShotGlow", "vfxProjectile": "PowershotBolt", "maxDistance": 50,
                     "criticalDamage": 150}],
           marks=["Nimbus"], glows=[("ShotGlow", [1.0, 0.97, 0.5, 1])])
    skills("Godhades", [{"$type": "FeralImpulse", "lifeSteelPercent": 150}])
    skills("Helios", [{"$type": "Tidebringer", "cooldown": 7.0, "cleaveDamage": 165, "cleaveRadius": 6,
                       "particleFx": "TideGlow", "vfxImpact": "TidebringerImpact"}],
           marks=["Fervor"], glows=[("TideGlow", [1.0, 0.6, 0.15, 1])])
    skills("Circe", [{"$type": "EnchantTotem", "performClip": cast % "Circe", "cooldown": 8.0,
                      "particleFx": "TotemGlow", "vfxImpactAOE": "TotemBlast", "aoeRange": 3,
                      "aoeAffectPercent": 100, "bonusDamagePercent": 100}],
           glows=[("TotemGlow", [0.3, 0.95, 0.45, 1])])
    skills("Venus", [], marks=["Fervor"])
    return g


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



def population(name):
    """The castle counts a troop by the slots its stats file gives the orders that train it; a unit
    no order trains (0 slots, or no stats file) takes 1."""
    stats = os.path.join(os.path.dirname(PREFABS), "Units", name + ".json")
    if not os.path.exists(stats):
        return None
    with open(stats) as f:
        return max(1, json.load(f).get("hudStats", {}).get("populationSlots", 1))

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
        if population(name) is not None:
            troop["population"] = population(name)
        if folder == "Ranged":
            troop["projectileFX"] = "LinearArrow"
        if name in WARRIOR_ORDER:
            troop["$type"] = "TroopWarrior"
            troop["sortingOrder"] = WARRIOR_ORDER[name]
        if name == "Hunter":
            troop["$type"] = "TroopHunter"
            troop.update({f: v for f, v in HUNTER_CARRY.items() if reflects("TroopHunter", f)})
        controller = {"$type": "CharacterController", "radius": k["radius"], "height": k["height"],
                      "center": [0, k["height"] / 2, 0]}
        model = {"name": "Model", "rotation": [0, -90, 0],
                 "components": [{"$type": "Animator"}, {"$type": "AnimationEventListener"},
                                {"$type": "ModelRenderer"}, {"$type": "TroopPuppet"}],
                 "children": [common_names(p) for p in k["parts"]]}
        origin = {"name": "ProjectileLaunchOrigin", "position": [0, k["height"] * 0.7, 0.4]}
        skills = []
        if name == "Hunter":
            # Ability 0 of every hunter: a 2 s harvest beside the deer, one load a cast.
            skills.append({"$type": "Hunting", "performClip": "Animations/Clips/Hunter/Harvest", "cooldown": 0.5,
                           "foodPerSec": 50, "foodPerSecsLevels": [50, 55, 60, 66, 72, 80, 88]})
        skills += [sk for sk in k.get("skills", []) if skill_built(sk["$type"])]
        write(path, {"name": name, "components": [controller, troop] + skills + talents,
                     "children": [model, origin]})
    hunter_clips()
    for name, k in gods().items():
        folder = k["clips"]
        god = {"$type": "TroopGod", "unitType": k["unit"], "material": k["material"], "movementSpeed": k["speed"],
               "animationSet": {"clip" + s: "Animations/Clips/%s/%s" % (folder, s) for s in SLOTS}}
        if population(name) is not None:
            god["population"] = population(name)
        if k["projectile"]:
            god["projectileFX"] = k["projectile"]
        controller = {"$type": "CharacterController", "radius": k["radius"], "height": k["height"],
                      "center": [0, k["height"] / 2, 0]}
        model = {"name": "Model", "rotation": [0, -90, 0],
                 "components": [{"$type": "Animator"}, {"$type": "AnimationEventListener"},
                                {"$type": "ModelRenderer"}, {"$type": "TroopPuppet"}],
                 "children": [common_names(p) for p in k["parts"]]}
        origin = {"name": "ProjectileLaunchOrigin", "position": [0, k["height"] * 0.7, 0.4]}
        if any("performClip" in a for a in k["skills"]):
            # The glow of a charging skill starts on the additional cue, its effect on the action.
            write(os.path.join(CLIPS, name, "Cast.clip"),
                  clip(1.6, False, [(0.3, "ActivateAdditionalEffect"), (0.8, "ActivateEffect")]))
        glows = [{"name": n, "position": [0, k["height"] * 0.5, 0], "components": [
            {"$type": "ParticleSystem", "sortingOrder": 6,
             "main": {"duration": 1.0, "loop": True, "playOnAwake": False, "startLifetime": 0.6,
                      "startSpeed": 0.6, "startSize": 0.2, "startColor": c, "gravityModifier": -0.2,
                      "simulationSpace": 1},
             "emission": {"rateOverTime": 30.0}, "shape": {"radius": k["radius"]}}]} for n, c in k["glows"]]
        marks = [{"$type": m} for m in k["marks"]]
        write(os.path.join(PREFABS, name + ".prefab"),
              {"name": name, "components": [controller, god] + k["skills"] + marks,
               "children": [model, origin] + glows})


if __name__ == "__main__":
    main()
