#pragma once
#include "engine/core/GameObject.h"

// The home screen.
class PanelHome : public engine::Component {
    HELLAS_COMPONENT(PanelHome)
public:
    // The unit view's tabs; Previour keeps the tab it showed last.
    enum class CharViewTab { Talent = 0, Skill = 1, Atifact = 2, Previour = 3 };

    // Shows the event-quest button while the event quests are open.
    void ReloadEvent();
    bool IsEventButtonShown() const { return eventButtonShown_; }

private:
    bool eventButtonShown_ = false;
};
