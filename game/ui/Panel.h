#pragma once
#include <any>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"

// Base of every screen and popup. Open and closed are the panel's object being active or not.
// Enabling may pause the game (after a delay) and registers for the Escape key; both bus events
// PanelOpen and PanelClose tell the panel controller what is up.
class Panel : public engine::Component {
    HELLAS_COMPONENT(Panel)
public:
    static void Reflect(engine::TypeBuilder<Panel>& t) {
        t.Field("buttonClose", &Panel::buttonClose)
            .Field("setDefaultTimeScale", &Panel::setDefaultTimeScale)
            .Field("isPauseGame", &Panel::isPauseGame)
            .Field("delayPause", &Panel::delayPause)
            .Field("canEscapeKeyClose", &Panel::canEscapeKeyClose);
    }

    engine::Handle<engine::Button> buttonClose;
    bool setDefaultTimeScale = false;
    // Pauses only together with a delay above 0.
    bool isPauseGame = false;
    float delayPause = 0.0f;
    bool canEscapeKeyClose = false;

    // Run after every close through Close.
    std::function<void()> CbOnClose;
    // Run first thing whenever the panel is disabled.
    std::function<void()> CbOnDisable;

    // Only while a tutorial runner exists and is not running a step.
    bool CanEscapeKeyClose() const;

    // SetData, then the panel is activated and shown.
    void Open(const std::any& data = {});
    // Deactivates, then CbOnClose, Hide and `callback`, in that order.
    void Close(const std::function<void()>& callback = {});
    // At once, without SetData, Show or Hide.
    void SetActive(bool isActive);

    void HandleInputEscape(engine::Component* sender, const EventParam& param);
    void IEDelayPause();

    virtual void Show() {}
    virtual void Hide() {}
    virtual void SetData(const std::any& data) { (void)data; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CloseFromButton() { Close(); }

    // Whether this enabling registered for the Escape key.
    EventConnection escape_;
};
