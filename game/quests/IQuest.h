#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/AchievementInfo.h"
#include "game/data/QuestUserRoamingData.h"
#include "game/frame/EventConnection.h"
#include "game/quests/QuestType.h"

// A quest: one definition bound to one saved progress item. While incomplete it listens on the
// scene's bus and turns the events of its kind into a count.
class IQuest {
public:
    IQuest() = default;
    IQuest(const IQuest&) = delete;
    IQuest& operator=(const IQuest&) = delete;
    // Its bus registrations end with it.
    virtual ~IQuest() = default;

    // Binds the saved item (shared with the record, so it stays valid if the record is replaced
    // before the quests are rebuilt) and copies the definition. Called once, right after creation.
    void SetData(std::shared_ptr<QuestUserItem> userItem, const AchievementInfo& data);
    // Completes the quest once its count reaches the target; called by SetCount.
    void CheckComplete();

    // Registers the kind's handlers on the current scene's bus; some kinds also count at once.
    virtual void Init() = 0;
    // Removes every handler the kind registered; harmless when none is.
    virtual void RemoveEvent();
    virtual std::string GetTitle() const;
    virtual std::string GetDescription() const = 0;

    std::int32_t Id() const;
    const std::string& Identifier() const { return achievementData.identifier; }
    const std::string& Icon() const { return achievementData.icon; }
    const std::string& Name() const { return achievementData.name; }
    const std::string& DescriptionKey() const { return achievementData.description; }
    const std::vector<BaseItem>& Rewards() const { return achievementData.Rewards(); }
    QuestTargetType TargetType() const { return achievementData.questTargetType; }
    QuestTargetType SourceTargetType() const { return achievementData.sourceTargetType; }
    std::int32_t SourceValue() const { return achievementData.sourceValue; }
    std::int32_t MaxCount() const { return achievementData.count; }

    std::int32_t Count() const;
    // Frozen once complete; otherwise stored as given (lower too) and checked against the target.
    void SetCount(std::int32_t value);
    bool Complete() const;
    void SetComplete(bool value);
    bool Received() const;
    void SetReceived(bool value);
    bool CanReceive() const { return Complete() && !Received(); }
    // The player has reached the stage the definition asks for before showing it.
    bool CanShow() const;

    const AchievementInfo& AchievementData() const { return achievementData; }
    const QuestUserItem* UserItem() const { return questUserItem.get(); }

    // One shot: called with the quest when it completes, then cleared.
    std::function<void(IQuest&)> OnComplete;

protected:
    // Registers `method` of this quest on `eventID` of the current scene's bus; nothing without a bus.
    template <class T>
    void Listen(EventID eventID, void (T::*method)(engine::Component*, const EventParam&)) {
        connections_.emplace_back(EventDispatcher::Instance(), eventID,
                                  EventCallback::Bind(static_cast<T*>(this), method));
    }
    void AddOne() { SetCount(Count() + 1); }

    std::shared_ptr<QuestUserItem> questUserItem;
    AchievementInfo achievementData;

private:
    std::vector<EventConnection> connections_;
};
