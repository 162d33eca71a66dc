#include "game/panels/Panel.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GamePlayUtility.h"
#include "game/frame/GameSetup.h"
#include "game/frame/InvokeUtility.h"
#include "game/panels/PanelController.h"
#include "game/panels/Tutorial.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(Panel, engine::Component)

namespace {
// Pausing panels that are up. The start-up object remembers one time scale only, so the pause
// is let go when the last of them goes: a question over the pause popup must not resume the game.
std::vector<engine::Handle<Panel>>& PauseHolders() {
    static std::vector<engine::Handle<Panel>> holders;
    return holders;
}

void SetGamePaused(bool paused) {
    if (GameSetup* setup = GameSetup::Instance()) setup->SetIsPause(paused);
    else if (UnitManager* units = UnitManager::Instance()) units->SetPause(paused);
}
}  // namespace

bool Panel::CanEscapeKeyClose() const { return canEscapeKeyClose && Tutorial::Instance() && !Tutorial::IsDoing(); }

bool Panel::AnyPanelHoldsPause() {
    std::erase_if(PauseHolders(), [](const engine::Handle<Panel>& h) { return !h; });
    return !PauseHolders().empty();
}

void Panel::Open(const std::any& data) {
    SetData(data);
    engine::Handle<Panel> self(this);
    ShowAnim([self] {
        if (Panel* p = self.Get()) {
            p->gameObject()->SetActive(true);
            p->Show();
        }
    });
}

void Panel::Close(const std::function<void()>& callback) {
    engine::Handle<Panel> self(this);
    HideAnim([self, callback] {
        Panel* p = self.Get();
        if (!p) return;
        p->gameObject()->SetActive(false);
        if (p->CbOnClose) p->CbOnClose();
        if (self) p->Hide();
        if (callback) callback();
    });
}

void Panel::SetActive(bool isActive) { gameObject()->SetActive(isActive); }

namespace {
// NONE answers at once, SCALE animates, any other type does nothing at all.
bool PlaysScale(int type, const std::function<void()>& callback) {
    switch (static_cast<PanelAnimationType>(type)) {
        case PanelAnimationType::NONE:
            if (callback) callback();
            return false;
        case PanelAnimationType::SCALE: return true;
        default: return false;
    }
}

// Two scale steps on unscaled time, so a paused game still sees its panels open and close.
void ScaleTwice(engine::GameObject* scaled, float first, float second, float firstTime, engine::Ease ease,
                const std::function<void()>& callback) {
    if (!scaled) {
        if (callback) callback();
        return;
    }
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Scale(scaled->transform(), first, firstTime))
        .Append(engine::Tweens::Scale(scaled->transform(), second, 0.1f));
    seq.SetTarget(scaled);
    seq.SetEase(ease).SetUpdate(true);
    if (callback) seq.OnComplete(callback);
}
}  // namespace

void Panel::ShowAnim(const std::function<void()>& callback) {
    if (!PlaysScale(animationType, callback)) return;
    // A new animation takes over from one still running, so a close cut short by an open never
    // deactivates the panel behind it.
    StopAnimation();
    if (engine::Image* dim = overlay.Get()) {
        engine::Tweens::Kill(dim);
        GamePlayUtility::SetAlpha(dim, 0.0f);
    }
    engine::GameObject* scaled = content.Get();
    if (scaled) scaled->transform().SetLocalScale(engine::Vector3(0.6f, 0.6f, 0.6f));
    gameObject()->SetActive(true);
    if (engine::Image* dim = overlay.Get()) engine::UiTweens::Fade(*dim, 0.4f, 0.3f);
    ScaleTwice(scaled, 1.1f, 1.0f, 0.2f, engine::Ease::OutQuad, callback);
}

void Panel::HideAnim(const std::function<void()>& callback) {
    if (!PlaysScale(animationType, callback)) return;
    StopAnimation();
    if (engine::Image* dim = overlay.Get()) {
        engine::Tweens::Kill(dim);
        engine::UiTweens::Fade(*dim, 0.0f, 0.15f);
    }
    ScaleTwice(content.Get(), 1.1f, 0.6f, 0.1f, engine::Ease::InQuad, callback);
}

void Panel::StopAnimation() {
    if (engine::GameObject* scaled = content.Get()) engine::Tweens::Kill(scaled);
}

void Panel::HandleInputEscape(engine::Component*, const EventParam&) {
    PanelController* panels = PanelController::Instance();
    if (!panels || panels->IsPanelLastStack(this)) Close();
}

void Panel::IEDelayPause() { SetGamePaused(true); }

void Panel::Awake() {
    if (buttonClose) buttonClose->onClick.AddListener(engine::Delegate<void()>::Bind(this, &Panel::CloseFromButton));
}

void Panel::OnEnable() {
    if (animator) animator->SetTrigger("idle");
    if (Pauses()) {
        auto& holders = PauseHolders();
        if (std::find(holders.begin(), holders.end(), engine::Handle<Panel>(this)) == holders.end())
            holders.emplace_back(this);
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
    if (Pauses()) {
        InvokeUtility::CancelInvoke(this, &Panel::IEDelayPause);
        std::erase_if(PauseHolders(), [this](const engine::Handle<Panel>& h) { return !h || h.Get() == this; });
        // Released whether or not the pause had come yet.
        if (!AnyPanelHoldsPause()) SetGamePaused(false);
    }
    // What was registered is let go even when the escape rule has changed since.
    escape_.Disconnect();
    EventDispatcher* bus = EventDispatcher::Instance();
    if (bus) bus->PostEvent(this, EventID::PanelClose);
}
