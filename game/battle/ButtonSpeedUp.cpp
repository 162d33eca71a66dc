/*
 * Keeps the speed button's picture and the engine's time scale in step with the saved setting.
 * Enabling the component starts a routine that applies the setting one frame later through
 * LoadData. A click flips the setting and runs the same LoadData, so picture and speed come from
 * one place.
 */
#include "game/battle/ButtonSpeedUp.h"

#include "engine/core/Time.h"
#include "game/data/DataUtility.h"
#include "game/frame/ConfigConstants.h"

HELLAS_REGISTER_COMPONENT(ButtonSpeedUp, engine::Component)

void ButtonSpeedUp::Awake() {
    if (speedUpBtn) {
        speedUpBtn->onClick.AddListener(engine::Delegate<void()>::Bind(this, &ButtonSpeedUp::HandleOnClick));
        listening_ = true;
    }
}

void ButtonSpeedUp::OnDestroy() {
    // Binds the same object and method as Awake did, so that the listener added there is the one
    // removed.
    if (listening_ && speedUpBtn)
        speedUpBtn->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &ButtonSpeedUp::HandleOnClick));
}

void ButtonSpeedUp::OnEnable() { StartCoroutine(IELoadNextFrame()); }

engine::Routine ButtonSpeedUp::IELoadNextFrame() {
    // A scene load sets the time scale back to 1 before the scene wakes; the choice comes after.
    co_await engine::NextFrame();
    LoadData();
}

void ButtonSpeedUp::LoadData() {
    const SettingUserRoammingData& setting = DataUtility::RoammingData().Setting();
    engine::Image* image = icon.Get();
    // While locked, the time scale is left untouched, not set to the default.
    if (!setting.CanSpeedUpBattle()) {
        if (image && spriteLock) image->sprite = spriteLock;
        return;
    }
    const bool fast = setting.SpeedUpBattle();
    if (image) {
        // A missing sprite leaves the current picture in place; the time scale is still set below.
        if (const auto& sprite = fast ? spriteX2 : spriteX1) image->sprite = sprite;
    }
    // Straight to the engine: no TimeScaleChange for this.
    engine::Time::SetTimeScale(fast ? ConfigConstants::SpeedUpTimeScale : ConfigConstants::DefaultTimeScale);
}

void ButtonSpeedUp::HandleOnClick() {
    SettingUserRoammingData& setting = DataUtility::RoammingData().Setting();
    // A click while locked must not change the saved choice.
    if (!setting.CanSpeedUpBattle()) return;
    setting.SetSpeedUpBattle(!setting.SpeedUpBattle());
    LoadData();
}
