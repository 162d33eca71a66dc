#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/BaseItem.h"
#include "game/data/ISaveRoamingData.h"

class PlayerRoammingData;

// One quest's progress: `id` is the quest's id, `quantity` its count.
class QuestUserItem : public BaseItem {
public:
    HELLAS_RECORD(QuestUserItem)
    template <class T>
    static void Reflect(engine::TypeBuilder<T>& t) {
        BaseItem::Reflect(t);
        t.Key("10", "received", &QuestUserItem::received).Key("11", "complete", &QuestUserItem::complete);
    }

    bool received = false;
    bool complete = false;

    QuestUserItem() = default;
    explicit QuestUserItem(std::int32_t questId) : BaseItem(questId, 0, 0) {}

    std::int32_t Count() const { return quantity; }
    void SetCount(std::int32_t value) { quantity = value; }
    bool Received() const { return received; }
    void SetReceived(bool value) { received = value; }
    bool Complete() const { return complete; }
    void SetComplete(bool value) { complete = value; }
    bool CanReceive() const { return complete && !received; }
};

// Achievement progress, one item per achievement id touched so far.
class QuestUserRoamingData : public RoamingDataBase {
public:
    HELLAS_RECORD(QuestUserRoamingData)
    static void Reflect(engine::TypeBuilder<QuestUserRoamingData>& t);

    using QuestList = std::vector<std::shared_ptr<QuestUserItem>>;
    bool isConvertData = false;
    std::optional<QuestList> quests;

    QuestList& Quests();
    QuestUserItem& GetOrCreateQuest(std::int32_t questId);
    // The same item, shared: a quest bound to it stays valid if the record is replaced.
    std::shared_ptr<QuestUserItem> GetOrCreateQuestItem(std::int32_t questId);
    QuestList GetAllQuests();
    void SetCompleteQuest(std::int32_t questId);
    bool CanReceive() const;

    // Turns the loaded record's older identifier lists into items, once.
    void RefreshData() override;
    void Migrate(const PlayerRoammingData& owner);
};
