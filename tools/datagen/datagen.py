"""Regenerates every game data file under resources/ from the tables in tools/datagen/tables:
    python3 tools/datagen/datagen.py
The helpers below (enumerations read from the game's headers, item notation, deterministic JSON
output) are shared by the generators gen_units, gen_stages, gen_configs, gen_templates and gen_texts."""

import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables")


def header(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def parse_enum(path, name):
    """Member name -> number of `enum class name` in a header, so numbers come from one place."""
    text = header(path)
    m = re.search(r"enum class %s\s*:\s*std::int32_t\s*\{(.*?)\};" % re.escape(name), text, re.S)
    if not m:
        raise SystemExit("%s: no enum %s" % (path, name))
    out = {}
    for member, value in re.findall(r"(\w+)\s*=\s*(-?\d+)", m.group(1)):
        out[member] = int(value)
    return out


UNIT_ENUMS = "game/defs/UnitEnums.h"
ALL_TROOP_NAME = parse_enum(UNIT_ENUMS, "AllTroopName")
UNIT_TYPE = parse_enum(UNIT_ENUMS, "UnitType")
PRIORITY = parse_enum(UNIT_ENUMS, "PriorityUnitType")
GODS = parse_enum(UNIT_ENUMS, "AllGodsName")
LOCKED = parse_enum(UNIT_ENUMS, "DefaultLockedTroops")
CLOTH = parse_enum("game/defs/TroopClothSets.h", "TroopClothSets")
ITEM_TYPE = parse_enum("game/defs/ItemType.h", "ItemType")
QUEST_TYPE = parse_enum("game/defs/QuestType.h", "QuestType")
QUEST_TARGET = parse_enum("game/defs/QuestTargetType.h", "QuestTargetType")
BOOK = parse_enum("game/defs/MagicBookType.h", "MagicBookType")
TREASURE = parse_enum("game/defs/TreasureItems.h", "TreasureItems")
TALENT_BUFF = parse_enum("game/abilities/Talent.h", "TalentElementBuffType")
ARROW = parse_enum("game/data/TutorialScriptableObject.h", "TutorialArrowStyle")

# Template names of the troop pool that are not members of AllTroopName.
EXTRA_TROOPS = ["Achiles", "Zeus"]


def troop(name):
    if name not in ALL_TROOP_NAME:
        raise SystemExit("unknown troop template name: %s" % name)
    return ALL_TROOP_NAME[name]


def troops(names):
    return [troop(n) for n in names]


def item(text):
    """One item in table notation: "Coin 100", "Exp 50", "MagicBook:3 2", "Chest 1".
    A trailing "@n" gives a drawing weight."""
    point = None
    if "@" in text:
        text, p = text.split("@")
        point = int(p)
    kind, quantity = text.split()
    item_id = 0
    if ":" in kind:
        kind, item_id = kind.split(":")
        item_id = int(item_id)
    kind = {"Chest": "TreaSureChest", "Star": "CampaignStar"}.get(kind, kind)
    if kind not in ITEM_TYPE:
        raise SystemExit("unknown item kind in %r" % text)
    out = {"00": item_id, "01": int(quantity), "02": ITEM_TYPE[kind]}
    if point is not None:
        out["10"] = point
    return out


def items(texts):
    """A ListBaseItem (or ListRandomItem) of items in table notation."""
    return {"00": [item(t) for t in texts]}


def round_half_even(x):
    return int(round(x))


def load_table(name):
    # A key given twice would silently keep only its last value (two merged edits of one table
    # can do that): refuse it, naming the key.
    def once(pairs):
        seen = set()
        for key, _ in pairs:
            if key in seen:
                raise SystemExit("%s: the key \"%s\" is given twice in one object" % (name, key))
            seen.add(key)
        return dict(pairs)

    with open(os.path.join(TABLES, name), encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=once)


def write_json(rel_path, data):
    path = os.path.join(RESOURCES, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_asset(rel_path, record_type, fields):
    data = {"$type": record_type}
    data.update(fields)
    write_json(rel_path + ".asset", data)


def stage_path(difficulty, stage):
    folder = {0: ("Easy", "easy"), 1: ("Normal", "normal"), 2: ("Hard", "hard")}[difficulty]
    return "StageScenarios/%s/StageScenario_%02d_%s" % (folder[0], stage, folder[1])


def main():
    # The generators import this module by name; hand them this copy so the enumerations are read once.
    import sys
    sys.modules.setdefault("datagen", sys.modules[__name__])
    import gen_configs
    import gen_stages
    import gen_templates
    import gen_texts
    import gen_units
    gen_units.main()
    gen_stages.main()
    gen_configs.main()
    gen_templates.main()
    gen_texts.main()


if __name__ == "__main__":
    main()
