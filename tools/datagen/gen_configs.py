"""Writes the configuration assets loaded by resource path ("GamePlayData", "GodEquipmentData",
"RewardConfigData", "ChestConfiguration", "AchievementData", "EventQuestsData",
"OlympusLevelsData", "HellModeSetting", "MagicBookData", "TutorialStepsData") from tables/*.json."""

import random

import datagen

SET_ICON_NAMES = ["demeter", "achlys", "chronos", "ares", "hades"]
TROOP_ICON_NAMES = ["hunter", "swordman", "bowman", "hoplite", "priest", "cyclops"]


def enum(table, name, what):
    if name not in table:
        raise SystemExit("unknown %s: %s" % (what, name))
    return table[name]


def stats(rows):
    return [{"key": k, "value": v, "isPercent": p} for k, v, p in rows]


def wave(delayed_spawn, delayed_push, mutation, troops):
    return {"delayedSpawnTime": delayed_spawn, "delayedPushTime": delayed_push,
            "mutationRate100": mutation, "troops": datagen.troops(troops)}


def game_play():
    table = datagen.load_table("gameplay.json")
    costs = table["levelCosts"]
    entries = []
    for unit, slots in table["units"].items():
        skills = []
        for slot in slots:
            limit = slot["limit"]
            levels = -(-limit // 10)  # one cost entry per skill level below the limit
            if levels > len(costs):
                raise SystemExit("gameplay.json: %s needs %d cost levels, the table has %d" % (unit, levels, len(costs)))
            skills.append({"items": [datagen.items(c) for c in costs[:levels]],
                           "limitEnhanceLevel": limit, "canUpgradeSkill": slot.get("canUpgrade", True)})
        entries.append({"unitType": enum(datagen.UNIT_TYPE, unit, "unit kind"), "upgradeSkills": skills})
    datagen.write_asset("GamePlayData", "GamePlayConfigScriptableObject", {"upgradeSkills": entries})


def god_equipment():
    table = datagen.load_table("equipment.json")
    sets = []
    for name, entry in table["sets"].items():
        sets.append({
            "equipment": enum(datagen.CLOTH, name, "costume set"),
            "description": "ARTIFACT_%s_DESC" % name.upper(),
            "fullEquipedDescription": "ARTIFACT_%s_FULL_DESC" % name.upper(),
            "price": entry["price"],
            "vfxEquips": entry["vfx"],
            "stats": stats(entry["stats"]),
        })
    datagen.write_asset("GodEquipmentData", "GodEquipmentScriptableObject", {"equipmentSets": sets})


def reward_config():
    t = datagen.load_table("rewards.json")
    datagen.write_asset("RewardConfigData", "RewardConfigScriptableObject", {
        "SevenDayCheckinRewards": [datagen.items(day) for day in t["SevenDayCheckinRewards"]],
        "NewSevenDayCheckinRewards": [datagen.items(day) for day in t["NewSevenDayCheckinRewards"]],
        "playAdsRewards": datagen.items(t["playAdsRewards"]),
        "dailyRewardsVideo": [datagen.items(watch) for watch in t["dailyRewardsVideo"]],
    })


def chest_config():
    t = datagen.load_table("chests.json")
    icons = ["Icons/icon_artifacts_coin"]
    icons += ["Icons/icon_artifacts/icon_artifacts_%s_%s" % (s, u) for s in SET_ICON_NAMES for u in TROOP_ICON_NAMES]
    icons += ["SmallIcons/icon_magic_new_%02d" % (i + 1) for i in range(9)]
    tiers = []
    for tier in t["tiers"]:
        tiers.append({
            "baseChance": tier["baseChance"], "luckyPointAdd": tier["luckyPointAdd"],
            "luckyThreshold": tier["luckyThreshold"], "luckyChance": tier["luckyChance"],
            "items": [{"itemType": enum(datagen.TREASURE, kind, "chest item"), "minAmount": lo, "maxAmount": hi}
                      for kind, lo, hi in tier["items"]],
        })
    datagen.write_asset("ChestConfiguration", "ChestConfigScriptableObject", {"icons": icons, "treasureChests": tiers})


def quest(entry_id, identifier, name, quest_type, target, source, source_value, count, require, rewards, icon):
    return {
        "id": entry_id,
        "identifier": identifier,
        "icon": icon,
        "name": name + "_NAME",
        "description": name + "_DESC",
        "rewards": datagen.items(rewards),
        "questType": enum(datagen.QUEST_TYPE, quest_type, "quest type"),
        "questTargetType": enum(datagen.QUEST_TARGET, target, "quest target"),
        "sourceTargetType": enum(datagen.QUEST_TARGET, source, "quest source"),
        "sourceValue": source_value,
        "count": count,
        "requireMapUnlockedToShow": require,
    }


def achievements():
    t = datagen.load_table("achievements.json")
    out = []
    for i, (identifier, qt, target, source, value, count, require, rewards) in enumerate(t["achievements"]):
        out.append(quest(i, identifier, identifier, qt, target, source, value, count, require, rewards,
                         "AchievementIcons/icon_achievement_%s" % qt.lower()))
    datagen.write_asset("AchievementData", "AchievementScriptableObject", {"achievements": out})


def event_quests():
    t = datagen.load_table("eventquests.json")
    days = []
    for d, entries in enumerate(t["days"]):
        quests = []
        for i, (qt, target, source, value, count, rewards) in enumerate(entries):
            quests.append(quest(i, "", "EVENT_QUEST_DAY%d_%d" % (d + 1, i + 1), qt, target, source, value, count, 0,
                                rewards, "AchievementIcons/icon_achievement_%s" % qt.lower()))
        days.append({"id": d, "identifier": "EVENT_DAY_%d" % (d + 1), "eventQuests": quests})
    datagen.write_asset("EventQuestsData", "EventQuestsScriptableObject", {"m_dayQuestsData": days})


def olympus():
    t = datagen.load_table("olympus.json")
    stages = []
    for i, s in enumerate(t["stages"]):
        stages.append({
            "icon": "OlympusIcons/olympus_stage_%02d" % (i + 1),
            "iconOffsetX": s["iconOffsetX"],
            "description": "OLYMPUS_%d_DESC" % (i + 1),
            "introHeader": s["header"],
            "introBody": "OLYMPUS_%d_INTRO_DESC" % (i + 1),
            "leader": s["leader"],
            "coinPerDay": s["coinPerDay"],
            "playerDefaultFood": s["food"],
            "playerDefaultTroops": datagen.troops(s["troops"]),
            "waveScenarios": [wave(spawn, push, 0, troops) for spawn, push, troops in s["waves"]],
        })
    datagen.write_asset("OlympusLevelsData", "OlympusScriptaleObject", {"stages": stages})


def hell_mode():
    t = datagen.load_table("hell.json")
    rng = random.Random(t["seed"])
    rosters = t["rosters"]
    g = t["growth"]
    nights = []
    for n in range(t["nights"]):
        roster = rosters[min(len(rosters) - 1, n * len(rosters) // t["nights"])]
        waves = []
        for w in range(g["waves"][0] + n // g["waves"][1]):
            size = g["size"][0] + g["size"][1] * n + w
            waves.append(wave(g["firstDelay"] if w == 0 else g["delay"], g["push"],
                              round(min(g["mutationCap"], g["mutation"] * n), 1),
                              [rng.choice(roster) for _ in range(size)]))
        nights.append({"waves": waves})
    datagen.write_asset("HellModeSetting", "HellModeScriptableObject", {
        "playerTroops": datagen.troops(t["playerTroops"]),
        "playertFoods": t["playertFoods"],
        "nights": nights,
        "nightmareNight": {"waves": [wave(*w) for w in t["nightmare"]]},
        "treasureRate": t["treasureRate"],
    })


def magic_books():
    t = datagen.load_table("magicbooks.json")
    items = []
    for b in t["books"]:
        number = enum(datagen.BOOK, b["type"], "magic book")
        if number <= 8:
            icon = "Icons/magic_book/item_magic_%d" % number
        else:
            icon = "FullArtifactIcons/FullArtifactIcons_%d" % (number - 8)
        items.append({
            "name": "BOOK_%s_NAME" % b["type"].upper(),
            "description": "BOOK_%s_DESC" % b["type"].upper(),
            "price": b.get("price", 0),
            "icon": icon,
            "MagicBookType": number,
            "firstCooldown": b.get("firstCooldown", 0),
            "cooldown": b.get("cooldown", 0),
            "stats": stats(b["stats"]),
        })
    datagen.write_asset("MagicBookData", "MagicBookScriptableObject", {"bookItems": items})


# Every field of a step in the asset's order, with the value a step that leaves it out gets.
TUTORIAL_STEP_DEFAULTS = {
    "description": "",
    "awakeCondition": "",
    "waitPriorityObj": "",
    "delayedAwake": 0,
    "delayedAppear": 0,
    "targetButton": "",
    "backgroundOffset": [0, 0],
    "backgroundSizeAdd": [0, 0],
    "bodyPosition": [0, 0],
    "arrowAngle": 0,
    "arrowStyle": "Default",
    "requiredClickTarget": 1,
    "isPauseGame": False,
    "isCheckpoint": True,
}


def tutorial_step(i, row):
    where = "tutorial.json: steps[%d]" % i
    unknown = sorted(set(row) - set(TUTORIAL_STEP_DEFAULTS))
    if unknown:
        raise SystemExit("%s: unknown field %s" % (where, ", ".join(unknown)))
    step = {k: row.get(k, v) for k, v in TUTORIAL_STEP_DEFAULTS.items()}
    if not step["targetButton"]:
        raise SystemExit("%s: targetButton must not be empty" % where)
    for k in ("backgroundOffset", "backgroundSizeAdd", "bodyPosition"):
        if not (isinstance(step[k], list) and len(step[k]) == 2):
            raise SystemExit("%s.%s: must be [x, y]" % (where, k))
    step["arrowStyle"] = enum(datagen.ARROW, step["arrowStyle"], "%s.arrowStyle" % where)
    return step


def tutorial():
    t = datagen.load_table("tutorial.json")
    steps = [tutorial_step(i, row) for i, row in enumerate(t["steps"])]
    datagen.write_asset("TutorialStepsData", "TutorialScriptableObject", {"steps": steps})


def main():
    game_play()
    god_equipment()
    reward_config()
    chest_config()
    achievements()
    event_quests()
    olympus()
    hell_mode()
    magic_books()
    tutorial()


if __name__ == "__main__":
    main()
