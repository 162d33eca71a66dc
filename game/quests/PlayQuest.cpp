/*
 * Advances a quest when a battle ends, reading the result from the event's parameter: a bool for
 * won or lost, an int for Hell nights. HandleCompleteGame picks one rule by game mode, target and
 * source, and that rule adds one, resets a streak or keeps a best. Restart and quit events reset a
 * streak as well. Init can also fill the count at once from the saved map.
 */
#include "game/quests/PlayQuest.h"

#include <algorithm>

#include "game/battle/BattlefieldController.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/quests/QuestDescription.h"

namespace {

DifficultyType DifficultyOf(QuestTargetType campaignMode) {
    switch (campaignMode) {
        case QuestTargetType::EasyMode: return DifficultyType::EASY;
        case QuestTargetType::NormalMode: return DifficultyType::NORMAL;
        case QuestTargetType::HardMode: return DifficultyType::HARD;
        default: return DifficultyType::NONE;
    }
}

bool IsHellBest(QuestTargetType target, QuestTargetType source) {
    return (target == QuestTargetType::HellMode && source == QuestTargetType::HellNight) ||
           (target == QuestTargetType::HellNight && source == QuestTargetType::HellMode);
}

}  // namespace

void PlayQuest::Init() {
    Listen(EventID::CompleteGame, &PlayQuest::HandleCompleteGame);
    Listen(EventID::RestartGame, &PlayQuest::HandleReplayGame);
    Listen(EventID::QuitGame, &PlayQuest::HandleReplayGame);
    CalculateCompleteQuest();
}

std::string PlayQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

void PlayQuest::CalculateCompleteQuest() {
    // Only quests with a campaign mode as both target and source can be settled from the saved
    // map, where SourceValue is the stage looked up.
    if (!ConvertData::IsCampaignMode(TargetType()) || !ConvertData::IsCampaignMode(SourceTargetType())) return;
    if (DataUtility::RoammingData().MapUserRomaingData().IsUnlocked(DifficultyOf(TargetType()), SourceValue()))
        SetCount(MaxCount());
}

void PlayQuest::HandleReplayGame(engine::Component*, const EventParam&) {
    if (ConvertData::IsConsecutiveCampaignMode(SourceTargetType())) SetCount(0);
}

void PlayQuest::ApplyStageRule() {
    if (BattlefieldController::Stage() == SourceValue() && ConvertData::IsCampaignMode(SourceTargetType())) AddOne();
}

void PlayQuest::HandleCompleteGame(engine::Component* sender, const EventParam& param) {
    if (!dynamic_cast<BattlefieldController*>(sender)) return;
    const GameModeType mode = BattlefieldController::GameModeType();
    const DifficultyType difficulty = BattlefieldController::DifficultyType();
    const QuestTargetType target = TargetType();
    const bool* won = std::any_cast<bool>(&param);

    if (mode == GameModeType::Campaign && ConvertData::IsCampaignMode(target)) {
        const bool consecutive = ConvertData::IsConsecutiveCampaignMode(SourceTargetType());
        if (!ConvertData::IsDifficultyValid(difficulty, target)) {
            // A campaign battle at the wrong difficulty breaks a streak too, but leaves a plain
            // stage quest as it was.
            if (consecutive) SetCount(0);
        } else if (consecutive) {
            // Anything but a bool holding true, a missing result included, ends the streak.
            if (won && *won) AddOne();
            else SetCount(0);
        } else {
            // The result is not looked at here, so a lost battle on the stage counts as a play.
            ApplyStageRule();
        }
        return;
    }
    if (mode == GameModeType::Hell && IsHellBest(target, SourceTargetType())) {
        // Keeps the best: with a count of 5, a battle of 3 nights leaves 5 and one of 8 makes it
        // 8.
        if (const int* nights = std::any_cast<int>(&param)) SetCount(std::max(Count(), *nights));
        return;
    }
    if (ConvertData::IsPlayCampaignMode(target) && mode == GameModeType::Campaign && won && *won &&
        ConvertData::IsDifficultyValid(difficulty, target))
        ApplyStageRule();
}
