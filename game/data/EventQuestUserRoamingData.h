#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"
#include "game/data/ISaveRoamingData.h"
#include "game/data/QuestUserRoamingData.h"
#include "game/frame/ConfigConstants.h"

// Progress records of the same shape as a quest item that no saved member holds.
class EventQuestUserItem : public QuestUserItem {
public:
    HELLAS_RECORD(EventQuestUserItem)
    static void Reflect(engine::TypeBuilder<EventQuestUserItem>& t) { QuestUserItem::Reflect(t); }
    using QuestUserItem::QuestUserItem;
};

class MissionDayUserData : public QuestUserItem {
public:
    HELLAS_RECORD(MissionDayUserData)
    static void Reflect(engine::TypeBuilder<MissionDayUserData>& t) { QuestUserItem::Reflect(t); }
    using QuestUserItem::QuestUserItem;
};

// One day of the seven-day event: its quests by position in the day's definition and the reward
// the player chose.
class EventQuestDayUserData : public BaseItem {
public:
    HELLAS_RECORD(EventQuestDayUserData)
    static void Reflect(engine::TypeBuilder<EventQuestDayUserData>& t);

    using QuestList = std::vector<std::shared_ptr<QuestUserItem>>;
    std::optional<QuestList> quests;
    std::int32_t indexChooseItem = ConfigConstants::EventQuestDefaultIndexReward;

    QuestList& Quests();
    std::int32_t IndexChooseItem() const { return indexChooseItem; }
    void SetIndexChooseItem(std::int32_t value) { indexChooseItem = value; }
    // Pads the day to `count` quests; never removes any.
    void CalculateInitQuestData(std::int32_t count);
};

// The seven-day event's progress, bound to one server event id.
class EventQuestUserRoamingData : public RoamingDataBase {
public:
    HELLAS_RECORD(EventQuestUserRoamingData)
    static void Reflect(engine::TypeBuilder<EventQuestUserRoamingData>& t);

    using DayList = std::vector<std::shared_ptr<EventQuestDayUserData>>;
    std::optional<DayList> eventQuestDay;
    std::int32_t id = 0;
    std::int32_t indexDayCheats = 0;

    DayList& EventQuestDay();
    std::int32_t IndexDayCheats() const { return indexDayCheats; }
    void SetIndexDayCheats(std::int32_t value) { indexDayCheats = value; }
    void AddEventQuestDay(std::shared_ptr<EventQuestDayUserData> day);
    // Another event drops the old progress; then the days are padded to the event table's length.
    void ReloadData(std::int32_t eventId);
};
