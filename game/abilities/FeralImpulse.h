#pragma once
#include "game/abilities/Ability.h"

// Never cast: now and then the owner's hit heals it by more than it deals and fells the victim.
class FeralImpulse : public Ability {
    HELLAS_COMPONENT(FeralImpulse)
public:
    static void Reflect(engine::TypeBuilder<FeralImpulse>& t);

    bool CheckIsReady() override { return false; }
    bool ApplyAttackModifier(Unit* victim, float damage) override;

    float lifeSteelPercent = 150.0f;
};
