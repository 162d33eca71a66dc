"""Writes the Talent components of the player unit templates resources/UnitsPrefabs/{name}.prefab
from tables/talents.json, in talent order (the index of the saved talent levels). A template that
is already a whole troop (see tools/make_troop_templates.py) keeps everything else it holds: its
talents are replaced where the first of them stood. The costume sets with troops of their own
(China to JoanofArc) dress each kind in a template of its own, "{set}_{kind}", which takes the
kind's talents: the saved talent levels are the kind's. The wooden horse fights as the castle
template resources/Castles/OstrelHorse.prefab, which carries its talents too, or they would buy
nothing in battle."""

import json
import os

import datagen


def talent(unit, index, elements, cap):
    key = "TALENT_%s_%d" % (unit.upper(), index + 1)
    return {
        "$type": "Talent",
        "caption": key + "_ID",
        "description": key,
        "limitedLevelUpgrade": cap,
        "elements": [{"typeOfBuff": datagen.TALENT_BUFF[kind], "valuePerLevel": value, "valueIsPercent": percent}
                     for kind, value, percent in elements],
    }


def main():
    table = datagen.load_table("talents.json")
    for unit, talents in table["units"].items():
        if unit not in datagen.UNIT_TYPE:
            raise SystemExit("talents.json: %s is no unit kind" % unit)
        for elements in talents:
            for kind, _, _ in elements:
                if kind not in datagen.TALENT_BUFF:
                    raise SystemExit("talents.json: %s has an unknown talent kind %s" % (unit, kind))
        talents_written = [talent(unit, i, e, table["cap"]) for i, e in enumerate(talents)]
        write_talents(unit, talents_written, True)
        for cloth in OWN_TEMPLATE_SETS:
            write_talents(cloth + "_" + unit, talents_written, False)
        if unit in BATTLE_CASTLES:
            write_talents(unit, talents_written, False, BATTLE_CASTLES[unit])


# Player units that fight as a castle template rather than a troop template.
BATTLE_CASTLES = {"OstrelHorse": "Castles/OstrelHorse.prefab"}


def unit_talents(unit):
    """The Talent components of a unit kind, as written onto its templates."""
    table = datagen.load_table("talents.json")
    return [talent(unit, i, e, table["cap"]) for i, e in enumerate(table["units"].get(unit, []))]


# The sets whose troops have templates of their own.
OWN_TEMPLATE_SETS = [name for name, number in sorted(datagen.CLOTH.items(), key=lambda kv: kv[1])
                     if datagen.CLOTH["China"] <= number <= datagen.CLOTH["JoanofArc"]]


def write_talents(name, talents_written, make, rel=None):
    """The template's talents replaced where the first of them stood; a missing template is made
    (`make`) or left for make_troop_templates.py to write."""
    rel = rel or "UnitsPrefabs/%s.prefab" % name
    path = os.path.join(datagen.RESOURCES, rel)
    template = {"name": name, "components": []}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            template = json.load(f)
    elif not make:
        return
    components = template.get("components", [])
    at = next((i for i, c in enumerate(components) if c.get("$type") == "Talent"), len(components))
    others = [c for c in components if c.get("$type") != "Talent"]
    template["components"] = others[:at] + talents_written + others[at:]
    datagen.write_json(rel, template)


if __name__ == "__main__":
    main()
