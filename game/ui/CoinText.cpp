/*
 * Two labels that copy a saved balance into their text when it changes. Both take a delayed first
 * refresh after enabling and then follow their own event until disabled. The experience label
 * writes as soon as the event arrives, while the coin label goes through a coroutine that waits
 * for the earning effect to finish. Write is shared by both and decides whether a refresh counts.
 */
#include "game/ui/CoinText.h"

#include <string>

#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/panels/UIEffectContextRenderer.h"

HELLAS_REGISTER_COMPONENT(CoinText, engine::Component)
HELLAS_REGISTER_COMPONENT(ExpSyncText, engine::Component)

namespace {

// True when the label's text was written.
bool Write(const engine::Handle<engine::Text>& text, std::int32_t value) {
    if (!text) return false;
    const std::string shown = std::to_string(value);
    // An equal text is left alone, so repeated refreshes at a balance of 100 write and count once.
    if (text->text == shown) return false;
    text->SetText(shown);
    return true;
}

}  // namespace

void CoinText::Awake() { text.Reset(GetComponent<engine::Text>()); }

void CoinText::OnEnable() {
    Invoke(&CoinText::Refresh, kRefreshDelay);
    listening_ = EventConnection(EventDispatcher::Instance(), EventID::UpdateMoney,
                                 EventCallback::Bind(this, &CoinText::HandleUpdateMoney));
}

void CoinText::OnDisable() { listening_.Disconnect(); }

void CoinText::HandleUpdateMoney(engine::Component*, const EventParam&) { StartCoroutine(IERefresh()); }

engine::Routine CoinText::IERefresh() {
    // The effect is looked up a frame after the event, which leaves time for one started in the
    // same frame to be seen.
    if (text) co_await engine::NextFrame();
    if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) {
        // An overlay that goes away meanwhile leaves the label waiting for its next refresh.
        engine::Handle<UIEffectContextRenderer> overlay(effects);
        std::function<bool()> landed = [overlay] { return overlay && !overlay->IsCoinEarnPlaying(); };
        co_await engine::WaitUntil(landed);
    }
    // The balance is read after the wait, so several overlapping routines all show the latest
    // value.
    Refresh();
}

void CoinText::Refresh() {
    if (Write(text, DataUtility::RoammingData().Money())) ++writes_;
}

void ExpSyncText::Awake() { text.Reset(GetComponent<engine::Text>()); }

void ExpSyncText::OnEnable() {
    Invoke(&ExpSyncText::Refresh, kRefreshDelay);
    listening_ = EventConnection(EventDispatcher::Instance(), EventID::UpdateExp,
                                 EventCallback::Bind(this, &ExpSyncText::HandleUpdateExp));
}

void ExpSyncText::OnDisable() { listening_.Disconnect(); }

void ExpSyncText::HandleUpdateExp(engine::Component*, const EventParam&) { Refresh(); }

void ExpSyncText::Refresh() {
    if (Write(text, DataUtility::RoammingData().Exp())) ++writes_;
}
