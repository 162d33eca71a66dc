#pragma once

// The developer switch the troop orders read: only in a test build, every order then costs 1
// food and its preparation starts at 0.1 s. It sits low so the castle can read it; the
// developer tools set it (KelvaranMiscMenu).
struct ImbalanceMode {
    static constexpr const char* Key = "Kelvaran/Imbalance Mode";
    static constexpr float PreparationSeconds = 0.1f;
    static bool IsEnabled();
    static void SetEnabled(bool value);
};
