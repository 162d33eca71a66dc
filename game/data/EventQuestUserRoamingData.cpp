/*
 * Keeps progress through a multi-day event as a list of days, each holding its own list of quests.
 * ReloadData ties the days to an event id and pads them to the event table's length. The quests
 * inside a day are padded separately by CalculateInitQuestData, once their number is known.
 */
#include "game/data/EventQuestUserRoamingData.h"

#include "game/data/BaseData.h"
#include "game/data/EventQuestsScriptableObject.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"

void EventQuestDayUserData::Reflect(engine::TypeBuilder<EventQuestDayUserData>& t) {
    // The inherited item members go into the same builder, so a day is stored as one record with
    // both sets of keys.
    BaseItem::Reflect(t);
    t.Key("10", "quests", &EventQuestDayUserData::quests).Key("11", "indexChooseItem", &EventQuestDayUserData::indexChooseItem);
}

void EventQuestUserRoamingData::Reflect(engine::TypeBuilder<EventQuestUserRoamingData>& t) {
    t.Key("01", "eventQuestDay", &EventQuestUserRoamingData::eventQuestDay)
        .Key("02", "id", &EventQuestUserRoamingData::id)
        .Key("03", "indexDayCheats", &EventQuestUserRoamingData::indexDayCheats);
}

HELLAS_REGISTER_RECORD(EventQuestUserItem)
HELLAS_REGISTER_RECORD(MissionDayUserData)
HELLAS_REGISTER_RECORD(EventQuestDayUserData)
HELLAS_REGISTER_RECORD(EventQuestUserRoamingData)

EventQuestDayUserData::QuestList& EventQuestDayUserData::Quests() {
    return Created(quests);
}

void EventQuestDayUserData::CalculateInitQuestData(std::int32_t count) {
    // The size is cast to signed so that a negative count adds nothing instead of comparing as a
    // huge unsigned number. With 3 quests and a count of 5, two blank ones are appended.
    QuestList& list = Quests();
    while (static_cast<std::int32_t>(list.size()) < count) list.push_back(std::make_shared<QuestUserItem>());
}

EventQuestUserRoamingData::DayList& EventQuestUserRoamingData::EventQuestDay() {
    return Created(eventQuestDay);
}

void EventQuestUserRoamingData::AddEventQuestDay(std::shared_ptr<EventQuestDayUserData> day) {
    EventQuestDay().push_back(std::move(day));
}

void EventQuestUserRoamingData::ReloadData(std::int32_t eventId) {
    // This must come before the padding, or days of the previous event would count towards the new
    // one's length.
    if (eventId != id) {
        EventQuestDay().clear();
        id = eventId;
        indexDayCheats = 0;
    }
    const std::string path = PathObjectConstants::GetEventQuestsData();
    auto table = BaseData::Instance().GetDataFromResources<EventQuestsScriptableObject>(path, true);
    if (!table) {
        Log::Error("[Quest] Missing \"" + path + "\": the event has no days");
        return;
    }
    // Existing days keep their place and progress: 5 days against a table of 7 gain two blank ones
    // at the end.
    DayList& days = EventQuestDay();
    while (days.size() < table->DayQuestsData().size()) days.push_back(std::make_shared<EventQuestDayUserData>());
}
