/*
 * Opens and closes a screen by switching its object on and off, and ties the shared side effects
 * to that switch. Open and Close put the data, the show and hide hooks and the callbacks around
 * it. The enable and disable handlers start or cancel the delayed pause, connect or drop the
 * Escape key and post the open and close events. A bare SetActive skips the hooks and the data.
 */
#include "game/ui/Panel.h"

#include "engine/core/Time.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"
#include "game/frame/InvokeUtility.h"
#include "game/ui/PanelController.h"
#include "game/ui/Tutorial.h"

HELLAS_REGISTER_COMPONENT(Panel, engine::Component)

bool Panel::CanEscapeKeyClose() const { return canEscapeKeyClose && Tutorial::Instance() && !Tutorial::IsDoing(); }

void Panel::Open(const std::any& data) {
    // The data goes in before the activation, so code that runs on enabling already finds it.
    SetData(data);
    gameObject()->SetActive(true);
    Show();
}

void Panel::Close(const std::function<void()>& callback) {
    gameObject()->SetActive(false);
    if (CbOnClose) CbOnClose();
    Hide();
    if (callback) callback();
}

void Panel::SetActive(bool isActive) { gameObject()->SetActive(isActive); }

void Panel::HandleInputEscape(engine::Component*, const EventParam&) {
    PanelController* panels = PanelController::Instance();
    // Escape closes the panel that the controller has last on its stack; without a controller this
    // panel closes itself.
    if (!panels || panels->IsPanelLastStack(this)) Close();
}

void Panel::IEDelayPause() {
    // Without a start-up object (the battle scene) there is nothing here to pause with.
    if (GameSetup* setup = GameSetup::Instance()) setup->SetIsPause(true);
}

void Panel::Awake() {
    if (buttonClose) buttonClose->onClick.AddListener(engine::Delegate<void()>::Bind(this, &Panel::CloseFromButton));
}

void Panel::OnEnable() {
    if (isPauseGame && delayPause > 0.0f) {
        InvokeUtility::Invoke(this, &Panel::IEDelayPause, delayPause);
    } else if (setDefaultTimeScale) {
        // Straight to the engine: no TimeScaleChange for this.
        engine::Time::SetTimeScale(ConfigConstants::DefaultTimeScale);
    }
    EventDispatcher* bus = EventDispatcher::Instance();
    if (CanEscapeKeyClose())
        escape_ = EventConnection(bus, EventID::InputKeyCodeEscape, EventCallback::Bind(this, &Panel::HandleInputEscape));
    if (bus) bus->PostEvent(this, EventID::PanelOpen);
}

void Panel::OnDisable() {
    if (CbOnDisable) CbOnDisable();
    if (isPauseGame && delayPause > 0.0f) {
        // A panel closed before its delay has run out must not pause the game afterwards, so the
        // waiting call is dropped before the pause is lifted.
        InvokeUtility::CancelInvoke(this, &Panel::IEDelayPause);
        if (GameSetup* setup = GameSetup::Instance()) setup->SetIsPause(false);
    }
    // What was registered is let go even when the escape rule has changed since.
    escape_.Disconnect();
    EventDispatcher* bus = EventDispatcher::Instance();
    if (bus) bus->PostEvent(this, EventID::PanelClose);
}
