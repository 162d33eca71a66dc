#pragma once

struct KelvaranMiscMenu {
    static constexpr const char* ImbalanceModeKey = "Kelvaran/Imbalance Mode";
    // Only in a test build: every troop order then costs 1 food and is prepared at once.
    static bool IsImbalanceEnable();
    static void SetIsImbalanceEnable(bool value);
};
