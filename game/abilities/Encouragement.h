#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/abilities/Ability.h"

class SummonClubman;

// The summoner cheers its clubmen on: each is healed in full measure of its base hit points and
// attacks faster for a while.
class Encouragement : public Ability {
    HELLAS_COMPONENT(Encouragement)
public:
    static void Reflect(engine::TypeBuilder<Encouragement>& t);

    bool CheckIsReady() override;
    // None: the summoner does not turn to cast.
    Unit* DetermineTarget() override { return nullptr; }
    void OnEventEmit(const std::string& eventName) override;
    void Init(std::int32_t level) override;
    std::vector<std::any> GetDescriptionParams(std::int32_t level) override;
    std::vector<std::any> GetDetailsParams(std::int32_t level) override;
    // For a clip's event of that method name.
    void ActivateCharacterEffect2() { OnEventEmit(std::string()); }

    const std::vector<float>& AttackSpeedBuffPercents() const { return attackSpeedBuffPercents; }
    float AttackSpeedBuffPercent() const { return attackSpeedBuffPercent; }
    float Duration() const { return duration; }
    // Settings for code and tests (templates set them through the field table).
    void SetAttackSpeedBuffPercents(std::vector<float> v) { attackSpeedBuffPercents = std::move(v); }

protected:
    void CopyTemplateValues(const TemplateCopy& copy) override;
    void Start() override;

private:
    float duration = 5.0f;
    float attackSpeedBuffPercent = 50.0f;
    std::string vfxHealth;
    std::string vfxBuffOnBody;
    std::string vfxGiveBuff;
    std::vector<float> attackSpeedBuffPercents;
    engine::Handle<SummonClubman> summonClubman;
    float templateAttackSpeedBuffPercent = 50.0f;
};
