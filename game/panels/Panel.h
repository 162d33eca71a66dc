#pragma once
#include <any>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"

enum class PanelAnimationType { NONE = 0, SCALE = 1 };

// Base of every screen and popup. Open and closed are the panel's object being active or not.
// Enabling may pause the game (after a delay) and registers for the Escape key; both bus events
// PanelOpen and PanelClose tell the panel controller what is up.
class Panel : public engine::Component {
    HELLAS_COMPONENT(Panel)
public:
    static void Reflect(engine::TypeBuilder<Panel>& t) {
        t.Field("buttonClose", &Panel::buttonClose)
            .Field("animator", &Panel::animator)
            .Field("animationType", &Panel::animationType)
            .Field("content", &Panel::content)
            .Field("overlay", &Panel::overlay)
            .Field("setDefaultTimeScale", &Panel::setDefaultTimeScale)
            .Field("isPauseGame", &Panel::isPauseGame)
            .Field("delayPause", &Panel::delayPause)
            .Field("canEscapeKeyClose", &Panel::canEscapeKeyClose);
    }

    engine::Handle<engine::Button> buttonClose;
    engine::Handle<engine::Animator> animator;
    // A PanelAnimationType number.
    int animationType = 0;
    // The part scaled by the animation.
    engine::Handle<engine::GameObject> content;
    // The dimming backdrop faded by the animation.
    engine::Handle<engine::Image> overlay;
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

    // SetData, then the show animation; when it ends the panel is activated and shown.
    void Open(const std::any& data = {});
    // The hide animation; when it ends: deactivation, CbOnClose, Hide and `callback`, in that order.
    void Close(const std::function<void()>& callback = {});
    // At once, without SetData, Show or Hide.
    void SetActive(bool isActive);

    // The scale of `content` plays on real time, so a paused game still sees it; the overlay
    // fade follows the time scale.
    void ShowAnim(const std::function<void()>& callback);
    void HideAnim(const std::function<void()>& callback);
    // Stops the scale animation where it stands; no callback of it runs.
    void StopAnimation();

    void HandleInputEscape(engine::Component* sender, const EventParam& param);
    void IEDelayPause();

    // Whether any pausing panel is up (enabled with its pause set), counted across panels.
    static bool AnyPanelHoldsPause();

    virtual void Show() {}
    virtual void Hide() {}
    virtual void SetData(const std::any& data) { (void)data; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CloseFromButton() { Close(); }
    bool Pauses() const { return isPauseGame && delayPause > 0.0f; }

    // Whether this enabling registered for the Escape key.
    EventConnection escape_;
};
