#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/time/DateTime.h"

// A game clock: an anchor date-time that advances with real (unscaled) time, so neither the
// speed toggle nor the pause moves it; a synchronised flag; and the length of a game day.
// Date arithmetic is plain calendar arithmetic whatever the kind, so the local clock's seconds
// count local wall time as if it were UTC.
class TimeManager {
public:
    // Where every clock reads the device's clocks. Tests install fixed ones; an empty member
    // falls back to the engine.
    struct TimeSource {
        std::function<double()> realtimeSinceStartup;
        std::function<engine::DateTime()> utcNow;
        std::function<engine::DateTime()> localNow;
    };
    static void SetTimeSource(TimeSource source);
    static double RealtimeSinceStartup();
    static engine::DateTime DeviceUtcNow();
    static engine::DateTime DeviceLocalNow();

    static const engine::DateTime Jan1st1970;
    static constexpr double TIME_OF_DAY_SECONDS = 86400.0;

    TimeManager();

    // Ignored once the clock holds a synchronised time.
    void Setup(const engine::DateTime& timeServer, bool isSyncSuccess, std::int64_t timeSecondsInDayConfig);

    bool IsSyncedTime() const { return isSyncedTime; }
    engine::DateTime Now() const;
    std::int64_t NowInSeconds() const;
    float TimeSecondsInDay() const { return static_cast<float>(timeSecondsInDayConfig); }
    engine::DateTime StartTimeOfDay() const;
    engine::DateTime EndTimeOfDay() const;
    std::int64_t StartTimeOfDaySeconds() const { return GetTimeInSeconds(StartTimeOfDay()); }
    std::int64_t EndTimeOfDaySeconds() const { return GetTimeInSeconds(EndTimeOfDay()); }
    std::int64_t TimeRemainOfDaySeconds() const { return EndTimeOfDaySeconds() - NowInSeconds(); }

    static std::int64_t GetTimeInSeconds(const engine::DateTime& dateTime);
    static std::int64_t GetTimeInMiniseconds(const engine::DateTime& dateTime);
    std::int64_t GetTimeRemainInSeconds(std::int64_t time) const { return time - NowInSeconds(); }
    std::int64_t AddDayToSeconds(float day) const;
    std::int64_t AddDayToSecondsFromEndDay(float day) const { return AddDayToSeconds(day); }
    std::int32_t GetDayTimeToNow(std::int64_t timeCheckIn) const;
    static engine::DateTime GetDateTimeFromSeconds(std::int64_t time);
    static engine::DateTime GetDateTimeFromMiliseconds(std::int64_t miliseconds);
    static engine::DateTime GetTimeEndDay(const engine::DateTime& time);
    static std::int64_t GetTimeEndDayInSeconds(const engine::DateTime& time);
    static std::int64_t GetTimeEndDayInSeconds(std::int64_t time);
    std::int64_t GetTimeOfDayRemainSeconds() const { return EndTimeOfDaySeconds() - NowInSeconds(); }

    static std::int64_t FormatTimeToDays(const engine::DateTime& timeInput);
    // The hours are on the 12-hour clock, so the number does not order times of one day.
    static std::int64_t FormatTimeToSeconds(const engine::DateTime& timeInput);
    static std::string FormatSecondsToYYYYMMDD(std::int64_t time);
    static std::string FormatSecondsToHHMMSS(std::int64_t duration);
    static std::string FormatSecondsToHHMMSS(std::int64_t time, const std::string& formatHour,
                                             const std::string& formatMinutes, const std::string& formatSeconds);
    static std::string FormatSecondsToDDHHMMSS(std::int64_t time, const std::string& formatDay,
                                               const std::string& formatHour, const std::string& formatMinutes,
                                               const std::string& formatSeconds);

private:
    // `now` moved toward `boundary` by the share of a real day that a game day lasts.
    engine::DateTime Scaled(const engine::DateTime& now, const engine::DateTime& boundary) const;

    bool isSyncedTime = false;
    engine::DateTime hadDateTime;
    double realtimeAtAnchor = 0.0;
    std::int64_t timeSecondsInDayConfig = 86400;
};
