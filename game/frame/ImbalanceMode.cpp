/*
 * Stores a developer switch as 1 or 0 in the preferences, but reports it on only while a GameSetup
 * with isTest set exists.
 */
#include "game/frame/ImbalanceMode.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameSetup.h"

bool ImbalanceMode::IsEnabled() {
    GameSetup* setup = GameSetup::Instance();
    return setup && setup->IsTest() && engine::PlayerPrefs::GetInt(Key, 0) > 0;
}

void ImbalanceMode::SetEnabled(bool value) { engine::PlayerPrefs::SetInt(Key, value ? 1 : 0); }
