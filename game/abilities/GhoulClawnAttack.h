#pragma once
#include "game/abilities/Ability.h"

// The ghoul's claw: a plain blow that knocks its troop target down unless the target stands
// much taller than the ghoul.
class GhoulClawnAttack : public Ability {
    HELLAS_COMPONENT(GhoulClawnAttack)
public:
    static void Reflect(engine::TypeBuilder<GhoulClawnAttack>&) {}

    void OnEventEmit(const std::string& eventName) override;
};
