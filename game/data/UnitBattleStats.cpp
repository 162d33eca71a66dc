/*
 * Describes a unit's ten battle numbers and combines them by adding and scaling. Both operators
 * build a new value and leave their operands alone. A new stat must be added to Reflect and both
 * operators, or their results would keep it at 0; the defaulted comparison picks it up by itself.
 */
#include "game/data/UnitBattleStats.h"

HELLAS_REGISTER_RECORD(UnitBattleStats)

void UnitBattleStats::Reflect(engine::TypeBuilder<UnitBattleStats>& t) {
    t.Field("hitPoint", &UnitBattleStats::hitPoint)
        .Field("damageBlock", &UnitBattleStats::damageBlock)
        .Field("attackDamage", &UnitBattleStats::attackDamage)
        .Field("attackRange", &UnitBattleStats::attackRange)
        .Field("sightRange", &UnitBattleStats::sightRange)
        .Field("baseAttackTime", &UnitBattleStats::baseAttackTime)
        .Field("movementSpeed", &UnitBattleStats::movementSpeed)
        .Field("criticalChance", &UnitBattleStats::criticalChance)
        .Field("reduceSpawnTimePercent", &UnitBattleStats::reduceSpawnTimePercent)
        .Field("attackKillPercent", &UnitBattleStats::attackKillPercent);
}

// Adds attack times as well, so a bonus that quickens attacks must carry a negative time: 1.5 plus
// -0.25 gives 1.25.
UnitBattleStats UnitBattleStats::operator+(const UnitBattleStats& o) const {
    UnitBattleStats r;
    r.hitPoint = hitPoint + o.hitPoint;
    r.damageBlock = damageBlock + o.damageBlock;
    r.attackDamage = attackDamage + o.attackDamage;
    r.attackRange = attackRange + o.attackRange;
    r.sightRange = sightRange + o.sightRange;
    r.baseAttackTime = baseAttackTime + o.baseAttackTime;
    r.movementSpeed = movementSpeed + o.movementSpeed;
    r.criticalChance = criticalChance + o.criticalChance;
    r.reduceSpawnTimePercent = reduceSpawnTimePercent + o.reduceSpawnTimePercent;
    r.attackKillPercent = attackKillPercent + o.attackKillPercent;
    return r;
}

UnitBattleStats UnitBattleStats::operator*(float k) const {
    UnitBattleStats r;
    r.hitPoint = hitPoint * k;
    r.damageBlock = damageBlock * k;
    r.attackDamage = attackDamage * k;
    r.attackRange = attackRange * k;
    r.sightRange = sightRange * k;
    r.baseAttackTime = baseAttackTime / k;
    r.movementSpeed = movementSpeed * k;
    r.criticalChance = criticalChance * k;
    r.reduceSpawnTimePercent = reduceSpawnTimePercent * k;
    r.attackKillPercent = attackKillPercent * k;
    return r;
}
