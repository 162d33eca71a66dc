/*
 * Updates a quest's progress when a battle completes, keeping either a maximum or a running sum.
 * The target type and source type together select which of the two applies, and the same pair is
 * tested again against the mode played.
 */
#include "game/quests/CountQuest.h"

#include <algorithm>
#include <limits>

#include "game/battle/BattlefieldController.h"
#include "game/quests/QuestDescription.h"

bool CountQuest::IsHellNights() const {
    return TargetType() == QuestTargetType::HellNight && SourceTargetType() == QuestTargetType::HellMode;
}

bool CountQuest::IsOlympusGold() const {
    return TargetType() == QuestTargetType::Gold && SourceTargetType() == QuestTargetType::OlympusMode;
}

void CountQuest::Init() {
    // Any other pair registers nothing, so its count never moves from here.
    if (IsHellNights() || IsOlympusGold()) Listen(EventID::CompleteGame, &CountQuest::HandleCompleteGame);
}

std::string CountQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

void CountQuest::HandleCompleteGame(engine::Component* sender, const EventParam&) {
    auto* battle = dynamic_cast<BattlefieldController*>(sender);
    if (!battle) return;
    const GameModeType mode = BattlefieldController::GameModeType();
    if (mode == GameModeType::Hell && IsHellNights()) {
        // SetCount would store a lower value too, so max protects the record: with 12 saved, a run
        // ending on night 9 leaves 12.
        SetCount(std::max(Count(), battle->CurNight()));
    } else if (mode == GameModeType::Olympus && IsOlympusGold()) {
        // A running total over every Olympus battle, kept from overflowing for a long-lived record.
        const std::int32_t coins = std::max(battle->CollectedCoin(), 0);
        // With 2147483600 saved, room is 47, so 100 coins add only 47.
        const std::int32_t room = std::numeric_limits<std::int32_t>::max() - Count();
        SetCount(Count() + std::min(coins, room));
    }
}
