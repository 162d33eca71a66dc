"""Writes the stats files resources/Units/{name}.json from tables/units.csv."""

import csv
import os

import datagen

BATTLE = ["hitPoint", "damageBlock", "attackDamage", "attackRange", "sightRange", "baseAttackTime",
          "movementSpeed", "criticalChance", "reduceSpawnTimePercent", "attackKillPercent"]
VISUAL = ["walkInjuredAdjust", "normalMoveAdjust", "projectileName"]
HUD = ["foodCost", "preparingDuration", "populationSlots"]
INTS = {"foodCost", "populationSlots"}


def number(text, column):
    value = float(text)
    if column in INTS:
        return int(value)
    return int(value) if value.is_integer() else value


def read_rows():
    with open(os.path.join(datagen.TABLES, "units.csv"), encoding="utf-8") as f:
        lines = [line for line in f if not line.startswith("#")]
    rows = list(csv.DictReader(lines))
    resolved = {}
    for row in rows:
        name = row["name"]
        if name in resolved:
            raise SystemExit("units.csv: %s twice" % name)
        values = dict(resolved[row["base"]]) if row["base"] else {}
        if row["base"] and row["base"] not in resolved:
            raise SystemExit("units.csv: %s copies %s, which comes later or not at all" % (name, row["base"]))
        scale = float(row["scale"]) if row["scale"] else 1.0
        for key in ("hitPoint", "attackDamage"):
            if key in values:
                values[key] = round(values[key] * scale, 1)
        for column in BATTLE + VISUAL + HUD + ["kind"]:
            if row.get(column, ""):
                values[column] = row[column] if column in ("kind", "projectileName") else number(row[column], column)
        for column in BATTLE + HUD + ["walkInjuredAdjust", "normalMoveAdjust"]:
            values.setdefault(column, 0)
        values.setdefault("projectileName", "")
        # A costume variant keeps its troop kind's display name.
        if row["base"] and name.endswith("_" + row["base"]) and not row["scale"]:
            values["displayName"] = resolved[row["base"]]["displayName"]
        else:
            values["displayName"] = "UNIT_" + name.upper()
        for key, value in list(values.items()):
            if isinstance(value, float) and value.is_integer():
                values[key] = int(value)
        resolved[name] = values
    return resolved


def stats_file(name, v):
    battle = {k: v[k] for k in BATTLE}
    if v["kind"] in ("castle", "fortress"):
        return {"battleStats": battle}
    return {
        "battleStats": battle,
        "constStats": {k: v[k] for k in VISUAL},
        "hudStats": {"name": v["displayName"], "foodCost": v["foodCost"],
                     "preparingDuration": v["preparingDuration"], "populationSlots": v["populationSlots"]},
    }


def main():
    rows = read_rows()
    missing = [n for n in list(datagen.ALL_TROOP_NAME) + datagen.EXTRA_TROOPS if n not in rows]
    if missing:
        raise SystemExit("units.csv lacks troop templates: " + ", ".join(missing))
    for name, values in rows.items():
        datagen.write_json("Units/%s.json" % name, stats_file(name, values))
    return rows


if __name__ == "__main__":
    main()
