#pragma once
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/frame/EventConnection.h"
#include "game/panels/TimeRemainUI.h"
#include "game/ui/BadgeUI.h"

// Home's event button: the time left in the event and a dot while a quest can be claimed. At
// each turn of the server's day it sends an open event screen back to the current day's tab.
class ButtonEventQuests : public engine::Component {
    HELLAS_COMPONENT(ButtonEventQuests)
public:
    static void Reflect(engine::TypeBuilder<ButtonEventQuests>& t);

    engine::Handle<TimeRemainUI> m_textTime;
    engine::Handle<engine::Text> m_textQuest;
    engine::Handle<BadgeUI> badgeUI;
    // The whole days to the event's end seen at the last turn of the day.
    int dayOld = -1;

    void Reload();
    void IERefreshNewDay();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEventQuestClaim(engine::Component* sender, const EventParam& param);
    void HandleEventQuestComplete(engine::Component* sender, const EventParam& param);

    EventConnection claim_;
    EventConnection complete_;
};
