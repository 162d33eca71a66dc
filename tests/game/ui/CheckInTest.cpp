/*
 * Runs the seven-day check-in popup in the shipped menu under a clock that the tests set, and
 * checks which day can be claimed, what it pays and what the countdown says. The game reads its
 * time through callbacks on deviceNow and start, so assigning deviceNow moves its clock. OpenMenu
 * has to come before OpenPopup, because it fetches the popup. A claim, made through a cell or
 * through HandleOnClick, changes the reward data and the money, opens a reward popup and redraws
 * the cells, and TakeRewards closes that popup again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/TimeManager.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/player/PlayerDataFixture.h"
#include "game/ui/BadgeUI.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PopupSevenDayCheckIn.h"
#include "harness/InputScript.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kPopup = "CheckInCanvas/PopupSevenDayCheckIn/";
const std::string kDays = kPopup + "Box/Days/";
const std::string kCountdown = kPopup + "Box/Countdown/Text - Time";
const std::string kRewardButton = "PanelController/PopupMessage/Box/Button";

// The day defaults to 15, so At(0, 0, 0, 16) is the midnight that follows the default day.
engine::DateTime At(int hour, int minute, int second = 0, int day = 15) {
    return engine::DateTime(2026, 3, day, hour, minute, second, 0, engine::DateTimeKind::Local);
}
std::string Day(int day) { return kDays + "Day " + std::to_string(day); }

// The shipped menu with the device clock in the test's hands: the game's local clock starts
// from it and moves with it.
class CheckInTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        deviceNow = start = At(10, 0);
        // The first callback gives the seconds passed since start and the other two give the
        // present time. They capture nothing because both values are static, so a new deviceNow
        // counts from the next call on.
        TimeManager::SetTimeSource({[] { return (deviceNow - start).TotalSeconds(); }, [] { return deviceNow; },
                                    [] { return deviceNow; }});
    }
    SevenDayRewardRoamingData& Data() { return DataUtility::RoammingData().SevenDayReward(); }

    void OpenMenu() {
        // A player back for more: the first-run intro would cover the menu.
        DataUtility::RoammingData().totalTimePlayed = 60.0;
        DataUtility::RoammingData().SetCompleteTutorial(18);
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        Step();
        // Long enough for the menu's loading panel to hide itself, so it cannot catch the clicks
        // meant for the popup.
        StepSeconds(1.1);
        MenuUIController* menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        popup = menu->popupSevenDayCheckIn;
        ASSERT_TRUE(popup) << "the menu has no check-in popup";
        Log::isShowLog = true;
    }
    void OpenPopup() {
        popup->Open();
        StepSeconds(0.5);
        ASSERT_TRUE(popup->gameObject()->activeSelf());
    }
    // Closes the reward popup a claim opened.
    void TakeRewards() {
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kRewardButton));
        StepSeconds(0.5);
    }
    // Days count from 1 and the cells from 0. Only days 1 to 7 are valid, and fewer if the popup
    // has fewer cells.
    SevenDayCheckInItemUI* Cell(int day) const { return popup->items[static_cast<std::size_t>(day - 1)].Get(); }
    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        // A wrong path comes back as text that names it, so a failed comparison shows which object
        // was not found.
        return t ? t->text : "<missing " + path + ">";
    }
    // Both the overlay and the button have to agree; a cell that looks claimable but cannot be
    // pressed does not count.
    bool Claimable(int day) const {
        return Shown(Day(day) + "/Can Receive") && Cell(day)->btn->interactable();
    }
    // Every cell's look: 'c' claimable, 'r' received, 'l' locked.
    std::string Looks() const {
        std::string out;
        for (int d = 1; d <= 7; ++d) {
            const bool c = Shown(Day(d) + "/Can Receive"), r = Shown(Day(d) + "/Received"), l = Shown(Day(d) + "/Locked");
            // Exactly one of the three overlays may show, so the flags must add up to 1. A cell
            // with none or two would otherwise still get a letter below.
            EXPECT_EQ(c + r + l, 1) << "day " << d << " shows " << c << r << l;
            out += c ? 'c' : r ? 'r' : 'l';
        }
        return out;
    }

    static inline engine::DateTime deviceNow;
    static inline engine::DateTime start;
    engine::Handle<PopupSevenDayCheckIn> popup;
};

TEST_F(CheckInTest, ANewPlayerClaimsDayOneAtOnceThroughTheCell) {
    OpenMenu();
    EXPECT_FALSE(Data().FirstShowPopup);
    OpenPopup();
    EXPECT_TRUE(Data().FirstShowPopup);
    EXPECT_EQ(Looks(), "cllllll");
    EXPECT_EQ(TextAt(Day(1) + "/Text - Day"), "DAY 1");
    EXPECT_EQ(TextAt(Day(7) + "/Text - Day"), "DAY 7");
    EXPECT_FALSE(Shown(kCountdown)) << "no countdown while a claim is possible";

    // Read before the click, so the check covers the 200 coins paid and not the total the player
    // began with.
    const std::int64_t money = DataUtility::RoammingData().Money();
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(Day(1)));
    StepSeconds(0.5);
    EXPECT_EQ(Data().dayReceived, 1);
    // The stored time is the last second of the day of the claim, not 24 hours after it.
    EXPECT_EQ(Data().nextTimeReceiveSeconds, TimeManager::GetTimeInSeconds(At(23, 59, 59)));
    EXPECT_EQ(DataUtility::RoammingData().Money(), money + 200);
    // The reward popup names what was paid; behind it the cells are redrawn.
    PopupMessage* rewards = PanelController::Instance()->PopupMessage();
    ASSERT_TRUE(rewards->gameObject()->activeSelf());
    EXPECT_NE(rewards->ShownText().find("Rewards"), std::string::npos) << rewards->ShownText();
    EXPECT_EQ(Looks(), "rllllll");
    EXPECT_TRUE(Shown(kCountdown));
    // From 10:00:00 to 23:59:59 there are 13:59:59 left.
    EXPECT_EQ(TextAt(kCountdown), "Next day in 13:59:59");
    TakeRewards();

    // What was claimed is saved.
    DataUtility::Unload();
    // The data was unloaded just before, so this value comes from the save and not from memory.
    EXPECT_EQ(DataUtility::RoammingData().SevenDayReward().dayReceived, 1);
}

TEST_F(CheckInTest, AClaimAt23AllowsTheNextAtMidnightAndNotBefore) {
    // Both values move before the menu loads, so the game starts at 23:00 and not at the 10:00 of
    // SetUp.
    deviceNow = start = At(23, 0);
    OpenMenu();
    OpenPopup();
    // HandleOnClick takes the index of the cell, so 0 is day 1.
    popup->HandleOnClick(0);
    TakeRewards();
    EXPECT_EQ(TextAt(kCountdown), "Next day in 00:59:59");

    struct Case {
        engine::DateTime now;
        bool claimable;
    };
    // The claim stored 23:59:59 as the limit, and the clock has to be past it: at exactly 23:59:59
    // day 2 is still locked, and one second later, at midnight, it opens.
    const std::vector<Case> cases = {
        {At(23, 59, 58), false}, {At(23, 59, 59), false}, {At(0, 0, 0, 16), true}, {At(9, 0, 0, 16), true},
        // a clock set back locks it again until it passes the stored second
        {At(12, 0, 0, 15), false},
    };
    for (const Case& c : cases) {
        deviceNow = c.now;
        EXPECT_EQ(Data().CanReceiveReward(), c.claimable) << c.now.ToString();
        // The clock jumped while the popup was open, so the cells are redrawn before their look is
        // checked.
        popup->LoadData();
        EXPECT_EQ(Claimable(2), c.claimable) << c.now.ToString();
        EXPECT_EQ(Shown(kCountdown), !c.claimable) << c.now.ToString();
    }
}

TEST_F(CheckInTest, ASecondPressBeforeTheRedrawOrAPressOnAnotherDayPaysNothing) {
    OpenMenu();
    OpenPopup();
    const std::int64_t money = DataUtility::RoammingData().Money();
    // Day 3 while day 1 is due: refused.
    Cell(3)->OnClickBtn();
    EXPECT_EQ(Data().dayReceived, 0);
    EXPECT_EQ(DataUtility::RoammingData().Money(), money);

    // Two presses of day 1 as they would land from one double tap.
    SevenDayCheckInItemUI* first = Cell(1);
    first->OnClickBtn();
    // No frame passes between the two presses, so the first one must have changed the data already
    // when the second arrives.
    first->OnClickBtn();
    EXPECT_EQ(Data().dayReceived, 1);
    // One payment of 200 and not 400.
    EXPECT_EQ(DataUtility::RoammingData().Money(), money + 200);
    // The next day's cell, pressed early, pays nothing either.
    Cell(2)->OnClickBtn();
    EXPECT_EQ(Data().dayReceived, 1);
    // No second reward popup is waiting behind the one that is open.
    EXPECT_EQ(PanelController::Instance()->PopupMessage()->QueuedOpenings(), 0u);
}

TEST_F(CheckInTest, SevenClaimsOnSevenDaysAndThenNothing) {
    OpenMenu();
    OpenPopup();
    for (int day = 1; day <= 7; ++day) {
        // Day 1 falls on the 15th and day 7 on the 21st, each at noon, so every claim comes on a
        // new local day.
        deviceNow = At(12, 0, 0, 14 + day);
        popup->LoadData();
        ASSERT_TRUE(Claimable(day)) << "day " << day;
        popup->HandleOnClick(day - 1);
        // The reward popup is closed each time, so the next claim does not meet one that is still
        // open.
        TakeRewards();
    }
    EXPECT_EQ(Data().dayReceived, 7);
    // Days after the last claim the time limit is long past, so only the seven claims already made
    // can refuse another. At noon 11:59:59 remain until 23:59:59.
    deviceNow = At(12, 0, 0, 25);
    popup->LoadData();
    EXPECT_FALSE(Data().CanReceiveReward());
    EXPECT_EQ(Looks(), "rrrrrrr");
    // The countdown still tells the time to the end of the local day.
    EXPECT_EQ(TextAt(kCountdown), "Next day in 11:59:59");
    // Index 7 is one past the last cell and must be ignored.
    popup->HandleOnClick(7);
    EXPECT_EQ(Data().dayReceived, 7);
}

TEST_F(CheckInTest, QuantityShowsOnlyForAOneItemDay) {
    OpenMenu();
    // Replaced before the popup opens, because opening draws the cells from this list. Its three
    // days hold one, two and one items.
    popup->localData = {ListBaseItem({BaseItem(0, 200, ItemType::Coin)}),
                        ListBaseItem({BaseItem(0, 2, ItemType::TreaSureChest), BaseItem(0, 1000, ItemType::Coin)}),
                        ListBaseItem({BaseItem(0, 1, ItemType::TreaSureChest)})};
    OpenPopup();
    EXPECT_TRUE(Shown(Day(1) + "/Text - Quantity"));
    EXPECT_EQ(TextAt(Day(1) + "/Text - Quantity"), "200");
    EXPECT_FALSE(Shown(Day(2) + "/Text - Quantity"));
    EXPECT_EQ(TextAt(Day(3) + "/Text - Quantity"), "1");
    // Cells past the reward days are hidden.
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(Shown(Day(d)), d <= 3) << "day " << d;
}

TEST_F(CheckInTest, TheClaimPostsTheBadgeByWhetherAnotherClaimIsPossible) {
    OpenMenu();
    auto* holder = engine::GameObject::Create("Badge");
    auto* dot = engine::GameObject::Create("Dot", holder);
    auto* badge = holder->AddComponent<BadgeUI>();
    badge->Type = BadgeType::SevenDayReward;
    badge->badgeGo = dot;
    // Shown before the claim, so only the post made by the claim can have hidden it.
    badge->SetActive(true);
    OpenPopup();
    popup->HandleOnClick(0);
    // Day 2 cannot be claimed on the same day, so the post carries no open claim and the dot goes
    // out.
    EXPECT_FALSE(badge->IsActive());
}

}  // namespace
