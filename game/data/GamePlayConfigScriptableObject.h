#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/MagicBookType.h"
#include "game/data/BaseItem.h"
#include "game/data/StatValue.h"
#include "game/defs/UnitEnums.h"

// One skill slot of a unit kind: the cost of each enhance level index and the highest level.
class UpgradeSkillItem {
public:
    HELLAS_RECORD(UpgradeSkillItem)
    static void Reflect(engine::TypeBuilder<UpgradeSkillItem>& t);

    std::vector<ListBaseItem> items;
    std::int32_t limitEnhanceLevel = 0;
    bool canUpgradeSkill = false;

    std::vector<ListBaseItem>& Items() { return items; }
    const std::vector<ListBaseItem>& Items() const { return items; }
    std::int32_t LimitEnhanceLevel() const { return limitEnhanceLevel; }
    bool CanUpgradeSkill() const { return canUpgradeSkill; }
    void SetCanUpgradeSkill(bool value) { canUpgradeSkill = value; }
};

// The skill slots of one unit kind, in slot order.
class UpgradeSkill {
public:
    HELLAS_RECORD(UpgradeSkill)
    static void Reflect(engine::TypeBuilder<UpgradeSkill>& t);

    ::UnitType unitType = ::UnitType::OstrelHorse;
    std::vector<UpgradeSkillItem> upgradeSkills;

    ::UnitType UnitType() const { return unitType; }
    void SetUnitType(::UnitType value) { unitType = value; }
    // Slot `index`, or none (with an error) when the kind has no such slot.
    const UpgradeSkillItem* GetUpgradeSkill(int index) const;
    // Designer tool: five levels costing 50, 100, 150, 200 and 250 experience in every slot.
    void SetData();
};

// A magic book entry of the game-play data; nothing in the game reads it.
class GamePlayMagicBookItem {
public:
    HELLAS_RECORD(GamePlayMagicBookItem)
    static void Reflect(engine::TypeBuilder<GamePlayMagicBookItem>& t);

    float firstCooldown = 0.0f;
    float cooldown = 0.0f;
    ::MagicBookType magicBookType = ::MagicBookType::DeerhornsArtemis;
    std::optional<std::vector<StatValue>> stats;

    float FirstCooldown() const { return firstCooldown; }
    float Cooldown() const { return cooldown; }
    ::MagicBookType MagicBookType() const { return magicBookType; }
    const std::optional<std::vector<StatValue>>& Stats() const { return stats; }

    float GetStat(const std::string& key) const;
};

// "GamePlayData": the skill-upgrade table of every unit kind.
class GamePlayConfigScriptableObject {
public:
    HELLAS_RECORD(GamePlayConfigScriptableObject)
    static void Reflect(engine::TypeBuilder<GamePlayConfigScriptableObject>& t);

    std::vector<UpgradeSkill> upgradeSkills;

    // The cost of one enhance step at `levelIndex`; none past the slot's levels, and none with
    // an error when the table lacks the kind or the slot.
    std::optional<std::vector<BaseItem>> GetUpgradeSkillCost(::UnitType unitType, int skillIndex, int levelIndex) const;
    // 0 with an error when the table lacks the kind or the slot.
    std::int32_t GetUpgradeSkillLimitEnhanceLevel(::UnitType unitType, int skillIndex) const;
    // False with an error when the table lacks the kind or the slot.
    bool CanUpgradeSkill(::UnitType unitType, int skillIndex) const;

    // Designer tool: `UpgradeSkill::SetData` on every entry.
    void SetData();

private:
    const UpgradeSkillItem* FindSlot(::UnitType unitType, int skillIndex) const;
};
