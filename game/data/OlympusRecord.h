#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/time/DateTime.h"
#include "game/data/OlympusScriptaleObject.h"

// The saved coin budget of each Olympus stage and the four-hour windows in which it refills: the
// Olympus battle reads its cap, the Olympus result takes the won coins out of it, and the Olympus
// screen shows it and refills it.
class OlympusRecord {
public:
    // Four hours: a budget refills at the end of the window in which it was last set.
    static constexpr std::int64_t OlympusResetDuration = 14400;

    // The coins stage k can still pay out: the saved remainder, or its full `coinPerDay` when
    // none is saved. It never refills by itself.
    static int GetMaxCoinDrop(int k);
    // Stores max(0, coins) as the remainder (no save of its own) and stamps the current window.
    static void SetMaxCoinDrop(int k, int coins);
    // The start of the current four-hour window, in seconds of local wall time since 1970.
    static std::int64_t GetNextTimeReset();
    // The stored window start of k; the current one when none is stored or it cannot be read.
    static std::int64_t GetOlympusLastDay(int k);
    static void UpdateOlympusLastDay(int k);
    // "OLYMPUS_LASTDAY_" and the index: the device preference of k's stamp.
    static std::string LastDayKey(int k) { return "OLYMPUS_LASTDAY_" + std::to_string(k); }

    // Stamps are written as ISO 8601, which no regional setting changes; the older regional
    // general form ("12/26/2026 1:10:00 PM") is still read. None when the text is neither.
    static std::string FormatStamp(const engine::DateTime& value);
    static std::optional<engine::DateTime> ParseStamp(const std::string& text);

    // The Olympus stages ("OlympusLevelsData"), null when they cannot be loaded.
    static std::shared_ptr<const OlympusScriptaleObject> OlympusData();
};
