#pragma once
#include "engine/particles/ParticleSystem.h"
#include "game/abilities/Ability.h"

// The chimera's horn charge: a fixed heavy blow that knocks its troop target down, whatever the
// chimera's own attack.
class ChimeraHornAttack : public Ability {
    HELLAS_COMPONENT(ChimeraHornAttack)
public:
    static void Reflect(engine::TypeBuilder<ChimeraHornAttack>& t);

    void OnStart() override;
    void OnEventEmit(const std::string& eventName) override;
    void OnEnd() override;

    float critical = 350.0f;  // the blow's damage, not a percent
    engine::Handle<engine::ParticleSystem> psChargeFX;
};
