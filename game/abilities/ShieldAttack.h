#pragma once
#include <string>
#include <vector>

#include "game/abilities/Ability.h"

// A shield bash: the target falls, then takes a critical hit.
class ShieldAttack : public Ability {
    HELLAS_COMPONENT(ShieldAttack)
public:
    static void Reflect(engine::TypeBuilder<ShieldAttack>& t);

    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;

    const std::vector<float>& BaseDamageBonuss() const { return baseDamageBonuss; }
    float BaseDamageBonus() const { return baseDamageBonus; }
    // Settings for code and tests (templates set them through the field table).
    void SetBaseDamageBonuss(std::vector<float> v) { baseDamageBonuss = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;

private:
    float baseDamageBonus = 75.0f;
    std::string vfxImpact;
    std::vector<float> baseDamageBonuss;
    float templateBaseDamageBonus = 75.0f;
};
