/*
 * Defines the data of one campaign stage: texts, starting forces, opponent settings, waves,
 * rewards and limits. The smaller records are held by value in vectors, so a stage owns its whole
 * configuration and copying it copies those lists as well. The types hold no logic and check
 * nothing; limits and paired minimum and maximum times are stored as given. The initial values
 * describe a stage built without any data.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/UnitBattleStats.h"
#include "game/data/WaveScenario.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"

// The environment scene of a stage: "Level_" and the style as two digits.
enum class EnvironmentStyle : std::int32_t { Default = 0, Style1 = 1, Style2 = 2, Style3 = 3 };

// One troop with the talent levels given to it; a stage holds a list of these in
// playerTroopTalentTest.
class PlayerTroopTalent {
public:
    HELLAS_RECORD(PlayerTroopTalent)
    static void Reflect(engine::TypeBuilder<PlayerTroopTalent>& t);

    PlayerOwnedUnits troop = PlayerOwnedUnits::Castle;
    // Empty until filled, so code reading a level by index must check the size first.
    std::vector<std::int32_t> defaultLevels;
};

// One production line of the computer opponent.
class BotTroopSet {
public:
    HELLAS_RECORD(BotTroopSet)
    static void Reflect(engine::TypeBuilder<BotTroopSet>& t);

    AllTroopName troop = AllTroopName::Hunter;
    float spawnRate = 0.0f;
    std::int32_t spawnLimit = 0;
    float mutationTalentRate = 0.0f;
    float mutationSpellRate = 0.0f;
    TroopClothSets artifact = TroopClothSets::None;
    bool applySkinArtifact = false;
    PriorityUnitType priorityDetectEnemy = PriorityUnitType::Default;
};

// A boss that joins late in the battle with stats of its own.
class LateGameBoss {
public:
    HELLAS_RECORD(LateGameBoss)
    static void Reflect(engine::TypeBuilder<LateGameBoss>& t);

    AllTroopName troopName = AllTroopName::Hunter;
    // Held by value, so each boss entry has its own numbers and changing one does not affect
    // another.
    UnitBattleStats battleStats;
    TroopClothSets artifact = TroopClothSets::None;
    bool applySkinArtifact = false;
    PriorityUnitType priorityDetectEnemy = PriorityUnitType::Default;
    // A whole number, unlike the float rates beside it: assigning 0.5 would store 0.
    std::int32_t autoSpeelChance = 0;
    float delayedSpawnTime = 0.0f;
    float mutationNotEvadeRate = 0.0f;
    std::string vfxReveal;  // effect template name
};

// One campaign stage at one difficulty.
class StageScenarioScriptableObject {
public:
    HELLAS_RECORD(StageScenarioScriptableObject)
    static void Reflect(engine::TypeBuilder<StageScenarioScriptableObject>& t);

    std::string introHeader;
    std::string introBody;
    std::string playerAlterCastle;  // castle template name; empty for the usual fortress
    AllGodsName playerDefaultGuardian = AllGodsName::None;
    std::int32_t playerDefaultFoods = 0;
    std::vector<AllTroopName> playerDefaultTroops;
    std::vector<PlayerTroopTalent> playerTroopTalentTest;
    std::string castleTemplate;  // castle template name; empty for no enemy castle
    float castleHitPoint = 1000.0f;
    std::int32_t botDefaultFoods = 0;
    std::vector<AllTroopName> botDefaultTroops;
    std::vector<AllTroopName> botReinforcementTroops;
    // The minimum should not exceed the maximum in this pair or the spawn pair below; the record
    // itself does not enforce it.
    float attackFrequencyMinTime = 5.0f;
    float attackFrequencyMaxTime = 10.0f;
    float powerDiffThresholdToDef = 0.2f;
    float powerDiffThresholdToAtk = 0.8f;
    float spawnFrequencyMinTime = 1.0f;
    float spawnFrequencyMaxTime = 2.0f;
    std::vector<BotTroopSet> botTroopSet;
    std::vector<WaveScenario> waveScenarios;
    std::vector<DefaultLockedTroops> unlockTroops;
    std::int32_t goldBonus = 1000;
    std::int32_t expBonus = 50;
    EnvironmentStyle environmentStyle = EnvironmentStyle::Default;
    // This list and battleBosses share one element type but are separate: an entry added to one
    // does not appear in the other.
    std::vector<LateGameBoss> bosses;
    std::vector<LateGameBoss> battleBosses;
    float meatPositionChange = 0.0f;
    std::int32_t limitNumberTroop = 50;
    std::int32_t numberDefensePerUnit = 3;
    std::int32_t limitNumberDefenseEnemy = 3;
    std::int32_t numberDefenseAllyPerUnit = 3;
    std::int32_t limitNumberDefenseAlly = 3;
    std::vector<UnitType> lockTroops;
    std::int32_t limitTimeBattleSeconds = 0;
    std::int32_t limitMeatBattle = 0;
};
