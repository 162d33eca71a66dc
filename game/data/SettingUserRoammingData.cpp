/*
 * Ties the player's settings to the two-digit keys they are saved under. A key must keep its
 * member once files exist, or old saves would load one setting into another.
 */
#include "game/data/SettingUserRoammingData.h"

void SettingUserRoammingData::Reflect(engine::TypeBuilder<SettingUserRoammingData>& t) {
    t.Key("00", "musicValue", &SettingUserRoammingData::musicValue)
        .Key("01", "soundValue", &SettingUserRoammingData::soundValue)
        .Key("02", "graphicQuantity", &SettingUserRoammingData::graphicQuantity)
        .Key("03", "avatarIndex", &SettingUserRoammingData::avatarIndex)
        .Key("04", "speedUpBattle", &SettingUserRoammingData::speedUpBattle)
        .Key("05", "canSpeedUpBattle", &SettingUserRoammingData::canSpeedUpBattle);
}

HELLAS_REGISTER_RECORD(SettingUserRoammingData)
