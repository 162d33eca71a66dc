#pragma once
#include "engine/reflect/TypeBuilder.h"

// A unit's battle numbers, copied by value. `...Percent` members are fractions 0 to 1.
class UnitBattleStats {
public:
    HELLAS_RECORD(UnitBattleStats)
    static void Reflect(engine::TypeBuilder<UnitBattleStats>& t);

    float hitPoint = 0.0f;
    float damageBlock = 0.0f;
    float attackDamage = 0.0f;
    float attackRange = 0.0f;
    float sightRange = 0.0f;
    float baseAttackTime = 0.0f;
    float movementSpeed = 0.0f;
    float criticalChance = 0.0f;
    float reduceSpawnTimePercent = 0.0f;
    float attackKillPercent = 0.0f;

    UnitBattleStats operator+(const UnitBattleStats& o) const;
    // A stronger unit also attacks faster: the attack time is divided by the factor.
    UnitBattleStats operator*(float k) const;
    bool operator==(const UnitBattleStats&) const = default;
};
