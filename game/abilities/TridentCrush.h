#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// A slam into the narrow cone ahead of the owner, as far as it reaches: each enemy there is
// hurt, less with distance, and stunned for a random while.
class TridentCrush : public Ability {
    HELLAS_COMPONENT(TridentCrush)
public:
    static void Reflect(engine::TypeBuilder<TridentCrush>& t);

    void OnEventEmit(const std::string& eventName) override;

    float aoeAffectPercent = 80.0f;
    float bonusDamagePercent = 50.0f;
    float minStunDuration = 0.5f;
    float maxStunDuration = 2.5f;
    std::string vfxImpactAOE;

private:
    std::vector<Troop*> found;
};
