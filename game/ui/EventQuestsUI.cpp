/*
 * Drives the day tabs, the quest panel, the progress bar and the selected tab's countdown from one
 * index, indexDaySelectd. A tab click, a claim and enabling the screen all lead to SetActiveDay,
 * which redraws everything for that index. A negative index means no choice yet and is replaced by
 * the manager's current day. Start gives the tabs their indices, which their clicks then hand
 * back.
 */
#include "game/ui/EventQuestsUI.h"

#include "game/frame/ConfigConstants.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/quests/EventQuestsManager.h"

HELLAS_REGISTER_COMPONENT(EventQuestsUI, engine::Component)

void EventQuestsUI::Reflect(engine::TypeBuilder<EventQuestsUI>& t) {
    t.Field("m_DayQuest", &EventQuestsUI::m_DayQuest)
        .Field("m_processbar", &EventQuestsUI::m_processbar)
        .Field("panelEventQuests", &EventQuestsUI::panelEventQuests)
        .Field("m_textTitle", &EventQuestsUI::m_textTitle)
        .Field("m_textHint", &EventQuestsUI::m_textHint);
}

void EventQuestsUI::Start() {
    engine::Handle<EventQuestsUI> self(this);
    for (std::size_t i = 0; i < m_DayQuest.size(); ++i) {
        UIDayQuest* tab = m_DayQuest[i].Get();
        if (!tab) continue;
        tab->Index = static_cast<int>(i);
        // The tab keeps this callback, so it holds a handle and not a bare pointer; a click after
        // the screen is gone does nothing.
        tab->OnClick = [self](int index) {
            if (EventQuestsUI* ui = self.Get()) ui->HandleOnClickTab(index);
        };
        // Indices count from 0 and labels from 1: tab 0 is shown as day 1.
        if (engine::Text* label = tab->m_textDay.Get())
            label->SetText(GameLocalize::GetTextFormat("ui/day_format_name", static_cast<int>(i) + 1));
    }
    if (engine::Text* title = m_textTitle.Get()) title->SetText(GameLocalize::GetText("ui/event_quest_title"));
    if (engine::Text* hint = m_textHint.Get()) hint->SetText(GameLocalize::GetText("ui/event_quest_hint"));
}

void EventQuestsUI::OnEnable() {
    EventQuestsManager* manager = EventQuestsManager::Instance();
    // When the event is not open, nothing is drawn and the claim event is not subscribed to.
    if (!manager || !manager->IsOpen()) return;
    SetActiveDay();
    // SetActiveDay returns before its own Refresh while the day list is empty, so the bar is
    // brought up to date here as well.
    Refresh();
    claim_ = EventConnection(EventDispatcher::Instance(), EventID::EventQuestClaim,
                             EventCallback::Bind(this, &EventQuestsUI::HandleEventQuestClaim));
}

void EventQuestsUI::OnDisable() { claim_.Disconnect(); }

// Forgets the choice without redrawing; the tabs follow at the next SetActiveDay, which the
// button's day timer calls right after this.
void EventQuestsUI::ResetSelectedTab() { indexDaySelectd = ConfigConstants::ValueCacheDefault; }

void EventQuestsUI::HandleOnClickTab(int index) {
    indexDaySelectd = index;
    SetActiveDay();
}

void EventQuestsUI::HandleEventQuestClaim(engine::Component*, const EventParam&) { SetActiveDay(); }

void EventQuestsUI::SetActiveDay() {
    EventQuestsManager* manager = EventQuestsManager::Instance();
    // A tab the player picked is kept here, even after the current day has moved on.
    if (indexDaySelectd < 0 && manager) indexDaySelectd = manager->IndexDayCurrent();
    const bool built = manager && !manager->ListDayQuest().empty();
    for (std::size_t i = 0; i < m_DayQuest.size(); ++i) {
        UIDayQuest* tab = m_DayQuest[i].Get();
        if (!tab) continue;
        const int day = static_cast<int>(i);
        if (day == indexDaySelectd)
            tab->SetActive();
        else
            tab->SetDeactive();
        // The built check comes first, so without a manager or a day list the badges are turned
        // off and the manager is not asked.
        tab->UpdateBadge(built && manager->CanReceive(day));
    }
    if (PanelEventQuests* panel = panelEventQuests.Get()) panel->RefeshMissionDay(indexDaySelectd);
    if (!built) return;

    // The index may be negative or beyond the tabs of the scene; then there is no countdown to
    // set.
    UIDayQuest* selected = indexDaySelectd >= 0 && static_cast<std::size_t>(indexDaySelectd) < m_DayQuest.size()
                               ? m_DayQuest[static_cast<std::size_t>(indexDaySelectd)].Get()
                               : nullptr;
    TimeRemainUI* countdown = selected ? selected->timeRemainUI.Get() : nullptr;
    GameSetup* setup = GameSetup::Instance();
    if (countdown) {
        const int current = manager->IndexDayCurrent();
        if (indexDaySelectd != current) {
            // The countdown is stopped before the fixed text is set, so that a running one does
            // not write over it. With day 4 current, tab 2 reads as over and tab 6 as 2 days
            // ahead.
            countdown->StopUpdateTimeRemain();
            countdown->SetText(indexDaySelectd < current
                                   ? GameLocalize::GetText("ui/event_quest_over_day")
                                   : GameLocalize::GetTextFormat("ui/event_quest_next_day", indexDaySelectd - current));
        } else if (setup) {
            countdown->SetTimeRemain(setup->TimeUTC().GetTimeOfDayRemainSeconds(),
                                     GameLocalize::GetText("ui/event_quest_today"),
                                     GameLocalize::GetText("ui/event_quest_over_day"), TimeRemainFormatType::HHMMSS, "");
        }
    }
    Refresh();
}

void EventQuestsUI::Refresh() {
    engine::Image* bar = m_processbar.Get();
    if (!bar) return;
    EventQuestsManager* manager = EventQuestsManager::Instance();
    int total = 0, complete = 0;
    if (manager && indexDaySelectd >= 0)
        for (const auto& quest : manager->GetListQuest(indexDaySelectd)) {
            if (!quest) continue;
            ++total;
            if (quest->Complete()) ++complete;
        }
    // 3 complete quests of 4 fill 0.75 of the bar. Empty entries count on neither side, and a day
    // without quests gives 0 instead of a division by zero.
    bar->fillAmount = total > 0 ? static_cast<float>(complete) / static_cast<float>(total) : 0.0f;
}
