#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// One aimed cut: a critical hit on the target.
class RazorFocus : public Ability {
    HELLAS_COMPONENT(RazorFocus)
public:
    static void Reflect(engine::TypeBuilder<RazorFocus>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& CriticalMultipliers() const { return criticalMultipliers; }
    float CriticalMultiplier() const { return criticalMultiplier; }
    // Settings for code and tests (templates set them through the field table).
    void SetCriticalMultipliers(std::vector<float> v) { criticalMultipliers = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    float criticalMultiplier = 30.0f;
    std::string vfxSplash;
    std::vector<float> criticalMultipliers;
    float templateCriticalMultiplier = 30.0f;
};
