/*
 * Keeps two independent things: the flags and text of the loading displays, and the stack of
 * panels that Escape may close. Callers change the loading state directly, and ShowLoadingPanel
 * copies it to the drawn panel. The stack is fed only by the PanelOpen and PanelClose events
 * connected in Start, so it follows panels without calling them.
 */
#include "game/ui/PanelController.h"

#include <algorithm>
#include <cmath>

#include "game/frame/GameLocalize.h"
#include "game/frame/InvokeUtility.h"
#include "game/ui/Panel.h"

HELLAS_REGISTER_COMPONENT(PanelController, engine::Component)

void PanelController::OpenLoading(float hideAfter, bool showMiniLoading) {
    // A hide still pending from an earlier call would otherwise cut this loading short.
    InvokeUtility::CancelInvoke(this, &PanelController::AutoHideLoading);
    if (showMiniLoading) {
        loading_ = false;
        miniLoading_ = true;
    } else {
        loading_ = true;
        SetProgressValue(0.0f);
    }
    ShowLoadingPanel();
    // With 0 or less no timer is set, and the display stays until HideLoading.
    if (hideAfter > 0.0f) InvokeUtility::Invoke(this, &PanelController::AutoHideLoading, hideAfter);
}

void PanelController::HideLoading() {
    InvokeUtility::CancelInvoke(this, &PanelController::AutoHideLoading);
    AutoHideLoading();
}

void PanelController::AutoHideLoading() {
    miniLoading_ = false;
    loading_ = false;
    ShowLoadingPanel();
}

void PanelController::ShowLoadingPanel() {
    if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(loading_);
}

void PanelController::SetProgressValue(float value) {
    progress_ = value;
    engine::Text* text = loadingText.Get();
    if (!text) return;
    if (value <= 0.0f) {
        text->SetText("");
        return;
    }
    // Rounded to the nearest whole percent: 0.256 gives 26, and 1.7 is clamped to 100, though
    // progress_ keeps the raw value.
    const auto percent = static_cast<int>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 100.0f));
    text->SetText(GameLocalize::GetText("LOADING") + " " + std::to_string(percent) + "%");
}

bool PanelController::IsPanelLastStack(const engine::Component* panel) const {
    return panelStack.empty() || panelStack.back().Get() == panel;
}

void PanelController::Start() {
    panelStack.clear();
    EventDispatcher* bus = EventDispatcher::Instance();
    panelOpen_ = EventConnection(bus, EventID::PanelOpen, EventCallback::Bind(this, &PanelController::HandlePanelOpen));
    panelClose_ = EventConnection(bus, EventID::PanelClose, EventCallback::Bind(this, &PanelController::HandlePanelClose));
}

void PanelController::OnDestroy() {
    panelOpen_.Disconnect();
    panelClose_.Disconnect();
}

void PanelController::HandlePanelOpen(engine::Component* sender, const EventParam&) {
    // Panels destroyed without a close event leave dead handles, which would otherwise sit on top
    // and make IsPanelLastStack fail for live panels.
    std::erase_if(panelStack, [](const engine::Handle<engine::Component>& h) { return !h; });
    if (!sender) return;
    // A panel already listed keeps its place, so one close event removes it completely.
    for (const auto& h : panelStack)
        if (h.Get() == sender) return;
    auto* panel = dynamic_cast<Panel*>(sender);
    if (panel && panel->CanEscapeKeyClose()) panelStack.emplace_back(sender);
}

void PanelController::HandlePanelClose(engine::Component* sender, const EventParam&) {
    auto it = std::find_if(panelStack.begin(), panelStack.end(),
                           [&](const engine::Handle<engine::Component>& h) { return h.Get() == sender; });
    if (it != panelStack.end()) panelStack.erase(it);
}
