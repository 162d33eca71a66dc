/*
 * Reads and writes the imbalance switch as an integer preference, which counts as on only while a
 * start-up object exists and reports test mode.
 */
#include "game/devtools/KelvaranMiscMenu.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameSetup.h"

bool KelvaranMiscMenu::IsImbalanceEnable() {
    GameSetup* setup = GameSetup::Instance();
    return setup && setup->IsTest() && engine::PlayerPrefs::GetInt(ImbalanceModeKey, 0) > 0;
}

void KelvaranMiscMenu::SetIsImbalanceEnable(bool value) { engine::PlayerPrefs::SetInt(ImbalanceModeKey, value ? 1 : 0); }
