#pragma once
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/frame/EventConnection.h"

// A label showing the player's name, following it when it changes (a sign-in names the player).
class PlayerNameText : public engine::Component {
    HELLAS_COMPONENT(PlayerNameText)
public:
    static void Reflect(engine::TypeBuilder<PlayerNameText>&) {}
    static constexpr float RefreshDelay = 0.1f;

    engine::Handle<engine::Text> text;

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleUpdatePlayerName(engine::Component*, const EventParam&) { Refresh(); }
    EventConnection listening_;
};
