/*
 * Switches between the two loading displays, raises the prompts for missing coins or experience,
 * and keeps the stack that decides which panel Escape closes. Start subscribes to PanelOpen and
 * PanelClose, which panels post as they are enabled and disabled, and the handlers add and remove
 * stack entries. Panel::HandleInputEscape asks IsPanelLastStack before it closes anything.
 */
#include "game/panels/PanelController.h"

#include <algorithm>
#include <cmath>

#include "game/frame/GameLocalize.h"
#include "game/frame/InvokeUtility.h"
#include "game/panels/Panel.h"

HELLAS_REGISTER_COMPONENT(PanelController, engine::Component)

void PanelController::OpenLoading(float hideAfter, bool showMiniLoading) {
    // A hide still pending from an earlier request would cut this one short.
    InvokeUtility::CancelInvoke(this, &PanelController::HideLoading);
    ::PanelLoading* loading = panelLoading.Get();
    // The small indicator is timed here by a delayed HideLoading, the full panel by its own
    // countdown. With `hideAfter` at 0 or below, neither hides by itself.
    if (showMiniLoading) {
        if (loading) loading->Close();
        if (miniLoading) miniLoading->SetActive(true);
        if (hideAfter > 0.0f) InvokeUtility::Invoke(this, &PanelController::HideLoading, hideAfter);
    } else {
        if (miniLoading) miniLoading->SetActive(false);
        if (loading) loading->Open(hideAfter);
    }
}

void PanelController::HideLoading() {
    if (miniLoading) miniLoading->SetActive(false);
    if (::PanelLoading* loading = panelLoading.Get()) loading->Close();
}

void PanelController::OpenPopupNotEnought(const ListBaseItem& items) {
    // An empty list opens nothing.
    if (!items.Items().empty()) OpenPopupNotEnought(items.Items().front().ItemType());
}

void PanelController::OpenPopupNotEnought(ItemType type) {
    ::PopupMessage* popup = popupMessage.Get();
    if (!popup) return;
    switch (type) {
        case ItemType::Coin:
            popup->OpenYesNo(GameLocalize::GetText("NOT_ENOUGHT_COIN"), GameLocalize::GetText("NOT_ENOUGHT_COIN_MSG"));
            break;
        case ItemType::Exp:
            // Experience is won in battle; the way there is the menu's to offer.
            popup->OpenYesNo(GameLocalize::GetText("NOT_ENOUGHT_EXP"), GameLocalize::GetText("NOT_ENOUGHT_EXP_MSG"),
                             GameLocalize::GetText("FIGHT"), onFightForExp, GameLocalize::GetText("LATER"));
            break;
        default: break;
    }
}

bool PanelController::IsPanelLastStack(const engine::Component* panel) const {
    // An empty stack answers true, so a panel whose opening was not recorded can still close on
    // Escape.
    return panelStack.empty() || panelStack.back().Get() == panel;
}

void PanelController::Start() {
    // Panels enabled before this point are not on the stack.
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
    // Handles of destroyed panels are dropped first, so that a dead entry does not stay on top and
    // keep the live panels from closing.
    std::erase_if(panelStack, [](const engine::Handle<engine::Component>& h) { return !h; });
    if (!sender) return;
    for (const auto& h : panelStack)
        if (h.Get() == sender) return;
    auto* panel = dynamic_cast<Panel*>(sender);
    // The rule is asked once, at opening: a panel that opens during a tutorial step stays off the
    // stack even after the step ends.
    if (panel && panel->CanEscapeKeyClose()) panelStack.emplace_back(sender);
}

void PanelController::HandlePanelClose(engine::Component* sender, const EventParam&) {
    // The panel is taken out wherever it stands: with A, B, C stacked, closing B leaves C on top
    // of A. One that was never stacked changes nothing.
    auto it = std::find_if(panelStack.begin(), panelStack.end(),
                           [&](const engine::Handle<engine::Component>& h) { return h.Get() == sender; });
    if (it != panelStack.end()) panelStack.erase(it);
}
