#pragma once
#include <cstdint>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/ISaveRoamingData.h"

// The seven-day check-in: days claimed and when the next one may be claimed.
class SevenDayRewardRoamingData : public RoamingDataBase {
public:
    HELLAS_RECORD(SevenDayRewardRoamingData)
    static void Reflect(engine::TypeBuilder<SevenDayRewardRoamingData>& t);

    // Seconds since 1970 on the local game clock.
    std::int64_t nextTimeReceiveSeconds = 0;
    std::int32_t dayReceived = 0;
    // Not saved: the popup has loaded once in this run.
    bool FirstShowPopup = false;

    std::int64_t NextTimeReceiveSeconds() const { return nextTimeReceiveSeconds; }
    void SetNextTimeReceiveSeconds(std::int64_t value) { nextTimeReceiveSeconds = value; }
    std::int32_t DayReceived() const { return dayReceived; }
    void SetDayReceived(std::int32_t value) { dayReceived = value; }

    bool IsReceivedAllReward() const;
    // False without a start-up object: there is no local clock to compare with.
    bool CanReceiveReward() const;
    // These two read the loaded player record, not this one.
    static bool CanShowButton();
    static bool CanShowPopup();
    void ClearData();
};
