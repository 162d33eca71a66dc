/*
 * Switches one tab between its selected and unselected look, and turns a press of its button into
 * a call of OnClick with the tab's Index. Awake adds the button listener and OnDestroy takes it
 * off, with listening_ telling whether there is one to remove.
 */
#include "game/ui/UIDayQuest.h"

HELLAS_REGISTER_COMPONENT(UIDayQuest, engine::Component)

void UIDayQuest::Reflect(engine::TypeBuilder<UIDayQuest>& t) {
    t.Field("Index", &UIDayQuest::Index)
        .Field("m_textDay", &UIDayQuest::m_textDay)
        .Field("lineActive", &UIDayQuest::lineActive)
        .Field("timeRemainUI", &UIDayQuest::timeRemainUI)
        .Field("Button", &UIDayQuest::Button)
        .Field("badgeUI", &UIDayQuest::badgeUI);
}

// The countdown is left alone here: SetDeactive stops it, and selecting the tab again does not
// restart it.
void UIDayQuest::SetActive() {
    if (engine::Text* label = m_textDay.Get()) label->color = ActiveColor;
    if (engine::GameObject* line = lineActive.Get()) line->SetActive(true);
}

void UIDayQuest::SetDeactive() {
    if (engine::Text* label = m_textDay.Get()) label->color = DeactiveColor;
    if (TimeRemainUI* countdown = timeRemainUI.Get()) {
        // Stopped before the text is cleared, or a running update could write the time back.
        countdown->StopUpdateTimeRemain();
        countdown->SetText("");
    }
    if (engine::GameObject* line = lineActive.Get()) line->SetActive(false);
}

void UIDayQuest::UpdateBadge(bool isActive) {
    if (BadgeUI* badge = badgeUI.Get()) badge->SetActive(isActive);
}

void UIDayQuest::HandleClick() {
    if (OnClick) OnClick(Index);
}

void UIDayQuest::Awake() {
    if (engine::Button* b = Button.Get()) {
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &UIDayQuest::HandleClick));
        listening_ = true;
    }
}

void UIDayQuest::OnDestroy() {
    if (listening_)
        if (engine::Button* b = Button.Get())
            b->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &UIDayQuest::HandleClick));
    listening_ = false;
    OnClick = nullptr;
}
