#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// A burning shot at the nearest enemy: the enemy troops around its point of impact take a hit
// and bleed for a while, less long the farther they stand from it.
class HellArrowShower : public Ability {
    HELLAS_COMPONENT(HellArrowShower)
public:
    static void Reflect(engine::TypeBuilder<HellArrowShower>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& BurnDurations() const { return burnDurations; }
    float BurnDuration() const { return burnDuration; }
    // Settings for code and tests (templates set them through the field table).
    void SetProjectileFx(std::string name) { projectileFx = std::move(name); }
    void SetVfxBurningBody(std::string name) { vfxBurningBody = std::move(name); }
    void SetBurnDurations(std::vector<float> v) { burnDurations = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    void OnArrival(const engine::Vector3& point);

    float aoeRange = 1.0f;
    float burnDPS = 12.0f;
    float burnDuration = 3.0f;
    float aoeAffectPercent = 80.0f;
    std::string projectileFx;
    std::string vfxBurningBody;
    std::vector<float> burnDurations;
    float templateBurnDuration = 3.0f;
    std::vector<Troop*> burning;  // kept so an impact searches without allocating once warm
};
