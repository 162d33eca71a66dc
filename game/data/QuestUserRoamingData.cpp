/*
 * Tracks achievement progress as one item per id, created when first touched. Migrate fills the
 * list once from the player record's older identifier lists, using the achievement table to turn
 * identifiers into ids. Later changes go through the same lookup, so they land on the carried-over
 * items.
 */
#include "game/data/QuestUserRoamingData.h"

#include "game/data/AchievementScriptableObject.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"

void QuestUserRoamingData::Reflect(engine::TypeBuilder<QuestUserRoamingData>& t) {
    t.Key("00", "isConvertData", &QuestUserRoamingData::isConvertData).Key("01", "quests", &QuestUserRoamingData::quests);
}

HELLAS_REGISTER_RECORD(QuestUserItem)
HELLAS_REGISTER_RECORD(QuestUserRoamingData)

QuestUserRoamingData::QuestList& QuestUserRoamingData::Quests() {
    return Created(quests);
}

QuestUserItem& QuestUserRoamingData::GetOrCreateQuest(std::int32_t questId) { return *GetOrCreateQuestItem(questId); }

// A linear search that keeps ids unique; a new item starts with count 0 and both flags false.
std::shared_ptr<QuestUserItem> QuestUserRoamingData::GetOrCreateQuestItem(std::int32_t questId) {
    QuestList& list = Quests();
    for (const auto& item : list)
        if (item && item->id == questId) return item;
    list.push_back(std::make_shared<QuestUserItem>(questId));
    return list.back();
}

// The list is copied but its items are shared: changing an item changes the record, adding one
// does not.
QuestUserRoamingData::QuestList QuestUserRoamingData::GetAllQuests() { return Quests(); }

void QuestUserRoamingData::SetCompleteQuest(std::int32_t questId) { GetOrCreateQuest(questId).complete = true; }

bool QuestUserRoamingData::CanReceive() const {
    if (!quests) return false;
    for (const auto& item : *quests)
        if (item && item->CanReceive()) return true;
    return false;
}

void QuestUserRoamingData::RefreshData() { Migrate(DataUtility::RoammingData()); }

void QuestUserRoamingData::Migrate(const PlayerRoammingData& owner) {
    if (isConvertData) return;
    const std::string path = PathObjectConstants::GetAchievementData();
    auto table = BaseData::Instance().GetDataFromResources<AchievementScriptableObject>(path, true);
    if (!table) {
        // Tried again at the next load: carrying the older lists over twice changes nothing.
        Log::Error("[Quest] Missing \"" + path + "\": older achievements are carried over later");
        return;
    }
    auto apply = [&](const std::optional<std::vector<std::string>>& identifiers, bool received) {
        if (!identifiers) return;
        for (const std::string& identifier : *identifiers) {
            // Identifiers the table does not know are skipped and do not hold up the rest.
            AchievementInfo info = table->GetAchievement(identifier);
            if (!info.IsValid()) continue;
            QuestUserItem& item = GetOrCreateQuest(info.id);
            // An identifier in both lists gets both flags, so CanReceive is false and its reward
            // is not offered again.
            if (received) item.received = true;
            else item.complete = true;
        }
    };
    apply(owner.unlockedAchievements, false);
    apply(owner.claimedAchievementRewards, true);
    // Set last, so an early return above leaves the carry-over still to be done.
    isConvertData = true;
}
