#!/usr/bin/env python3
"""Writes the monsters' templates (resources/UnitsPrefabs/<Kind>.prefab) with their skills, the
summoned clubman and demon wolf beside them, their model materials and each kind's own clips
(resources/Animations/Clips/<Kind>). Every kind fights in its side's formation. Run from the
repository root after make_troop_templates.py (whose shape helpers it uses); the output is
committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_troop_templates as troops  # noqa: E402
from make_troop_templates import BOX, CAPSULE, SPHERE, joint, part, scaled, tilted, write  # noqa: E402

MATERIALS = {
    "MonsterStone": [0.6, 0.58, 0.55], "MonsterMoss": [0.35, 0.55, 0.3], "MonsterRune": [0.3, 0.85, 1.0],
    "MonsterLion": [0.85, 0.62, 0.25], "MonsterMane": [0.6, 0.3, 0.1], "MonsterGoat": [0.72, 0.7, 0.62],
    "MonsterSnake": [0.3, 0.65, 0.25], "MonsterHorn": [0.92, 0.88, 0.75], "MonsterGhoul": [0.55, 0.62, 0.52],
    "MonsterRag": [0.5, 0.45, 0.36], "MonsterClaw": [0.85, 0.85, 0.8], "MonsterScale": [0.15, 0.45, 0.4],
    "MonsterBelly": [0.75, 0.7, 0.45], "MonsterEye": [1.0, 0.85, 0.1], "MonsterFeather": [0.5, 0.35, 0.55],
    "MonsterHarpySkin": [0.88, 0.75, 0.7], "MonsterTalon": [0.95, 0.75, 0.2], "MonsterWolf": [0.2, 0.18, 0.22],
    "MonsterEmber": [1.0, 0.3, 0.05], "MonsterClub": [0.5, 0.33, 0.16], "MonsterHide": [0.62, 0.45, 0.3],
}

# A lower order stands nearer its castle: the harpies and the hydra spit over the front rows.
FORMATION_ORDER = {"Harpy": 0, "HarpyFly": 0, "Hydra": 1, "Golem": 2, "Chimera": 2, "Chimera4Leg": 2,
                   "Ghoul": 3, "Clubman": 3, "DemonWolf": 3}


def common_names(node):
    """Shape parts belong to no costume set, so they show whatever the monster wears."""
    if any(c.get("$type") == "MeshPart" for c in node.get("components", [])):
        node["name"] += "Common"
    for c in node.get("children", []):
        common_names(c)
    return node


def marker(name, position, rotation=None):
    """An empty point a skill aims from; its forward runs along the monster's facing."""
    m = {"name": name, "position": position}
    m["rotation"] = rotation or [0, 90, 0]
    return m


def glow(name, position, color, loop=True):
    """A particle glow a skill switches on and off itself."""
    return {"name": name, "position": position, "components": [{
        "$type": "ParticleSystem", "sortingOrder": 12,
        "main": {"duration": 1.0, "loop": loop, "playOnAwake": False, "startLifetime": 0.5, "startSpeed": 1.0,
                 "startSize": 0.25, "startColor": color, "simulationSpace": 1},
        "emission": {"rateOverTime": 30.0}, "shape": {"radius": 0.3}}]}


def monsters():
    k = {}
    # Golem: a hulk of mossy stone, glowing runes, fists like boulders; slams the ground twice.
    s = 1.9
    golem_legs = [joint("LegL", [0, 0.9 * s, 0], [part("PillarL", CAPSULE, [0, -0.45 * s, 0], [0.42 * s, 0.95 * s, 0],
                                                    "MonsterStone", 1)]),
                  joint("LegR", [0, 0.9 * s, 0], [part("PillarR", CAPSULE, [0, -0.45 * s, 0], [0.42 * s, 0.95 * s, 0],
                                                    "MonsterMoss", 1)])]
    k["Golem"] = dict(material=2, radius=0.85, height=3.8, speed=1.8, scale=1.5, action="Hit", parts=troops.humanoid(
        "MonsterStone", "MonsterStone",
        scaled([part("Brow", BOX, [0.05, 0.3, 0], [0.46, 0.12, 0], "MonsterMoss", 6),
                part("RuneEye", SPHERE, [0.14, 0.18, 0], [0.12, 0.08, 0], "MonsterRune", 7)], s),
        scaled([part("StoneArm", CAPSULE, [0.05, -0.3, 0], [0.3, 0.7, 0], "MonsterStone", 8),
                part("Fist", SPHERE, [0.05, -0.7, 0], [0.42, 0.42, 0], "MonsterStone", 9),
                part("RuneBand", BOX, [0.05, -0.45, 0], [0.32, 0.06, 0], "MonsterRune", 10)], s),
        extra=scaled([part("MossBack", SPHERE, [-0.18, 0.55, 0], [0.4, 0.5, 0], "MonsterMoss", 2),
                      part("RuneChest", SPHERE, [0.12, 0.45, 0], [0.14, 0.14, 0], "MonsterRune", 5),
                      part("TeamStrap", BOX, [0, 0.05, 0], [0.56, 0.12, 0], "Team", 4)], s),
        scale=s, costumes=False)[2:] + golem_legs,
        skills=[("GolemComboHeavy", "Ability1", 2.2, [(0.7, "ActivateEffect"), (1.35, "ActivateEffect")],
                 {"cooldown": 8, "stunDuration": 3, "aoeAffectPercent": 80, "bonusDamagePercent": 50,
                  "vfxImpactAOE": "GolemSlamDust"})])

    # Chimera: a lion's body and mane, a goat's horns on its back, a snake for a tail.
    def chimera(s):
        snake_head = joint("SnakeHead", [-0.35 * s, 0.55 * s, 0], [
            part("SnakeJaw", SPHERE, [0, 0, 0], [0.3 * s, 0.2 * s, 0], "MonsterSnake", 9),
            part("SnakeEye", SPHERE, [-0.06 * s, 0.05 * s, 0], [0.06 * s, 0.06 * s, 0], "MonsterEye", 10)])
        return troops.quadruped(s, "MonsterLion", "MonsterLion", [
            part("Mane", SPHERE, [0, 0.05 * s, 0], [0.8 * s, 0.8 * s, 0], "MonsterMane", 5),
            part("LionFace", SPHERE, [0.2 * s, 0.0, 0], [0.42 * s, 0.38 * s, 0], "MonsterLion", 6),
            part("Nose", SPHERE, [0.4 * s, -0.02 * s, 0], [0.1 * s, 0.08 * s, 0], "Dark", 7),
            glow("ChargeGlow", [0.3 * s, 0, 0], [1.0, 0.6, 0.2, 1])],
            [tilted(part("SnakeNeck", CAPSULE, [-0.2 * s, 0.25 * s, 0], [0.14 * s, 0.7 * s, 0], "MonsterSnake", 8), 35),
             snake_head, glow("SnakeVenom", [-0.35 * s, 0.55 * s, 0], [0.4, 1.0, 0.2, 1])],
            extra=[joint("GoatNeck", [-0.1 * s, 0.55 * s, 0], [
                part("GoatHead", SPHERE, [0, 0.2 * s, 0], [0.3 * s, 0.3 * s, 0], "MonsterGoat", 6),
                tilted(part("GoatHorn", CAPSULE, [-0.1 * s, 0.42 * s, 0], [0.08 * s, 0.4 * s, 0], "MonsterHorn", 7), -40)])])

    def chimera_skills(horn):
        return [("ChimeraHornAttack", "Ability1", 1.6, [(0.8, "ActivateEffect")],
                 {"cooldown": 7, "critical": horn, "psChargeFX": "Model/Body/Head/ChargeGlow"}),
                ("ChimeraSnakeBite", "Ability2", 1.8, [(0.5, "ActivateEffect")],
                 {"cooldown": 10, "poisonDuration": 15, "damagePerSec": 20, "vfxPoisonBuff": "PoisonBuffGreen",
                  "snakeHead": "Model/Body/Tail/SnakeHead", "psSnakeHead": "Model/Body/Tail/SnakeVenom"})]
    k["Chimera"] = dict(material=0, radius=0.8, height=2.6, speed=3.0, scale=1.2, action="Hit", parts=chimera(1.5),
                        skills=chimera_skills(350))
    # The boss chimera: bigger, its mane burning dark.
    big = chimera(2.1)
    big[2]["children"].append(part("EmberMane", SPHERE, [1.68, 1.1, 0], [0.5, 0.5, 0], "MonsterEmber", 4))
    k["Chimera4Leg"] = dict(material=0, radius=1.1, height=3.6, speed=3.0, scale=1.35, action="Hit", parts=big,
                            skills=chimera_skills(350))

    # Ghoul: grey-green, hunched, in rags, long white claws.
    k["Ghoul"] = dict(material=0, radius=0.4, height=1.8, speed=3.6, scale=0.9, action="Hit", parts=troops.humanoid(
        "MonsterGhoul", "MonsterRag",
        [part("SunkenEye", BOX, [0.12, 0.2, 0], [0.1, 0.05, 0], "MonsterEye", 7),
         part("Scalp", SPHERE, [-0.05, 0.3, 0], [0.36, 0.2, 0], "MonsterGhoul", 6)],
        [part("Arm", CAPSULE, [0.0, -0.3, 0], [0.12, 0.6, 0], "MonsterGhoul", 8),
         tilted(part("ClawA", BOX, [0.08, -0.65, 0], [0.04, 0.3, 0], "MonsterClaw", 9), 20),
         tilted(part("ClawB", BOX, [0.14, -0.62, 0], [0.04, 0.28, 0], "MonsterClaw", 9), 35)],
        extra=[part("Rags", BOX, [-0.05, -0.2, 0], [0.55, 0.6, 0], "MonsterRag", 2),
               part("Hump", SPHERE, [-0.22, 0.6, 0], [0.3, 0.3, 0], "MonsterGhoul", 2),
               part("TeamRag", BOX, [0, 0.05, 0], [0.5, 0.1, 0], "Team", 4)],
        scale=0.9, costumes=False),
        skills=[("GhoulClawnAttack", "Ability1", 1.2, [(0.5, "ActivateEffect")], {"cooldown": 5})])

    # Hydra: a scaled body low on the ground and three necks, each head with a burning mouth.
    s = 1.6
    heads = []
    for i, (x, y, lean) in enumerate([(0.9, 1.0, -25), (0.6, 1.4, -5), (0.3, 0.85, 20)]):
        heads.append(tilted(part("Neck%d" % i, CAPSULE, [(x - 0.25) * s, y * s * 0.6, 0], [0.2 * s, y * s, 0],
                                 "MonsterScale", 3 + i), lean))
        heads.append(joint("HydraHead%d" % i, [x * s, y * s, 0], [
            part("Skull%d" % i, CAPSULE, [0.1 * s, 0, 0], [0.45 * s, 0.22 * s, 0], "MonsterScale", 7 + i),
            part("Eye%d" % i, SPHERE, [0.15 * s, 0.06 * s, 0], [0.07 * s, 0.07 * s, 0], "MonsterEye", 10 + i),
            part("Mouth%d" % i, SPHERE, [0.33 * s, -0.03 * s, 0], [0.1 * s, 0.08 * s, 0], "MonsterEmber", 10 + i),
            marker("Flame%d" % i, [0.35 * s, 0, 0])]))
    k["Hydra"] = dict(material=0, radius=1.1, height=3.4, speed=1.8, scale=1.4, action="Shoot",
                      projectile="SpikeMissileRed", parts=[
        joint("LegL", [0.5 * s, 0.5 * s, 0], [part("FrontClaw", CAPSULE, [0, -0.25 * s, 0], [0.25 * s, 0.5 * s, 0], "MonsterScale", 1)]),
        joint("LegR", [-0.5 * s, 0.5 * s, 0], [part("HindClaw", CAPSULE, [0, -0.25 * s, 0], [0.28 * s, 0.5 * s, 0], "MonsterScale", 1)]),
        joint("Body", [0, 0.5 * s, 0], [
            part("ScaleBody", SPHERE, [0, 0.3 * s, 0], [1.5 * s, 0.8 * s, 0], "MonsterScale", 2),
            part("Belly", SPHERE, [0.1 * s, 0.15 * s, 0], [1.0 * s, 0.4 * s, 0], "MonsterBelly", 3),
            part("TeamBand", BOX, [0, 0.45 * s, 0], [0.14 * s, 0.6 * s, 0], "Team", 4),
            tilted(part("HydraTail", CAPSULE, [-0.9 * s, 0.1 * s, 0], [0.2 * s, 0.8 * s, 0], "MonsterScale", 1), 60)]
            + heads)],
        skills=[("HydraRoar", "Ability1", 3.0, [(0.6, "ActivateEffect")],
                 {"cooldown": 12, "forwardOffset": 2.5, "radius": 5, "damagePerSec": 15, "burnDuration": 15,
                  "vfxFlameThrow": "HydraFlameThrow", "vfxBurningBody": "BurningBodyOrange",
                  "headTransform": ["Model/Body/HydraHead%d/Flame%d" % (i, i) for i in range(3)]})])

    # Harpy: a woman's head and body, violet wings for arms, golden talons; shrieks a ray.
    def harpy(lift):
        h = troops.humanoid(
            "MonsterHarpySkin", "MonsterFeather",
            [part("WildHair", SPHERE, [-0.08, 0.2, 0], [0.46, 0.42, 0], "MonsterFeather", 4),
             part("HarpyEye", SPHERE, [0.13, 0.2, 0], [0.06, 0.06, 0], "MonsterEye", 7),
             marker("Beak", [0.2, 0.12, 0])],
            [tilted(part("Wing", CAPSULE, [-0.1, 0.1, 0], [0.35, 1.3, 0], "MonsterFeather", 9), 30),
             tilted(part("WingTip", CAPSULE, [-0.35, 0.5, 0], [0.2, 0.6, 0], "MonsterFeather", 10), 60)],
            extra=[tilted(part("BackWing", CAPSULE, [-0.4, 0.45, 0], [0.35, 1.2, 0], "MonsterFeather", 1), -35),
                   part("TeamNecklace", BOX, [0.02, 0.68, 0], [0.4, 0.08, 0], "Team", 6)],
            costumes=False)
        for leg in h[:2]:
            leg["children"].append(part("Talon" + leg["name"], BOX, [0.1, -0.9, 0], [0.3, 0.08, 0], "MonsterTalon", 2))
        if lift:
            for p in h:
                p["position"] = [p["position"][0], p["position"][1] + lift, 0]
        return h
    harpy_skill = [("HarpyRoar", "Ability1", 1.6, [(0.6, "ActivateEffect")],
                    {"cooldown": 9, "forwardOffset": 2.5, "radius": 5, "chanceToKnock": 50,
                     "vfxBigRay": "HarpyShriekRay", "headTransform": "Model/Body/Head/Beak"})]
    k["Harpy"] = dict(material=0, radius=0.4, height=2.0, speed=3.8, scale=1.0, action="Shoot",
                      projectile="LinearArrow", parts=harpy(0), skills=harpy_skill)
    # The flying harpy hovers an arm's length above the ground.
    k["HarpyFly"] = dict(material=0, radius=0.4, height=2.0, speed=3.8, scale=1.0, action="Shoot",
                         projectile="LinearArrow", parts=harpy(0.8), skills=harpy_skill)

    # Clubman: the priest's summoned brute, in a hide with a knotted club.
    k["Clubman"] = dict(material=0, radius=0.45, height=2.1, speed=3.3, scale=1.0, action="Hit",
                        parts=troops.built(troops.clubman(), costumes=False), skills=[])
    # Demon wolf: black, lean, ember eyes and a burning back.
    s = 1.1
    k["DemonWolf"] = dict(material=0, radius=0.5, height=1.4, speed=4.5, scale=0.8, action="Hit", parts=troops.quadruped(
        s, "MonsterWolf", "MonsterWolf",
        [part("Snout", CAPSULE, [0.25 * s, -0.05 * s, 0], [0.5 * s, 0.22 * s, 0], "MonsterWolf", 6),
         part("WolfEye", SPHERE, [0.12 * s, 0.06 * s, 0], [0.08 * s, 0.08 * s, 0], "MonsterEmber", 7),
         tilted(part("Ear", BOX, [-0.05 * s, 0.2 * s, 0], [0.08 * s, 0.22 * s, 0], "MonsterWolf", 5), -15)],
        [tilted(part("WolfTail", CAPSULE, [-0.2 * s, 0.1 * s, 0], [0.12 * s, 0.6 * s, 0], "MonsterWolf", 2), 55)],
        extra=[part("EmberBack", CAPSULE, [0, 0.55 * s, 0], [0.9 * s, 0.12 * s, 0], "MonsterEmber", 4)]), skills=[])
    return k


def main():
    for name, rgb in MATERIALS.items():
        write(os.path.join(troops.PREFABS, "Materials", name + ".mat"), {"color": rgb + [1]})
    for name, k in monsters().items():
        clips = os.path.join(troops.CLIPS, name)
        troops.kind_clips(name, k["scale"], k["action"])
        slots = {"clip" + s: "Animations/Clips/%s/%s" % (name, s) for s in troops.SLOTS}
        skills = []
        for type_name, slot, length, events, fields in k["skills"]:
            write(os.path.join(clips, slot + ".clip"), troops.clip(length, False, events))
            skills.append(dict({"$type": type_name, "performClip": "Animations/Clips/%s/%s" % (name, slot)}, **fields))
        troop = {"$type": "TroopWarrior", "unitType": -1, "material": k["material"], "movementSpeed": k["speed"],
                 "animationSet": slots, "sortingOrder": FORMATION_ORDER[name], "Heart": "Heart",
                 "ProjectileLaunchOrigin": "ProjectileLaunchOrigin"}
        if troops.population(name) is not None:
            troop["population"] = troops.population(name)
        if k.get("projectile"):
            troop["projectileFX"] = k["projectile"]
        controller = {"$type": "CharacterController", "radius": k["radius"], "height": k["height"],
                      "center": [0, k["height"] / 2, 0]}
        model = {"name": "Model", "rotation": [0, -90, 0],
                 "components": [{"$type": "Animator"}, {"$type": "AnimationEventListener"},
                                {"$type": "ModelRenderer"}, {"$type": "TroopPuppet"}],
                 "children": [common_names(p) for p in k["parts"]]}
        heart = {"name": "Heart", "position": [0, k["height"] * 0.55, 0]}
        origin = {"name": "ProjectileLaunchOrigin", "position": [0, k["height"] * 0.7, 0.4]}
        write(os.path.join(troops.PREFABS, name + ".prefab"),
              {"name": name, "components": [controller, troop] + skills, "children": [model, heart, origin]})


if __name__ == "__main__":
    main()
