/*
 * Answers what a skill upgrade costs, how far it goes and whether it is allowed, by unit kind and
 * slot. The three public queries go through FindSlot, which picks the unit's entry and passes the
 * slot index on to GetUpgradeSkill; each query turns a null slot into its own fallback value. Slot
 * pointers lead into the table's vectors, so they must not be kept across a change to those. The
 * SetData pair refills the costs, and the magic book record stands apart with its own stat lookup.
 */
#include "game/data/GamePlayConfigScriptableObject.h"

#include "game/frame/Log.h"

HELLAS_REGISTER_RECORD(UpgradeSkillItem)
HELLAS_REGISTER_RECORD(UpgradeSkill)
HELLAS_REGISTER_RECORD(GamePlayMagicBookItem)
HELLAS_REGISTER_RECORD(GamePlayConfigScriptableObject)

void UpgradeSkillItem::Reflect(engine::TypeBuilder<UpgradeSkillItem>& t) {
    t.Field("items", &UpgradeSkillItem::items)
        .Field("limitEnhanceLevel", &UpgradeSkillItem::limitEnhanceLevel)
        .Field("canUpgradeSkill", &UpgradeSkillItem::canUpgradeSkill);
}

void UpgradeSkill::Reflect(engine::TypeBuilder<UpgradeSkill>& t) {
    t.Field("unitType", &UpgradeSkill::unitType).Field("upgradeSkills", &UpgradeSkill::upgradeSkills);
}

const UpgradeSkillItem* UpgradeSkill::GetUpgradeSkill(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= upgradeSkills.size()) {
        Log::Error("[GamePlay] No skill slot " + std::to_string(index) + " for unit " + ToString(unitType));
        return nullptr;
    }
    return &upgradeSkills[static_cast<std::size_t>(index)];
}

void UpgradeSkill::SetData() {
    // Only existing slots are refilled: a unit without slots stays without, and limitEnhanceLevel
    // and canUpgradeSkill keep their values. Clearing first keeps a second run from leaving ten
    // levels.
    for (UpgradeSkillItem& slot : upgradeSkills) {
        slot.items.clear();
        for (int level = 1; level <= 5; ++level)
            slot.items.push_back(ListBaseItem({BaseItem(50 * level, ::ItemType::Exp)}));
    }
}

void GamePlayMagicBookItem::Reflect(engine::TypeBuilder<GamePlayMagicBookItem>& t) {
    t.Field("firstCooldown", &GamePlayMagicBookItem::firstCooldown)
        .Field("cooldown", &GamePlayMagicBookItem::cooldown)
        .Field("magicBookType", &GamePlayMagicBookItem::magicBookType)
        .Field("stats", &GamePlayMagicBookItem::stats);
}

float GamePlayMagicBookItem::GetStat(const std::string& key) const {
    StatValue found;
    if (stats) {
        for (const StatValue& s : *stats) {
            if (s.Key() == key) {
                found = s;
                break;
            }
        }
    }
    // A missing list, an unknown key and a stat stored as 0 all end in this one message.
    if (found.Value() == 0.0f || found.Key().empty()) Log::Error("[MagicBook] Item null or empty: " + key);
    return found.Value();
}

void GamePlayConfigScriptableObject::Reflect(engine::TypeBuilder<GamePlayConfigScriptableObject>& t) {
    t.Field("upgradeSkills", &GamePlayConfigScriptableObject::upgradeSkills);
}

const UpgradeSkillItem* GamePlayConfigScriptableObject::FindSlot(::UnitType unitType, int skillIndex) const {
    // The first entry of the kind decides: a bad slot index there does not move the search on to a
    // later entry of the same kind.
    for (const UpgradeSkill& u : upgradeSkills)
        if (u.UnitType() == unitType) return u.GetUpgradeSkill(skillIndex);
    Log::Error("[GamePlay] No skill upgrades for unit " + ToString(unitType));
    return nullptr;
}

std::optional<std::vector<BaseItem>> GamePlayConfigScriptableObject::GetUpgradeSkillCost(::UnitType unitType, int skillIndex,
                                                                                     int levelIndex) const {
    const UpgradeSkillItem* slot = FindSlot(unitType, skillIndex);
    // Running past the levels is an ordinary answer and logs nothing here: with five levels, index
    // 4 gives the last cost and index 5 gives none.
    if (!slot || levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= slot->items.size()) return std::nullopt;
    return slot->items[static_cast<std::size_t>(levelIndex)].items;
}

std::int32_t GamePlayConfigScriptableObject::GetUpgradeSkillLimitEnhanceLevel(::UnitType unitType, int skillIndex) const {
    const UpgradeSkillItem* slot = FindSlot(unitType, skillIndex);
    return slot ? slot->LimitEnhanceLevel() : 0;
}

bool GamePlayConfigScriptableObject::CanUpgradeSkill(::UnitType unitType, int skillIndex) const {
    const UpgradeSkillItem* slot = FindSlot(unitType, skillIndex);
    return slot && slot->CanUpgradeSkill();
}

void GamePlayConfigScriptableObject::SetData() {
    for (UpgradeSkill& u : upgradeSkills) u.SetData();
}
