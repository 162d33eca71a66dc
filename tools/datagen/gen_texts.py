"""Writes the language tables resources/Localization/{code}.json from tables/localization/{code}.json.

A language table holds the hand-written terms ("terms", copied as they stand) and the words and
formats from which the terms that follow a pattern are made, from the same tables as the assets
that name them: item names, unit names, talent names and descriptions, quest descriptions and the
names of the event quests. In a format, <slot> or <slot.form> is filled by the generator (a word,
or one form of it), while {0}, {1} ... are left for the game to fill when it shows the text.

Every language writes its terms in the order of the English table. A term that only the written
file holds (added there by hand) is kept, with a warning to move it into the language table."""

import json
import os
import re
import sys

import datagen
import gen_templates
import gen_units

LANGUAGES = os.path.join(datagen.TABLES, "localization")
FIRST = "en"
# Troop kinds of an artifact block, in artifact order (artifact id = 6 x block + kind).
ARTIFACT_TROOPS = ["Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"]
DEFAULT_BLOCK = 5
BOOK_ITEMS = 9  # magic books 0-8 are items; 9-18 are the full-set powers


class Language:
    def __init__(self, table):
        self.table = table
        self.code = table["code"]

    def fail(self, what):
        raise SystemExit("tables/localization/%s.json: %s" % (self.code, what))

    def lookup(self, path):
        node = self.table
        for part in path:
            if not isinstance(node, dict) or part not in node:
                self.fail("lacks %s" % ".".join(path))
            node = node[part]
        return node

    def word(self, group, name):
        return self.lookup(["words", group, name])

    def fill(self, path, slots):
        """The format at `path` with its <slot> and <slot.form> filled from `slots`."""
        text = self.lookup(["formats"] + path)

        def one(m):
            slot, form = m.group(1), m.group(2) or "name"
            if slot not in slots:
                self.fail("formats.%s names <%s>, which it does not have" % (".".join(path), m.group(0)[1:-1]))
            value = slots[slot]
            if isinstance(value, dict):
                if form not in value:
                    self.fail("a word for <%s> lacks the form \"%s\" (formats.%s)" % (slot, form, ".".join(path)))
                return value[form]
            if form != "name":
                self.fail("<%s.%s> in formats.%s: the word has no forms" % (slot, form, ".".join(path)))
            return str(value)

        return re.sub(r"<(\w+)(?:\.(\w+))?>", one, text)


def item_names(lang):
    out = {}
    books = [b for b in sorted(datagen.BOOK, key=datagen.BOOK.get) if 0 <= datagen.BOOK[b] < BOOK_ITEMS]
    for name in books:
        out["ui/item_name_%d_%d" % (datagen.ITEM_TYPE["MagicBook"], datagen.BOOK[name])] = lang.word("books", name)
    blocks = {}
    for name, number in datagen.CLOTH.items():
        block = DEFAULT_BLOCK if number == 0 else number - 1 if number <= 5 else number
        blocks[block] = name
    for block in sorted(blocks):
        set_name = blocks[block]
        fmt = ["costumeDefault"] if set_name == "None" else ["costume"]
        for k, kind in enumerate(ARTIFACT_TROOPS):
            key = "ui/item_name_%d_%d" % (datagen.ITEM_TYPE["Artifact"], block * len(ARTIFACT_TROOPS) + k)
            out[key] = lang.fill(fmt, {"set": lang.word("sets", set_name), "troop": lang.word("troops", kind)})
    return out


def book_names(lang):
    out = {}
    for b in datagen.load_table("magicbooks.json")["books"]:
        if datagen.BOOK[b["type"]] < BOOK_ITEMS:
            out["BOOK_%s_NAME" % b["type"].upper()] = lang.word("books", b["type"])
    return out


def unit_name(lang, name):
    units = lang.lookup(["words", "units"])
    if name in units:
        return units[name]
    prefix, _, rest = name.partition("_")
    variants = lang.lookup(["formats", "unitVariants"])
    if rest and prefix in variants:
        base = {k.lower(): v for k, v in units.items()}.get(rest.lower())
        if base is None:
            lang.fail("words.units lacks %s (or %s itself)" % (rest, name))
        return lang.fill(["unitVariants", prefix], {"unit": base})
    lang.fail("words.units lacks %s" % name)


def unit_names(lang):
    out = {}
    for name, values in gen_units.read_rows().items():
        if values["kind"] == "castle" or values["displayName"] != "UNIT_" + name.upper():
            continue
        out[values["displayName"]] = unit_name(lang, name)
    # A costume set's own troop is its kind dressed: the unit view names it as the kind.
    for cloth in gen_templates.OWN_TEMPLATE_SETS:
        for unit in list(datagen.load_table("talents.json")["units"]) + ["Clubman"]:
            if "UNIT_" + unit.upper() in out:
                out["UNIT_%s_%s" % (cloth.upper(), unit.upper())] = out["UNIT_" + unit.upper()]
    return out


def talent_texts(lang):
    out = {}
    for unit, talents in datagen.load_table("talents.json")["units"].items():
        for i, elements in enumerate(talents):
            key = "TALENT_%s_%d" % (unit.upper(), i + 1)
            # The unit view fills {0}, {1} ... with the elements' values in element order.
            parts = [lang.fill(["talents", kind, "desc"], {"value": "{%d}" % e}) for e, (kind, _, _) in enumerate(elements)]
            out[key + "_ID"] = lang.fill(["talents", elements[0][0], "name"], {})
            out[key] = lang.lookup(["formats", "talentJoin"]).join(parts)
            # The talents of a set's own troop are its kind's.
            for cloth in gen_templates.OWN_TEMPLATE_SETS:
                dressed = "TALENT_%s_%s_%d" % (cloth.upper(), unit.upper(), i + 1)
                out[dressed + "_ID"] = out[key + "_ID"]
                out[dressed] = out[key]
    return out


TROOP_TARGETS = ["Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops", "Kelvaran"]
MODES = ["EasyMode", "NormalMode", "HardMode"]
ARTIFACT_TARGETS = {"DemeterArtifact": "Demeter", "AchlysArtifact": "Achlys", "ChronosArtifact": "Chronos",
                    "AresArtifact": "Ares", "HadesArtifact": "Hades", "ChinaArtifact": "China",
                    "GermanyArtifact": "Germany", "SpainArtifact": "Spain", "RomanArtifact": "Roman",
                    "JoanofArcArtifact": "JoanofArc"}
BOOK_TARGETS = ["DeerhornsArtemis", "TheseussCourage", "ArrowOfPhiloctetes", "BestowOfAthena", "SpellOfHera",
                "HermesSummon", "AchillesSummon"]
GOD_TARGETS = ["Hermes", "Achilles", "Zeus"]


def quest_pattern(qt, target, source, value, count):
    """The pattern of a quest's texts and the words it is written with. Where the game formats a
    description ({0}, {1}: the count, the stage ...) the pattern carries the placeholders; the
    plain ones carry the numbers."""
    troop = lambda name: ("troop", name)
    if qt == "Build" and target in TROOP_TARGETS:
        return "buildTroop", {"troop": troop(target)}
    if qt == "Build" and target == "Population":
        return "buildPopulation", {}
    if qt == "Kill" and target == "Enemy" and source in TROOP_TARGETS:
        return "killSteered", {"troop": troop(source)}
    if qt == "Kill" and target == "Enemy" and source == "HellMode":
        return "killHell", {}
    if qt == "Kill" and target in GOD_TARGETS:
        return "killGod", {"god": ("gods", target)}
    if qt == "Complete" and target == "HellMode" and source == "HellNight":
        return "hellNights", {}
    if qt == "Complete" and source.startswith("Consecutive") and target in MODES:
        return "winStreak", {"mode": ("modes", target)}
    if qt == "Complete" and target in MODES and source in MODES and value > 0:
        return "winStage", {"mode": ("modes", source)}
    if qt == "Count" and target == "HellNight" and source == "HellMode":
        return "hellBest", {}
    if qt == "Count" and target == "Gold" and source == "OlympusMode":
        return "olympusGold", {}
    if qt == "Upgrade" and target == "Skill" and source in TROOP_TARGETS:
        return "upgradeSkill", {"troop": troop(source)}
    if qt == "Upgrade" and target in TROOP_TARGETS:
        return "upgradeTalent", {"troop": troop(target)}
    if qt == "Use" and target == "NotUseMagicBook":
        return "noBook", {}
    if qt == "Use" and target in BOOK_TARGETS:
        return "useBook", {"book": ("books", target)}
    if qt == "Use" and target == "None" and source in ARTIFACT_TARGETS:
        return "wearSet", {"set": ("sets", ARTIFACT_TARGETS[source])}
    if qt == "Use" and target == "Chest":
        return "openChest", {}
    if qt == "Unlock" and target in ARTIFACT_TARGETS:
        return "unlockSet", {"set": ("sets", ARTIFACT_TARGETS[target])}
    if qt == "Unlock" and target == "LevelSkillReached" and source in TROOP_TARGETS:
        return "skillLevel", {"troop": troop(source)}
    raise SystemExit("no text pattern for the quest %s %s %s %d %d; add one to gen_texts.quest_pattern"
                     % (qt, target, source, value, count))


def quest_text(lang, part, row):
    qt, target, source, value, count = row
    pattern, words = quest_pattern(qt, target, source, value, count)
    slots = {"count": count, "value": value}
    for slot, (group, name) in words.items():
        slots[slot] = lang.word("troops" if group == "troop" else group, name)
    # A text for a count of one, where the language needs it ("a chest", not "1 chests").
    if count == 1 and part + "One" in lang.lookup(["formats", "quests", pattern]):
        part += "One"
    return lang.fill(["quests", pattern, part], slots)


def quest_texts(lang):
    out = {}
    for identifier, qt, target, source, value, count, _, _ in datagen.load_table("achievements.json")["achievements"]:
        out[identifier + "_DESC"] = quest_text(lang, "desc", (qt, target, source, value, count))
    for d, entries in enumerate(datagen.load_table("eventquests.json")["days"]):
        for i, (qt, target, source, value, count, _) in enumerate(entries):
            key = "EVENT_QUEST_DAY%d_%d" % (d + 1, i + 1)
            out[key + "_NAME"] = quest_text(lang, "name", (qt, target, source, value, count))
            out[key + "_DESC"] = quest_text(lang, "desc", (qt, target, source, value, count))
    return out


def generated_terms(lang):
    out = {}
    for part in (item_names, book_names, unit_names, talent_texts, quest_texts):
        for key, text in part(lang).items():
            if key in out:
                lang.fail("%s is made twice" % key)
            out[key] = text
    return out


def read_languages():
    tables = {}
    for file in sorted(os.listdir(LANGUAGES)):
        if file.endswith(".json"):
            with open(os.path.join(LANGUAGES, file), encoding="utf-8") as f:
                table = json.load(f)
            if table.get("code") + ".json" != file:
                raise SystemExit("tables/localization/%s: its code is %r" % (file, table.get("code")))
            tables[table["code"]] = Language(table)
    if FIRST not in tables:
        raise SystemExit("tables/localization lacks %s.json" % FIRST)
    return tables


def main():
    languages = read_languages()
    order = None
    for code in [FIRST] + sorted(c for c in languages if c != FIRST):
        lang = languages[code]
        hand = lang.table["terms"]
        made = generated_terms(lang)
        both = sorted(set(hand) & set(made))
        if both:
            lang.fail("terms holds %s, which the generator makes; drop it from terms" % ", ".join(both))
        terms = dict(hand)
        terms.update(made)
        if order is None:
            order = list(terms)
        else:
            missing = [k for k in order if k not in terms]
            extra = [k for k in terms if k not in order]
            if missing or extra:
                lang.fail("differs from %s.json: lacks [%s], has more [%s]" % (FIRST, ", ".join(missing), ", ".join(extra)))
            terms = {k: terms[k] for k in order}
        path = os.path.join(datagen.RESOURCES, "Localization", code + ".json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = json.load(f).get("terms", {})
            kept = [k for k in old if k not in terms]
            if kept:
                print("Localization/%s.json: kept %d term(s) that tables/localization/%s.json lacks; move them there: %s"
                      % (code, len(kept), code, ", ".join(kept)), file=sys.stderr)
                for k in kept:
                    terms[k] = old[k]
        datagen.write_json("Localization/%s.json" % code,
                           {"language": lang.table["language"], "code": code, "terms": terms})


if __name__ == "__main__":
    main()
