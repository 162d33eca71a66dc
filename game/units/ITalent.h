#pragma once

#include <cstdint>

#include "game/data/UnitBattleStats.h"

class Talent;

// What a unit asks of its talents (components beside it, in component order); the talent base
// above implements it.
class ITalent {
public:
    virtual Talent* AsTalent() = 0;
    virtual void SetLevel(std::int32_t value) = 0;
    virtual UnitBattleStats CalculateBonusStats() = 0;

protected:
    ~ITalent() = default;
};
