#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/AchievementInfo.h"

// One day of the seven-day event: its quest definitions in display order.
class DayQuestData {
public:
    HELLAS_RECORD(DayQuestData)
    static void Reflect(engine::TypeBuilder<DayQuestData>& t);

    std::int32_t id = 0;
    std::string identifier;
    std::vector<AchievementInfo> eventQuests;

    std::vector<AchievementInfo>& EventQuests() { return eventQuests; }
    const std::vector<AchievementInfo>& EventQuests() const { return eventQuests; }

    // The first definition with exactly this identifier, or an empty one.
    AchievementInfo GetAchievement(const std::string& identifier) const;
    // Designer tool: definition i gets id i.
    void SetIncreaseId();
};

// "EventQuestsData": the event days in day order.
class EventQuestsScriptableObject {
public:
    HELLAS_RECORD(EventQuestsScriptableObject)
    static void Reflect(engine::TypeBuilder<EventQuestsScriptableObject>& t);

    std::vector<DayQuestData> m_dayQuestsData;

    std::vector<DayQuestData>& DayQuestsData() { return m_dayQuestsData; }
    const std::vector<DayQuestData>& DayQuestsData() const { return m_dayQuestsData; }

    // The first day with exactly this identifier, or an empty one.
    DayQuestData GetDayQuests(const std::string& identifier) const;
    // Designer tool: day i gets id i.
    void SetIncreaseId();
};
