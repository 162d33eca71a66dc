#pragma once
#include "game/defs/UnitEnums.h"

// One timed buff on a unit, one per cast: casts of the same kind never merge, they act together.
struct RuntimeSpellBuff {
    TroopSpellBuff buff = TroopSpellBuff::RestoreHP;
    float value = 0.0f;
    bool isPercent = false;  // value is a percent of a base stat
    float duration = 0.0f;
    float remainingTime = 0.0f;
};
