#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/UnitBattleStats.h"

// Animation and projectile settings of a unit.
class CharacterVisualStats {
public:
    HELLAS_RECORD(CharacterVisualStats)
    static void Reflect(engine::TypeBuilder<CharacterVisualStats>& t);

    float walkInjuredAdjust = 0.0f;
    float normalMoveAdjust = 0.0f;
    std::string projectileName;  // effect template of the projectile; empty for a melee unit

    bool operator==(const CharacterVisualStats&) const = default;
};

// Spawn-bar values of a unit.
class CharacterSubStats {
public:
    HELLAS_RECORD(CharacterSubStats)
    static void Reflect(engine::TypeBuilder<CharacterSubStats>& t);

    std::string name;  // display name key
    std::int32_t foodCost = 0;
    float preparingDuration = 0.0f;
    std::int32_t populationSlots = 0;

    // The sum has no name.
    CharacterSubStats operator+(const CharacterSubStats& o) const;
    bool operator==(const CharacterSubStats&) const = default;
};

// The stats file "Units/{name}" of a troop, monster or god.
class CharacterDataSet {
public:
    HELLAS_RECORD(CharacterDataSet)
    static void Reflect(engine::TypeBuilder<CharacterDataSet>& t);

    UnitBattleStats battleStats;
    CharacterVisualStats constStats;
    CharacterSubStats hudStats;

    // Every field, texts included.
    bool operator==(const CharacterDataSet&) const = default;
};

// The stats file of a castle or of the player's fortress: only its battle stats are read.
class MiscObjDataSet {
public:
    HELLAS_RECORD(MiscObjDataSet)
    static void Reflect(engine::TypeBuilder<MiscObjDataSet>& t);

    UnitBattleStats battleStats;

    bool operator==(const MiscObjDataSet&) const = default;
};
