/*
 * Keeps campaign play counts by difficulty and stage, along with ad counters and the time of the
 * first start. Reading and adding plays both go through GetMap, which turns a mode and difficulty
 * into one of three maps. The ad setters store their value first and then report to the analytics
 * service if there is one. RefreshData fills in the start time once and leaves it alone
 * afterwards.
 */
#include "game/data/AnalyticsRoamingData.h"

#include "game/data/DataUtility.h"
#include "game/data/SavedRanges.h"
#include "game/frame/GameSetup.h"
#include "game/data/RecordServices.h"
#include "game/frame/Log.h"

void BattleStaticsData::Reflect(engine::TypeBuilder<BattleStaticsData>& t) {
    // The two-digit keys are the names in the saved data, so a changed or swapped key would no
    // longer match existing saves.
    t.Key("00", "normalBattleStatics", &BattleStaticsData::normalBattleStatics)
        .Key("01", "easyBattleStatics", &BattleStaticsData::easyBattleStatics)
        .Key("02", "hardBattleStatics", &BattleStaticsData::hardBattleStatics);
}

void AnalyticsRoamingData::Reflect(engine::TypeBuilder<AnalyticsRoamingData>& t) {
    t.Key("00", "campaignStatics", &AnalyticsRoamingData::campaignStatics)
        .Key("01", "timeStartGameSeconds", &AnalyticsRoamingData::timeStartGameSeconds)
        .Key("02", "numberShowRewardAdComplete", &AnalyticsRoamingData::numberShowRewardAdComplete)
        .Key("03", "numberShowInterAdComplete", &AnalyticsRoamingData::numberShowInterAdComplete);
}

HELLAS_REGISTER_RECORD(BattleStaticsData)
HELLAS_REGISTER_RECORD(AnalyticsRoamingData)

BattleStaticsData::PlayMap& BattleStaticsData::NormalBattleStatics() { return Created(normalBattleStatics); }
BattleStaticsData::PlayMap& BattleStaticsData::EasyBattleStatics() { return Created(easyBattleStatics); }
BattleStaticsData::PlayMap& BattleStaticsData::HardBattleStatics() { return Created(hardBattleStatics); }

BattleStaticsData::PlayMap* BattleStaticsData::GetMap(GameModeType gameModeType, DifficultyType difficultyType) {
    if (gameModeType != GameModeType::Campaign) {
        Log::Error(std::string("[Analytics] Battle not implement: ") + ToString(gameModeType));
        return nullptr;
    }
    switch (difficultyType) {
    case DifficultyType::EASY: return &EasyBattleStatics();
    case DifficultyType::NORMAL: return &NormalBattleStatics();
    case DifficultyType::HARD: return &HardBattleStatics();
    // Unlike a wrong mode, this case is not logged; GetNumberPlay then answers 0 and AddNumberPlay
    // stores nothing.
    default: return nullptr;
    }
}

std::int32_t BattleStaticsData::GetNumberPlay(GameModeType gameModeType, DifficultyType difficultyType, std::int32_t mapId) {
    PlayMap* map = GetMap(gameModeType, difficultyType);
    if (!map) return 0;
    // Looked up with find because operator[] would add a zero entry for a stage that has merely
    // been asked about.
    auto it = map->find(mapId);
    return it == map->end() ? 0 : it->second;
}

void BattleStaticsData::AddNumberPlay(GameModeType gameModeType, DifficultyType difficultyType, std::int32_t mapId) {
    // A stage without an entry reads as 0 here, so its first play is counted from 0 and creates
    // the entry below.
    const std::int32_t plays = GetNumberPlay(gameModeType, difficultyType, mapId);
    PlayMap* map = GetMap(gameModeType, difficultyType);
    if (!map) return;
    (*map)[mapId] = SavedRanges::Counted(plays);
}

BattleStaticsData& AnalyticsRoamingData::CampaignStatics() {
    return Created(campaignStatics);
}

void AnalyticsRoamingData::SetNumberShowRewardAdComplete(std::int64_t value) {
    // Stored before reporting, because the report reads the count back from the loaded record
    // instead of using the argument. Without an analytics service the count is still kept.
    numberShowRewardAdComplete = value;
    if (IRecordAnalytics* analytics = IRecordAnalytics::Current())
        analytics->CounterChanged(RecordCounter::RewardAdsShown,
                                  DataUtility::RoammingData().Analytics().numberShowRewardAdComplete);
}

void AnalyticsRoamingData::SetNumberShowInterAdComplete(std::int64_t value) {
    numberShowInterAdComplete = value;
    if (IRecordAnalytics* analytics = IRecordAnalytics::Current())
        analytics->CounterChanged(RecordCounter::InterAdsShown,
                                  DataUtility::RoammingData().Analytics().numberShowInterAdComplete);
}

void AnalyticsRoamingData::RefreshData() {
    // Zero means not yet stamped. If no start-up object exists the value stays 0, and a later
    // refresh tries again.
    if (timeStartGameSeconds != 0) return;
    if (GameSetup* setup = GameSetup::Instance()) timeStartGameSeconds = setup->TimeLocal().NowInSeconds();
}
