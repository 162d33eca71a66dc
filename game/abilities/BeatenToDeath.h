#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// A ground-shaking blow: everything in front of the target is hit and stunned, less so the
// farther it stands from the target.
class BeatenToDeath : public Ability {
    HELLAS_COMPONENT(BeatenToDeath)
public:
    static void Reflect(engine::TypeBuilder<BeatenToDeath>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& AttackPercents() const { return attackPercents; }
    float AttackPercent() const { return attackPercent; }
    float StunDuration() const { return stunDuration; }

    // Settings for code and tests (templates set them through the field table).
    void SetAttackPercents(std::vector<float> v) { attackPercents = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    float stunDuration = 3.0f;
    float aoeAffectPercent = 80.0f;
    float attackPercent = 100.0f;
    std::string vfxImpactAOE;
    std::vector<float> attackPercents;
    float templateAttackPercent = 100.0f;
    std::vector<Troop*> found;
};
