#pragma once
#include "engine/particles/ParticleSystem.h"
#include "game/abilities/Ability.h"

// A guard held for the length of its cast: hits from the front go back to their attacker.
class Bulwark : public Ability {
    HELLAS_COMPONENT(Bulwark)
public:
    static void Reflect(engine::TypeBuilder<Bulwark>& t);

    void OnStart() override;
    void OnEnd() override;
    bool ApplyDamageTakenModifier(Unit* sender, float damage) override;

    bool IsGuarding() const;

    float damageReflection = 100.0f;
    float chanceToKnock = 50.0f;
    engine::Handle<engine::ParticleSystem> psBuffFX;

private:
    bool guarding = false;
};
