/*
 * Runs the event quest manager against a server clock the tests control and a seven-day table of
 * their own. Init is the centre: given an event, it works out the current day, ties the saved
 * items to the quest definitions and starts the current day's quests listening on the bus.
 * Progress is then made by posting troop events, and read back both from the manager's quests and
 * from the saved record, which must agree. Each scene must be complete, with its clock in sync,
 * before Init is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/data/EventQuestsScriptableObject.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/EventConnection.h"
#include "game/frame/PathObjectConstants.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/IQuest.h"
#include "harness/CachedAsset.h"
#include "harness/ServerEventFixture.h"

namespace {

using T = QuestTargetType;

AchievementInfo Definition(QuestType kind, T target, int count) {
    AchievementInfo info;
    info.name = "EVENT_QUEST_TEST";
    info.questType = kind;
    info.questTargetType = target;
    info.count = count;
    info.rewards.items = {BaseItem(0, 100, 0)};
    return info;
}

// Seven days: the first asks for two hunter talent upgrades and the Demeter set on one unit, the
// second for one talent upgrade, the others for a chest.
std::shared_ptr<EventQuestsScriptableObject> Table() {
    auto table = std::make_shared<EventQuestsScriptableObject>();
    for (int d = 0; d < EventQuestsManager::sumDay; ++d) {
        DayQuestData day;
        day.id = d;
        if (d == 0) {
            day.eventQuests = {Definition(QuestType::Upgrade, T::Hunter, 2),
                               Definition(QuestType::Unlock, T::DemeterArtifact, 1)};
        } else if (d == 1) {
            day.eventQuests = {Definition(QuestType::Upgrade, T::Hunter, 1)};
        } else {
            day.eventQuests = {Definition(QuestType::Use, T::Chest, 1)};
        }
        table->m_dayQuestsData.push_back(day);
    }
    return table;
}

class EventQuestsTest : public hellas::test::ServerEventFixture {
protected:
    void SetUp() override {
        ServerEventFixture::SetUp();
        NewScene();
    }

    // A scene of its own: bus, queue, start-up object with its server clock in sync, the table
    // served, and the manager with the badges it posts.
    void NewScene() {
        badges.clear();
        // Lets go of the old bus before the world that holds it is restarted.
        heard = EventConnection();
        RestartWorld();
        MakeScene(true);
        SyncServerClock();
        hellas::test::ServeCached(PathObjectConstants::GetEventQuestsData(), Table());
        manager = engine::GameObject::Create("EventQuestsManager")->AddComponent<EventQuestsManager>();
        // Listening starts here, before a test calls Init, so badges raised during Init are caught
        // too.
        heard = EventConnection(bus, EventID::UpdateBadge,
                                EventCallback::Anonymous([this](engine::Component*, const EventParam& p) {
                                    badges.push_back(std::any_cast<BadgeData>(p));
                                }));
    }

    static PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
    static EventQuestUserRoamingData& Saved() { return Record().EventQuestUserRoamingData(); }
    // Both lookups throw when the day or the quest has not been saved yet, so a test calls this
    // after Init has filled the days or after adding them itself.
    static QuestUserItem& SavedItem(int day, int k) { return *Saved().EventQuestDay().at(day)->Quests().at(k); }
    // One call is one talent upgrade of the hunter, the step that the upgrade quests of the first
    // two days count.
    void UpgradeHunterTalent() {
        bus->PostEvent(bus, EventID::UpgradeTroopTalent, Record().GetUnitData(UnitType::Hunter));
    }
    // An event with id 7 that began `elapsed` seconds before the server's now and runs ten days.
    static std::shared_ptr<EventDataConfig> Started(std::int64_t elapsed, std::int32_t id = 7) {
        // Ten days are three more than the table has, so a test can stand past the last quest day
        // while the event is still open.
        return QuestEvent(id, kServerNow - elapsed, kServerNow - elapsed + 10 * kDay);
    }
    // Counts how many times a badge with exactly this number was posted, not how many quests are
    // waiting now.
    int EventBadges(int number) const {
        int n = 0;
        for (const BadgeData& b : badges) n += b.Type == BadgeType::EventQuest && b.Number == number;
        return n;
    }

    EventQuestsManager* manager = nullptr;
    std::vector<BadgeData> badges;
    EventConnection heard;
};

// The day is the whole days since the start plus the shift, held between 0 and 6. At 36 hours with
// a shift of -2 that is 1 - 2 = -1, so day 0; a shift of 8 at the start gives 8, so day 6. A shift
// of 9 is first replaced by -2, and 2 - 2 gives day 0.
TEST_F(EventQuestsTest, TheCurrentDayIsWholeDaysFromTheShiftedStartOnTheServerClock) {
    struct Case {
        const char* name;
        std::int64_t elapsed;
        std::int32_t cheatsBefore;
        std::int32_t day;
        std::int32_t cheatsAfter;
    };
    const std::int64_t h = 3600;
    const Case cases[] = {
        {"2 days 23 hours in", 2 * kDay + 23 * h, 0, 2, 0},
        {"a second before the first day ends", kDay - 1, 0, 0, 0},
        {"exactly one day in", kDay, 0, 1, 0},
        {"shifted two days back in the first two days", kDay + 12 * h, -2, 0, -2},
        {"shifted three days on", h, 3, 3, 3},
        {"a shift above 8 starts again at -2", 2 * kDay + 23 * h, 9, 0, -2},
        {"a shift of 8 stays", 0, 8, 6, 8},
        {"after the seventh day", 9 * kDay, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the record of the previous case, so that its id, shift and saved days do not leak
        // into this one.
        DataUtility::Unload();
        NewScene();
        // The saved id must match the event before Init runs. With another id the shift set on the
        // next line would be reset to 0.
        Saved().id = 7;
        Saved().SetIndexDayCheats(c.cheatsBefore);
        const auto event = Started(c.elapsed);
        manager->Init(event, false);
        EXPECT_EQ(manager->IndexDayCurrent(), c.day);
        EXPECT_EQ(Saved().IndexDayCheats(), c.cheatsAfter);
        // A positive shift moves the start and the end earlier, which is what makes later days
        // come sooner; -2 moves both two days later.
        const std::int64_t shift = c.cheatsAfter * kDay;
        EXPECT_EQ(TimeManager::GetTimeInSeconds(manager->StartTime()), event->startTime - shift);
        EXPECT_EQ(TimeManager::GetTimeInSeconds(manager->EndTime()), event->endTime - shift);
        // In the case at 36 hours with -2, the shifted start still lies 12 hours ahead, and the
        // quests are open all the same.
        EXPECT_TRUE(manager->IsOpenQuest());
    }
}

TEST_F(EventQuestsTest, ANewEventIdResetsTheSavedDaysAndTheShiftTheSameIdKeepsThem) {
    manager->Init(Started(0), false);
    UpgradeHunterTalent();
    ASSERT_EQ(SavedItem(0, 0).Count(), 1);
    Saved().SetIndexDayCheats(1);

    // The cheat panel's new day: the same event, cleaned and built again.
    manager->Init(Started(0), true);
    EXPECT_EQ(Saved().id, 7);
    EXPECT_EQ(Saved().IndexDayCheats(), 1);
    EXPECT_EQ(SavedItem(0, 0).Count(), 1);
    // No whole day has passed since the start, so day 1 comes from the kept shift alone.
    EXPECT_EQ(manager->IndexDayCurrent(), 1);

    // Another event in the same scene, with no cleaning: its days start empty, and the quests
    // built before count into them, not into the dropped ones.
    manager->Init(Started(0, 8), false);
    EXPECT_EQ(Saved().id, 8);
    EXPECT_EQ(Saved().IndexDayCheats(), 0);
    EXPECT_EQ(manager->IndexDayCurrent(), 0);
    EXPECT_EQ(SavedItem(0, 0).Count(), 0);
    UpgradeHunterTalent();
    EXPECT_EQ(SavedItem(0, 0).Count(), 1);
    // The manager's quest and the saved item must both show the new count. If the quest still held
    // the dropped item, it would count where nothing is saved.
    EXPECT_EQ(manager->GetListQuest(0).at(0)->Count(), 1);
    EXPECT_EQ(SavedItem(1, 0).Count(), 0);
}

TEST_F(EventQuestsTest, SavedItemsAreMatchedToDefinitionsByPositionAndExtrasAreKept) {
    // Marks the saved days as belonging to this event; otherwise Init would take it for a new one
    // and drop them.
    Saved().id = 7;
    auto day = std::make_shared<EventQuestDayUserData>();
    for (int k = 0; k < 3; ++k) day->Quests().push_back(std::make_shared<QuestUserItem>());
    day->Quests()[0]->SetCount(1);
    day->Quests()[1]->SetComplete(true);
    day->Quests()[2]->SetCount(9);
    Saved().EventQuestDay().push_back(day);

    manager->Init(Started(0), false);
    const EventQuestList quests = manager->GetListQuest(0);
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0]->Count(), 1);
    EXPECT_EQ(quests[0]->Id(), 0);
    EXPECT_TRUE(quests[1]->CanReceive());
    ASSERT_EQ(Saved().EventQuestDay().size(), 7u);
    // The third item has no definition, so no quest is built for it, yet its count stays in the
    // save.
    EXPECT_EQ(SavedItem(0, 2).Count(), 9);
    // Every other day was padded to its definitions.
    EXPECT_EQ(Saved().EventQuestDay()[3]->Quests().size(), 1u);
}

TEST_F(EventQuestsTest, NoEventOrAClosedOneChangesNothingAndAnswersEmptyLists) {
    // Neither call gives the manager an open event, so the day stays at -1 and the id 9 is not
    // saved. The cleaning flag on the closed one makes no difference.
    manager->Init(nullptr, false);
    manager->Init(QuestEvent(9, kServerNow - 2 * kDay, kServerNow - 1), true);
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(manager->IsOpenQuest());
    EXPECT_EQ(manager->IndexDayCurrent(), -1);
    EXPECT_TRUE(manager->ListDayQuest().empty());
    EXPECT_TRUE(manager->GetListQuest(0).empty());
    EXPECT_NE(Saved().id, 9);

    manager->Init(Started(kDay), false);
    ASSERT_EQ(manager->IndexDayCurrent(), 1);
    ASSERT_FALSE(manager->GetListQuest(1).empty());
    // The event closes: the days and their listening stay, but nothing is handed out.
    manager->Init(QuestEvent(7, kServerNow - kDay, kServerNow - 1), false);
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_FALSE(manager->IsOpenQuest());
    EXPECT_EQ(manager->IndexDayCurrent(), 1);
    EXPECT_EQ(manager->ListDayQuest().size(), 7u);
    for (int d = 0; d < EventQuestsManager::sumDay; ++d) EXPECT_TRUE(manager->GetListQuest(d).empty()) << d;
    // The day's quest still hears the bus after the close, so this upgrade is saved even though
    // the lists handed out are empty.
    UpgradeHunterTalent();
    EXPECT_EQ(SavedItem(1, 0).Count(), 1);
    EXPECT_EQ(Saved().id, 7);
}

TEST_F(EventQuestsTest, AQuestCompletedInsideInitRaisesTheBadgeAndAsksForASave) {
    // The unit owns the set before the quests exist, so the unlock quest is complete as soon as
    // Init builds it, with no further event.
    Record().GetUnitData(UnitType::Hunter)->GotCloth(TroopClothSets::Demeter);
    // Empties the queue, so that what is pending at the end was put there by Init.
    queue->ClearStack();
    manager->Init(Started(0), false);
    EXPECT_EQ(EventBadges(1), 1);
    EXPECT_TRUE(SavedItem(0, 1).Complete());
    EXPECT_TRUE(manager->CanReceive(0));
    EXPECT_TRUE(manager->CanReceive());
    EXPECT_GE(queue->PendingCount(), 1u);
    // Without the game services there is nothing to save at the pause.
    EXPECT_FALSE(BattlefieldController::needSaveWhenPause);
}

TEST_F(EventQuestsTest, OnlyTheCurrentDayCountsAndAPastDaysCompleteQuestStaysClaimable) {
    manager->Init(Started(0), false);
    UpgradeHunterTalent();
    UpgradeHunterTalent();
    EXPECT_TRUE(SavedItem(0, 0).Complete());
    EXPECT_EQ(SavedItem(1, 0).Count(), 0);  // tomorrow's quest does not listen yet
    EXPECT_EQ(EventBadges(1), 1);

    // The event keeps its start while the clock moves on, so the next Init finds it exactly one
    // day in.
    AdvanceClock(static_cast<double>(kDay));
    manager->Init(Started(0), false);  // the same event, at the home screen's refresh a day later
    ASSERT_EQ(manager->IndexDayCurrent(), 1);
    EXPECT_TRUE(manager->IsSelectOldDay(0));
    EXPECT_FALSE(manager->IsSelectOldDay(1));
    UpgradeHunterTalent();
    EXPECT_TRUE(SavedItem(1, 0).Complete());
    // The second completion posts the number 1 again; two posts have been heard, not a badge of 2.
    EXPECT_EQ(EventBadges(1), 2);

    const EventQuestList past = manager->GetListQuest(0);
    EXPECT_TRUE(past.at(0)->CanReceive());
    EXPECT_TRUE(manager->CanReceive(0));
    past.at(0)->SetReceived(true);
    // The other quest of that day, the Demeter set, was never completed, so taking this one leaves
    // nothing to claim there.
    EXPECT_FALSE(manager->CanReceive(0));
    EXPECT_TRUE(manager->CanReceive());  // today's is still to claim
    EXPECT_EQ(manager->GetDayQuestShow(7), nullptr);
    EXPECT_EQ(manager->GetDayQuestShow(0)->ListEventQuest().size(), 2u);
}

}  // namespace
