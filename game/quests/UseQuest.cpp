/*
 * Counts uses by a rule chosen from target and source, and Init subscribes each rule only to the
 * events it needs. Book rules tally casts in numberUsage from the start of a battle and settle
 * them in HandleCompleteGame. Chest openings add one directly, and the costume rule takes its
 * number from the player's record after a campaign win.
 */
#include "game/quests/UseQuest.h"

#include "game/battle/BattlefieldController.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/ConfigConstants.h"
#include "game/quests/QuestDescription.h"

// The two last books are outside the book targets, so their quests never listen.
bool UseQuest::IsBookTarget() const { return ConfigConstants::IsMagicBookType(TargetType()); }

bool UseQuest::IsArtifactSource() const {
    return TargetType() == QuestTargetType::None && ConfigConstants::IsArtifact(SourceTargetType());
}

bool UseQuest::IsCompare(const EventParam& param) const {
    const MagicBookItems* book = std::any_cast<MagicBookItems>(&param);
    // The target's distance from DeerhornsArtemis must equal the book's number, so the target two
    // places after it matches book number 2; the two enumerations must keep the same order.
    return book && static_cast<std::int32_t>(TargetType()) - static_cast<std::int32_t>(QuestTargetType::DeerhornsArtemis) ==
                       static_cast<std::int32_t>(*book);
}

void UseQuest::Init() {
    if (TargetType() == QuestTargetType::NotUseMagicBook || IsBookTarget()) {
        Listen(EventID::UseMagicBook, &UseQuest::HandleUseMagicBook);
        Listen(EventID::StarGame, &UseQuest::HandleStartGame);
        Listen(EventID::CompleteGame, &UseQuest::HandleCompleteGame);
    } else if (IsArtifactSource()) {
        Listen(EventID::CompleteGame, &UseQuest::HandleCompleteGame);
    } else if (TargetType() == QuestTargetType::Chest) {
        Listen(EventID::OpenChest, &UseQuest::HandleOpenChest);
    }
}

std::string UseQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

// Drops casts left over from a battle that ended without a CompleteGame event.
void UseQuest::HandleStartGame(engine::Component*, const EventParam&) { numberUsage = 0; }

void UseQuest::HandleUseMagicBook(engine::Component*, const EventParam& param) {
    if (TargetType() == QuestTargetType::NotUseMagicBook || (IsBookTarget() && IsCompare(param))) ++numberUsage;
}

void UseQuest::HandleOpenChest(engine::Component*, const EventParam&) {
    if (TargetType() == QuestTargetType::Chest) AddOne();
}

void UseQuest::HandleCompleteGame(engine::Component* sender, const EventParam& param) {
    if (!dynamic_cast<BattlefieldController*>(sender)) return;
    const bool* won = std::any_cast<bool>(&param);
    const bool campaignWin = BattlefieldController::GameModeType() == GameModeType::Campaign && won && *won;

    if (IsArtifactSource()) {
        if (!campaignWin) return;
        const TroopClothSets set = ConvertData::GetClothType(SourceTargetType());
        // Replaces the count with the number of units wearing the set now; wins are not added up.
        SetCount(static_cast<std::int32_t>(DataUtility::RoammingData().GetUnitClothEquiped(set).size()));
    } else if (TargetType() == QuestTargetType::NotUseMagicBook) {
        if (campaignWin && ConvertData::IsDifficultyValid(BattlefieldController::DifficultyType(), SourceTargetType()) &&
            BattlefieldController::Stage() == SourceValue() && numberUsage == 0)
            AddOne();
    } else if (IsBookTarget()) {
        // Added whatever the mode or result: a count of 4 and 3 casts make 7.
        SetCount(Count() + numberUsage);
    }
}
