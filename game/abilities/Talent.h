#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/data/UnitBattleStats.h"
#include "game/units/ITalent.h"

// What a talent element raises.
enum class TalentElementBuffType : std::int32_t {
    HitPoint = 0,
    MovementSpeed = 1,
    AttackDamage = 2,
    AttackSpeed = 3,
    CleaveDamage = 4,
    DamageBlock = 5,
    HorseArcherDamage = 6,
    HuntingRate = 7,
    SummonClubman = 8,
    ChainsOfLight = 9,
};

// One effect of a talent, authored on the unit's template.
class TalentElement {
public:
    HELLAS_RECORD(TalentElement)
    static void Reflect(engine::TypeBuilder<TalentElement>& t);

    TalentElementBuffType typeOfBuff = TalentElementBuffType::HitPoint;
    float valuePerLevel = 0.0f;
    bool valueIsPercent = false;

    // The amount as the unit view shows it: "5", "2.5", "10%".
    std::string ToString() const;
};

// A unit's talent: its component order on the template is the talent index of the saved levels.
class Talent : public engine::Component, public ITalent {
    HELLAS_COMPONENT(Talent)
    static void Reflect(engine::TypeBuilder<Talent>& t);

    const std::string& Caption() const { return caption; }
    const std::string& Description() const { return description; }
    std::int32_t Level() const { return level; }
    // Capped at the talent's highest level; a negative level is kept as it is.
    Talent* AsTalent() override { return this; }
    void SetLevel(std::int32_t value) override { level = value < limitedLevelUpgrade ? value : limitedLevelUpgrade; }
    // The level steps 0..cap that the unit view shows.
    std::int32_t LevelUpgradeableCount() const { return limitedLevelUpgrade + 1; }
    void SetLevelUpgradeableCount(std::int32_t value) { limitedLevelUpgrade = value - 1; }
    const std::vector<TalentElement>& Elements() const { return elements; }

    // The bonus of this level to the unit's spawn stats; bonuses of sibling components (the
    // castle archers' damage) are added to them on each call, so a spawn calls it once.
    UnitBattleStats CalculateBonusStats() override;

    // A unit back in its pool starts its next spawn without talent levels.
    void OnDisable() override { level = 0; }

protected:
    float GetFinalValue(float baseValue, const TalentElement& element) const {
        return (element.valueIsPercent ? element.valuePerLevel * baseValue / 100.0f : element.valuePerLevel) *
               static_cast<float>(level);
    }

private:
    std::string caption;
    std::string description;
    std::int32_t limitedLevelUpgrade = 3;
    std::int32_t level = 0;
    std::vector<TalentElement> elements;
};
