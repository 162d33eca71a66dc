/*
 * Adds one for each upgrade event that fits the quest. Both events are listened to whatever the
 * target, and each handler filters by target and by the unit kind that UpgradedKind reads from the
 * parameter.
 */
#include "game/quests/UpgradeQuest.h"

#include "game/data/UnitRoammingData.h"
#include "game/quests/QuestDescription.h"

namespace {

UnitType UpgradedKind(const EventParam& param) {
    UnitRoammingData* const* record = std::any_cast<UnitRoammingData*>(&param);
    // None stands for a parameter of another type or a null record.
    return record && *record ? (*record)->GetUnitType() : UnitType::None;
}

}  // namespace

void UpgradeQuest::Init() {
    Listen(EventID::UpgradeTroopTalent, &UpgradeQuest::HandleUpgradeTroopTalent);
    Listen(EventID::UpgradeTroopSkill, &UpgradeQuest::HandleUpgradeTroopSkill);
}

std::string UpgradeQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

void UpgradeQuest::HandleUpgradeTroopTalent(engine::Component*, const EventParam& param) {
    const UnitType kind = UpgradedKind(param);
    if ((kind == UnitType::Hunter && TargetType() == QuestTargetType::Hunter) ||
        (kind == UnitType::OstrelHorse && TargetType() == QuestTargetType::Kelvaran))
        AddOne();
}

void UpgradeQuest::HandleUpgradeTroopSkill(engine::Component*, const EventParam& param) {
    if (TargetType() != QuestTargetType::Skill) return;
    const UnitType kind = UpgradedKind(param);
    if (kind < UnitType::Hunter || kind > UnitType::Cyclops) return;
    // Source numbers lie one above unit numbers, so kind number 4 fits source number 5.
    if (static_cast<std::int32_t>(SourceTargetType()) == static_cast<std::int32_t>(kind) + 1) AddOne();
}
