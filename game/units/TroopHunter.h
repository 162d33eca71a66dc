#pragma once
#include "game/units/Troop.h"

// A troop that harvests dead deer and carries the meat to its castle.
class TroopHunter : public Troop {
    HELLAS_COMPONENT(TroopHunter)
public:
    static void Reflect(engine::TypeBuilder<TroopHunter>&) {}
    float HoldingFoods = 0.0f;
};
