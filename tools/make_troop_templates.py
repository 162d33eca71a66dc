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
    # the costume sets' troops, the Persian armies and the later chapters' monsters
    "Straw": [0.9, 0.8, 0.5], "PersiaCoat": [0.42, 0.18, 0.5], "Saffron": [0.98, 0.65, 0.15],
    "Chap4Scale": [0.16, 0.16, 0.2], "SwinePink": [0.95, 0.65, 0.65], "GiantSkin": [0.7, 0.55, 0.42],
    "DragonScale": [0.3, 0.55, 0.2], "DragonWing": [0.55, 0.2, 0.15], "OgreSkin": [0.5, 0.55, 0.3],
    "Rust": [0.6, 0.35, 0.2], "WolfGrey": [0.55, 0.55, 0.58], "WolfDark": [0.32, 0.3, 0.33],
    "HorseWhite": [0.9, 0.88, 0.82], "RhinoGrey": [0.5, 0.5, 0.5], "ElephantGrey": [0.6, 0.58, 0.6],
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


def humanoid(skin, torso, head_gear, weapon, shield=None, extra=(), scale=1.0, costumes=True, hair=()):
    s = scale
    legs = [joint("LegL", [0, 0.9 * s, 0], [part("ShinL", CAPSULE, [0, -0.45 * s, 0], [0.2 * s, 0.9 * s, 0], skin, 1)]),
            joint("LegR", [0, 0.9 * s, 0], [part("ShinR", CAPSULE, [0, -0.45 * s, 0], [0.2 * s, 0.9 * s, 0], "Leather", 1)])]
    body = joint("Body", [0, 0.9 * s, 0], [
        part("Torso", CAPSULE, [0, 0.35 * s, 0], [0.5 * s, 0.8 * s, 0], torso, 3),
        part("TeamBelt", BOX, [0, 0.05 * s, 0], [0.52 * s, 0.12 * s, 0], "Team", 4),
        joint("Head", [0, 0.85 * s, 0], [part("Face", SPHERE, [0, 0.18 * s, 0], [0.36 * s, 0.4 * s, 0], skin, 5)]
              + list(hair) + head_gear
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


def figure(skin, torso, head, weapon, shield=None, extra=(), scale=1.0):
    """A humanoid kind's body as its parts' recipe, so a costume or an army can dress it anew."""
    return dict(skin=skin, torso=torso, head=list(head), weapon=list(weapon), shield=shield, extra=list(extra),
                scale=scale)


def built(f, costumes=True):
    return humanoid(f["skin"], f["torso"], f["head"], f["weapon"], f["shield"], f["extra"], f["scale"], costumes,
                    f.get("hair", ()))


def quadruped(s, body_mat, leg_mat, head, tail, extra=()):
    """Four legs drawn as a front and a hind pair, a barrel body, a head joint ahead."""
    return [
        joint("LegL", [0.5 * s, 0.7 * s, 0], [part("FrontLeg", CAPSULE, [0, -0.35 * s, 0], [0.2 * s, 0.75 * s, 0], leg_mat, 1)]),
        joint("LegR", [-0.5 * s, 0.7 * s, 0], [part("HindLeg", CAPSULE, [0, -0.35 * s, 0], [0.22 * s, 0.75 * s, 0], leg_mat, 1)]),
        joint("Body", [0, 0.7 * s, 0], [
            part("Barrel", CAPSULE, [0, 0.25 * s, 0], [1.4 * s, 0.6 * s, 0], body_mat, 3),
            part("TeamCollar", BOX, [0.5 * s, 0.3 * s, 0], [0.2 * s, 0.62 * s, 0], "Team", 4),
            joint("Head", [0.8 * s, 0.5 * s, 0], head),
            joint("Tail", [-0.7 * s, 0.35 * s, 0], tail),
        ] + list(extra))]


def clubman():
    """The priest's summoned brute, in a hide with a knotted club."""
    return figure("Skin", "MonsterHide",
                  [part("TeamHeadband", BOX, [0, 0.3, 0], [0.42, 0.08, 0], "Team", 6),
                   part("ShaggyHair", SPHERE, [-0.06, 0.28, 0], [0.42, 0.22, 0], "Fur", 5)],
                  [part("Arm", CAPSULE, [0.0, -0.25, 0], [0.16, 0.5, 0], "Skin", 8),
                   tilted(part("Club", CAPSULE, [0.3, 0.1, 0], [0.22, 1.0, 0], "MonsterClub", 9), -45),
                   part("Knot", SPHERE, [0.58, 0.4, 0], [0.32, 0.32, 0], "MonsterClub", 10)],
                  extra=[part("Hide", BOX, [0, -0.1, 0], [0.56, 0.5, 0], "MonsterHide", 2)])


def kinds():
    k = {}
    k["SwordMan"] = dict(unit=2, material=3, radius=0.4, height=2.0, clips="Troop", speed=3.2, body=figure(
        "Skin", "Linen",
        [part("TeamHelmet", SPHERE, [0, 0.3, 0], [0.42, 0.26, 0], "Team", 6),
         part("HelmetRim", BOX, [0, 0.2, 0], [0.44, 0.06, 0], "Bronze", 7)],
        [part("Arm", CAPSULE, [0.0, -0.25, 0], [0.14, 0.5, 0], "Skin", 8),
         part("Sword", BOX, [0.05, 0.1, 0], [0.08, 0.8, 0], "Steel", 9),
         part("Guard", BOX, [0.05, -0.3, 0], [0.25, 0.06, 0], "Bronze", 10)],
        [part("Buckler", SPHERE, [0.2, 0, 0], [0.1, 0.45, 0], "Bronze", 11)]))
    k["Hoplite"] = dict(unit=4, material=3, radius=0.45, height=2.0, clips="Troop", speed=2.6, body=figure(
        "Skin", "Bronze",
        [part("Helmet", SPHERE, [0, 0.2, 0], [0.44, 0.46, 0], "Bronze", 6),
         part("TeamCrest", CAPSULE, [-0.05, 0.48, 0], [0.5, 0.14, 0], "Team", 7)],
        [part("Spear", BOX, [0.4, 0.2, 0], [1.9, 0.06, 0], "Wood", 9),
         part("SpearTip", SPHERE, [1.38, 0.2, 0], [0.2, 0.1, 0], "Steel", 9)],
        [part("Aspis", SPHERE, [0.3, 0, 0], [0.14, 0.9, 0], "Bronze", 11),
         part("TeamBoss", SPHERE, [0.32, 0, 0], [0.1, 0.3, 0], "Team", 12)]))
    k["Bowman"] = dict(unit=3, material=0, radius=0.4, height=2.0, clips="Ranged", speed=3.0, body=figure(
        "Skin", "Leather",
        [part("TeamCap", SPHERE, [-0.03, 0.3, 0], [0.4, 0.2, 0], "Team", 6)],
        [part("Bow", CAPSULE, [0.3, 0.0, 0], [0.1, 1.1, 0], "Wood", 9),
         part("String", BOX, [0.25, 0.0, 0], [0.02, 1.0, 0], "Linen", 8)],
        extra=[part("Quiver", BOX, [-0.3, 0.45, 0], [0.16, 0.6, 0], "Leather", 2)]))
    k["Priest"] = dict(unit=5, material=0, radius=0.4, height=2.0, clips="Troop", speed=2.8, body=figure(
        "Skin", "Linen",
        [part("Laurel", BOX, [0, 0.3, 0], [0.42, 0.07, 0], "Gold", 6)],
        [part("Staff", BOX, [0.15, 0.2, 0], [0.07, 1.6, 0], "Wood", 9),
         part("Orb", SPHERE, [0.15, 1.05, 0], [0.26, 0.26, 0], "Gold", 10)],
        extra=[part("Robe", BOX, [0, -0.45, 0], [0.6, 0.9, 0], "Linen", 2),
               part("TeamSash", BOX, [0, 0.35, 0], [0.1, 0.8, 0], "Team", 4)]))
    k["Hunter"] = dict(unit=1, material=0, radius=0.4, height=2.0, clips="Troop", speed=3.4, body=figure(
        "Skin", "Fur",
        [part("TeamHood", SPHERE, [-0.05, 0.25, 0], [0.42, 0.34, 0], "Team", 6)],
        [part("Haft", BOX, [0.05, 0.1, 0], [0.07, 0.8, 0], "Wood", 9),
         part("AxeHead", BOX, [0.15, 0.45, 0], [0.22, 0.18, 0], "Steel", 10), meat_piece()],
        extra=[part("Pelt", BOX, [-0.2, 0.4, 0], [0.2, 0.7, 0], "Fur", 2)]))
    k["Cyclops"] = dict(unit=6, material=0, radius=0.7, height=3.4, clips="Cyclops", speed=2.2, body=figure(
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
    for kind in k.values():
        if "body" in kind:
            kind["parts"] = built(kind["body"])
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

    # Xerxes: the king of kings, a tall golden crown, a curled beard, purple and gold, a sceptre.
    god("Chap4_Xerxes", -1, 0, 0.6, 3.2, "Troop", 2.6, 1.6, "Skin", "PersiaCoat",
        [part("KingCrown", BOX, [0, 0.45, 0], [0.38, 0.4, 0], "Gold", 7),
         part("CrownPoints", BOX, [0, 0.68, 0], [0.42, 0.08, 0], "Gold", 8),
         part("CurledBeard", BOX, [0.08, 0.0, 0], [0.26, 0.38, 0], "Dark", 6)],
        [part("Sceptre", BOX, [0.15, 0.2, 0], [0.08, 1.7, 0], "Gold", 9),
         part("SceptreHead", SPHERE, [0.15, 1.1, 0], [0.28, 0.28, 0], "Saffron", 10)],
        extra=[part("RoyalRobe", BOX, [0, -0.4, 0], [0.7, 1.1, 0], "PersiaCoat", 2),
               part("GoldStole", BOX, [0, 0.35, 0], [0.14, 0.85, 0], "Gold", 4),
               part("Cape", BOX, [-0.32, 0.3, 0], [0.2, 1.0, 0], "Saffron", 1)])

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


def enum_numbers(enum):
    """Member name -> number of an enumeration of the game's unit header: one table of names."""
    import re
    path = os.path.join(os.path.dirname(ROOT), "game", "units", "UnitEnums.h")
    m = re.search(r"enum class %s\s*:\s*std::int32_t\s*\{(.*?)\};" % enum, open(path).read(), re.S)
    return {n: int(v) for n, v in re.findall(r"(\w+)\s*=\s*(-?\d+)", m.group(1))}


# The dress of the sets that have troops of their own (China to JoanofArc) and of the two
# Persian armies: what each wears on the head, the body colour and what it adds to the body.
# Every piece keeps a part in the side's colour, so the side still shows.
LOOKS = {
    # A wide conical straw hat, red lacquered coat and a golden sash.
    "China": dict(torso="SetChinaA", head=[
        part("StrawHat", SPHERE, [0, 0.34, 0], [0.85, 0.2, 0], "Straw", 7),
        part("HatTip", SPHERE, [0, 0.44, 0], [0.2, 0.16, 0], "Straw", 8),
        part("TeamHatBand", BOX, [0, 0.3, 0], [0.4, 0.07, 0], "Team", 9)],
        extra=[part("ChinaSash", BOX, [0, 0.3, 0], [0.1, 0.75, 0], "SetChinaB", 4),
               part("LacquerSkirt", BOX, [0, -0.2, 0], [0.56, 0.4, 0], "SetChinaA", 2)]),
    # A round iron helmet with two horns and a fur cloak.
    "Germany": dict(torso="SetGermanyA", head=[
        part("IronHelm", SPHERE, [0, 0.28, 0], [0.44, 0.32, 0], "Steel", 6),
        tilted(part("HornL", CAPSULE, [-0.2, 0.45, 0], [0.09, 0.34, 0], "Bone", 7), 35),
        tilted(part("HornR", CAPSULE, [0.2, 0.45, 0], [0.09, 0.34, 0], "Bone", 7), -35),
        part("TeamNoseGuard", BOX, [0.12, 0.2, 0], [0.06, 0.2, 0], "Team", 8)],
        extra=[part("FurCloak", BOX, [-0.27, 0.35, 0], [0.22, 0.95, 0], "Fur", 1),
               part("GoldTorc", BOX, [0, 0.68, 0], [0.4, 0.07, 0], "SetGermanyB", 5)]),
    # A crescent morion with a comb, and a doublet striped in the set's yellow and red.
    "Spain": dict(torso="SetSpainB", head=[
        part("MorionBrim", CAPSULE, [0, 0.28, 0], [0.75, 0.1, 0], "Steel", 7),
        part("MorionComb", SPHERE, [0, 0.4, 0], [0.34, 0.24, 0], "Steel", 6),
        part("TeamFeather", CAPSULE, [-0.15, 0.5, 0], [0.3, 0.08, 0], "Team", 8)],
        extra=[part("StripeA", BOX, [0.1, 0.35, 0], [0.1, 0.7, 0], "SetSpainA", 4),
               part("StripeB", BOX, [-0.1, 0.35, 0], [0.1, 0.7, 0], "SetSpainA", 4),
               part("Ruff", CAPSULE, [0, 0.72, 0], [0.48, 0.1, 0], "Linen", 5)]),
    # A bronze galea under a crest worn crosswise, banded armour and a red cloak.
    "Roman": dict(torso="Steel", head=[
        part("Galea", SPHERE, [0, 0.26, 0], [0.44, 0.36, 0], "Bronze", 6),
        part("CrossCrest", CAPSULE, [0, 0.48, 0], [0.16, 0.6, 0], "SetRomanA", 7),
        part("TeamCheek", BOX, [0.1, 0.12, 0], [0.08, 0.16, 0], "Team", 8)],
        extra=[part("BandA", BOX, [0, 0.2, 0], [0.54, 0.06, 0], "SetRomanB", 4),
               part("BandB", BOX, [0, 0.4, 0], [0.54, 0.06, 0], "SetRomanB", 4),
               part("RomanCloak", BOX, [-0.28, 0.3, 0], [0.18, 0.95, 0], "SetRomanA", 1)]),
    # A closed steel helm with a visor slit, a white tabard with a blue lily and a blue cloak.
    "JoanofArc": dict(torso="SetJoanofArcA", head=[
        part("GreatHelm", BOX, [0, 0.22, 0], [0.42, 0.46, 0], "Steel", 6),
        part("Visor", BOX, [0.16, 0.24, 0], [0.1, 0.04, 0], "Dark", 7),
        part("TeamHelmCrest", BOX, [0, 0.48, 0], [0.3, 0.08, 0], "Team", 8)],
        extra=[part("Lily", SPHERE, [0.05, 0.4, 0], [0.2, 0.2, 0], "SetJoanofArcB", 5),
               part("BlueCloak", BOX, [-0.28, 0.3, 0], [0.16, 0.95, 0], "SetJoanofArcB", 1)]),
    # The Persian army: a tall felt cap, a black beard, a long purple coat with a saffron hem.
    "Persia": dict(torso="PersiaCoat", head=[
        part("FeltCap", CAPSULE, [-0.03, 0.4, 0], [0.3, 0.45, 0], "Saffron", 6),
        part("Beard", SPHERE, [0.08, 0.02, 0], [0.26, 0.3, 0], "Dark", 7),
        part("TeamCapBand", BOX, [0, 0.25, 0], [0.4, 0.07, 0], "Team", 8)],
        extra=[part("LongCoat", BOX, [0, -0.35, 0], [0.58, 0.75, 0], "PersiaCoat", 2),
               part("Hem", BOX, [0, -0.7, 0], [0.6, 0.08, 0], "Saffron", 3)]),
    # Its women: long black hair under a veil, a saffron gown with a purple girdle.
    "PersiaWoman": dict(torso="Saffron", hair=[
        part("LongHair", CAPSULE, [-0.1, 0.0, 0], [0.28, 0.7, 0], "Dark", 4)], head=[
        part("Veil", SPHERE, [-0.04, 0.3, 0], [0.44, 0.26, 0], "PersiaCoat", 6),
        part("TeamCirclet", BOX, [0, 0.26, 0], [0.42, 0.06, 0], "Team", 8)],
        extra=[part("Gown", BOX, [0, -0.4, 0], [0.64, 0.9, 0], "Saffron", 2),
               part("Girdle", BOX, [0, 0.08, 0], [0.54, 0.08, 0], "PersiaCoat", 4)]),
    # Xerxes' guard: a gold fluted tiara, black scale armour trimmed in gold, a long shield-bearer's skirt.
    "Chap4": dict(torso="Chap4Scale", head=[
        part("Tiara", BOX, [0, 0.42, 0], [0.34, 0.34, 0], "Gold", 6),
        part("CurledBeard", BOX, [0.08, 0.02, 0], [0.24, 0.34, 0], "Dark", 7),
        part("TeamTiaraBand", BOX, [0, 0.28, 0], [0.38, 0.07, 0], "Team", 8)],
        extra=[part("GoldTrim", BOX, [0, 0.7, 0], [0.5, 0.08, 0], "Gold", 5),
               part("ScaleSkirt", BOX, [0, -0.3, 0], [0.58, 0.6, 0], "Chap4Scale", 2),
               part("GoldHem", BOX, [0, -0.6, 0], [0.6, 0.08, 0], "Gold", 3)]),
}

# Which kinds each dress comes in: the costume sets dress all six kinds and the clubman; the
# Persians name their swordman with a lower-case m.
DRESSED = {look: ["Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops", "Clubman"]
           for look in ("China", "Germany", "Spain", "Roman", "JoanofArc")}
DRESSED["Persia"] = ["Bowman", "Clubman", "Cyclops", "Hoplite", "Priest", "SwordMan", "Hunter"]
DRESSED["PersiaWoman"] = ["Bowman", "Hoplite"]
DRESSED["Chap4"] = ["SwordMan", "Bowman", "Hoplite", "Priest", "Hunter"]


def dressed_name(look, kind):
    if look == "PersiaWoman":
        return "Persia_Woman_" + kind
    if look in ("Persia", "Chap4") and kind == "SwordMan":
        return look + "_Swordman"
    return look + "_" + kind


def dress(f, look):
    """The kind's figure in the dress: its face, weapon and shield stay, the head and body change.
    Gear drawn for a grown-up kind (the cyclops) grows with it."""
    d = LOOKS[look]
    s = f["scale"]
    out = dict(f)
    out["torso"] = d["torso"]
    # A cyclops keeps its one eye under any hat.
    out["head"] = [p for p in f["head"] if p["name"] in ("Eye", "Pupil")]
    out["head"] += scaled(d["head"], s)
    out["hair"] = scaled(d.get("hair", []), s)
    out["extra"] = [p for p in f["extra"] if p["name"].startswith(("Quiver", "Pelt", "TeamLoin", "TeamSash"))]
    out["extra"] += scaled(d["extra"], s)
    return out


def dressed_kinds():
    """The costume sets' own troops and the two Persian armies, each a kind redressed: the same
    class, clips, skills and talents as its kind; a set's priest calls the set's own clubman."""
    base = kinds()
    base["Clubman"] = dict(unit=-1, material=0, radius=0.45, height=2.1, clips="Clubman", speed=3.3,
                           body=clubman(), skills=[])
    numbers = enum_numbers("AllTroopName")
    out = {}
    for look, names in DRESSED.items():
        for kind in names:
            b = base[kind]
            name = dressed_name(look, kind)
            k = dict(b, body=dress(b["body"], look), base=kind)
            army = look in ("Persia", "PersiaWoman", "Chap4")
            k["parts"] = built(k["body"], costumes=kind != "Clubman")
            k["skills"] = [dict(sk) for sk in b.get("skills", [])]
            for sk in k["skills"]:
                if sk["$type"] == "SummonClubman" and "Clubman" in names:
                    sk["summonTroop"] = numbers[dressed_name(look, "Clubman")]
            if army and kind == "Clubman":
                k["unit"] = -1
            out[name] = k
    return out


def enemies():
    """The monsters and beasts of the later chapters that stand in no other kind's shape."""
    k = {}
    # Circe's army: men turned swine, boar-headed, tusked, with a crude spear.
    k["ArmyOfCirce"] = dict(unit=-1, material=0, radius=0.45, height=2.0, clips="ArmyOfCirce", speed=3.2, scale=1.0,
                            action="Hit", order=3, body=figure(
        "SwinePink", "Leather",
        [part("Snout", CAPSULE, [0.24, 0.12, 0], [0.28, 0.18, 0], "SwinePink", 6),
         part("Nostrils", SPHERE, [0.38, 0.12, 0], [0.07, 0.1, 0], "Meat", 7),
         tilted(part("Tusk", CAPSULE, [0.24, 0.03, 0], [0.05, 0.18, 0], "Bone", 8), -40),
         tilted(part("SwineEar", BOX, [-0.08, 0.36, 0], [0.1, 0.16, 0], "SwinePink", 4), 30),
         part("TeamBristle", CAPSULE, [-0.12, 0.34, 0], [0.3, 0.09, 0], "Team", 7)],
        [part("Arm", CAPSULE, [0.0, -0.25, 0], [0.15, 0.5, 0], "SwinePink", 8),
         tilted(part("CrudeSpear", BOX, [0.35, 0.1, 0], [0.06, 1.4, 0], "Wood", 9), -60),
         tilted(part("StoneTip", SPHERE, [0.95, 0.45, 0], [0.16, 0.1, 0], "Boulder", 9), -60)],
        extra=[part("Belly", SPHERE, [0.1, 0.25, 0], [0.55, 0.6, 0], "SwinePink", 4)]), skills=[])
    # The Laestrygonians: cannibal giants, bald and two-eyed, a rock lifted over the head.
    k["Laestrygonians"] = dict(unit=-1, material=0, radius=0.75, height=3.6, clips="Laestrygonians", speed=2.2,
                               scale=1.4, action="Hit", order=2, body=figure(
        "GiantSkin", "Leather",
        scaled([part("Topknot", SPHERE, [-0.08, 0.4, 0], [0.14, 0.14, 0], "Dark", 6),
                part("EyeL", SPHERE, [0.12, 0.22, 0], [0.06, 0.06, 0], "Dark", 7),
                part("Jaw", BOX, [0.06, 0.02, 0], [0.3, 0.12, 0], "GiantSkin", 6)], 1.8),
        scaled([part("Arm", CAPSULE, [0.0, 0.25, 0], [0.16, 0.5, 0], "GiantSkin", 8),
                part("Rock", SPHERE, [0.05, 0.6, 0], [0.5, 0.42, 0], "Boulder", 9)], 1.8),
        extra=scaled([part("Belt", BOX, [0, 0.05, 0], [0.54, 0.12, 0], "Bone", 4),
                      part("TeamLoincloth", BOX, [0.05, -0.15, 0], [0.4, 0.3, 0], "Team", 4)], 1.8),
        scale=1.8), skills=[])
    # The dragonide: a scaled dragon-kin, horns, bat wings, a tail and a hooked blade.
    k["Dragonide"] = dict(unit=-1, material=0, radius=0.5, height=2.3, clips="Dragonide", speed=3.4, scale=1.1,
                          action="Hit", order=3, body=figure(
        "DragonScale", "DragonScale",
        [part("DragonSnout", CAPSULE, [0.2, 0.15, 0], [0.3, 0.16, 0], "DragonScale", 6),
         part("DragonEye", SPHERE, [0.12, 0.24, 0], [0.07, 0.05, 0], "MonsterEye", 7),
         tilted(part("HornBack", CAPSULE, [-0.15, 0.4, 0], [0.07, 0.35, 0], "MonsterHorn", 7), 50),
         part("TeamFrill", CAPSULE, [-0.18, 0.25, 0], [0.12, 0.3, 0], "Team", 4)],
        [part("Arm", CAPSULE, [0.0, -0.25, 0], [0.14, 0.5, 0], "DragonScale", 8),
         tilted(part("HookBlade", BOX, [0.15, 0.15, 0], [0.1, 0.75, 0], "Steel", 9), -15),
         part("Hook", SPHERE, [0.28, 0.5, 0], [0.2, 0.12, 0], "Steel", 9)],
        extra=[tilted(part("BatWing", BOX, [-0.45, 0.6, 0], [0.12, 1.1, 0], "DragonWing", 1), -40),
               tilted(part("DragonTail", CAPSULE, [-0.45, -0.3, 0], [0.14, 0.9, 0], "DragonScale", 1), 55),
               part("Belly", BOX, [0.12, 0.3, 0], [0.2, 0.6, 0], "MonsterBelly", 4)]), skills=[])
    # The ogre: broad and pot-bellied, green-brown, a spiked club on the shoulder.
    k["Orge"] = dict(unit=-1, material=0, radius=0.75, height=3.2, clips="Orge", speed=2.4, scale=1.3,
                     action="Hit", order=2, body=figure(
        "OgreSkin", "MonsterHide",
        scaled([part("Underbite", BOX, [0.1, 0.05, 0], [0.22, 0.1, 0], "OgreSkin", 6),
                part("TuskL", BOX, [0.16, 0.12, 0], [0.04, 0.1, 0], "Bone", 7),
                part("SmallEye", SPHERE, [0.13, 0.24, 0], [0.05, 0.05, 0], "Dark", 7)], 1.6),
        scaled([part("Arm", CAPSULE, [0.0, -0.25, 0], [0.2, 0.5, 0], "OgreSkin", 8),
                tilted(part("SpikedClub", CAPSULE, [0.25, 0.2, 0], [0.3, 1.1, 0], "Wood", 9), -30),
                tilted(part("Spikes", BOX, [0.45, 0.6, 0], [0.36, 0.06, 0], "Steel", 10), -30)], 1.6),
        extra=scaled([part("PotBelly", SPHERE, [0.12, 0.2, 0], [0.75, 0.7, 0], "OgreSkin", 4),
                      part("TeamRope", BOX, [0.05, -0.05, 0], [0.6, 0.08, 0], "Team", 5)], 1.6),
        scale=1.6), skills=[])
    # The skeleton: bare bones, a grinning skull, a rusty sword and a small round shield.
    k["Skeleton"] = dict(unit=-1, material=0, radius=0.4, height=2.0, clips="Skeleton", speed=3.0, scale=1.0,
                         action="Hit", order=3, body=figure(
        "Bone", "Dark",
        [part("EyeHoles", BOX, [0.12, 0.22, 0], [0.1, 0.08, 0], "Dark", 7),
         part("Teeth", BOX, [0.12, 0.06, 0], [0.12, 0.04, 0], "Dark", 7),
         part("TeamRag", BOX, [0, 0.32, 0], [0.36, 0.06, 0], "Team", 6)],
        [part("ArmBone", BOX, [0.0, -0.25, 0], [0.06, 0.5, 0], "Bone", 8),
         part("RustySword", BOX, [0.05, 0.1, 0], [0.08, 0.75, 0], "Rust", 9)],
        [part("SmallShield", SPHERE, [0.2, 0, 0], [0.08, 0.4, 0], "Wood", 11)],
        extra=[part("RibA", BOX, [0, 0.5, 0], [0.5, 0.05, 0], "Bone", 4),
               part("RibB", BOX, [0, 0.35, 0], [0.46, 0.05, 0], "Bone", 4),
               part("RibC", BOX, [0, 0.2, 0], [0.4, 0.05, 0], "Bone", 4)]), skills=[])
    # The werewolf: a wolf's head on a man's frame, grey fur and long claws; it calls the pack.
    k["Werewolf"] = dict(unit=-1, material=0, radius=0.5, height=2.4, clips="Werewolf", speed=3.8, scale=1.1,
                         action="Hit", order=3, body=figure(
        "WolfGrey", "WolfGrey",
        [part("WolfSnout", CAPSULE, [0.25, 0.12, 0], [0.4, 0.18, 0], "WolfGrey", 6),
         part("WolfNose", SPHERE, [0.45, 0.14, 0], [0.07, 0.07, 0], "Dark", 7),
         part("YellowEye", SPHERE, [0.12, 0.24, 0], [0.07, 0.05, 0], "MonsterEye", 7),
         tilted(part("PointedEar", BOX, [-0.05, 0.42, 0], [0.08, 0.22, 0], "WolfGrey", 5), -10),
         part("TeamCollar", BOX, [0, -0.02, 0], [0.36, 0.08, 0], "Team", 6)],
        [part("Arm", CAPSULE, [0.0, -0.3, 0], [0.16, 0.6, 0], "WolfGrey", 8),
         tilted(part("ClawA", BOX, [0.08, -0.65, 0], [0.05, 0.3, 0], "MonsterClaw", 9), 20),
         tilted(part("ClawB", BOX, [0.15, -0.62, 0], [0.05, 0.28, 0], "MonsterClaw", 9), 35)],
        extra=[part("Mane", SPHERE, [-0.1, 0.6, 0], [0.55, 0.4, 0], "WolfDark", 2),
               tilted(part("Tail", CAPSULE, [-0.4, -0.1, 0], [0.14, 0.6, 0], "WolfGrey", 1), 50)], scale=1.1),
        skills="pack")
    # The great wolf on four legs: grey-brown, bigger than the demon wolves it calls.
    s = 1.5
    k["Werewolf4Leg"] = dict(unit=-1, material=0, radius=0.7, height=2.0, clips="Werewolf4Leg", speed=4.2, scale=1.0,
                             action="Hit", order=3, parts=quadruped(
        s, "WolfGrey", "WolfDark",
        [part("Snout", CAPSULE, [0.25 * s, -0.05 * s, 0], [0.5 * s, 0.22 * s, 0], "WolfGrey", 6),
         part("WolfEye", SPHERE, [0.12 * s, 0.06 * s, 0], [0.08 * s, 0.08 * s, 0], "MonsterEye", 7),
         tilted(part("Ear", BOX, [-0.05 * s, 0.2 * s, 0], [0.08 * s, 0.22 * s, 0], "WolfDark", 5), -15),
         part("Ruff", SPHERE, [-0.1 * s, -0.05 * s, 0], [0.5 * s, 0.5 * s, 0], "WolfDark", 4)],
        [tilted(part("BushyTail", CAPSULE, [-0.2 * s, 0.05 * s, 0], [0.2 * s, 0.7 * s, 0], "WolfGrey", 2), 65)]),
        skills="pack")
    # The Persian cavalry: a barded horse and a rider in mail with a long lance.
    rider = humanoid("Skin", "PersiaCoat", [part("Helm", SPHERE, [0, 0.3, 0], [0.4, 0.34, 0], "Steel", 12),
                                            part("TeamPennon", CAPSULE, [-0.15, 0.45, 0], [0.3, 0.1, 0], "Team", 13)],
                     [tilted(part("Lance", BOX, [0.7, 0.1, 0], [0.06, 2.4, 0], "Wood", 14), -80),
                      part("LanceTip", SPHERE, [1.85, 0.3, 0], [0.22, 0.1, 0], "Steel", 14)], costumes=False)
    rider_body = [p for p in rider if p["name"] == "Body"][0]
    rider_body["position"] = [-0.1, 1.45, 0]
    for c in rider_body["children"]:
        for comp in c.get("components", []):
            comp["sortingOrder"] += 8
    k["Persia_Cavalry"] = dict(unit=-1, material=0, radius=0.7, height=2.6, clips="Persia_Cavalry", speed=5.0,
                               scale=1.0, action="Hit", order=2, parts=[
        joint("LegL", [0.45, 0.8, 0], [part("FrontLeg", CAPSULE, [0, -0.4, 0], [0.16, 0.8, 0], "HorseWhite", 1)]),
        joint("LegR", [-0.45, 0.8, 0], [part("HindLeg", CAPSULE, [0, -0.4, 0], [0.16, 0.8, 0], "HorseWhite", 1)]),
        part("Barrel", CAPSULE, [0, 1.05, 0], [1.4, 0.55, 0], "HorseWhite", 3),
        part("Barding", BOX, [0, 0.95, 0], [1.2, 0.4, 0], "PersiaCoat", 4),
        part("Neck", CAPSULE, [0.7, 1.45, 0], [0.25, 0.6, 0], "HorseWhite", 4),
        part("Chanfron", CAPSULE, [0.9, 1.7, 0], [0.45, 0.22, 0], "Steel", 5),
        part("Tail", CAPSULE, [-0.8, 1.0, 0], [0.12, 0.5, 0], "Dark", 2),
        part("TeamCloth", BOX, [-0.05, 1.3, 0], [0.6, 0.14, 0], "Team", 6),
        rider_body], skills=[])
    # The war rhino: grey plates, a great horn and a bronze brow guard.
    s = 2.0
    k["Chap4_Rhino"] = dict(unit=-1, material=2, radius=1.1, height=2.8, clips="Chap4_Rhino", speed=2.6, scale=1.3,
                            action="Hit", order=2, parts=quadruped(
        s, "RhinoGrey", "RhinoGrey",
        [part("RhinoHead", CAPSULE, [0.15 * s, -0.1 * s, 0], [0.6 * s, 0.35 * s, 0], "RhinoGrey", 6),
         tilted(part("GreatHorn", CAPSULE, [0.4 * s, 0.08 * s, 0], [0.1 * s, 0.4 * s, 0], "MonsterHorn", 7), -25),
         part("BrowGuard", BOX, [0.1 * s, 0.08 * s, 0], [0.3 * s, 0.1 * s, 0], "Bronze", 8)],
        [part("StubTail", CAPSULE, [-0.05 * s, 0, 0], [0.08 * s, 0.25 * s, 0], "RhinoGrey", 2)],
        extra=[part("PlateA", BOX, [0.2 * s, 0.45 * s, 0], [0.3 * s, 0.1 * s, 0], "Bronze", 5),
               part("PlateB", BOX, [-0.2 * s, 0.45 * s, 0], [0.3 * s, 0.1 * s, 0], "Bronze", 5)]), skills=[])
    # The war elephant: huge and grey, tusks and trunk, a tower on its back.
    s = 2.4
    k["Chap4_Monster"] = dict(unit=-1, material=0, radius=1.3, height=4.2, clips="Chap4_Monster", speed=2.0, scale=1.5,
                              action="Hit", order=2, parts=quadruped(
        s, "ElephantGrey", "ElephantGrey",
        [part("ElephantHead", SPHERE, [0.05 * s, 0.05 * s, 0], [0.55 * s, 0.55 * s, 0], "ElephantGrey", 6),
         part("BigEar", SPHERE, [-0.12 * s, 0.05 * s, 0], [0.3 * s, 0.45 * s, 0], "ElephantGrey", 7),
         tilted(part("Trunk", CAPSULE, [0.3 * s, -0.35 * s, 0], [0.14 * s, 0.7 * s, 0], "ElephantGrey", 8), 10),
         tilted(part("TuskE", CAPSULE, [0.3 * s, -0.15 * s, 0], [0.07 * s, 0.4 * s, 0], "Bone", 9), -60)],
        [part("ThinTail", CAPSULE, [-0.05 * s, -0.1 * s, 0], [0.05 * s, 0.35 * s, 0], "Dark", 2)],
        extra=[part("Tower", BOX, [0, 0.65 * s, 0], [0.6 * s, 0.35 * s, 0], "Wood", 5),
               part("TowerCloth", BOX, [0, 0.45 * s, 0], [0.9 * s, 0.12 * s, 0], "Gold", 5)]), skills=[])
    for kind in k.values():
        if "body" in kind:
            kind["parts"] = built(kind["body"], costumes=False)
        if kind["skills"] == "pack":
            # Wolves called by a warrior take its defence point; two a call, for fifteen seconds.
            kind["skills"] = [{"$type": "SummonDemonWolf", "performClip": "Animations/Clips/%s/Ability1" % kind["clips"],
                               "cooldown": 30, "vfxBeginSpawn": "WolfPackCall", "vfxUnitAppear": "WolfAppear",
                               "maxUnit": 2, "maxLifeTime": 15}]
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
    quarter of the way toward the set's colour for each costume (a set's own troops wear only
    their set); stone and gold skins for every troop."""
    dressed = dressed_kinds()
    names = list(kinds()) + list(dressed) + list(enemies())
    for name in names:
        look = name.split("_")[0]
        if name in dressed and look in SETS:
            worn = [(None, [1, 1, 1]), (look, SETS[look][0])]
        elif name in dressed or name in enemies():
            worn = [(None, [1, 1, 1])]
        else:
            worn = [(None, [1, 1, 1])] + [(n, c[0]) for n, c in SETS.items()]
        for team in ("01", "02"):
            for set_name, tint in worn:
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


def model_of(k):
    return {"name": "Model", "rotation": [0, -90, 0],
            "components": [{"$type": "Animator"}, {"$type": "AnimationEventListener"},
                           {"$type": "ModelRenderer"}, {"$type": "TroopPuppet"}],
            "children": [common_names(p) for p in k["parts"]]}


def anchors(k):
    """Where blood spurts and missiles leave: every troop names its heart, so no hit lacks a place."""
    return [{"name": "Heart", "position": [0, round(k["height"] * 0.55, 3), 0]},
            {"name": "ProjectileLaunchOrigin", "position": [0, k["height"] * 0.7, 0.4]}]


def controller_of(k):
    return {"$type": "CharacterController", "radius": k["radius"], "height": k["height"],
            "center": [0, k["height"] / 2, 0]}


def old_talents(name):
    path = os.path.join(PREFABS, name + ".prefab")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [c for c in json.load(f).get("components", []) if c.get("$type") == "Talent"]


def write_kind(name, k):
    """A player kind or one of its dressed troops: its base kind's class, clips, skills and talents."""
    kind = k.get("base", name)
    folder = k["clips"]
    animation_set = {"clip" + s: "Animations/Clips/%s/%s" % (folder, s) for s in SLOTS}
    troop = {"$type": "Troop", "unitType": k["unit"], "material": k["material"],
             "movementSpeed": k["speed"], "animationSet": animation_set, "Heart": "Heart"}
    if population(name) is not None:
        troop["population"] = population(name)
    if folder == "Ranged":
        troop["projectileFX"] = "LinearArrow"
    if kind in WARRIOR_ORDER:
        troop["$type"] = "TroopWarrior"
        troop["sortingOrder"] = WARRIOR_ORDER[kind]
    if kind == "Clubman":
        troop["$type"] = "TroopWarrior"
        troop["sortingOrder"] = 3
    if kind == "Hunter":
        troop["$type"] = "TroopHunter"
        troop.update({f: v for f, v in HUNTER_CARRY.items() if reflects("TroopHunter", f)})
    skills = []
    if kind == "Hunter":
        # Ability 0 of every hunter: a 2 s harvest beside the deer, one load a cast.
        skills.append({"$type": "Hunting", "performClip": "Animations/Clips/Hunter/Harvest", "cooldown": 0.5,
                       "foodPerSec": 50, "foodPerSecsLevels": [50, 55, 60, 66, 72, 80, 88]})
    skills += [sk for sk in k.get("skills", []) if skill_built(sk["$type"])]
    # A set's own troop takes the talents of its kind, as the player's talent levels are the kind's.
    talents = old_talents(name) or (old_talents(kind) if name.split("_")[0] in SETS else [])
    write(os.path.join(PREFABS, name + ".prefab"),
          {"name": name, "components": [controller_of(k), troop] + skills + talents,
           "children": [model_of(k)] + anchors(k)})


def write_enemy(name, k):
    """A monster or beast of the later chapters: a formation warrior with its own clips."""
    kind_clips(name, k["scale"], k["action"])
    troop = {"$type": "TroopWarrior", "unitType": k["unit"], "material": k["material"], "movementSpeed": k["speed"],
             "animationSet": {"clip" + s: "Animations/Clips/%s/%s" % (name, s) for s in SLOTS},
             "sortingOrder": k["order"], "Heart": "Heart"}
    troop["population"] = population(name)
    skills = []
    for sk in k["skills"]:
        write(os.path.join(CLIPS, name, "Ability1.clip"), clip(1.8, False, [(0.7, "ActivateEffect")]))
        if skill_built(sk["$type"]):
            skills.append(sk)
    write(os.path.join(PREFABS, name + ".prefab"),
          {"name": name, "components": [controller_of(k), troop] + skills,
           "children": [model_of(k)] + anchors(k)})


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
        write_kind(name, k)
    for name, k in dressed_kinds().items():
        write_kind(name, k)
    for name, k in enemies().items():
        write_enemy(name, k)
    hunter_clips()
    for name, k in gods().items():
        folder = k["clips"]
        god = {"$type": "TroopGod", "unitType": k["unit"], "material": k["material"], "movementSpeed": k["speed"],
               "animationSet": {"clip" + s: "Animations/Clips/%s/%s" % (folder, s) for s in SLOTS},
               "Heart": "Heart"}
        if population(name) is not None:
            god["population"] = population(name)
        if k["projectile"]:
            god["projectileFX"] = k["projectile"]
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
              {"name": name, "components": [controller_of(k), god] + k["skills"] + marks,
               "children": [model_of(k)] + anchors(k) + glows})


if __name__ == "__main__":
    main()
