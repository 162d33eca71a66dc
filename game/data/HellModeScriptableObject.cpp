/*
 * Binds the endless-mode settings to named fields, with the waves nested in each night and the
 * nightmare night held apart from the list.
 */
#include "game/data/HellModeScriptableObject.h"

HELLAS_REGISTER_RECORD(HellModeNight)
HELLAS_REGISTER_RECORD(HellModeScriptableObject)

void HellModeNight::Reflect(engine::TypeBuilder<HellModeNight>& t) { t.Field("waves", &HellModeNight::waves); }

void HellModeScriptableObject::Reflect(engine::TypeBuilder<HellModeScriptableObject>& t) {
    // The strings name the fields separately from the members, so both need attention when one is
    // renamed.
    t.Field("playerTroops", &HellModeScriptableObject::playerTroops)
        .Field("playertFoods", &HellModeScriptableObject::playertFoods)
        .Field("nights", &HellModeScriptableObject::nights)
        .Field("nightmareNight", &HellModeScriptableObject::nightmareNight)
        .Field("treasureRate", &HellModeScriptableObject::treasureRate);
}
