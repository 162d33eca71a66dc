/*
 * Describes the stage configuration and its nested records to the reflection system, so that their
 * members can be found by name. A stage contains lists of talents, production lines and bosses,
 * and a boss contains battle stats, so describing a stage relies on the descriptions of those
 * inner types too. Each Reflect pairs a name with a member pointer; no stage logic runs here.
 * These names are plain fields without short keys, unlike those of the saved player records.
 */
#include "game/data/StageScenarioScriptableObject.h"

// The inner record types are registered along with the stage that holds them. A new record type
// used in a stage needs both this registration and a Reflect of its own.
HELLAS_REGISTER_RECORD(PlayerTroopTalent)
HELLAS_REGISTER_RECORD(BotTroopSet)
HELLAS_REGISTER_RECORD(LateGameBoss)
HELLAS_REGISTER_RECORD(StageScenarioScriptableObject)

void PlayerTroopTalent::Reflect(engine::TypeBuilder<PlayerTroopTalent>& t) {
    // Keeps a troop and its list of levels together in one entry, so levels do not depend on the
    // position of the troop in another list.
    t.Field("troop", &PlayerTroopTalent::troop).Field("defaultLevels", &PlayerTroopTalent::defaultLevels);
}

void BotTroopSet::Reflect(engine::TypeBuilder<BotTroopSet>& t) {
    // Adding a member to the class does not add it here. Without a line in this chain, the
    // reflection system has no entry for the new member.
    t.Field("troop", &BotTroopSet::troop)
        .Field("spawnRate", &BotTroopSet::spawnRate)
        .Field("spawnLimit", &BotTroopSet::spawnLimit)
        .Field("mutationTalentRate", &BotTroopSet::mutationTalentRate)
        .Field("mutationSpellRate", &BotTroopSet::mutationSpellRate)
        .Field("artifact", &BotTroopSet::artifact)
        .Field("applySkinArtifact", &BotTroopSet::applySkinArtifact)
        .Field("priorityDetectEnemy", &BotTroopSet::priorityDetectEnemy);
}

void LateGameBoss::Reflect(engine::TypeBuilder<LateGameBoss>& t) {
    // battleStats is a nested record, described by UnitBattleStats::Reflect, so its numbers form a
    // group under this name instead of sitting beside the boss's other members.
    t.Field("troopName", &LateGameBoss::troopName)
        .Field("battleStats", &LateGameBoss::battleStats)
        .Field("artifact", &LateGameBoss::artifact)
        .Field("applySkinArtifact", &LateGameBoss::applySkinArtifact)
        .Field("priorityDetectEnemy", &LateGameBoss::priorityDetectEnemy)
        .Field("autoSpeelChance", &LateGameBoss::autoSpeelChance)
        .Field("delayedSpawnTime", &LateGameBoss::delayedSpawnTime)
        .Field("mutationNotEvadeRate", &LateGameBoss::mutationNotEvadeRate)
        .Field("vfxReveal", &LateGameBoss::vfxReveal);
}

void StageScenarioScriptableObject::Reflect(engine::TypeBuilder<StageScenarioScriptableObject>& t) {
    using S = StageScenarioScriptableObject;
    // The string is the member's outside name and the pointer its place in memory. Renaming only
    // the C++ member keeps existing data readable, while changing the string means the data must
    // change with it.
    t.Field("introHeader", &S::introHeader)
        .Field("introBody", &S::introBody)
        .Field("playerAlterCastle", &S::playerAlterCastle)
        .Field("playerDefaultGuardian", &S::playerDefaultGuardian)
        .Field("playerDefaultFoods", &S::playerDefaultFoods)
        .Field("playerDefaultTroops", &S::playerDefaultTroops)
        .Field("playerTroopTalentTest", &S::playerTroopTalentTest)
        .Field("castleTemplate", &S::castleTemplate)
        .Field("castleHitPoint", &S::castleHitPoint)
        .Field("botDefaultFoods", &S::botDefaultFoods)
        .Field("botDefaultTroops", &S::botDefaultTroops)
        .Field("botReinforcementTroops", &S::botReinforcementTroops)
        .Field("attackFrequencyMinTime", &S::attackFrequencyMinTime)
        .Field("attackFrequencyMaxTime", &S::attackFrequencyMaxTime)
        .Field("powerDiffThresholdToDef", &S::powerDiffThresholdToDef)
        .Field("powerDiffThresholdToAtk", &S::powerDiffThresholdToAtk)
        .Field("spawnFrequencyMinTime", &S::spawnFrequencyMinTime)
        .Field("spawnFrequencyMaxTime", &S::spawnFrequencyMaxTime)
        .Field("botTroopSet", &S::botTroopSet)
        .Field("waveScenarios", &S::waveScenarios)
        .Field("unlockTroops", &S::unlockTroops)
        .Field("goldBonus", &S::goldBonus)
        .Field("expBonus", &S::expBonus)
        .Field("environmentStyle", &S::environmentStyle)
        .Field("bosses", &S::bosses)
        .Field("battleBosses", &S::battleBosses)
        .Field("meatPositionChange", &S::meatPositionChange)
        .Field("limitNumberTroop", &S::limitNumberTroop)
        .Field("numberDefensePerUnit", &S::numberDefensePerUnit)
        .Field("limitNumberDefenseEnemy", &S::limitNumberDefenseEnemy)
        .Field("numberDefenseAllyPerUnit", &S::numberDefenseAllyPerUnit)
        .Field("limitNumberDefenseAlly", &S::limitNumberDefenseAlly)
        .Field("lockTroops", &S::lockTroops)
        .Field("limitTimeBattleSeconds", &S::limitTimeBattleSeconds)
        .Field("limitMeatBattle", &S::limitMeatBattle);
}
