"""Writes the player unit templates resources/UnitsPrefabs/{name}.prefab from tables/talents.json:
one object per unit kind with its Talent components in talent order (the index of the saved
talent levels)."""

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
        datagen.write_json("UnitsPrefabs/%s.prefab" % unit, {
            "name": unit,
            "components": [talent(unit, i, e, table["cap"]) for i, e in enumerate(talents)],
        })


if __name__ == "__main__":
    main()
