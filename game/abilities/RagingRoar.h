#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// A roar that knocks down everything in front of the target, its critical hit weaker farther
// from the target; its level widens the reach.
class RagingRoar : public Ability {
    HELLAS_COMPONENT(RagingRoar)
public:
    static void Reflect(engine::TypeBuilder<RagingRoar>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& AoeRanges() const { return aoeRanges; }
    float BonusAOERangePercent() const { return bonusAOERangePercent; }
    // The reach of a roar: the attack range, widened by the level's percent.
    float SearchRadius() const;
    // Settings for code and tests (templates set them through the field table).
    void SetAoeRanges(std::vector<float> v) { aoeRanges = std::move(v); }
    void SetBonusAOERangePercent(float v) { bonusAOERangePercent = templateBonusAOERangePercent = v; }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    float aoeAffectPercent = 80.0f;
    float bonusDamagePercent = 50.0f;
    float bonusAOERangePercent = 0.0f;
    std::string vfxImpactAOE;
    std::vector<float> aoeRanges;
    float templateBonusAOERangePercent = 0.0f;
    std::vector<Troop*> found;
};
