#include "game/data/OlympusRecord.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/TimeManager.h"

namespace {

// The scene's local game clock; a scene without a start-up object reads the device's.
std::int64_t LocalNowAndDayStart(std::int64_t& dayStart) {
    if (GameSetup* setup = GameSetup::Instance()) {
        TimeManager& clock = setup->TimeLocal();
        dayStart = clock.StartTimeOfDaySeconds();
        return clock.NowInSeconds();
    }
    TimeManager clock;
    clock.Setup(TimeManager::DeviceLocalNow(), false, static_cast<std::int64_t>(TimeManager::TIME_OF_DAY_SECONDS));
    dayStart = clock.StartTimeOfDaySeconds();
    return clock.NowInSeconds();
}

// The form DateTime::ToString writes: "M/d/yyyy h:mm:ss AM".
std::optional<engine::DateTime> ParseGeneral(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    char half[3] = {};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[APMapm]%n", &month, &day, &year, &hour, &minute, &second, half,
                    &used) != 7 ||
        static_cast<std::size_t>(used) != text.size())
        return std::nullopt;
    const bool pm = half[0] == 'P' || half[0] == 'p';
    if ((half[1] != 'M' && half[1] != 'm') || hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + (pm ? 12 : 0);
    try {
        return engine::DateTime(year, month, day, hour, minute, second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<const OlympusScriptaleObject> OlympusRecord::OlympusData() {
    return BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(PathObjectConstants::GetOlympushData(), true);
}

int OlympusRecord::GetMaxCoinDrop(int k) {
    auto data = OlympusData();
    const int full = data && k >= 0 && static_cast<std::size_t>(k) < data->stages.size()
                         ? data->stages[static_cast<std::size_t>(k)].coinPerDay
                         : 0;
    return DataUtility::RoammingData().MapUserRomaingData().GetCoinRemainOlympus(k, full);
}

void OlympusRecord::SetMaxCoinDrop(int k, int coins) {
    auto data = OlympusData();
    if (!data || k < 0 || static_cast<std::size_t>(k) >= data->stages.size()) {
        // A budget for a stage that does not exist would only clutter the save.
        Log::Error("[Olympus] No Olympus stage " + std::to_string(k) + "; its coin budget is not kept");
        return;
    }
    DataUtility::RoammingData().MapUserRomaingData().SetCoinRemainOlympus(k, std::max(0, coins));
    UpdateOlympusLastDay(k);
}

std::int64_t OlympusRecord::GetNextTimeReset() {
    std::int64_t d = 0;
    const std::int64_t n = LocalNowAndDayStart(d);
    // The smallest i with d + i * 14400 >= n; a moment on a boundary belongs to the window it ends.
    const std::int64_t since = n - d;
    std::int64_t i = since / OlympusResetDuration;  // truncation is the ceiling below zero
    if (since > 0 && since % OlympusResetDuration != 0) ++i;
    return d + (i - 1) * OlympusResetDuration;
}

std::string OlympusRecord::FormatStamp(const engine::DateTime& value) {
    return value.ToString("yyyy-MM-dd'T'HH:mm:ss");
}

std::optional<engine::DateTime> OlympusRecord::ParseStamp(const std::string& text) {
    engine::DateTime parsed;
    if (engine::DateTime::TryParseIso8601(text, parsed)) return parsed;
    return ParseGeneral(text);
}

std::int64_t OlympusRecord::GetOlympusLastDay(int k) {
    const std::string key = LastDayKey(k);
    if (!engine::PlayerPrefs::HasKey(key)) return GetNextTimeReset();
    const std::string text = engine::PlayerPrefs::GetString(key);
    if (auto stamp = ParseStamp(text)) return TimeManager::GetTimeInSeconds(*stamp);
    // Counted as the current window, so this stage still refills at the next boundary. Told once
    // per stamp, not at every tick.
    static std::set<std::string> told;
    if (told.insert(key + "=" + text).second)
        Log::Error("[Olympus] Stamp \"" + text + "\" of " + key + " cannot be read; the current window is used");
    return GetNextTimeReset();
}

void OlympusRecord::UpdateOlympusLastDay(int k) {
    engine::PlayerPrefs::SetString(LastDayKey(k), FormatStamp(TimeManager::GetDateTimeFromSeconds(GetNextTimeReset())));
}
