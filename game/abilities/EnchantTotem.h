#pragma once
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/abilities/Ability.h"

// A blast just ahead of the owner that hurts and fells the enemies around it; it glows from the
// clip's effect cue to the blast.
class EnchantTotem : public Ability {
    HELLAS_COMPONENT(EnchantTotem)
public:
    static void Reflect(engine::TypeBuilder<EnchantTotem>& t);

    void OnEventEmit(const std::string& eventName) override;
    void OnEnd() override;

    engine::Handle<engine::ParticleSystem> particleFx;
    std::string vfxImpactAOE;
    float aoeRange = 3.0f;
    float aoeAffectPercent = 100.0f;
    float bonusDamagePercent = 100.0f;

protected:
    void Awake() override;

private:
    std::vector<Troop*> found;
};
