#pragma once
#include "game/frame/ImbalanceMode.h"

// The imbalance switch as the developer tools know it. Read: test mode is on in this scene's
// start-up object and the preference is above 0 (false without a start-up object). Write:
// stores 1 or 0 under the preference. While on, every troop order of either side costs 1 food
// and its preparation starts at 0.1 s.
struct KelvaranMiscMenu {
    static constexpr const char* MENU_IMBA_MODE = ImbalanceMode::Key;
    static bool IsImbalanceEnable() { return ImbalanceMode::IsEnabled(); }
    static void SetIsImbalanceEnable(bool value) { ImbalanceMode::SetEnabled(value); }
};
