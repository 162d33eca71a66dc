#pragma once
#include "engine/core/GameObject.h"

// The home screen.
class PanelHome : public engine::Component {
    HELLAS_COMPONENT(PanelHome)
public:
    // Shows the event-quest button while the event quests are open.
    void ReloadEvent();
    bool IsEventButtonShown() const { return eventButtonShown_; }

private:
    bool eventButtonShown_ = false;
};
