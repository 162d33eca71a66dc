#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Serializer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameSetup.h"
#include "game/frame/TimeManager.h"
#include "game/online/DesktopRemoteConfig.h"
#include "game/online/GameRemoteConfig.h"
#include "game/online/PopupPromoService.h"
#include "game/panels/PanelController.h"
#include "game/ui/PopupPromo.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kPromo = "PanelController/PopupPromo";
const std::string kBox = kPromo + "/Box/";
const std::string kMessage = "PanelController/PopupMessage";

// "a" then "b": each 100 coins for 500 experience, shown without limits.
std::string Offer(const std::string& extra = "", const std::string& rewards = R"([{"00": 0, "01": 500, "02": 1}])") {
    return R"({"05": {"00": 0, "01": 100, "02": 0}, "06": )" + rewards + (extra.empty() ? "" : ", " + extra) + "}";
}
std::string Config(const std::string& a, const std::string& b = Offer(), int perPlay = 5) {
    return R"({"popup_promo_show_per_play": )" + std::to_string(perPlay) +
           R"(, "popup_promo_list": [{"00": "a", "01": 1}, {"00": "b", "01": 2}], "a": )" + a + R"(, "b": )" + b + "}";
}

// The shipped menu over a player past the first stage and the first tutorial, with remote offers
// from the data folder's file and the device clock at the test's hour.
class PromoOfferTest : public hellas::test::MenuFixture {
protected:
    static inline engine::DateTime deviceNow;

    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();
        SetClock(10, 0);
    }
    void TearDown() override {
        TimeManager::SetTimeSource({});
        MenuFixture::TearDown();
    }
    static void SetClock(int hour, int minute, int day = 15) {
        deviceNow = engine::DateTime(2026, 3, day, hour, minute, 0, 0, engine::DateTimeKind::Local);
        TimeManager::SetTimeSource({{}, [] { return deviceNow; }, [] { return deviceNow; }});
        // The start-up object, kept across menu loads, keeps its own clock going from where it was.
        if (GameSetup* setup = GameSetup::Instance()) setup->TimeLocal().Setup(deviceNow, false, 86400);
    }
    // The offers fetched, and home opened over a player who has seen today's check-in.
    void OpenHome(const std::string& config) {
        ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(
            engine::FileSystem::Combine(dataDir(), DesktopRemoteConfig::kFileName), config));
        GameRemoteConfig::Instance().Init(true);
        Step();
        ASSERT_TRUE(GameRemoteConfig::Instance().canRemote());
        Record().MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 2);
        Record().SevenDayReward().FirstShowPopup = true;
        Record().SetMoney(1000);
        OpenMenu();
        PanelController* panels = PanelController::Instance();
        ASSERT_TRUE(panels && panels->popupPromo) << "the menu has no promo popup";
        popup = dynamic_cast<PopupPromo*>(panels->popupPromo.Get());
        ASSERT_NE(popup, nullptr);
    }
    // The key of the offer home opened, empty for none.
    std::string Opened() const {
        if (!Shown(kPromo) || !popup->Data()) return "";
        return popup->Data()->PopupKey;
    }

    PopupPromo* popup = nullptr;
};

struct ChoiceCase {
    const char* name;
    std::string config;
    int hour, minute;
    std::function<void(PlayerRoammingData&)> before;  // run before home opens
    const char* opened;                                // the offer's key, empty for none
};

class PromoChoiceTest : public PromoOfferTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PromoChoiceTest, HomeOpensTheFirstOfferThatMay) {
    const ChoiceCase& c = GetParam();
    SetClock(c.hour, c.minute);
    if (c.before) c.before(Record());
    OpenHome(c.config);
    EXPECT_EQ(Opened(), c.opened);
    // None of these is inside a window with time left.
    EXPECT_FALSE(Shown(kBox + "Text - Countdown"));
}

void ShowsBefore(int count) {
    for (int i = 0; i < count; ++i) PopupPromoService::Instance().AddNumberShow("earlier");
}

INSTANTIATE_TEST_SUITE_P(
    Promos, PromoChoiceTest,
    ::testing::Values(
        // The limit is a greater-than test: five shows before still allow a sixth.
        ChoiceCase{"SixthOfLimitFiveOpens", Config(Offer()), 10, 0, [](PlayerRoammingData&) { ShowsBefore(5); }, "a"},
        ChoiceCase{"SeventhOfLimitFiveDoesNot", Config(Offer()), 10, 0, [](PlayerRoammingData&) { ShowsBefore(6); }, ""},
        ChoiceCase{"WindowNineToFiveAtHalfPastFive", Config(Offer(R"("00": 9, "01": 17)")), 17, 30, nullptr, "a"},
        ChoiceCase{"WindowNineToFiveAtSix", Config(Offer(R"("00": 9, "01": 17)")), 18, 0, nullptr, "b"},
        ChoiceCase{"WindowFromMidnightIsNoWindow", Config(Offer(R"("00": 0, "01": 17)")), 21, 0, nullptr, "a"},
        ChoiceCase{"OncePerRunShownOnce", Config(Offer(R"("02": 1)")), 10, 0,
                   [](PlayerRoammingData&) { PopupPromoService::Instance().AddNumberShow("a"); }, "b"},
        ChoiceCase{"HiddenForTheDay", Config(Offer()), 10, 0,
                   [](PlayerRoammingData&) {
                       PopupPromoService::Instance().SetTimeCanShowPromo(
                           "a", TimeManager::GetTimeInSeconds(engine::DateTime(2026, 3, 16, 0, 0, 0)));
                   },
                   "b"},
        ChoiceCase{"BoughtIsSkipped", Config(Offer()), 10, 0,
                   [](PlayerRoammingData&) { PopupPromoService::Instance().AddPurchased("a"); }, "b"},
        ChoiceCase{"BoughtShowsAgainWithEight", Config(Offer(R"("08": 1)")), 10, 0,
                   [](PlayerRoammingData&) { PopupPromoService::Instance().AddPurchased("a"); }, "a"},
        ChoiceCase{"OwnedArtifactIsNeverOffered", Config(Offer("", R"([{"00": 0, "01": 1, "02": 4}])")), 10, 0,
                   [](PlayerRoammingData& r) { r.UnlockArtifact(ArtifactType::DemeterHunter, false); }, "b"},
        ChoiceCase{"ArtifactNotYetOwnedIsOffered", Config(Offer("", R"([{"00": 0, "01": 1, "02": 4}])")), 10, 0, nullptr, "a"},
        // Prices in anything but coins or experience, or rewards the game does not have, are not sold.
        ChoiceCase{"PaidInBooksIsNotSold", Config(R"({"05": {"00": 1, "01": 2, "02": 2}, "06": [{"00": 0, "01": 9, "02": 0}]})"),
                   10, 0, nullptr, "b"},
        ChoiceCase{"UnknownBookIsNotSold", Config(Offer("", R"([{"00": 2147483647, "01": 1, "02": 2}])")), 10, 0, nullptr, "b"},
        ChoiceCase{"NoOfferThatMay", Config(Offer(R"("07": 999999)"), Offer(R"("07": 999999)")), 10, 0, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromoOfferTest, ThePopupShowsTheOfferAndItsWindowAndCountsTheShow) {
    SetClock(16, 29);
    OpenHome(Config(Offer(R"("00": 9, "01": 17, "03": 30)",
                          R"([{"00": 0, "01": 500, "02": 1}, {"00": 0, "01": 1, "02": 3}, {"00": 3, "01": 2, "02": 2}])")));
    ASSERT_EQ(Opened(), "a");
    EXPECT_EQ(PopupPromoService::Instance().GetNumberShow("a"), 1);
    EXPECT_EQ(TextAt(kBox + "Text - Sale"), "-30%");
    EXPECT_TRUE(Shown(kBox + "Text - Countdown"));
    const std::string countdown = TextAt(kBox + "Text - Countdown");
    EXPECT_EQ(countdown.rfind("0h 3", 0), 0u) << countdown << ": about half an hour to 17:00";
    EXPECT_EQ(TextAt(kBox + "Button - Buy/Price/Text - Price"), "100");
    // Three rewards in four cells: a "+" between them, a quantity only above 1.
    const std::string cells = kBox + "Rewards/Reward ";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(cells + std::to_string(i)), i < 3) << i;
    EXPECT_TRUE(Shown(cells + "0/Sum"));
    EXPECT_TRUE(Shown(cells + "1/Sum"));
    EXPECT_FALSE(Shown(cells + "2/Sum"));
    EXPECT_TRUE(Shown(cells + "0/Item/Text - Quantity"));
    EXPECT_FALSE(Shown(cells + "1/Item/Text - Quantity")) << "one chest needs no number";
    EXPECT_EQ(TextAt(cells + "2/Item/Text - Quantity"), "2");
    EXPECT_EQ(TextAt(kBox + "Text - Title"), "SPECIAL OFFER");

    // Past the window's last hour's start the countdown goes.
    SetClock(17, 0);
    StepSeconds(1.1);
    EXPECT_FALSE(Shown(kBox + "Text - Countdown"));
}

TEST_F(PromoOfferTest, ABuyPaysOnceAndTheRewardPopupClosesThePromo) {
    OpenHome(Config(Offer()));
    ASSERT_EQ(Opened(), "a");
    hellas::test::InputScript input(world(), fixedDt);

    // Too few coins: nothing changes and nothing is said.
    Record().SetMoney(99);
    const std::string before = engine::JsonRecord::ToText(Record());
    ASSERT_TRUE(input.Click(kBox + "Button - Buy"));
    StepSeconds(0.5);
    EXPECT_EQ(engine::JsonRecord::ToText(Record()), before);
    EXPECT_FALSE(Shown(kMessage));
    EXPECT_TRUE(Shown(kPromo));
    EXPECT_FALSE(PopupPromoService::Instance().IsPurchasedId("a"));

    Record().SetMoney(250);
    ASSERT_TRUE(input.Click(kBox + "Button - Buy"));
    StepSeconds(0.5);
    EXPECT_EQ(Record().Money(), 150);
    EXPECT_EQ(Record().Exp(), 500);
    EXPECT_TRUE(PopupPromoService::Instance().IsPurchasedId("a"));
    EXPECT_TRUE(Shown(kMessage));
    // A second press before the popup closes pays nothing more.
    EXPECT_FALSE(Find(kBox + "Button - Buy")->GetComponent<engine::Button>()->interactable());
    popup->OnClickBuyBtn();
    EXPECT_EQ(Record().Money(), 150);

    ASSERT_TRUE(input.Click(kMessage + "/Box/Button"));
    StepSeconds(1.0);
    EXPECT_FALSE(Shown(kMessage));
    EXPECT_FALSE(Shown(kPromo));
    EXPECT_TRUE(Find(kBox + "Button - Buy")->GetComponent<engine::Button>()->interactable());
}

TEST_F(PromoOfferTest, NotTodayHidesTheOfferUntilTheNextLocalDay) {
    OpenHome(Config(Offer()));
    ASSERT_EQ(Opened(), "a");
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kBox + "Toggle - Not Today"));
    ASSERT_TRUE(Find(kBox + "Toggle - Not Today")->GetComponent<engine::Toggle>()->isOn());
    ASSERT_TRUE(input.Click(kBox + "Button - Close"));
    StepSeconds(1.0);
    ASSERT_FALSE(Shown(kPromo));
    EXPECT_FALSE(Find(kBox + "Toggle - Not Today")->GetComponent<engine::Toggle>()->isOn()) << "off for the next offer";

    // Late the same evening "b" is taken; a few minutes past midnight "a" is back (the stored
    // time is a float, rounded up to its next step of 128 seconds).
    SetClock(23, 59);
    OpenHome(Config(Offer()));
    EXPECT_EQ(Opened(), "b");
    SetClock(0, 3, 16);
    OpenHome(Config(Offer()));
    EXPECT_EQ(Opened(), "a");
}

}  // namespace
