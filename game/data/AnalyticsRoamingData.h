#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/ISaveRoamingData.h"
#include "game/defs/DifficultyType.h"
#include "game/defs/GameModeType.h"

// Campaign plays per stage and difficulty; the campaign reward divides by them.
class BattleStaticsData {
public:
    HELLAS_RECORD(BattleStaticsData)
    static void Reflect(engine::TypeBuilder<BattleStaticsData>& t);

    using PlayMap = std::map<std::int32_t, std::int32_t>;
    // Note the key order of the file: normal, easy, hard.
    std::optional<PlayMap> normalBattleStatics;
    std::optional<PlayMap> easyBattleStatics;
    std::optional<PlayMap> hardBattleStatics;

    PlayMap& NormalBattleStatics();
    PlayMap& EasyBattleStatics();
    PlayMap& HardBattleStatics();

    std::int32_t GetNumberPlay(GameModeType gameModeType, DifficultyType difficultyType, std::int32_t mapId);
    void AddNumberPlay(GameModeType gameModeType, DifficultyType difficultyType, std::int32_t mapId);

private:
    // None for a mode other than the campaign (with an error) or a difficulty without a map.
    PlayMap* GetMap(GameModeType gameModeType, DifficultyType difficultyType);
};

// Counters kept for analytics.
class AnalyticsRoamingData : public RoamingDataBase {
public:
    HELLAS_RECORD(AnalyticsRoamingData)
    static void Reflect(engine::TypeBuilder<AnalyticsRoamingData>& t);

    std::shared_ptr<BattleStaticsData> campaignStatics;
    // Seconds since 1970 on the local game clock.
    std::int64_t timeStartGameSeconds = 0;
    std::int64_t numberShowRewardAdComplete = 0;
    std::int64_t numberShowInterAdComplete = 0;

    BattleStaticsData& CampaignStatics();
    std::int64_t TimeStartGameSeconds() const { return timeStartGameSeconds; }
    void SetTimeStartGameSeconds(std::int64_t value) { timeStartGameSeconds = value; }
    std::int64_t NumberShowRewardAdComplete() const { return numberShowRewardAdComplete; }
    // These two also report the loaded record's count as a user property.
    void SetNumberShowRewardAdComplete(std::int64_t value);
    std::int64_t NumberShowInterAdComplete() const { return numberShowInterAdComplete; }
    void SetNumberShowInterAdComplete(std::int64_t value);

    // Stamps the first start when it is not set and a start-up object gives the local clock.
    void RefreshData() override;
};
