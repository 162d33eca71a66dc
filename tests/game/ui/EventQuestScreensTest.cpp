/*
 * Drives the seven-day event screen in the shipped menu, mostly by real clicks, against a fixed
 * server clock and an event table built here. OpenEventOnDay opens the menu, feeds in the server's
 * clock and event list, and starts the quest manager; OpenScreen then presses home's button and
 * picks up the screen. That order matters, since the button appears only once an event is known
 * and the screen's instance is fetched only once it is open. Tests set quest counts in the
 * manager, then read cells, tabs, badges and the player's balance. Days and quests are counted
 * from 0 in the code, while the tabs say "DAY 1" to "DAY 7".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/data/EventQuestsScriptableObject.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/TimeManager.h"
#include "game/online/EventService.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/QuestManager.h"
#include "game/ui/ButtonEventQuests.h"
#include "game/ui/EventQuestsUI.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelEventQuests.h"
#include "game/ui/PanelHome.h"
#include "game/ui/UIMissionDay.h"
#include "harness/CachedAsset.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/TutorialFixture.h"

namespace {

// The paths build on one another, which works because constants in one source file are initialised
// from top to bottom.
const std::string kScreen = "EventQuestsCanvas/PanelEventQuests/";
const std::string kBox = kScreen + "Box/";
const std::string kHomeButton = "HomeCanvas/PanelHome/Top/Button - EventQuests";
constexpr std::int32_t kEventId = 41;
constexpr std::int64_t kDay = 86400;
// The server's clock in these tests: 10:00 UTC, so today has 14 hours left.
const engine::DateTime kServerNow(2026, 3, 15, 10, 0, 0);

// Quests differ only in target and rewards. The name and description are localisation terms, not
// texts to show.
AchievementInfo Quest(int count, std::vector<BaseItem> rewards) {
    AchievementInfo q;
    q.name = "ui/event_quest";
    q.description = "ui/event_quest_title";
    q.questType = QuestType::Build;
    q.questTargetType = QuestTargetType::Hunter;
    q.count = count;
    q.rewards = ListBaseItem(std::move(rewards));
    return q;
}

// Seven days: three quests on day 1 and on day 3 (the third of it pays nothing), none on day 4,
// one on each other day.
std::shared_ptr<EventQuestsScriptableObject> Table() {
    auto table = std::make_shared<EventQuestsScriptableObject>();
    table->m_dayQuestsData.resize(7);
    // The ids start at 0 like the index, so day 1 has id 0.
    for (int d = 0; d < 7; ++d) table->m_dayQuestsData[static_cast<std::size_t>(d)].id = d;
    auto& days = table->m_dayQuestsData;
    days[0].eventQuests = {Quest(10, {BaseItem(0, 200, ItemType::Coin)}), Quest(10, {BaseItem(0, 50, ItemType::Exp)}),
                           Quest(4, {BaseItem(0, 20, ItemType::Coin)})};
    days[1].eventQuests = {Quest(2, {BaseItem(0, 100, ItemType::Coin)})};
    days[2].eventQuests = {Quest(10, {BaseItem(0, 300, ItemType::Coin)}), Quest(3, {BaseItem(0, 30, ItemType::Exp)}),
                           Quest(5, {})};
    // Indexes 4, 5 and 6 are days 5 to 7. Index 3 is skipped and keeps its empty list, which gives
    // the tests a day without quests.
    for (int d : {4, 5, 6}) days[static_cast<std::size_t>(d)].eventQuests = {Quest(1, {BaseItem(0, 10, ItemType::Coin)})};
    return table;
}

// The shipped menu with an open seven-day event from the server, on the server clock the test
// sets, and the event table above.
class EventQuestScreensTest : public hellas::test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();
        // The table is put in the cache before a test opens the menu, so the quest manager gets it
        // in place of the shipped one.
        hellas::test::ServeCached(PathObjectConstants::GetEventQuestsData(), Table());
        realtime = 0.0;
        // The elapsed time stays at 0 and both dates stay at kServerNow, so stepping the world
        // never moves the server's day. Countdowns that run on game time still move.
        TimeManager::SetTimeSource({[] { return realtime; }, [] { return kServerNow; }, [] { return kServerNow; }});
    }
    void TearDown() override {
        // The event list lives for the process; the next test starts with none.
        EventService::Instance().HandleSyncAllEvent(GameClientStatusCode::SUCCESS, R"({"code":1,"data":null})", {});
        hellas::test::ForgetTutorialSteps();
        // Replaces the fixed clock with an empty source, so that later tests do not stay on this
        // date.
        TimeManager::SetTimeSource({});
        MenuFixture::TearDown();
    }

    // The menu, then the server's answers as the start-up takes them: its clock, and an event
    // that started `today` days and one hour ago and lasts seven days.
    void OpenEventOnDay(int today) {
        OpenMenu();
        // The clock comes first, because the day of the event is worked out from it when the
        // manager starts.
        GameSetup::Instance()->TimeUTC().Setup(kServerNow, true, kDay);
        // The extra hour puts the start safely inside its day. For today = 2 it is 176400 s ago,
        // 9:00 on 13 March, so two days have passed and the current index is 2.
        const std::int64_t start = TimeManager::GetTimeInSeconds(kServerNow) - today * kDay - 3600;
        const std::string events = R"({"code":1,"data":[{"id":)" + std::to_string(kEventId) +
                                   R"(,"type":0,"name":"spring","require_version":0,"start_time":)" +
                                   std::to_string(start) + R"(,"end_time":)" + std::to_string(start + 7 * kDay) +
                                   R"(,"open_android":true,"open_ios":true}]})";
        EventService::Instance().HandleSyncAllEvent(GameClientStatusCode::SUCCESS, events, {});
        manager = EventQuestsManager::Instance();
        ASSERT_NE(manager, nullptr);
        // False is the ordinary start; a later test passes true to have the days built again.
        manager->Init(EventService::Instance().GetEventData(EventType::QuestEvent), false);
        ASSERT_TRUE(manager->IsOpenQuest());
        ASSERT_EQ(manager->IndexDayCurrent(), today);
        home = MenuUIController::Instance()->panelHome.Get();
        panel = dynamic_cast<PanelEventQuests*>(MenuUIController::Instance()->panelEventQuests.Get());
        ASSERT_NE(panel, nullptr) << "the menu controller opens the event screen";
    }
    // Home's button follows the event; a press on it opens the screen.
    void OpenScreen() {
        // The event arrived after the menu was built, so home has to look again before its button
        // shows.
        home->ReloadEvent();
        ASSERT_TRUE(Shown(kHomeButton));
        StepSeconds(0.2);
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kHomeButton));
        // Gives the opening movement time to finish before the box is checked and its parts are
        // clicked.
        StepSeconds(0.6);
        ASSERT_TRUE(Shown(kScreen + "Box"));
        ui = EventQuestsUI::Instance();
        ASSERT_NE(ui, nullptr);
    }
    void ClickTab(int day) {
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(Tab(day)));
        StepSeconds(0.1);
    }
    // Asks the manager each time, so after the days are rebuilt it gives the new quest. An index
    // out of range throws instead of reading past the list.
    std::shared_ptr<IQuest> QuestOf(int day, int k) { return manager->GetListQuest(day).at(static_cast<std::size_t>(k)); }
    // Tab names count from 1: day 0 is "Tab 1".
    static std::string Tab(int day) { return kBox + "Tabs/Tab " + std::to_string(day + 1); }
    std::string TabTime(int day) const { return TextAt(Tab(day) + "/Countdown/Text - Time"); }
    // The list's cells as shown, top to bottom.
    std::vector<UIMissionDay*> Cells() const {
        std::vector<UIMissionDay*> cells;
        for (engine::ListCellView* c : panel->scroller->activeCellViews()) cells.push_back(dynamic_cast<UIMissionDay*>(c));
        std::sort(cells.begin(), cells.end(), [](UIMissionDay* a, UIMissionDay* b) { return a->dataIndex < b->dataIndex; });
        return cells;
    }
    static std::string Caption(UIMissionDay* cell) {
        // True includes inactive children, so the caption is found even if its object is switched
        // off.
        return cell->buttonClaim->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
    }
    float Bar() const { return ui->m_processbar->fillAmount; }
    // A click on a cell's claim button where the window shows it.
    void ClickClaim(UIMissionDay* cell) {
        auto at = engine::EventSystem::ScreenPointOf(*cell->buttonClaim->gameObject());
        ASSERT_TRUE(at.has_value());
        hellas::test::InputScript input(world(), fixedDt);
        input.Tap(*at);
        StepSeconds(0.1);
    }
    // The event-quest badge's posts on the menu's bus, in order.
    void ListenToBadges() {
        // The list is static and would otherwise still hold the posts of an earlier test.
        badgePosts.clear();
        EventDispatcher::Instance()->RegisterListener(
            EventID::UpdateBadge, EventCallback::Anonymous([](engine::Component*, const EventParam& p) {
                // The pointer form of any_cast gives null for another type instead of throwing, so
                // unrelated events and other badges are passed over.
                if (const auto* b = std::any_cast<BadgeData>(&p); b && b->Type == BadgeType::EventQuest)
                    badgePosts.push_back(b->Number);
            }));
    }

    // Static, so that the lambdas that capture nothing can reach it and the badge list.
    static inline double realtime = 0.0;
    static inline std::vector<int> badgePosts;
    EventQuestsManager* manager = nullptr;
    PanelHome* home = nullptr;
    PanelEventQuests* panel = nullptr;
    EventQuestsUI* ui = nullptr;
};

}  // namespace

TEST_F(EventQuestScreensTest, ACellShowsItsCountUpToTheTargetAndAButtonForItsState) {
    OpenMenu();
    panel = dynamic_cast<PanelEventQuests*>(MenuUIController::Instance()->panelEventQuests.Get());
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* what;
        int count;
        bool received;
        bool oldDay;
        bool withReward;
        // The part added after the quest's description. The caption further down is compared only
        // when the button is shown.
        const char* counted;
        bool shown;
        bool pressable;
        std::string caption;
    };
    // The count is cut off at the target, so 12 of 10 reads "(10/10)". Completion outweighs the
    // day: a full quest from a past day can still be claimed, while an unfinished one shows a
    // button that cannot be pressed.
    const std::vector<Case> cases = {
        {"past its target", 12, false, false, true, " (10/10)", true, true, "CLAIM"},
        {"still counting today", 3, false, false, true, " (3/10)", false, false, ""},
        {"unfinished on a past day", 3, false, true, true, " (3/10)", true, false, "ENDED"},
        {"complete on a past day", 10, false, true, true, " (10/10)", true, true, "CLAIM"},
        {"claimed", 10, true, false, true, " (10/10)", true, false, "CLAIMED"},
        {"claimed on a past day", 10, true, true, true, " (10/10)", true, false, "CLAIMED"},
        {"without a reward", 10, false, false, false, " (10/10)", true, true, "CLAIM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<IQuest> quest = QuestManager::GetQuest(QuestType::Build);
        ASSERT_NE(quest, nullptr);
        // Data goes in first, on an empty user item, so that the count and the received mark set
        // next belong to this case.
        quest->SetData(std::make_shared<QuestUserItem>(0),
                       Quest(10, c.withReward ? std::vector<BaseItem>{BaseItem(0, 250, ItemType::Coin)} : std::vector<BaseItem>{}));
        quest->SetCount(c.count);
        if (c.received) quest->SetReceived(true);

        // Made outside the list's own handling, which lets the cell be tested with any quest and
        // any day.
        auto* cell = engine::GameObject::Instantiate(panel->cellTemplate.Get(), panel->scroller->gameObject());
        cell->gameObject()->SetActive(true);
        int pressed = 0;
        cell->SetData(quest, [&](UIMissionDay&) { ++pressed; }, c.oldDay);
        EXPECT_EQ(cell->textDesc->text, quest->GetDescription() + c.counted);
        EXPECT_EQ(cell->textReward->text, c.withReward ? "250" : "");
        EXPECT_EQ(cell->ImgIcon->gameObject()->activeSelf(), c.withReward) << "a quest without rewards shows no icon";
        EXPECT_EQ(cell->buttonClaim->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(cell->buttonClaim->interactable(), c.pressable);
        if (c.shown) {
            EXPECT_EQ(Caption(cell), c.caption);
        }
        // Called directly, so it reports the press even where the button is not pressable. Whether
        // anything is paid is not the cell's decision.
        cell->OnClickBtn();
        EXPECT_EQ(pressed, 1) << "the button hands the cell to the list, which decides";
        engine::GameObject::Destroy(cell->gameObject());
    }
}

TEST_F(EventQuestScreensTest, TheTabsTellThePastTodayAndTheDaysToCome) {
    OpenEventOnDay(2);
    OpenScreen();
    EXPECT_EQ(ui->indexDaySelectd, 2) << "the screen opens on today";
    EXPECT_EQ(TextAt(Tab(0) + "/Text - Day"), "DAY 1");
    EXPECT_EQ(TextAt(Tab(6) + "/Text - Day"), "DAY 7");
    // From 10:00:00 to 23:59:59, the last second of the day, is 13:59:59.
    EXPECT_EQ(TabTime(2), "13:59:59 left") << "today counts down to the end of the server's day";

    struct Case {
        int day;
        std::string time;
    };
    // The wait is the difference in days: with today at index 2, index 5 opens in 3 and index 6 in
    // 4. Any past day reads the same.
    for (const Case& c : std::vector<Case>{{0, "Day over"}, {5, "Opens in 3d"}, {6, "Opens in 4d"}, {3, "Opens in 1d"}}) {
        ClickTab(c.day);
        EXPECT_EQ(TabTime(c.day), c.time) << "day " << c.day;
        // All seven tabs are checked after each click, so a tab that stayed lit from the click
        // before would be noticed.
        for (int d = 0; d < 7; ++d) {
            UIDayQuest* tab = ui->m_DayQuest[static_cast<std::size_t>(d)].Get();
            const bool chosen = d == c.day;
            EXPECT_EQ(tab->m_textDay->color, chosen ? UIDayQuest::ActiveColor : UIDayQuest::DeactiveColor) << d;
            EXPECT_EQ(Shown(Tab(d) + "/Line Active"), chosen) << d;
            if (!chosen) {
                EXPECT_EQ(TabTime(d), "") << "only the chosen tab tells its time: " << d;
            }
        }
    }
    // Both languages must know the terms this screen uses.
    for (const char* code : {"en", "el"}) {
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(code));
        for (const char* term : {"ui/event_quest", "ui/event_quest_title", "ui/event_quest_hint", "ui/event_quest_today",
                                 "ui/event_quest_over_day", "ui/event_quest_next_day", "ui/day_format_name"})
            EXPECT_TRUE(engine::Localization::HasTerm(term)) << code << " " << term;
    }
    // The language is global, and other tests compare English captions.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("en"));
}

TEST_F(EventQuestScreensTest, APastDaysCompleteQuestIsClaimedAndItsUnfinishedOnesHaveEnded) {
    OpenEventOnDay(2);
    // Target 10, so this one is complete; the next has 1 of 4. Quest 0 of the day is left at 0 of
    // 10, which gives two ended cells.
    QuestOf(0, 1)->SetCount(10);  // complete, unclaimed
    QuestOf(0, 2)->SetCount(1);   // unfinished: its day is over
    OpenScreen();
    ClickTab(0);
    std::vector<UIMissionDay*> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    // The claimable one first; then the day's own order among those still open.
    EXPECT_EQ(cells[0]->Quest(), QuestOf(0, 1));
    EXPECT_EQ(Caption(cells[0]), "CLAIM");
    EXPECT_TRUE(cells[0]->buttonClaim->interactable());
    for (UIMissionDay* ended : {cells[1], cells[2]}) {
        EXPECT_EQ(Caption(ended), "ENDED");
        EXPECT_FALSE(ended->buttonClaim->interactable());
        EXPECT_TRUE(ended->buttonClaim->gameObject()->activeInHierarchy());
    }
    EXPECT_TRUE(Shown(Tab(0) + "/Badge/Dot")) << "the past day's tab has something to claim";

    // The balance is noted beforehand and compared by difference, so the test does not depend on
    // what the player starts with.
    const std::int64_t exp = Record().Exp();
    ClickClaim(cells[0]);
    EXPECT_EQ(Record().Exp(), exp + 50);
    EXPECT_TRUE(QuestOf(0, 1)->Received());
    // The list is drawn again: the claimed quest goes to the end, with a spent button.
    cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2]->Quest(), QuestOf(0, 1));
    EXPECT_EQ(Caption(cells[2]), "CLAIMED");
    EXPECT_FALSE(cells[2]->buttonClaim->interactable());
    EXPECT_FALSE(Shown(Tab(0) + "/Badge/Dot"));
    // Pressed again, it pays nothing more.
    cells[2]->OnClickBtn();
    EXPECT_EQ(Record().Exp(), exp + 50);

    // What was claimed is saved.
    DataUtility::FinishWrites();
    DataUtility::Unload();
    EventQuestDayUserData& day0 = *DataUtility::RoammingData().EventQuestUserRoamingData().EventQuestDay().at(0);
    EXPECT_TRUE(day0.Quests().at(1)->Received());
}

TEST_F(EventQuestScreensTest, TheLastClaimPostsTheBadgeAtZeroAndRefreshesHomesButton) {
    OpenEventOnDay(2);
    // Two quests can be claimed: today's first, with 12 of 10, and the first one of day 1. The
    // badge should therefore count from 1 down to 0.
    QuestOf(2, 0)->SetCount(12);
    QuestOf(0, 0)->SetCount(10);
    ListenToBadges();
    OpenScreen();
    auto* button = FindObject<ButtonEventQuests>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_textQuest->text, "EVENT");
    EXPECT_TRUE(Shown(kHomeButton + "/Badge/Dot"));
    // Home's countdown runs on game time; the claim's refresh sets it from the server clock again.
    // Five days less an hour to the event's end.
    const std::int64_t full = button->m_textTime->TimeRemain();
    // The event began 2 days and 1 hour ago and lasts 7 days, which leaves 428400 s, or 119 hours.
    EXPECT_EQ(full, 5 * kDay - 3600);
    EXPECT_EQ(TextAt(kHomeButton + "/Countdown/Text - Time"), "119:00:00");
    // Lets the countdown fall below its full value, so that finding it full again at the end
    // proves a reload.
    StepSeconds(3.0);
    EXPECT_LT(button->m_textTime->TimeRemain(), full);

    // Drops the posts made while the screen opened, leaving only those caused by the claims.
    badgePosts.clear();
    std::vector<UIMissionDay*> cells = Cells();
    ASSERT_FALSE(cells.empty());
    ClickClaim(cells[0]);  // today's, claimable
    EXPECT_EQ(badgePosts, std::vector<int>{1}) << "day 1 still has one to claim";
    EXPECT_TRUE(Shown(kHomeButton + "/Badge/Dot"));
    ClickTab(0);
    // Fetched anew, because choosing the tab filled the list with another day's quests.
    ClickClaim(Cells()[0]);
    EXPECT_EQ(badgePosts, (std::vector<int>{1, 0}));
    EXPECT_FALSE(Shown(kHomeButton + "/Badge/Dot"));
    EXPECT_EQ(button->m_textTime->TimeRemain(), full) << "home's button reloaded on the claim";
}

TEST_F(EventQuestScreensTest, TheBarFollowsTheChosenDayAndADayWithoutQuestsIsEmpty) {
    OpenEventOnDay(2);
    // Target 3, so this completes one of today's three quests. The next two lines complete two of
    // the three on day 1, without claiming them.
    QuestOf(2, 1)->SetCount(3);
    QuestOf(0, 0)->SetCount(10);
    QuestOf(0, 1)->SetCount(10);
    OpenScreen();
    struct Case {
        int day;
        std::size_t cells;
        float bar;
    };
    // The bar is the share of completed quests: 1 of 3 today and 2 of 3 on day 1. Index 3 has no
    // quests and gives 0 instead of a division by zero; index 1 has one unfinished quest, so it is
    // 0 as well.
    for (const Case& c : std::vector<Case>{{2, 3, 1.0f / 3.0f}, {0, 3, 2.0f / 3.0f}, {3, 0, 0.0f}, {1, 1, 0.0f}}) {
        ClickTab(c.day);
        EXPECT_EQ(panel->scroller->NumberOfCells(), static_cast<int>(c.cells)) << "day " << c.day;
        // The scroller's count comes from its data, this one from the cells really drawn. Both are
        // checked so that no old cell stays visible on an empty day.
        EXPECT_EQ(Cells().size(), c.cells) << "day " << c.day;
        EXPECT_FLOAT_EQ(Bar(), c.bar) << "day " << c.day;
    }
}

TEST_F(EventQuestScreensTest, TheChosenTabSurvivesClosingUntilTheDayTurns) {
    OpenEventOnDay(2);
    OpenScreen();
    ClickTab(5);
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kBox + "Button - Close"));
    StepSeconds(0.6);
    ASSERT_FALSE(Shown(kScreen + "Box"));

    ASSERT_TRUE(input.Click(kHomeButton));
    StepSeconds(0.6);
    ASSERT_TRUE(Shown(kScreen + "Box"));
    // The choice is kept while the screen is closed, so opening it again does not jump to today as
    // a first opening does.
    EXPECT_EQ(ui->indexDaySelectd, 5);
    EXPECT_TRUE(Shown(Tab(5) + "/Line Active"));
    EXPECT_EQ(TabTime(5), "Opens in 3d");
    EXPECT_EQ(Cells().size(), 1u);

    // The turn of the server's day sends an open screen back to the current day.
    FindObject<ButtonEventQuests>()->IERefreshNewDay();
    EXPECT_EQ(ui->indexDaySelectd, 2);
    EXPECT_TRUE(Shown(Tab(2) + "/Line Active"));
    EXPECT_EQ(Cells().size(), 3u);
}

TEST_F(EventQuestScreensTest, AListTakenBeforeTheDaysWereBuiltAgainPaysOnlyFromTheNewList) {
    OpenEventOnDay(2);
    QuestOf(2, 0)->SetCount(10);
    OpenScreen();
    // Taken before the rebuild, to stand for a cell that the player still sees although its quest
    // has been replaced.
    UIMissionDay* stale = Cells().at(0);
    // Holding the pointer keeps the old quest alive, so the comparison after the rebuild is
    // between two existing objects and cannot be fooled by a reused address.
    const std::shared_ptr<IQuest> old = stale->Quest();
    // A restored record builds the days again while the screen is up.
    manager->Init(EventService::Instance().GetEventData(EventType::QuestEvent), true);
    ASSERT_NE(QuestOf(2, 0), old);

    const std::int64_t money = Record().Money();
    // The old quest is complete, so its own state would allow a payment. The press must be refused
    // because the quest no longer belongs to the manager's list, and it must lead to a redraw.
    stale->OnClickBtn();
    EXPECT_EQ(Record().Money(), money) << "nothing paid from the old list";
    EXPECT_FALSE(QuestOf(2, 0)->Received());
    // Fetched again after the redraw. This cell carries the new quest, and a real click on it pays
    // the 300 coins once.
    UIMissionDay* fresh = Cells().at(0);
    ASSERT_EQ(fresh->Quest(), QuestOf(2, 0)) << "the day is shown afresh";
    ClickClaim(fresh);
    EXPECT_EQ(Record().Money(), money + 300);
    EXPECT_TRUE(QuestOf(2, 0)->Received());
}
