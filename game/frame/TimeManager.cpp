/*
 * Runs a clock from an anchor: a date-time stored together with the realtime reading taken at that
 * moment. Now() adds the realtime elapsed since then, and the day boundaries, day counts and
 * remaining times derive from it. The constructor anchors to the device's UTC clock, and Setup
 * moves the anchor until one call reports a successful sync. The static conversions and formatters
 * below use no clock and work in real 24-hour days, whereas the member functions apply the
 * configured day length.
 */
#include "game/frame/TimeManager.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Time.h"
#include "engine/text/StringFormat.h"
#include "game/frame/Log.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {
// Built on first call, so a clock constructed during static initialisation still finds it ready.
TimeManager::TimeSource& Source() {
    static TimeManager::TimeSource source;
    return source;
}
}  // namespace

const DateTime TimeManager::Jan1st1970(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);

// Replaces all three members at once. Install it before making a clock: an existing one keeps the
// realtime reading of the former source as its anchor.
void TimeManager::SetTimeSource(TimeSource source) { Source() = std::move(source); }

double TimeManager::RealtimeSinceStartup() {
    const auto& s = Source();
    return s.realtimeSinceStartup ? s.realtimeSinceStartup() : engine::Time::realtimeSinceStartup();
}

DateTime TimeManager::DeviceUtcNow() {
    const auto& s = Source();
    return s.utcNow ? s.utcNow() : DateTime::UtcNow();
}

DateTime TimeManager::DeviceLocalNow() {
    const auto& s = Source();
    return s.localNow ? s.localNow() : DateTime::Now();
}

TimeManager::TimeManager() : hadDateTime(DeviceUtcNow()), realtimeAtAnchor(RealtimeSinceStartup()) {}

void TimeManager::Setup(const DateTime& timeServer, bool isSyncSuccess, std::int64_t dayLength) {
    // A failed sync still sets the time and day length below but leaves the flag false, so a later
    // call can replace them.
    if (isSyncedTime) return;
    hadDateTime = timeServer;
    // Must be taken together with the date-time. With an older reading, Now() would add time that
    // passed before timeServer arrived.
    realtimeAtAnchor = RealtimeSinceStartup();
    if (dayLength <= 0) {
        // Every day boundary and day count divides by it.
        Log::Error("[Time] Day length " + std::to_string(dayLength) + " s is not a length, a day of 86400 s is used");
        dayLength = static_cast<std::int64_t>(TIME_OF_DAY_SECONDS);
    }
    timeSecondsInDayConfig = dayLength;
    isSyncedTime = isSyncSuccess;
    Log::Info("[Time] Current time UTC: " + Now().ToString());
    Log::Info("[Time] Is sync time success: " + engine::ToString(isSyncSuccess));
}

DateTime TimeManager::Now() const {
    // Anchored at realtime 100 and read at 160, this gives the anchor date-time plus 60 seconds.
    // The device's date is not read again.
    return hadDateTime.AddSeconds(RealtimeSinceStartup() - realtimeAtAnchor);
}

std::int64_t TimeManager::NowInSeconds() const { return GetTimeInSeconds(Now()); }

DateTime TimeManager::Scaled(const DateTime& now, const DateTime& boundary) const {
    const double toBoundary = (boundary - now).TotalSeconds();
    // At 18:00 with a 3600 s day, the 6 hours to midnight shrink to 15 minutes and the 18 hours
    // since the last one to 45, so the game day spans about 17:15 to 18:15. With 86400 the
    // boundary itself comes back.
    return now.AddSeconds(toBoundary * static_cast<double>(static_cast<float>(timeSecondsInDayConfig)) /
                          TIME_OF_DAY_SECONDS);
}

DateTime TimeManager::StartTimeOfDay() const {
    // Read once, so the date and the distance to the boundary come from the same instant.
    const DateTime now = Now();
    return Scaled(now, now.Date().AddMilliseconds(1));
}

DateTime TimeManager::EndTimeOfDay() const {
    const DateTime now = Now();
    return Scaled(now, now.Date().Add(TimeSpan(0, 23, 59, 59, 999)));
}

std::int64_t TimeManager::GetTimeInSeconds(const DateTime& dateTime) {
    // Whole-tick division drops the fraction: 1.9 s after the epoch gives 1.
    return (dateTime - Jan1st1970).Ticks() / TimeSpan::TicksPerSecond;
}

std::int64_t TimeManager::GetTimeInMiniseconds(const DateTime& dateTime) {
    return (dateTime - Jan1st1970).Ticks() / TimeSpan::TicksPerMillisecond;
}

std::int64_t TimeManager::AddDayToSeconds(float day) const {
    // Counts in game days: 0.5 with a 3600 s day adds 1800 s. The product is a float, so very
    // large spans are rounded.
    const float seconds = static_cast<float>(timeSecondsInDayConfig) * day;
    return GetTimeInSeconds(Now()) + static_cast<std::int64_t>(seconds);
}

std::int32_t TimeManager::GetDayTimeToNow(std::int64_t timeCheckIn) const {
    // Subtracting as integers first matters, because a float cannot hold present-day epoch seconds
    // exactly. The count rounds instead of following midnight: 1.4 days gives 1, 1.6 gives 2, and
    // both 1.5 and 2.5 give 2.
    const float days = static_cast<float>(NowInSeconds() - timeCheckIn) / static_cast<float>(timeSecondsInDayConfig);
    // Halves go to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(days));
}

DateTime TimeManager::GetDateTimeFromSeconds(std::int64_t time) {
    return Jan1st1970.AddTicks(time * TimeSpan::TicksPerSecond);
}

DateTime TimeManager::GetDateTimeFromMiliseconds(std::int64_t miliseconds) {
    return Jan1st1970.AddTicks(miliseconds * TimeSpan::TicksPerMillisecond);
}

DateTime TimeManager::GetTimeEndDay(const DateTime& time) {
    // The calendar day's end, not scaled by the configured length as EndTimeOfDay is. SpecifyKind
    // relabels the value as UTC without shifting it.
    return DateTime::SpecifyKind(time.Date().Add(TimeSpan(0, 23, 59, 59, 999)), DateTimeKind::Utc);
}

std::int64_t TimeManager::GetTimeEndDayInSeconds(const DateTime& time) { return GetTimeInSeconds(GetTimeEndDay(time)); }

std::int64_t TimeManager::GetTimeEndDayInSeconds(std::int64_t time) {
    // For example, 90000 is 01:00 on 2 January 1970, so the result is 172799.
    return GetTimeEndDayInSeconds(GetDateTimeFromSeconds(time));
}

std::int64_t TimeManager::FormatTimeToDays(const DateTime& timeInput) {
    // 5 March 2024 becomes 20240305. Such numbers sort by date, but their difference is not a
    // count of days.
    return std::stoll(timeInput.ToString("yyyyMMdd"));
}

std::int64_t TimeManager::FormatTimeToSeconds(const DateTime& timeInput) {
    return std::stoll(timeInput.ToString("yyyyMMddhhmmss"));
}

std::string TimeManager::FormatSecondsToYYYYMMDD(std::int64_t time) {
    return GetDateTimeFromSeconds(time).ToString("yyyy-MM-dd");
}

std::string TimeManager::FormatSecondsToHHMMSS(std::int64_t duration) {
    if (duration <= 0) return "00:00:00";
    // Hours do not wrap at 24: 90061 s gives 25:01:01.
    const std::int64_t hours = duration / 3600;
    return engine::Format("{0:00}:{1:00}:{2:00}", hours, (duration / 60) % 60, duration % 60);
}

std::string TimeManager::FormatSecondsToHHMMSS(std::int64_t time, const std::string& formatHour,
                                               const std::string& formatMinutes, const std::string& formatSeconds) {
    auto build = [&](std::int64_t h, int m, int s) {
        return std::to_string(h) + formatHour + " : " + std::to_string(m) + formatMinutes + " : " + std::to_string(s) +
               formatSeconds;
    };
    try {
        const TimeSpan span = TimeSpan::FromSeconds(static_cast<double>(time));
        // Total hours, so days fold into them: 90061 s gives 25, 1 and 1, without zero padding.
        return build(static_cast<std::int64_t>(span.TotalHours()), span.Minutes(), span.Seconds());
    } catch (const std::exception& e) {
        Log::Exception(e);
        // A span that cannot be built is logged and shown as zeros, so the caller still gets a
        // well-formed text.
        return build(0, 0, 0);
    }
}

std::string TimeManager::FormatSecondsToDDHHMMSS(std::int64_t time, const std::string& formatDay,
                                                 const std::string& formatHour, const std::string& formatMinutes,
                                                 const std::string& formatSeconds) {
    auto build = [&](int d, int h, int m, int s) {
        return std::to_string(d) + formatDay + " : " + std::to_string(h) + formatHour + " : " + std::to_string(m) +
               formatMinutes + " : " + std::to_string(s) + formatSeconds;
    };
    try {
        const TimeSpan span = TimeSpan::FromSeconds(static_cast<double>(time));
        // Hours here are what is left after whole days: 90061 s gives 1, 1, 1 and 1.
        return build(span.Days(), span.Hours(), span.Minutes(), span.Seconds());
    } catch (const std::exception& e) {
        Log::Exception(e);
        return build(0, 0, 0, 0);
    }
}
