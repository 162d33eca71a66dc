#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// Light bursts from the target and throws down every enemy around it, hurting most those
// nearest to it.
class ChainsOfLight : public Ability {
    HELLAS_COMPONENT(ChainsOfLight)
public:
    static void Reflect(engine::TypeBuilder<ChainsOfLight>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& AoeRanges() const { return aoeRanges; }
    float AoeRange() const { return aoeRange; }

    // Raised by talents at spawn; cleared when the troop leaves the field.
    float BonusAOEAffectPercent = 0.0f;

    // Settings for code and tests (templates set them through the field table).
    void SetAoeRanges(std::vector<float> v) { aoeRanges = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;
    void OnDisable() override;

private:
    float aoeRange = 1.0f;
    float maxAffectPercent = 50.0f;
    std::string vfxImpact;
    std::vector<float> aoeRanges;
    float templateAoeRange = 1.0f;
    std::vector<Troop*> found;
};
