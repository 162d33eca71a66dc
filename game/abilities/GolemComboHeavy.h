#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// The golem's two-beat slam: the first effect event of a cast knocks down the troops ahead, the
// second slams the ground, hurting and stunning a wider ring with a fall-off.
class GolemComboHeavy : public Ability {
    HELLAS_COMPONENT(GolemComboHeavy)
public:
    static void Reflect(engine::TypeBuilder<GolemComboHeavy>& t);

    void OnStart() override;
    void OnEventEmit(const std::string& eventName) override;

    int EventPassedCount() const { return eventPassedCount; }

    float stunDuration = 3.0f;         // upper bound of the second beat's random stun
    float aoeAffectPercent = 80.0f;    // fall-off at one attack range
    float bonusDamagePercent = 50.0f;  // critical of the second beat
    std::string vfxImpactAOE;          // effect template name

private:
    int eventPassedCount = 0;
    std::vector<Troop*> found;  // scratch, keeps its room between casts
};
