#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/defs/MagicBookType.h"
#include "game/data/AdUserRoammingData.h"
#include "game/data/AnalyticsRoamingData.h"
#include "game/defs/ArtifactType.h"
#include "game/data/EventQuestUserRoamingData.h"
#include "game/data/ISaveRoamingData.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/QuestUserRoamingData.h"
#include "game/data/SavedRanges.h"
#include "game/data/SettingUserRoammingData.h"
#include "game/data/SevenDayRewardRoamingData.h"
#include "game/data/UnitRoammingData.h"

// The player's whole saved state, written as "PlayerRoammingData.json" and as the cloud copy.
// Older members keep their own names as keys, newer ones two-digit keys; the members are read
// and written directly when loading, so a load fires no events and reports nothing.
class PlayerRoammingData : public RoamingDataBase {
public:
    HELLAS_RECORD(PlayerRoammingData)
    static void Reflect(engine::TypeBuilder<PlayerRoammingData>& t);

    using UnitList = std::vector<std::shared_ptr<UnitRoammingData>>;

    std::optional<std::string> playerName;
    // The game server's auth token.
    std::optional<std::string> playerId;
    std::int32_t money = 0;
    std::int32_t exp = 0;
    std::int32_t talentPoint = 0;
    std::int32_t treasureChest = 0;
    // Indexed by UnitType number.
    std::optional<UnitList> units;
    std::optional<std::vector<std::int32_t>> lastUnitsReleased;
    // Indexed by MagicBookType number.
    std::optional<std::vector<std::int32_t>> magicBookQtt;
    // The older stage progress, carried over once into the stage record.
    std::int32_t unlockedMap = 0;
    bool isMuteMusic = false;
    std::int32_t tutorialCheckpoint = 0;
    // The older achievement lists, carried over once into the quest record.
    std::optional<std::vector<std::string>> claimedAchievementRewards;
    std::optional<std::vector<std::string>> unlockedAchievements;
    // Seconds of game time; kept in double so that long play does not stop counting.
    double totalTimePlayed = 0.0;
    bool isFirstTimeRewarded = false;
    std::shared_ptr<SevenDayRewardRoamingData> sevenDayReward;
    std::shared_ptr<AnalyticsRoamingData> analytics;
    std::shared_ptr<SettingUserRoammingData> setting;
    std::int32_t treasureChestStarPoint = 0;
    bool isConvertTreasureChestStarPoint = false;
    std::shared_ptr<::MapUserRomaingData> mapUserRomaingData;
    std::shared_ptr<::QuestUserRoamingData> questUserRoamingData;
    std::shared_ptr<::AdUserRoammingData> adUserRoammingData;
    std::shared_ptr<::EventQuestUserRoamingData> eventQuestUserRoamingData;

    // Not saved: the store rating may be offered.
    bool CanShowRating = false;

    // Sub-records, made on first read.
    ::SevenDayRewardRoamingData& SevenDayReward();
    AnalyticsRoamingData& Analytics();
    SettingUserRoammingData& Setting();
    ::MapUserRomaingData& MapUserRomaingData();
    ::QuestUserRoamingData& QuestUserRoamingData();
    ::EventQuestUserRoamingData& EventQuestUserRoamingData();
    ::AdUserRoammingData& AdUserRoammingData();

    // The balances read in 64 bits, so that "balance + reward" cannot overflow; their setters
    // hold the value to 0..2147483647 (SavedRanges), report to analytics with the source of the
    // grant (none for a change that is no grant) and post their Update event.
    std::int64_t Money() const { return money; }
    void SetMoney(std::int64_t value, const std::optional<std::string>& source = std::nullopt);
    // What the last change of the money added (negative: took away); what the coin sound and
    // effect show when they hear UpdateMoney.
    std::int64_t LastMoneyChange() const { return lastMoneyChange_; }
    std::int64_t Exp() const { return exp; }
    void SetExp(std::int64_t value, const std::optional<std::string>& source = std::nullopt);
    std::int64_t TreasureChest() const { return treasureChest; }
    void SetTreasureChest(std::int64_t value, const std::optional<std::string>& source = std::nullopt);
    std::string PlayerName() const { return playerName.value_or(std::string()); }
    void SetPlayerName(const std::string& value);
    std::string AuthToken() const { return playerId.value_or(std::string()); }
    void SetAuthToken(const std::string& value) { playerId = value; }
    std::int64_t TreasureChestStarPoint() const { return treasureChestStarPoint; }
    void SetTreasureChestStarPoint(std::int64_t value) { treasureChestStarPoint = SavedRanges::Held(value); }
    bool IsConvertTreasureChestStarPoint() const { return isConvertTreasureChestStarPoint; }
    void SetIsConvertTreasureChestStarPoint(bool value) { isConvertTreasureChestStarPoint = value; }

    // A negative book is no book; the stock is held to 0..2147483647.
    void AddMagicBook(MagicBookType magicBookType, std::int32_t quantity);
    // The stock of a book; 0 with an error for a book the stock does not reach (an older file).
    std::int32_t GetMagicBookQuantity(MagicBookType magicBookType) const;
    void AddTreasureChest(std::int32_t quantity, const std::optional<std::string>& source = std::nullopt) {
        SetTreasureChest(TreasureChest() + quantity, source);
    }
    bool IsCompleteTutorial(std::int32_t checkPoint) const { return tutorialCheckpoint >= checkPoint; }
    void SetCompleteTutorial(std::int32_t checkPoint) { tutorialCheckpoint = checkPoint; }
    bool CanShowRatingPopup();
    bool CanReceiveAchievement();
    std::shared_ptr<PlayerRoammingData> DeepCopy() const;

    // Creates the missing sub-records and runs the one-shot carry-overs and the daily resets.
    void RefreshData() override;
    void SaveRoamingData(bool canSaveCloud) override;
    void RequestSaveRoamingData(bool canSaveCloud) override;

    // Unit records.
    UnitRoammingData* GetUnitData(UnitType type);
    bool IsUnitUnlocked(UnitType unitType) const;
    bool IsArtifactUnlocked(ArtifactType artifactType);
    void UnlockArtifact(ArtifactType artifactType, bool setEquip);
    std::vector<UnitRoammingData*> GetUnitClothUnlocked(TroopClothSets troopCloth) const;
    std::vector<UnitRoammingData*> GetUnitClothEquiped(TroopClothSets troopCloth) const;
    bool IsFullClothEquiped(TroopClothSets troopCloth) const;
    std::int32_t GetNumberSkillLevelReached(UnitType unitType, std::int32_t requireLevel);

private:
    // The record at the index of `unitType`, or none.
    UnitRoammingData* UnitAt(UnitType unitType) const;

    std::int64_t lastMoneyChange_ = 0;
};
