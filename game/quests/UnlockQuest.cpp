/*
 * Mirrors a number held in the player's record rather than adding up events. Init picks the
 * artifact or the skill rule by target and source, listens to the event for that rule and counts
 * at once; other pairs listen to nothing.
 */
#include "game/quests/UnlockQuest.h"

#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/ConfigConstants.h"
#include "game/quests/QuestDescription.h"

void UnlockQuest::Init() {
    if (ConfigConstants::IsArtifact(TargetType())) {
        Listen(EventID::UnlockArtifact, &UnlockQuest::HandleUnlockArtifact);
        // Takes in unlocks made before this quest began to listen.
        RefreshArtifactData();
    } else if (TargetType() == QuestTargetType::LevelSkillReached && ConfigConstants::IsTroop(SourceTargetType())) {
        Listen(EventID::UpgradeTroopSkill, &UnlockQuest::HandleUpgradeTroopSkill);
        RefreshUpgradeSkill();
    }
}

std::string UnlockQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

void UnlockQuest::RefreshArtifactData() {
    const TroopClothSets set = ConvertData::GetClothType(TargetType());
    // SetCount replaces the old value, so a repeated event does not count twice: three units
    // owning the set give 3.
    SetCount(static_cast<std::int32_t>(DataUtility::RoammingData().GetUnitClothUnlocked(set).size()));
}

void UnlockQuest::RefreshUpgradeSkill() {
    const UnitType kind = ConvertData::GetUnitType(SourceTargetType());
    SetCount(DataUtility::RoammingData().GetNumberSkillLevelReached(kind, SourceValue()));
}

void UnlockQuest::HandleUnlockArtifact(engine::Component*, const EventParam&) { RefreshArtifactData(); }

void UnlockQuest::HandleUpgradeTroopSkill(engine::Component*, const EventParam&) { RefreshUpgradeSkill(); }
