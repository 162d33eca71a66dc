#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// A blow at the legs: it throws the target down unless the target stands much taller than the
// striker. Its level shortens the cooldown.
class CripplingStrikes : public Ability {
    HELLAS_COMPONENT(CripplingStrikes)
public:
    static void Reflect(engine::TypeBuilder<CripplingStrikes>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& Cooldowns() const { return cooldowns; }
    // Settings for code and tests (templates set them through the field table).
    void SetCooldowns(std::vector<float> v) { cooldowns = std::move(v); }

private:
    std::string vfxSplash;
    std::vector<float> cooldowns;
};
