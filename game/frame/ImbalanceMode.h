#pragma once

// The developer switch the troop costs read: only in a test build, every troop order then costs
// 1 food and is prepared at once. It sits low so the castle can read it; the developer menu sets it.
struct ImbalanceMode {
    static constexpr const char* Key = "Kelvaran/Imbalance Mode";
    static bool IsEnabled();
    static void SetEnabled(bool value);
};
