/*
 * Keeps the event button's countdown and badge in step with the quest manager, and passes the turn
 * of the day on to the event screen. Enabling reloads at once and subscribes to the claim and
 * complete events, both of which reload again. Reload also arms a timer for just past the end of
 * the day, and that timer moves an existing screen to the current day's tab.
 */
#include "game/ui/ButtonEventQuests.h"

#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/frame/InvokeUtility.h"
#include "game/quests/EventQuestsManager.h"
#include "game/ui/EventQuestsUI.h"

HELLAS_REGISTER_COMPONENT(ButtonEventQuests, engine::Component)

void ButtonEventQuests::Reflect(engine::TypeBuilder<ButtonEventQuests>& t) {
    t.Field("m_textTime", &ButtonEventQuests::m_textTime)
        .Field("m_textQuest", &ButtonEventQuests::m_textQuest)
        .Field("badgeUI", &ButtonEventQuests::badgeUI);
}

void ButtonEventQuests::Start() {
    if (engine::Text* label = m_textQuest.Get()) label->SetText(GameLocalize::GetText("ui/event_quest"));
}

void ButtonEventQuests::OnEnable() {
    Reload();
    EventDispatcher* bus = EventDispatcher::Instance();
    claim_ = EventConnection(bus, EventID::EventQuestClaim, EventCallback::Bind(this, &ButtonEventQuests::HandleEventQuestClaim));
    complete_ = EventConnection(bus, EventID::EventQuestComplete,
                                EventCallback::Bind(this, &ButtonEventQuests::HandleEventQuestComplete));
}

void ButtonEventQuests::OnDisable() {
    InvokeUtility::CancelInvoke(this, &ButtonEventQuests::IERefreshNewDay);
    claim_.Disconnect();
    complete_.Disconnect();
}

void ButtonEventQuests::HandleEventQuestClaim(engine::Component*, const EventParam&) { Reload(); }

void ButtonEventQuests::HandleEventQuestComplete(engine::Component*, const EventParam&) { Reload(); }

void ButtonEventQuests::Reload() {
    EventQuestsManager* manager = EventQuestsManager::Instance();
    GameSetup* setup = GameSetup::Instance();
    if (!manager || !setup) return;
    TimeManager& clock = setup->TimeUTC();
    if (manager->IsOpenQuest()) {
        if (TimeRemainUI* countdown = m_textTime.Get())
            countdown->SetTimeRemain(static_cast<std::int64_t>((manager->EndTime() - clock.Now()).TotalSeconds()),
                                     TimeRemainFormatType::HHMMSS);
        if (BadgeUI* badge = badgeUI.Get()) badge->SetActive(manager->CanReceive());
    }
    // Reload runs on enabling and after a claim or completion, so the pending call is dropped
    // first; otherwise the timers would pile up.
    InvokeUtility::CancelInvoke(this, &ButtonEventQuests::IERefreshNewDay);
    // The extra second puts the call past the boundary: with 10 seconds of the day left it comes
    // after 11.
    InvokeUtility::Invoke(this, &ButtonEventQuests::IERefreshNewDay,
                          static_cast<float>(clock.EndTimeOfDaySeconds() + 1 - clock.NowInSeconds()));
}

void ButtonEventQuests::IERefreshNewDay() {
    EventQuestsManager* manager = EventQuestsManager::Instance();
    GameSetup* setup = GameSetup::Instance();
    if (!manager || !setup) return;
    const int days = (manager->EndTime() - setup->TimeUTC().Now()).Days();
    EventQuestsUI* screen = EventQuestsUI::Instance();
    // Without a screen dayOld stays as it was, so a turn that could not be shown is not recorded
    // as handled. 3 days and 5 hours left count as 3.
    if (days == dayOld || !screen) return;
    dayOld = days;
    screen->ResetSelectedTab();
    screen->SetActiveDay();
}
