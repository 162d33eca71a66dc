#pragma once
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/abilities/Ability.h"

// A cleave that charges with the cooldown and fires on the owner's next hit, which it replaces.
class Tidebringer : public Ability {
    HELLAS_COMPONENT(Tidebringer)
public:
    static void Reflect(engine::TypeBuilder<Tidebringer>& t);

    void ResetCooldownCounter() override;
    bool CheckIsReady() override { return false; }
    bool ApplyAttackModifier(Unit* victim, float damage) override;
    void OnOwnerUpdate(float deltaTime) override;

    bool IsCharged() const { return charged; }

    float cleaveDamage = 165.0f;
    float cleaveRadius = 6.0f;
    engine::Handle<engine::ParticleSystem> particleFx;
    std::string vfxImpact;

protected:
    void OnDisable() override;

private:
    // Kept apart from the charge sign, so a template without one still cleaves.
    bool charged = false;
    std::vector<Troop*> found;
};
