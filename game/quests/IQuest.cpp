/*
 * Keeps a quest's progress in its shared saved item and detects completion. A kind's handler calls
 * SetCount, which stores the value and runs CheckComplete; reaching the target marks the item and
 * fires OnComplete once. Without an item, reads give 0 or false and writes are dropped.
 */
#include "game/quests/IQuest.h"

#include <utility>

#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/GameLocalize.h"

void IQuest::SetData(std::shared_ptr<QuestUserItem> userItem, const AchievementInfo& data) {
    questUserItem = std::move(userItem);
    achievementData = data;
}

void IQuest::CheckComplete() {
    if (Count() < MaxCount()) return;
    // Marked before the handler runs, so any SetCount made from it returns at once.
    SetComplete(true);
    // Cleared before the call, so a handler that counts again cannot complete the quest twice.
    auto handler = std::exchange(OnComplete, nullptr);
    if (handler) handler(*this);
}

// Destroying the connections ends the registrations; OnComplete is left as it is.
void IQuest::RemoveEvent() { connections_.clear(); }

std::string IQuest::GetTitle() const { return GameLocalize::GetText(Name()); }

std::int32_t IQuest::Id() const { return questUserItem ? questUserItem->id : 0; }

std::int32_t IQuest::Count() const { return questUserItem ? questUserItem->Count() : 0; }

void IQuest::SetCount(std::int32_t value) {
    // A quest with no saved item has nowhere to keep its progress.
    if (!questUserItem || Complete()) return;
    // Stored first, since CheckComplete reads the count back from the item.
    questUserItem->SetCount(value);
    CheckComplete();
}

bool IQuest::Complete() const { return questUserItem && questUserItem->Complete(); }

void IQuest::SetComplete(bool value) {
    if (questUserItem) questUserItem->SetComplete(value);
}

bool IQuest::Received() const { return questUserItem && questUserItem->Received(); }

void IQuest::SetReceived(bool value) {
    if (questUserItem) questUserItem->SetReceived(value);
}

bool IQuest::CanShow() const {
    return DataUtility::RoammingData().MapUserRomaingData().MapUnlockedCurrent() >=
           achievementData.requireMapUnlockedToShow;
}
