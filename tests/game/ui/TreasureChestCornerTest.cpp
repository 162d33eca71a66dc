/*
 * Checks the treasure chest corner of the home menu: star points traded for chests at ten a press,
 * the popup and panel that follow, the daily video offer and the chest count badge. As a rule a
 * test writes the player record and serves reward lists first, then calls OpenCorner(), which
 * loads the menu and finds the widgets, and then presses buttons or calls handlers. Video results
 * come from an ad scope that VideoReady() installs. The offer lives in the static
 * TreasureChestButton::dailyReward, so tests that need a known start set or clear it themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/data/RewardConfigScriptableObject.h"
#include "game/frame/ScriptableObjectConstants.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelChest.h"
#include "game/ui/TreasureAmountText.h"
#include "game/ui/TreasureChestButton.h"
#include "harness/CachedAsset.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/TestAds.h"

namespace {

const std::string kPopupButton = "PanelController/PopupMessage/Box/Button";

RandomItem Reward(ItemType type, int id, int quantity) {
    RandomItem r(id, quantity, static_cast<std::int32_t>(type));
    r.point = 1;
    return r;
}

class TreasureChestCornerTest : public hellas::test::MenuFixture {
protected:
    // The ad scope ends before the base fixture tears down; left to the destructor, it would
    // outlive that teardown.
    void TearDown() override {
        ads.reset();
        MenuFixture::TearDown();
    }
    // Loads the menu and refreshes the three raw pointers, so a loop may call it once per case.
    // Record values the corner should start from have to be written before the call.
    void OpenCorner() {
        OpenMenu();
        corner = FindObject<TreasureChestButton>();
        ASSERT_NE(corner, nullptr);
        panel = corner->panelChest.Get();
        ASSERT_NE(panel, nullptr);
        popup = PanelController::Instance()->PopupMessage();
        ASSERT_NE(popup, nullptr);
    }
    // Daily lists that tell the watches apart: list i pays 100 x (i + 1) coins.
    void ServeDailyLists(int lists) {
        // Three lists give quantities of 100, 200 and 300. The tests call this ahead of
        // OpenCorner(), so the config is already in the cache when the menu loads.
        auto config = std::make_shared<RewardConfigScriptableObject>();
        for (int i = 0; i < lists; ++i) {
            ListRandomItem list;
            list.items.push_back(Reward(ItemType::Coin, 0, 100 * (i + 1)));
            config->dailyRewardsVideo.push_back(list);
        }
        hellas::test::ServeCached(ScriptableObjectConstants::RewardConfigData, config);
    }
    // Replaces an earlier scope: emplace destroys the old one before it builds the new. The result
    // is what a later watch reports, and shared.requests lets a test count requests.
    void VideoReady(AdsCallbackType result = AdsCallbackType::Finished) {
        ads.emplace();
        ads->shared.rewardReady = true;
        ads->shared.result = result;
    }
    // Also false when a parent is hidden, which activeSelf, used on the popup, would not tell.
    bool PanelOpen() const { return panel->gameObject()->activeInHierarchy(); }
    bool WatchShown() const { return corner->buttonWatchAd->gameObject()->activeInHierarchy(); }
    AdUserRoammingData& Ads() { return Record().AdUserRoammingData(); }

    std::optional<hellas::test::TestAdsScope> ads;
    TreasureChestButton* corner = nullptr;
    PanelChest* panel = nullptr;
    PopupMessage* popup = nullptr;
};

}  // namespace

TEST_F(TreasureChestCornerTest, APressTurnsTenStarPointsIntoAChestAndThePopupOpensThePanel) {
    Record().SetTreasureChestStarPoint(23);
    Record().SetTreasureChest(0);
    OpenCorner();
    StepSeconds(0.2);
    // The label is not capped at the price: 23 points read 23/10.
    EXPECT_EQ(corner->textStarProg->text, "23/10");
    EXPECT_TRUE(corner->isReachStarThreshold);
    EXPECT_TRUE(corner->smallChestAnim->isPlaying());
    engine::Component* home = MenuUIController::Instance()->panelHome.Get();
    ASSERT_NE(home, nullptr);
    hellas::test::InputScript input(world(), fixedDt);

    ASSERT_TRUE(input.Click("HomeCanvas/PanelHome/ChestCorner/Button - Chest"));
    // One press takes the price of one chest however many points are held: 23 - 10 = 13.
    EXPECT_EQ(PanelChest::CurrentStarPoint(), 13);
    EXPECT_EQ(Record().TreasureChest(), 1);
    EXPECT_EQ(corner->textStarProg->text, "13/10");
    // Home is disabled by the press and comes back once the popup's button has opened the panel.
    EXPECT_FALSE(home->enabled());
    StepSeconds(0.5);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->ShownText(), PopupMessage::TitleText("You found a treasure chest!", ""));
    EXPECT_EQ(popup->ShownCaption(), "CONTINUE");
    EXPECT_FALSE(PanelOpen());

    ASSERT_TRUE(input.Click(kPopupButton));
    StepSeconds(0.5);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(home->enabled());

    // The panel is closed by hand and the handler called directly for a second press. 13 points
    // still pay for a chest and leave 3, too few for another, so the flag drops and the bar fills
    // to 3/10 = 0.3.
    panel->SetActive(false);
    corner->OnClickMain();
    EXPECT_EQ(PanelChest::CurrentStarPoint(), 3);
    EXPECT_EQ(Record().TreasureChest(), 2);
    StepSeconds(0.1);
    EXPECT_FALSE(corner->isReachStarThreshold);
    EXPECT_EQ(corner->textStarProg->text, "3/10");
    EXPECT_FLOAT_EQ(corner->sliderRect->fillAmount, 0.3f);
}

TEST_F(TreasureChestCornerTest, BelowTenPointsAPressOnlyOpensThePanel) {
    // 9 is the highest count that buys nothing; the chest already held must stay as it is.
    Record().SetTreasureChestStarPoint(9);
    Record().SetTreasureChest(1);
    OpenCorner();
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click("HomeCanvas/PanelHome/ChestCorner/Button - Chest"));
    StepSeconds(0.5);
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(PanelChest::CurrentStarPoint(), 9);
    EXPECT_EQ(Record().TreasureChest(), 1);
    EXPECT_TRUE(MenuUIController::Instance()->panelHome->enabled());
}

TEST_F(TreasureChestCornerTest, TheOfferComesFromTheListOfTheNextWatch) {
    struct Case {
        int lists, watchesLeft;
        std::optional<int> offered;  // coins; none: nothing on offer
    };
    // With three lists, 3 minus the watches left gives the list: 3 left is list 0 and 100 coins, 1
    // left is list 2 and 300. With 0 left the index runs past the last list, and a single list has
    // none for the watch after the first, so both expect no offer.
    for (Case c : {Case{3, 3, 100}, Case{3, 2, 200}, Case{3, 1, 300}, Case{1, 2, std::nullopt}, Case{3, 0, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.lists) + " lists, " + std::to_string(c.watchesLeft) + " watches left");
        // The offer is static, so without this the previous case's offer could pass for this
        // one's.
        TreasureChestButton::dailyReward.reset();
        ServeDailyLists(c.lists);
        Ads().SetNumberWatchAddailyRewardRemain(c.watchesLeft);
        OpenCorner();
        VideoReady();
        // Refreshes the corner at once, so no game time has to pass before the checks.
        corner->UpdateUI();
        ASSERT_EQ(TreasureChestButton::dailyReward.has_value(), c.offered.has_value());
        if (c.offered) {
            EXPECT_EQ(TreasureChestButton::dailyReward->quantity, *c.offered);
        }
        EXPECT_EQ(WatchShown(), c.offered.has_value());
        ads.reset();
    }
}

TEST_F(TreasureChestCornerTest, TheVideoButtonNeedsAReadyVideo) {
    ServeDailyLists(3);
    Ads().SetNumberWatchAddailyRewardRemain(3);
    OpenCorner();
    StepSeconds(0.2);
    // The desktop's ad layer never has a video ready.
    EXPECT_TRUE(TreasureChestButton::dailyReward.has_value());
    EXPECT_FALSE(WatchShown());
    // UpdateUI() is not called here: the corner has to notice the ready video by itself within two
    // seconds.
    VideoReady();
    StepSeconds(2.0);
    EXPECT_TRUE(WatchShown());
}

TEST_F(TreasureChestCornerTest, AWatchedVideoPaysTheOfferAndDrawsTheNext) {
    ServeDailyLists(3);
    Ads().SetNumberWatchAddailyRewardRemain(3);
    Record().SetMoney(0);
    OpenCorner();
    VideoReady();
    corner->UpdateUI();
    ASSERT_TRUE(WatchShown());
    hellas::test::InputScript input(world(), fixedDt);
    // Taken after the refresh, so the growth checked below comes from the click and not from
    // opening the menu.
    const std::size_t requested = ads->shared.requests.size();
    ASSERT_TRUE(input.Click("HomeCanvas/PanelHome/ChestCorner/Button - Watch"));
    EXPECT_EQ(Record().Money(), 100);
    EXPECT_EQ(Ads().NumberWatchAddailyRewardRemain(), 2);
    ASSERT_TRUE(TreasureChestButton::dailyReward.has_value());
    // Two watches left means list 1, hence 200: the next offer is drawn as part of the payout.
    EXPECT_EQ(TreasureChestButton::dailyReward->quantity, 200);
    EXPECT_GT(ads->shared.requests.size(), requested);
    StepSeconds(0.5);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
}

TEST_F(TreasureChestCornerTest, ASkippedOrFailedVideoPaysNothingButAsksForTheNext) {
    for (AdsCallbackType result : {AdsCallbackType::Skipped, AdsCallbackType::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        ServeDailyLists(3);
        Ads().SetNumberWatchAddailyRewardRemain(3);
        Record().SetMoney(0);
        OpenCorner();
        VideoReady(result);
        corner->UpdateUI();
        const std::size_t requested = ads->shared.requests.size();
        corner->OnClickWatchAd();
        EXPECT_EQ(Record().Money(), 0);
        // The watch is not used up, so the same offer can be tried again.
        EXPECT_EQ(Ads().NumberWatchAddailyRewardRemain(), 3);
        EXPECT_TRUE(TreasureChestButton::dailyReward.has_value());
        EXPECT_GT(ads->shared.requests.size(), requested);
        ads.reset();
    }
}

TEST_F(TreasureChestCornerTest, AWatchWithNothingOnOfferGrantsNothing) {
    Record().SetMoney(0);
    OpenCorner();
    struct Case {
        int watchesLeft;
        bool offered;
        int moneyAfter, watchesAfter;
    };
    // With no offer nothing changes; a watch is never counted below 0.
    for (Case c : {Case{2, false, 0, 2}, Case{0, false, 0, 0}, Case{0, true, 50, 0}}) {
        SCOPED_TRACE(std::to_string(c.watchesLeft) + (c.offered ? " with an offer" : " without an offer"));
        Record().SetMoney(0);
        Ads().SetNumberWatchAddailyRewardRemain(c.watchesLeft);
        // The offer is written straight into the static, which allows a state the lists would not
        // give: an offer with 0 watches left. It still pays its 50 coins, and the count stays at 0
        // instead of going to -1.
        if (c.offered) TreasureChestButton::dailyReward = BaseItem(0, 50, static_cast<std::int32_t>(ItemType::Coin));
        else TreasureChestButton::dailyReward.reset();
        // A new capture for each case, so a message logged by an earlier one is not found here.
        hellas::test::LogCapture log;
        corner->OnUserWatchedRewardAds();
        EXPECT_EQ(Record().Money(), c.moneyAfter);
        EXPECT_EQ(Ads().NumberWatchAddailyRewardRemain(), c.watchesAfter);
        EXPECT_EQ(log.Contains("no daily reward on offer"), !c.offered);
    }
}

TEST_F(TreasureChestCornerTest, TheChestCountIsInvisibleAtZeroAndWhiteFromOne) {
    Record().SetTreasureChest(0);
    OpenCorner();
    StepSeconds(0.2);
    auto* label = FindObject<TreasureAmountText>()->text.Get();
    ASSERT_NE(label, nullptr);
    // The badge is the image on the label's parent, and it fades together with the text.
    auto* badge = label->gameObject()->parent()->GetComponent<engine::Image>();
    EXPECT_EQ(label->text, "0");
    // The text still reads "0"; only the alpha hides it.
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    EXPECT_FLOAT_EQ(badge->color.a, 0.0f);
    Record().AddTreasureChest(1);
    Step();
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(label->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(badge->color, engine::Color(1, 1, 1, 1));
}
