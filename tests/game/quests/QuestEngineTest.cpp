/*
 * Checks the quest manager and the quests it builds, from the achievement table through to the
 * player's saved record. The tests either build one quest directly or let a manager build a list
 * from a served table, then compare the quest's state with the item saved under its id. A quest
 * writes through an item it shares with the record, so equal ids, a second Init and an unloaded
 * record each get a test. The table and any saved state have to be in place before the manager is
 * created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattlefieldController.h"
#include "game/data/AchievementScriptableObject.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameServicesWrapper.h"
#include "game/quests/QuestManager.h"
#include "harness/CachedAsset.h"
#include "harness/QuestFixture.h"

namespace hellas::test {
namespace {

using QT = QuestTargetType;

// Saved and SavedItems look the record up again on each call, so after DataUtility::Unload they
// answer for the new record, not for the one a quest was built on.
class QuestEngineTest : public QuestFixture {
protected:
    // The achievement table the manager reads, then a manager waking on it.
    QuestManager* Manager(std::vector<AchievementInfo> entries) {
        auto table = std::make_shared<AchievementScriptableObject>();
        table->SetAchievements(std::move(entries));
        ServeCached(PathObjectConstants::GetAchievementData(), table);
        return engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    }
    // A missing id gets an item just by being asked for, so a test that counts items must read
    // SavedItems before it calls Saved.
    QuestUserItem& Saved(int id) { return DataUtility::RoammingData().QuestUserRoamingData().GetOrCreateQuest(id); }
    std::size_t SavedItems() { return DataUtility::RoammingData().QuestUserRoamingData().Quests().size(); }
};

// `saved` and `savedComplete` seed the item, `sets` are applied in order, and the last three
// fields are what must remain.
struct CountCase {
    const char* name;
    int saved;
    bool savedComplete;
    int target;
    std::vector<int> sets;
    int count;
    bool complete;
    int completions;
};

TEST_F(QuestEngineTest, CountSetterFreezesStoresAndCompletesOnce) {
    const CountCase cases[] = {
        {"a complete quest's count does not move", 5, true, 10, {7, 0}, 5, true, 0},
        {"a lower count on an incomplete quest is stored", 5, false, 10, {2}, 2, false, 0},
        {"a target of 0 completes on the first count", 0, false, 0, {0}, 0, true, 1},
        {"reaching the target completes once and freezes", 0, false, 3, {3, 9, 1}, 3, true, 1},
    };
    // The cases share one record, so each takes its own id and starts on an item no earlier case
    // has touched.
    int id = 100;
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        Saved(id).SetCount(c.saved);
        Saved(id).SetComplete(c.savedComplete);
        std::unique_ptr<IQuest> quest = QuestManager::GetQuest(QuestType::Build);
        // The quest gets the record's own item, which lets the checks below read its count back
        // through Saved.
        quest->SetData(DataUtility::RoammingData().QuestUserRoamingData().GetOrCreateQuestItem(id),
                       Definition(id, QuestType::Build, QT::Hunter, QT::None, 0, c.target));
        int completions = 0;
        quest->OnComplete = [&](IQuest& done) {
            ++completions;
            EXPECT_EQ(&done, quest.get());
            // A handler that counts again does not complete the quest a second time.
            done.SetCount(done.Count() + 1);
        };
        // With {3, 9, 1} and a target of 3, the 3 completes the quest, the handler's attempt at 4
        // is refused, and 9 and 1 change nothing.
        for (int value : c.sets) quest->SetCount(value);
        EXPECT_EQ(quest->Count(), c.count);
        EXPECT_EQ(Saved(id).Count(), c.count);
        EXPECT_EQ(quest->Complete(), c.complete);
        EXPECT_EQ(completions, c.completions);
        // Cleared once used; kept while the quest still counts.
        EXPECT_EQ(static_cast<bool>(quest->OnComplete), c.completions == 0);
        ++id;
    }
}

TEST_F(QuestEngineTest, ManagerBuildsEveryKnownEntryInTableOrderOnItsSavedItem) {
    Saved(2).SetComplete(true);
    LogCapture log;
    // The second entry has a kind the manager cannot build. It is logged and skipped, so four
    // entries give three quests and the later ones move up a place.
    QuestManager* manager = Manager({
        Definition(1, QuestType::Build, QT::Hunter, QT::None, 0, 5),
        Definition(9, static_cast<QuestType>(9), QT::Hunter),
        Definition(2, QuestType::Kill, QT::Enemy, QT::HellMode),
        Definition(3, QuestType::Complete, QT::HellMode, QT::HellNight),
    });
    EXPECT_TRUE(log.Contains("[Quest] Not implement: 9"));
    const auto& quests = manager->Quests();
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(quests[0]->Id(), 1);
    EXPECT_EQ(quests[1]->Id(), 2);
    EXPECT_EQ(quests[2]->Id(), 3);
    // A fresh record gets an item per built entry; the one complete in an older save stays so,
    // listed without a completion handler.
    EXPECT_EQ(Saved(1).Count(), 0);
    EXPECT_TRUE(quests[1]->Complete());
    EXPECT_FALSE(quests[1]->OnComplete);
    EXPECT_TRUE(quests[0]->OnComplete);

    // The complete kill quest does not listen: an enemy death in Hell leaves it as it was.
    Battle(GameModeType::Hell);
    // A known count other than 0 makes a write by the quest visible.
    Saved(2).SetCount(4);
    Post(Enemy(), EventID::TroopKill);
    EXPECT_EQ(Saved(2).Count(), 4);
}

TEST_F(QuestEngineTest, TwoEntriesWithOneIdShareOneSavedItem) {
    QuestManager* manager = Manager({
        Definition(7, QuestType::Build, QT::Hunter, QT::None, 0, 5),
        Definition(7, QuestType::Build, QT::Bowman, QT::None, 0, 5),
    });
    // Read before any troop is built and without calling Saved, so the number covers just what the
    // manager created.
    const std::size_t items = SavedItems();
    Build(UnitType::Hunter);
    Build(UnitType::Hunter);
    EXPECT_EQ(manager->Quests()[0]->Count(), 2);
    // No bowman was built: this quest reads 2 because the hunter quest wrote 2 into the item they
    // share.
    EXPECT_EQ(manager->Quests()[1]->Count(), 2);
    EXPECT_EQ(items, 1u);
}

TEST_F(QuestEngineTest, InitTwiceLeavesOnlyTheSecondSetListening) {
    Battle(GameModeType::Hell);
    QuestManager* manager = Manager({Definition(4, QuestType::Kill, QT::Enemy, QT::HellMode)});
    manager->Init();
    ASSERT_EQ(manager->Quests().size(), 1u);
    // Both sets are bound to item 4, so if the first were still listening, this one death would be
    // counted twice.
    Post(Enemy(), EventID::TroopKill);
    EXPECT_EQ(Saved(4).Count(), 1);
    EXPECT_EQ(manager->Quests()[0]->Count(), 1);
}

TEST_F(QuestEngineTest, AQuestCompletedInInitAsksForASaveWithTheCloudCopy) {
    engine::GameObject::Create("GameServices")->AddComponent<GameServicesWrapper>();
    DataUtility::RoammingData().MapUserRomaingData().UnlockMap(DifficultyType::NORMAL, 3);
    // Emptied after the setup, so that the pending count below covers just what building the
    // manager asks for.
    saves->ClearStack();
    QuestManager* manager = Manager({Definition(5, QuestType::Complete, QT::NormalMode, QT::NormalMode, 3, 2)});
    ASSERT_EQ(manager->Quests().size(), 1u);
    EXPECT_TRUE(manager->Quests()[0]->CanReceive());
    EXPECT_EQ(saves->PendingCount(), 1u);
    // Its platform achievement is unlocked, which a pause saves.
    EXPECT_TRUE(BattlefieldController::needSaveWhenPause);
}

TEST_F(QuestEngineTest, QuestsOutliveTheRecordTheyWereBuiltOn) {
    Battle(GameModeType::Hell);
    QuestManager* manager = Manager({Definition(6, QuestType::Kill, QT::Enemy, QT::HellMode)});
    // More items than the list had room for, then a new record in place of the old.
    for (int id = 1000; id < 1100; ++id) Saved(id);
    Post(Enemy(), EventID::TroopKill);
    EXPECT_EQ(Saved(6).Count(), 1);
    DataUtility::Unload();
    Post(Enemy(), EventID::TroopKill);
    // Read from the quest, since it still holds the old item with 1 + 1 deaths while the record
    // has been replaced.
    EXPECT_EQ(manager->Quests()[0]->Count(), 2);
    // The rebuild binds the quests to the record that is loaded now.
    manager->Init();
    Post(Enemy(), EventID::TroopKill);
    EXPECT_EQ(Saved(6).Count(), 1);
}

TEST_F(QuestEngineTest, CanShowOnceTheRequiredStageIsReached) {
    AchievementInfo later = Definition(8, QuestType::Build, QT::Hunter);
    later.requireMapUnlockedToShow = 4;
    std::unique_ptr<IQuest> quest = Start(later);
    EXPECT_FALSE(quest->CanShow());
    // The entry requires stage 4, and reaching it on EASY is enough.
    DataUtility::RoammingData().MapUserRomaingData().UnlockMap(DifficultyType::EASY, 4);
    EXPECT_TRUE(quest->CanShow());
}

}  // namespace
}  // namespace hellas::test
