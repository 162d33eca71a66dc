#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/time/DateTime.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/ui/Panel.h"

// The Olympus screen: one entry per Olympus stage with the coins it can still pay out and the
// countdown to its refill. The coin budget itself is class-wide: the Olympus battle reads its cap
// and the Olympus result takes the won coins out of it.
class PanelOlympus : public Panel {
    HELLAS_COMPONENT(PanelOlympus)
public:
    static void Reflect(engine::TypeBuilder<PanelOlympus>& t) {
        t.Field("prototypeEntryButton", &PanelOlympus::prototypeEntryButton);
    }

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
    // "hh:mm:ss" of the span's time of day, without days or sign.
    static std::string FormatCountdown(engine::TimeSpan remaining);

    engine::Handle<engine::GameObject> prototypeEntryButton;
    std::function<void(int)> CbOnChoosenLevel;
    std::vector<engine::Handle<engine::GameObject>> items;
    std::shared_ptr<const OlympusScriptaleObject> olympusData;

    engine::Routine TickCountdown();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void BuildEntries();
    void RefreshDescriptions();
    void TickEntry(int k);
    void ChooseLevel(int k);
};
