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
#include "game/data/OlympusRecord.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/panels/Panel.h"

// The Olympus screen: one entry per Olympus stage with the coins it can still pay out and the
// countdown to its refill. The coin budget itself is class-wide and part of the record
// (`PanelOlympus::GetMaxCoinDrop` and the rest come from there).
class PanelOlympus : public Panel, public OlympusRecord {
    HELLAS_COMPONENT(PanelOlympus)
public:
    static void Reflect(engine::TypeBuilder<PanelOlympus>& t) {
        t.Field("prototypeEntryButton", &PanelOlympus::prototypeEntryButton);
    }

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
