#pragma once
#include <cstdint>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/ISaveRoamingData.h"

// Today's rewarded-ad allowances, reset once a day when a record is loaded.
class AdUserRoammingData : public RoamingDataBase {
public:
    HELLAS_RECORD(AdUserRoammingData)
    static void Reflect(engine::TypeBuilder<AdUserRoammingData>& t);

    std::int32_t numberWatchAdDailyRewardRemain = 0;
    // Seconds since 1970 on the local game clock.
    std::int64_t nextTimeResetAd = 0;
    std::int32_t numberWatchAdPlayRemain = 0;

    std::int32_t NumberWatchAddailyRewardRemain() const { return numberWatchAdDailyRewardRemain; }
    void SetNumberWatchAddailyRewardRemain(std::int32_t value) { numberWatchAdDailyRewardRemain = value; }
    std::int64_t NextTimeResetAd() const { return nextTimeResetAd; }
    void SetNextTimeResetAd(std::int64_t value) { nextTimeResetAd = value; }
    std::int32_t NumberWatchAdPlayRemain() const { return numberWatchAdPlayRemain; }
    void SetNumberWatchAdPlayRemain(std::int32_t value) { numberWatchAdPlayRemain = value; }

    // Refills both allowances once the reset time has passed on the start-up object's local
    // clock; nothing without a start-up object.
    void RefreshData() override;
    void RequestSaveRoamingData(bool canSaveCloud) override;
};
