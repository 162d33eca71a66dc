/*
 * Holds the event's definitions as days with their quests, found by a linear search on the
 * identifier or numbered by position.
 */
#include "game/data/EventQuestsScriptableObject.h"

HELLAS_REGISTER_RECORD(DayQuestData)
HELLAS_REGISTER_RECORD(EventQuestsScriptableObject)

void DayQuestData::Reflect(engine::TypeBuilder<DayQuestData>& t) {
    t.Field("id", &DayQuestData::id).Field("identifier", &DayQuestData::identifier).Field("eventQuests", &DayQuestData::eventQuests);
}

// Returns a copy, so changing the result does not touch the stored definition.
AchievementInfo DayQuestData::GetAchievement(const std::string& identifier_) const {
    for (const AchievementInfo& a : eventQuests)
        if (a.identifier == identifier_) return a;
    return AchievementInfo();
}

// Overwrites earlier ids, so reordering the list and running this again renumbers its entries.
void DayQuestData::SetIncreaseId() {
    for (std::size_t i = 0; i < eventQuests.size(); ++i) eventQuests[i].SetId(static_cast<std::int32_t>(i));
}

void EventQuestsScriptableObject::Reflect(engine::TypeBuilder<EventQuestsScriptableObject>& t) {
    t.Field("m_dayQuestsData", &EventQuestsScriptableObject::m_dayQuestsData);
}

DayQuestData EventQuestsScriptableObject::GetDayQuests(const std::string& identifier) const {
    for (const DayQuestData& d : m_dayQuestsData)
        if (d.identifier == identifier) return d;
    return DayQuestData();
}

// Numbers the days only; the quests inside each day are numbered by that day's own SetIncreaseId.
void EventQuestsScriptableObject::SetIncreaseId() {
    for (std::size_t i = 0; i < m_dayQuestsData.size(); ++i) m_dayQuestsData[i].id = static_cast<std::int32_t>(i);
}
