/*
 * Shows the treasure chest count in a label, filling it shortly after each enable and again on
 * each UpdateTreasureChest event while connected. The label's current text doubles as the record
 * of what was last shown, so text and colours are touched only when the count changes.
 */
#include "game/ui/TreasureAmountText.h"

#include <string>

#include "engine/ui/Image.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"

HELLAS_REGISTER_COMPONENT(TreasureAmountText, engine::Component)

void TreasureAmountText::Start() { text.Reset(GetComponent<engine::Text>()); }

void TreasureAmountText::OnEnable() {
    Invoke(&TreasureAmountText::UpdateTreasureChest, FirstRefresh);
    listening_ = EventConnection(EventDispatcher::Instance(), EventID::UpdateTreasureChest,
                                 EventCallback::Bind(this, &TreasureAmountText::HandleUpdateTreasureChest));
}

void TreasureAmountText::OnDisable() { listening_.Disconnect(); }

void TreasureAmountText::UpdateTreasureChest() {
    engine::Text* label = text.Get();
    if (!label) return;
    const std::string shown = std::to_string(DataUtility::RoammingData().TreasureChest());
    if (label->text == shown) return;
    label->SetText(shown);
    // Zero hides by alpha, not by deactivating, which would run OnDisable and drop the event
    // connection.
    const engine::Color colour = shown == "0" ? engine::Color(0, 0, 0, 0) : engine::Color(1, 1, 1, 1);
    label->color = colour;
    if (auto* badge = GetComponentInParent<engine::Image>()) badge->color = colour;
}
