"""Writes the 159 campaign stage records (53 stages x 3 difficulties) from tables/campaign.json."""

import os
import random

import datagen
import gen_units

DIFFICULTIES = [(0, "easy"), (1, "normal"), (2, "hard")]


def lerp(curve, t):
    return curve[0] + (curve[1] - curve[0]) * t


def chapter_of(table, stage):
    for c in table["chapters"]:
        if c["first"] <= stage <= c["last"]:
            return c
    raise SystemExit("campaign.json: stage %d is in no chapter" % stage)


def has_template(name):
    return os.path.exists(os.path.join(datagen.RESOURCES, "UnitsPrefabs", name + ".prefab"))


def played_by(table, name):
    """A roster troop, refused when the game has no template of that name."""
    if not has_template(name):
        raise SystemExit("campaign.json: %s has no template" % name)
    return name


def boss(units, name, scale, artifact, t, delay, reveal, table, block=None):
    base = units[name]
    stats = {k: base[k] for k in gen_units.BATTLE}
    for k in ("hitPoint", "attackDamage", "damageBlock"):
        stats[k] = round(stats[k] * scale, 1)
    # Armour scaled with the rest can outgrow the chapter's attacks: a boss that takes only the
    # least of hits outlasts any battle. A set armour is kept as it stands.
    if block is not None:
        stats["damageBlock"] = block
    return {
        "troopName": datagen.troop(played_by(table, name)),
        "battleStats": stats,
        "artifact": datagen.CLOTH[artifact],
        "applySkinArtifact": artifact != "None",
        "priorityDetectEnemy": datagen.PRIORITY["Default"],
        "autoSpeelChance": int(round(30 + 30 * t)),
        "delayedSpawnTime": delay,
        "mutationNotEvadeRate": round(0.3 + 0.4 * t, 2),
        "vfxReveal": reveal,
    }


def stage_record(table, units, stage, difficulty):
    curves = table["curves"]
    f = table["difficulty"][difficulty]
    over = dict(table["overrides"].get(str(stage), {}))
    over.update(table.get("tuning", {}).get(difficulty, {}).get(str(stage), {}))
    chapter = chapter_of(table, stage)
    t = (stage - 1) / (table["stages"] - 1)
    castle_less = stage in table["castleLess"]
    hard = difficulty == "hard"
    artifact = chapter["artifact"] if hard else "None"
    # One draw of the waves for all three difficulties, hard's: an easier wave is the first troops
    # of the harder one, so no difficulty sends heavier waves than the one above it.
    rng = random.Random(stage * 10 + 2)

    available = [r for r in chapter["roster"] if r[1] <= stage]
    span = max(1, chapter["last"] - chapter["first"])
    mutation = lerp(curves["mutationRate"], t) * f["mutationRate"]
    production = over.get("botTroopSet")
    if production is None:
        production = []
        for name, first, rate, limit in available:
            grown = 1 + (limit - 1) * (stage - first) / max(1, chapter["last"] - first)
            production.append([name, rate, int(round(grown)) + (1 if hard else 0)])
    # Lines of one troop become one line: the production counts troops by template.
    merged = {}
    for name, rate, limit in production:
        key = played_by(table, name)
        if key in merged:
            merged[key][1] = max(merged[key][1], rate)
            merged[key][2] += limit
        else:
            merged[key] = [name, rate, limit]
    production = list(merged.values())
    bot_troop_set = [{
        "troop": datagen.troop(played_by(table, name)),
        "spawnRate": round(min(1.0, rate * f["spawnRate"]), 3),
        "spawnLimit": limit,
        "mutationTalentRate": round(mutation, 3),
        "mutationSpellRate": round(mutation * 0.5, 3),
        "artifact": datagen.CLOTH[artifact],
        "applySkinArtifact": artifact != "None",
        "priorityDetectEnemy": datagen.PRIORITY["Bowman" if hard and "Bowman" in name else "Default"],
    } for name, rate, limit in production]

    wave_count = over.get("waves", int(round(lerp(curves["waveCount"], t))) + (3 if castle_less else 0))
    def size_on(factors):
        return max(1, int(round(lerp(curves["waveSize"], t) * factors["waveSize"])))
    wave_size = size_on(f)
    drawn = max(size_on(table["difficulty"][d]) for _, d in DIFFICULTIES)
    names = [r[0] for r in available] or [production[0][0]]
    # Waves draw troops as often as the roster trains them: the heavy kinds stay rare.
    weights = [r[2] for r in available] or [1.0]
    wave_troops = over.get("waveTroops")
    if wave_troops is None:
        wave_troops = [rng.choices(names, weights, k=drawn)[:wave_size] for _ in range(wave_count)]
    waves = []
    for i, troops in enumerate(wave_troops):
        waves.append({
            "delayedSpawnTime": (8 if castle_less else 50) if i == 0 else (35 if castle_less else 40),
            "delayedPushTime": 4 + i,
            "mutationRate100": round(mutation * 100, 1),
            "troops": [datagen.troop(played_by(table, n)) for n in troops],
        })

    reinforcement = over.get("reinforcement")
    if reinforcement is None:
        n = 0 if stage < 3 else 2 + (stage - chapter["first"]) // 3 + {"easy": -1, "normal": 0, "hard": 1}[difficulty]
        pool = chapter["reinforcement"]
        reinforcement = [pool[i % len(pool)] for i in range(max(0, n))]
    if castle_less:
        reinforcement = []

    boss_scale = lerp(curves["bossScale"], t) * f["bossScale"]
    bosses, battle_bosses = [], []
    if not castle_less:
        late = chapter["lateBoss"]
        # A boss's own "scale" evens out how far its stats file stands above the chapter, and its
        # "damageBlock" keeps its armour within reach of the chapter's attacks.
        if stage in late["stages"]:
            scale = boss_scale * late.get("scale", 1.0)
            bosses.append(boss(units, late["troop"], scale, artifact, t, 0, table["bossReveal"], table,
                               late.get("damageBlock")))
            if stage == table["stages"]:
                bosses.append(boss(units, chapter["roster"][-1][0], scale, artifact, t, 0, table["bossReveal"], table))
        fight = chapter["battleBoss"]
        if stage in fight["stages"]:
            scale = boss_scale * fight.get("scale", 1.0)
            battle_bosses.append(boss(units, fight["troop"], scale, artifact, t, fight["delay"], table["bossReveal"], table))

    normal_gold = table["reward"]["normalGold"][0] + table["reward"]["normalGold"][1] * (stage - 1)
    exp = table["reward"]["exp"][0] + table["reward"]["exp"][1] * (stage - 1)
    intro = stage in table["intro"]
    player_troops = over.get("playerDefaultTroops",
                             ["Hunter"] if stage < 5 else ["Hunter", "Hunter"] if stage < 20 else ["Hunter", "Hunter", "SwordMan"])
    bot_troops = over.get("botDefaultTroops", [names[0]] * (1 + stage // 15))

    def cast(names):
        return datagen.troops(played_by(table, n) for n in names)

    def curve(name, factor):
        # "<curve>Scale" stretches a stage's point on the curve, difficulty factor kept; a plain
        # "<curve>" sets the value outright.
        return over.get(name, lerp(curves[name], t) * factor * over.get(name + "Scale", 1.0))

    return {
        "introHeader": "STORYMODE_%d_INTRO_CAP" % stage if intro else "",
        "introBody": "STORYMODE_%d_INTRO_DESC" % stage if intro else "",
        "playerAlterCastle": "",
        "playerDefaultGuardian": datagen.GODS[table["guardians"].get(str(stage), "None")],
        "playerDefaultFoods": int(round(curve("playerDefaultFoods", f["playerDefaultFoods"]))),
        "playerDefaultTroops": cast(player_troops),
        "playerTroopTalentTest": [],
        "castleTemplate": "" if castle_less else chapter["castle"],
        "castleHitPoint": float(round(curve("castleHitPoint", f["castleHitPoint"]), -1)),
        "botDefaultFoods": int(round(curve("botDefaultFoods", f["botDefaultFoods"]))),
        "botDefaultTroops": cast(bot_troops),
        "botReinforcementTroops": cast(reinforcement),
        "attackFrequencyMinTime": round(curve("attackFrequencyMinTime", f["attackFrequency"]), 2),
        "attackFrequencyMaxTime": round(curve("attackFrequencyMaxTime", f["attackFrequency"]), 2),
        "powerDiffThresholdToDef": 0.2,
        "powerDiffThresholdToAtk": 0.8,
        "spawnFrequencyMinTime": round(curve("spawnFrequencyMinTime", f["spawnFrequency"]), 2),
        "spawnFrequencyMaxTime": round(curve("spawnFrequencyMaxTime", f["spawnFrequency"]), 2),
        "botTroopSet": bot_troop_set,
        "waveScenarios": waves,
        "unlockTroops": [datagen.LOCKED[n] for n in table["unlocks"].get(str(stage), [])],
        "goldBonus": datagen.round_half_even(normal_gold * f["gold"]),
        "expBonus": int(round(exp * f["exp"])),
        "environmentStyle": chapter["env"],
        "bosses": bosses,
        "battleBosses": battle_bosses,
        "meatPositionChange": float(over.get("meatPositionChange", chapter.get("meatPositionChange", 0.0))),
        "limitNumberTroop": 50,
        "numberDefensePerUnit": 3,
        "limitNumberDefenseEnemy": 3,
        "numberDefenseAllyPerUnit": 3,
        "limitNumberDefenseAlly": 3,
        "lockTroops": [],
        "limitTimeBattleSeconds": 0,
        "limitMeatBattle": 0,
    }


def main():
    table = datagen.load_table("campaign.json")
    units = gen_units.read_rows()
    for stage in range(1, table["stages"] + 1):
        for number, difficulty in DIFFICULTIES:
            datagen.write_asset(datagen.stage_path(number, stage), "StageScenarioScriptableObject",
                                stage_record(table, units, stage, difficulty))


if __name__ == "__main__":
    main()
