#pragma once
#include "game/units/Unit.h"

// A side's castle; taken from the castle pool by template name.
class Castle : public Unit {
    HELLAS_COMPONENT(Castle)
public:
    // Percent added to the built-in archers' damage by the castle's talents.
    float BonusArcherDamageMult = 0.0f;

protected:
    void OnDisable() override {
        Unit::OnDisable();
        BonusArcherDamageMult = 0.0f;
    }
};
