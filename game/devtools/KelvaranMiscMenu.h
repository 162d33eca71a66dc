#pragma once
#include "game/frame/ImbalanceMode.h"

struct KelvaranMiscMenu {
    static constexpr const char* ImbalanceModeKey = ImbalanceMode::Key;
    // Only in a test build: every troop order then costs 1 food and is prepared at once.
    static bool IsImbalanceEnable() { return ImbalanceMode::IsEnabled(); }
    static void SetIsImbalanceEnable(bool value) { ImbalanceMode::SetEnabled(value); }
};
