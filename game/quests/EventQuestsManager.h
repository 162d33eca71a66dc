#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/DateTime.h"
#include "game/data/AchievementInfo.h"
#include "game/data/EventQuestUserRoamingData.h"
#include "game/data/EventQuestsScriptableObject.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/online/EventDataConfig.h"
#include "game/quests/QuestType.h"

class IQuest;

// Quests are shared with the screens that show them, so a list a screen holds stays valid when
// the days are rebuilt under it.
using EventQuestList = std::vector<std::shared_ptr<IQuest>>;

// One built day of the event: the table's definitions and the saved day they are bound to, quest k
// on saved item k.
class DayQuest {
public:
    void SetData(const DayQuestData& dayData, std::shared_ptr<EventQuestDayUserData> dayUserData);

    EventQuestDayUserData* UserData() const { return userData.get(); }
    const std::vector<AchievementInfo>& ListEventQuest() const { return m_listEventQuest; }
    const EventQuestList& ListQuest() const { return listQuest; }
    void SetListQuest(EventQuestList quests) { listQuest = std::move(quests); }

    // Some quest of the day is complete and not yet claimed.
    bool CanReceive() const;

private:
    std::shared_ptr<EventQuestDayUserData> userData;
    std::vector<AchievementInfo> m_listEventQuest;
    EventQuestList listQuest;
};

// The seven-day event quests of the scene: the days of the server's quest event, the current day
// on the server clock, and the current day's quests listening on the scene's bus.
class EventQuestsManager : public UnloadableSingleton<EventQuestsManager> {
    HELLAS_COMPONENT(EventQuestsManager)
public:
    static constexpr std::int32_t sumDay = 7;

    // Binds the server's quest event and builds or refreshes the days; for none or an event that
    // is not open only the binding changes.
    void Init(std::shared_ptr<EventDataConfig> eventData, bool canCleanQuest);
    // Builds the days once, then moves the bus registration to the current day.
    void InitQuests();
    void RegisterEventQuest(std::int32_t day);
    void RemoveEventQuest(std::int32_t day);
    void RefreshEventQuestCurrent();

    bool IsOpen() const;
    bool IsOpenQuest() const;
    bool IsValidIndexDay() const;
    // A new list each call; empty while no open event is bound.
    EventQuestList GetListQuest(std::int32_t day);
    // None outside the built days.
    std::shared_ptr<DayQuest> GetDayQuestShow(std::int32_t day) const;
    void CheckInit();
    bool IsSelectOldDay(std::int32_t day) const;
    bool CanReceive(std::int32_t day) const;
    bool CanReceive() const;

    static std::unique_ptr<IQuest> GetQuest(QuestType questType);
    void HandleOnComplete(IQuest& quest);

    // The current day, 0..sumDay-1; -1 until an open event has been bound.
    std::int32_t IndexDayCurrent() const { return indexDayCurrent; }
    engine::DateTime StartTime() const { return m_startTime; }
    engine::DateTime EndTime() const { return m_endTime; }
    const std::vector<std::shared_ptr<DayQuest>>& ListDayQuest() const { return m_listDayQuest; }
    const std::shared_ptr<EventDataConfig>& EventData() const { return eventData; }

private:
    // Unregisters and drops the built days.
    void CleanQuests();
    // The days were built on saved days the record no longer holds (another event's id dropped
    // them, or the record itself was replaced): their progress would go nowhere.
    bool IsBoundToDroppedDays() const;

    std::shared_ptr<EventDataConfig> eventData;
    engine::DateTime m_startTime;
    engine::DateTime m_endTime;
    std::int32_t indexDayCurrent = -1;
    std::vector<std::shared_ptr<DayQuest>> m_listDayQuest;
    std::int32_t indexQuestCalculate = -1;
};
