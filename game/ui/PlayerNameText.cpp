/*
 * Copies the player's name from the roaming record into a text label, once shortly after each
 * enable and again whenever the name-update event arrives, until the component is disabled.
 */
#include "game/ui/PlayerNameText.h"

#include <string>

#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"

HELLAS_REGISTER_COMPONENT(PlayerNameText, engine::Component)

void PlayerNameText::Awake() { text.Reset(GetComponent<engine::Text>()); }

void PlayerNameText::OnEnable() {
    Invoke(&PlayerNameText::Refresh, RefreshDelay);
    listening_ = EventConnection(EventDispatcher::Instance(), EventID::UpdatePlayerName,
                                 EventCallback::Bind(this, &PlayerNameText::HandleUpdatePlayerName));
}

void PlayerNameText::OnDisable() { listening_.Disconnect(); }

void PlayerNameText::Refresh() {
    engine::Text* label = text.Get();
    if (!label) return;
    const std::string name = DataUtility::RoammingData().PlayerName();
    // An unchanged name is not set again, sparing the label the work.
    if (label->text != name) label->SetText(name);
}
