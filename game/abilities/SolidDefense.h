#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// The troop braces itself: for a while it blocks most of the damage it takes.
class SolidDefense : public Ability {
    HELLAS_COMPONENT(SolidDefense)
public:
    static void Reflect(engine::TypeBuilder<SolidDefense>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& BlockBonusPercents() const { return blockBonusPercents; }
    float BlockBonusPercent() const { return blockBonusPercent; }
    float Duration() const { return duration; }
    // Settings for code and tests (templates set them through the field table).
    void SetBlockBonusPercents(std::vector<float> v) { blockBonusPercents = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    float blockBonusPercent = 90.0f;
    float duration = 15.0f;
    std::string vfxBuffOnBody;
    std::vector<float> blockBonusPercents;
    float templateBlockBonusPercent = 90.0f;
};
