#!/usr/bin/env python3
"""Draws the unit view's pictures, reusing the book and full-set drawings. Standard library only.

  make_charview_icons.py [RESOURCES_DIR]   (default: resources/) writes
    TalentIcons/icon_talent_{unit}_0{i}.png   a badge per talent of every unit kind, in the kind's
                                              colour with the sign of what the talent raises
    TalentIcons/talent_bar_{n}.png            the level bar of a talent capped at n, in n steps
    AbilityIcons/icon_char_ability_{unit}_0{k}.png
                                              the skill-button icon of the kind's k-th skill
    SetIcons/set_icon_{set}_{unit}.png        a costume set's piece for one unit kind: the set's
                                              medallion in the kind's rim colour (set 0: the plain look)

Run it again whenever a template's talents or skills change; the output is committed.
"""
import json
import os
import shutil
import sys

import make_artifact_icons as sets
from make_book_icons import arrows, bolt, heart, helmet, plus, render, shield, sword, wings, write_png

KINDS = ["OstrelHorse", "Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"]
COLOURS = {"OstrelHorse": (150, 105, 60), "Hunter": (70, 130, 60), "SwordMan": (170, 60, 50),
           "Bowman": (60, 110, 170), "Hoplite": (180, 140, 50), "Priest": (130, 80, 160), "Cyclops": (90, 90, 100)}
# TalentElementBuffType number: the sign of what it raises.
SIGNS = {0: heart, 1: wings, 2: sword, 3: bolt, 4: sword, 5: shield, 6: arrows, 7: plus, 8: helmet, 9: bolt}


def template(resources, kind):
    for folder in ("UnitsPrefabs", "Castles"):
        path = os.path.join(resources, folder, kind + ".prefab")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                return json.load(f)
    raise SystemExit(f"no template for {kind}")


def talent_signs(unit):
    out = []
    for c in unit.get("components", []):
        if c.get("$type") == "Talent":
            elements = c.get("elements") or []
            kind = elements[0].get("typeOfBuff", 0) if elements else 0
            out.append(SIGNS.get(kind, sword))
    return out


def abilities(unit, skills_dir):
    known = {f[:-4] for f in os.listdir(skills_dir) if f.endswith(".png")}
    return [c["$type"] for c in unit.get("components", []) if c.get("$type") in known]


def bar(n, w=330, h=30):
    """n golden steps with dark gaps between them."""
    gap = 6
    step = (w - gap * (n - 1)) / n
    px = bytearray()
    for y in range(h):
        for x in range(w):
            k = int(x // (step + gap))
            inside = x - k * (step + gap) < step
            edge = y < 3 or y >= h - 3
            if not inside:
                px += bytes((0, 0, 0, 0))
            elif edge:
                px += bytes((150, 100, 30, 255))
            else:
                shade = 1.15 - 0.4 * y / h
                px += bytes((min(255, int(240 * shade)), min(255, int(190 * shade)), int(60 * shade), 255))
    return px


def plain_look(rim):
    def blank(u, v):
        return False
    return sets.draw(blank, (150, 140, 125), (90, 82, 70), (0, 0, 0), rim)


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    talents_dir = os.path.join(resources, "TalentIcons")
    ability_dir = os.path.join(resources, "AbilityIcons")
    set_dir = os.path.join(resources, "SetIcons")
    skills_dir = os.path.join(resources, "Icons", "skills")
    for d in (talents_dir, ability_dir, set_dir):
        os.makedirs(d, exist_ok=True)
    for n in range(1, 6):
        sets.png(os.path.join(talents_dir, f"talent_bar_{n}.png"), 330, 30, bar(n))
    for kind in KINDS:
        unit = template(resources, kind)
        low = kind.lower()
        for i, sign in enumerate(talent_signs(unit)):
            write_png(os.path.join(talents_dir, f"icon_talent_{low}_0{i + 1}.png"), render(COLOURS[kind], sign))
        for k, skill in enumerate(abilities(unit, skills_dir)):
            shutil.copyfile(os.path.join(skills_dir, skill + ".png"),
                            os.path.join(ability_dir, f"icon_char_ability_{low}_0{k + 1}.png"))
        rim = COLOURS[kind]
        sets.png(os.path.join(set_dir, f"set_icon_0_{low}.png"), sets.N, sets.N, plain_look(rim))
        for s, (sign, top, bottom, ink, _) in sets.SETS.items():
            sets.png(os.path.join(set_dir, f"set_icon_{s}_{low}.png"), sets.N, sets.N, sets.draw(sign, top, bottom, ink, rim))


if __name__ == "__main__":
    main()
