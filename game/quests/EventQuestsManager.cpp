/*
 * Builds the event's days from a resource table, ties their quests to the saved record and keeps
 * one day's quests listening at a time. Init reloads the record, drops days that no longer match
 * it, works out the current day from the clock and hands over to InitQuests, which builds when the
 * list is empty and moves the listeners when the day has changed. A quest that completes calls
 * back into HandleOnComplete, which raises the badge and requests a save. The built list and
 * indexQuestCalculate, the day last registered, must be reset together.
 */
#include "game/quests/EventQuestsManager.h"

#include <algorithm>

#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/TimeManager.h"
#include "game/online/GameServicesWrapper.h"
#include "game/quests/IQuest.h"
#include "game/quests/QuestManager.h"

HELLAS_REGISTER_COMPONENT(EventQuestsManager, engine::Component)

namespace {

// The cheat panel moves the calendar on one day at a time; past this it starts again two days back.
constexpr std::int32_t kIndexDayCheatsWrap = 8;
constexpr std::int32_t kIndexDayCheatsRestart = -2;
// A month before the calendar ends (9999-12-01 UTC), with room for the cheat shift: a server time
// past it still reads as a date.
constexpr std::int64_t kLastCalendarSecond = 253399708799;

// Out-of-range seconds are pulled to the nearest limit, so a negative time becomes second 0.
engine::DateTime EventTime(std::int64_t seconds) {
    return TimeManager::GetDateTimeFromSeconds(std::clamp<std::int64_t>(seconds, 0, kLastCalendarSecond));
}

}  // namespace

void DayQuest::SetData(const DayQuestData& dayData, std::shared_ptr<EventQuestDayUserData> dayUserData) {
    m_listEventQuest = dayData.EventQuests();
    userData = std::move(dayUserData);
}

bool DayQuest::CanReceive() const {
    return std::any_of(listQuest.begin(), listQuest.end(), [](const auto& q) { return q && q->CanReceive(); });
}

// The record is reloaded before the comparison with the built days, because reloading may replace
// the saved days they point to. An event that is not open returns early, leaving earlier days and
// times in place.
void EventQuestsManager::Init(std::shared_ptr<EventDataConfig> eventData_, bool canCleanQuest) {
    eventData = std::move(eventData_);
    if (!IsOpen()) return;
    EventQuestUserRoamingData& saved = DataUtility::RoammingData().EventQuestUserRoamingData();
    saved.ReloadData(eventData->Id());
    if (canCleanQuest || IsBoundToDroppedDays()) CleanQuests();
    if (saved.IndexDayCheats() > kIndexDayCheatsWrap) saved.SetIndexDayCheats(kIndexDayCheatsRestart);

    // Subtracting the shift moves the start back: a shift of 2 makes the event look two days older
    // and raises the current day by 2, while a negative shift lowers it.
    const engine::TimeSpan shift(saved.IndexDayCheats(), 0, 0, 0);
    m_startTime = EventTime(eventData->StartTime()) - shift;
    m_endTime = EventTime(eventData->EndTime()) - shift;
    // IsOpen has seen the start-up object and its synchronised clock.
    const engine::TimeSpan elapsed = GameSetup::Instance()->TimeUTC().Now() - m_startTime;
    // Three days and five hours after the start gives day 3; before the start gives 0, and
    // anything past the last day stays on 6.
    indexDayCurrent = std::clamp(elapsed.Days(), 0, sumDay - 1);
    InitQuests();
}

void EventQuestsManager::CleanQuests() {
    for (const auto& day : m_listDayQuest)
        for (const auto& quest : day->ListQuest()) {
            // Screens may still hold these quests, so dropping the list alone would not silence
            // them; the callback and listeners are removed explicitly.
            quest->OnComplete = nullptr;
            quest->RemoveEvent();
        }
    m_listDayQuest.clear();
    // Forces InitQuests to register the current day again after a rebuild, even if the day is the
    // same.
    indexQuestCalculate = -1;
}

bool EventQuestsManager::IsBoundToDroppedDays() const {
    if (m_listDayQuest.empty()) return false;
    const auto& days = DataUtility::RoammingData().EventQuestUserRoamingData().EventQuestDay();
    for (std::size_t i = 0; i < m_listDayQuest.size(); ++i) {
        // Compared by address, not content. Days the table did not fill have no saved day and are
        // skipped.
        const EventQuestDayUserData* bound = m_listDayQuest[i]->UserData();
        if (bound && (i >= days.size() || days[i].get() != bound)) return true;
    }
    return false;
}

void EventQuestsManager::InitQuests() {
    if (m_listDayQuest.empty()) {
        // All the days are created even if the table is missing or short. The list is then no
        // longer empty, which stops GetListQuest, reached below through RegisterEventQuest, from
        // calling Init again.
        for (std::int32_t i = 0; i < sumDay; ++i) m_listDayQuest.push_back(std::make_shared<DayQuest>());
        const std::string path = PathObjectConstants::GetEventQuestsData();
        auto table = BaseData::Instance().GetDataFromResources<EventQuestsScriptableObject>(path, true);
        if (!table) Log::Error("[Quest] Missing \"" + path + "\": the event has no quests");
        auto& savedDays = DataUtility::RoammingData().EventQuestUserRoamingData().EventQuestDay();
        const std::size_t dayCount =
            table ? std::min(table->DayQuestsData().size(), static_cast<std::size_t>(sumDay)) : 0;
        for (std::size_t i = 0; i < dayCount; ++i) {
            const DayQuestData& dayData = table->DayQuestsData()[i];
            if (savedDays.size() <= i) savedDays.push_back(std::make_shared<EventQuestDayUserData>());
            if (!savedDays[i]) savedDays[i] = std::make_shared<EventQuestDayUserData>();
            std::shared_ptr<EventQuestDayUserData> savedDay = savedDays[i];
            // Comes before the loop that indexes the saved items by quest, since it is told how
            // many quests the day has.
            savedDay->CalculateInitQuestData(static_cast<std::int32_t>(dayData.EventQuests().size()));
            m_listDayQuest[i]->SetData(dayData, savedDay);

            auto& items = savedDay->Quests();
            EventQuestList quests;
            for (std::size_t k = 0; k < dayData.EventQuests().size(); ++k) {
                const AchievementInfo& definition = dayData.EventQuests()[k];
                std::unique_ptr<IQuest> quest = GetQuest(definition.questType);
                // k still advances past a kind that cannot be made, so the pairing with saved
                // items holds: if definition 1 of three is skipped, the list has two quests, on
                // items 0 and 2.
                if (!quest) continue;
                if (!items[k]) items[k] = std::make_shared<QuestUserItem>();
                quest->SetData(items[k], definition);
                quests.push_back(std::move(quest));
            }
            m_listDayQuest[i]->SetListQuest(std::move(quests));
        }
    }
    // Calling this again on the same day leaves the listeners alone; a new day first silences the
    // old one.
    if (indexDayCurrent != indexQuestCalculate) {
        if (indexQuestCalculate >= 0) RemoveEventQuest(indexQuestCalculate);
        RegisterEventQuest(indexDayCurrent);
        indexQuestCalculate = indexDayCurrent;
    }
}

void EventQuestsManager::RegisterEventQuest(std::int32_t day) {
    if (!IsOpen()) return;
    for (const auto& quest : GetListQuest(day)) {
        // Finished quests need no listeners, as their count is frozen.
        if (quest->Complete()) continue;
        // A screen may keep a quest past this manager's scene; a completion then goes nowhere.
        quest->OnComplete = [self = engine::Handle<EventQuestsManager>(this)](IQuest& done) {
            if (EventQuestsManager* manager = self.Get()) manager->HandleOnComplete(done);
        };
        // Runs after OnComplete is set, because a kind that counts at once may complete inside
        // Init.
        quest->Init();
    }
}

void EventQuestsManager::RemoveEventQuest(std::int32_t day) {
    if (!IsOpen()) return;
    for (const auto& quest : GetListQuest(day)) quest->RemoveEvent();
}

// Re-registers even when the day is unchanged, unlike InitQuests. Removal comes first because Init
// appends listeners, and a second set would handle each event twice.
void EventQuestsManager::RefreshEventQuestCurrent() {
    if (!IsOpen()) return;
    if (indexQuestCalculate >= 0) RemoveEventQuest(indexQuestCalculate);
    RegisterEventQuest(indexDayCurrent);
    indexQuestCalculate = indexDayCurrent;
}

bool EventQuestsManager::IsOpen() const { return eventData && eventData->IsOpen(); }
bool EventQuestsManager::IsOpenQuest() const { return IsOpen() && IsValidIndexDay(); }
bool EventQuestsManager::IsValidIndexDay() const { return indexDayCurrent >= 0 && indexDayCurrent < sumDay; }

EventQuestList EventQuestsManager::GetListQuest(std::int32_t day) {
    if (!IsOpen()) return {};
    // Builds on first use; a day outside the list still yields an empty result.
    if (m_listDayQuest.empty()) Init(eventData, false);
    std::shared_ptr<DayQuest> built = GetDayQuestShow(day);
    return built ? built->ListQuest() : EventQuestList();
}

std::shared_ptr<DayQuest> EventQuestsManager::GetDayQuestShow(std::int32_t day) const {
    if (day < 0 || day >= static_cast<std::int32_t>(m_listDayQuest.size())) return nullptr;
    return m_listDayQuest[static_cast<std::size_t>(day)];
}

void EventQuestsManager::CheckInit() {
    if (m_listDayQuest.empty()) Init(eventData, false);
}

bool EventQuestsManager::IsSelectOldDay(std::int32_t day) const { return day < indexDayCurrent; }

// Only looks at days already built, so it answers false before the first build.
bool EventQuestsManager::CanReceive(std::int32_t day) const {
    std::shared_ptr<DayQuest> built = GetDayQuestShow(day);
    return built && built->CanReceive();
}

bool EventQuestsManager::CanReceive() const {
    return std::any_of(m_listDayQuest.begin(), m_listDayQuest.end(), [](const auto& d) { return d->CanReceive(); });
}

std::unique_ptr<IQuest> EventQuestsManager::GetQuest(QuestType questType) { return QuestManager::GetQuest(questType); }

// Reached after the quest is marked complete, so the requested save can include that state. The
// badge and save happen with or without the services object.
void EventQuestsManager::HandleOnComplete(IQuest&) {
    // Event quests unlock no platform achievement.
    if (GameServicesWrapper::Instance()) BattlefieldController::needSaveWhenPause = true;
    EventDispatcher::UpdateBadge(this, BadgeType::EventQuest, 1);
    DataUtility::RequestSaveRoamingData(true);
}
