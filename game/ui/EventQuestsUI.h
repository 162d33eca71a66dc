#pragma once
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/EventConnection.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/PanelEventQuests.h"
#include "game/ui/UIDayQuest.h"

// The event screen: seven day tabs, the chosen day's progress bar and its quest list. The chosen
// tab outlives closing the screen; only ResetSelectedTab brings it back to the current day.
class EventQuestsUI : public UnloadableSingleton<EventQuestsUI> {
    HELLAS_COMPONENT(EventQuestsUI)
public:
    static void Reflect(engine::TypeBuilder<EventQuestsUI>& t);

    std::vector<engine::Handle<UIDayQuest>> m_DayQuest;
    engine::Handle<engine::Image> m_processbar;
    engine::Handle<PanelEventQuests> panelEventQuests;
    engine::Handle<engine::Text> m_textTitle;
    engine::Handle<engine::Text> m_textHint;
    int indexDaySelectd = -1;

    void SetActiveDay();
    void Refresh();
    void ResetSelectedTab();
    void HandleOnClickTab(int index);
    void HandleEventQuestClaim(engine::Component* sender, const EventParam& param);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    EventConnection claim_;
};
