/*
 * Maps the ad allowances to their saved keys and refills them when the stored reset time lies in
 * the past. The default reset time of 0 makes a new record fill itself at its first refresh.
 */
#include "game/data/AdUserRoammingData.h"

#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"

void AdUserRoammingData::Reflect(engine::TypeBuilder<AdUserRoammingData>& t) {
    t.Key("00", "numberWatchAdDailyRewardRemain", &AdUserRoammingData::numberWatchAdDailyRewardRemain)
        .Key("01", "nextTimeResetAd", &AdUserRoammingData::nextTimeResetAd)
        .Key("02", "numberWatchAdPlayRemain", &AdUserRoammingData::numberWatchAdPlayRemain);
}

HELLAS_REGISTER_RECORD(AdUserRoammingData)

void AdUserRoammingData::RefreshData() {
    GameSetup* setup = GameSetup::Instance();
    if (!setup) return;
    TimeManager& clock = setup->TimeLocal();
    // The reset second itself still belongs to the old period: with a reset time of 1000, a
    // refresh at 1000 changes nothing and one at 1001 refills.
    if (nextTimeResetAd >= clock.NowInSeconds()) return;
    nextTimeResetAd = clock.EndTimeOfDaySeconds();
    // Assigned, not added, so unused views do not carry over.
    numberWatchAdDailyRewardRemain = ConfigConstants::LimitNumberWatchAdDailyReward;
    numberWatchAdPlayRemain = ConfigConstants::LimitNumberWatchAdPlay;
}

// The flag is passed as the ad screens ask.
void AdUserRoammingData::RequestSaveRoamingData(bool canSaveCloud) { RoamingDataBase::RequestSaveRoamingData(canSaveCloud); }
