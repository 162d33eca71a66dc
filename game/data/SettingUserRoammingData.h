/*
 * Holds the player's settings as plain saved members with thin accessors over them. The setters
 * store what they are given without a range check, a notification or a save, so those steps belong
 * to the caller. A new record has both volumes at 1, the highest named default for graphics and
 * the battle speed-up neither allowed nor on.
 */
#pragma once
#include <cstdint>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/ISaveRoamingData.h"
#include "game/defs/GraphicSetingType.h"

// The player's settings: volumes, graphics quality, avatar and the battle speed-up.
class SettingUserRoammingData : public RoamingDataBase {
public:
    HELLAS_RECORD(SettingUserRoammingData)
    static void Reflect(engine::TypeBuilder<SettingUserRoammingData>& t);

    float musicValue = 1.0f;
    float soundValue = 1.0f;
    std::int32_t graphicQuantity = static_cast<std::int32_t>(GraphicSetingType::HIGHT);
    std::int32_t avatarIndex = 0;
    bool speedUpBattle = false;
    bool canSpeedUpBattle = false;

    float MusicValue() const { return musicValue; }
    void SetMusicValue(float value) { musicValue = value; }
    float SoundValue() const { return soundValue; }
    void SetSoundValue(float value) { soundValue = value; }
    // The record keeps the quality as an integer and casts it on the way in and out, so
    // renumbering GraphicSetingType would change the meaning of saved files.
    GraphicSetingType GraphicQuantityType() const { return static_cast<GraphicSetingType>(graphicQuantity); }
    void SetGraphicQuantityType(GraphicSetingType value) { graphicQuantity = static_cast<std::int32_t>(value); }
    std::int32_t AvatarIndex() const { return avatarIndex; }
    void SetAvatarIndex(std::int32_t value) { avatarIndex = value; }
    bool SpeedUpBattle() const { return speedUpBattle; }
    void SetSpeedUpBattle(bool value) { speedUpBattle = value; }
    bool CanSpeedUpBattle() const { return canSpeedUpBattle; }
    void SetCanSpeedUpBattle(bool value) { canSpeedUpBattle = value; }
};
