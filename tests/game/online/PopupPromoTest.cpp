/*
 * Checks when a promo offer may be shown and sold. The first test reads offers from JSON and tries
 * the rules for the daily window and the price on them; the others use the service, which keeps a
 * not-before time for each promo and counts shows and purchases. The clock is fixed, so times can
 * be set just before or after now.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Serializer.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/frame/TimeManager.h"
#include "game/online/PopupPromoItem.h"
#include "game/online/PopupPromoService.h"
#include "harness/EngineFixture.h"

namespace {

TEST(PopupPromoItem, ReadFromItsKeysWithWindowAndPriceRules) {
    PopupPromoItem offer;
    // Members are found by their short keys, and the unknown zz is passed over without spoiling
    // the rest.
    engine::JsonRecord::FromText(
        R"({"00": 8, "01": 20, "02": 3, "03": 40, "05": {"00": 0, "01": 500, "02": 0},
            "06": [{"00": 2, "01": 1, "02": 2}], "07": 12, "08": 1, "zz": true})",
        offer);
    EXPECT_EQ(offer.HourStartInDay(), 8);
    EXPECT_EQ(offer.HourEndInDay(), 20);
    EXPECT_EQ(offer.LimitNumberShowPerPlay(), 3);
    EXPECT_EQ(offer.RequireVersionCode(), 12);
    EXPECT_TRUE(offer.ShowAfterPurchased());
    ASSERT_NE(offer.Items(), nullptr);
    EXPECT_EQ(offer.Items()->size(), 1u);
    EXPECT_TRUE(offer.CanLimitTimeInDay());
    EXPECT_TRUE(offer.CanSpend());

    struct Case {
        int start, end;
        bool window;
    };
    // A window needs two hours other than 0, with the start before the end. So 0-20 and 8-0 count
    // as no window, 20-8 does not wrap past midnight, and 9-9 is empty.
    for (const Case& c : {Case{8, 20, true}, Case{0, 20, false}, Case{8, 0, false}, Case{20, 8, false}, Case{9, 9, false}}) {
        offer.hourStartInDay = c.start;
        offer.hourEndInDay = c.end;
        EXPECT_EQ(offer.CanLimitTimeInDay(), c.window) << c.start << "-" << c.end;
    }

    PopupPromoItem free;
    engine::JsonRecord::FromText(R"({"05": {"00": 0, "01": 0, "02": 0}, "06": []})", free);
    EXPECT_FALSE(free.CanSpend());
    // Only coins or experience pay for an offer.
    PopupPromoItem books;
    engine::JsonRecord::FromText(R"({"05": {"00": 1, "01": 2, "02": 2}, "06": []})", books);
    EXPECT_FALSE(books.CanSpend());
    PopupPromoItem exp;
    engine::JsonRecord::FromText(R"({"05": {"00": 0, "01": 20, "02": 1}, "06": []})", exp);
    EXPECT_TRUE(exp.CanSpend());
    // The price of 10 coins would do, but without key 06 the item list is null, and that alone
    // stops the sale. Callers must check Items before using it.
    PopupPromoItem noRewards;
    engine::JsonRecord::FromText(R"({"05": {"00": 0, "01": 10, "02": 0}})", noRewards);
    EXPECT_FALSE(noRewards.CanSpend());
    EXPECT_EQ(noRewards.Items(), nullptr);
}

class PopupPromoServiceTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = false;
        DataUtility::Unload();
        TimeManager::SetTimeSource({{}, {}, [] { return engine::DateTime(2026, 3, 15, 10, 0, 0); }});
        // Taken from the same moment as the fixed clock, so an offset from now is an exact
        // distance from what the service sees.
        now = TimeManager::GetTimeInSeconds(engine::DateTime(2026, 3, 15, 10, 0, 0));
    }
    // The time source is static, so it has to be put back or later tests would live in March 2026.
    void TearDown() override {
        TimeManager::SetTimeSource({});
        DataUtility::Unload();  // the record of this test's data folder goes with it
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }
    std::int64_t now = 0;
};

TEST_F(PopupPromoServiceTest, NotBeforeTimeAndGrantableRewardsGateAnOffer) {
    PopupPromoService service;
    EXPECT_TRUE(service.CanShowPromo("promo_a"));  // nothing stored reads 0
    service.SetTimeCanShowPromo("promo_a", now + 86400);
    EXPECT_FALSE(service.CanShowPromo("promo_a"));
    // Floats hold present-day seconds in steps of 128, so a time well past counts as past.
    service.SetTimeCanShowPromo("promo_a", now - 1000);
    EXPECT_TRUE(service.CanShowPromo("promo_a"));
    // Rounded up to the float's step, never down to a time already past.
    service.SetTimeCanShowPromo("promo_b", now + 1);
    EXPECT_FALSE(service.CanShowPromo("promo_b"));

    const std::vector<BaseItem> speedUp = {BaseItem(0, 1, ItemType::SpeedUpBattle)};
    // The stored time is already past here, so only the reward can change the answer: once the
    // player owns the speed-up there is nothing left to grant.
    EXPECT_TRUE(service.CanShowPromo("promo_a", &speedUp));
    DataUtility::RoammingData().Setting().SetCanSpeedUpBattle(true);
    EXPECT_FALSE(service.CanShowPromo("promo_a", &speedUp));
}

TEST_F(PopupPromoServiceTest, ShowsAndPurchasesAreCountedForThisRunOnly) {
    PopupPromoService service;
    EXPECT_EQ(service.GetNumberShow("promo_a"), 0);
    service.AddNumberShow("promo_a");
    service.AddNumberShow("promo_a");
    service.AddNumberShow("promo_b");
    service.AddNumberShow("");
    EXPECT_EQ(service.GetNumberShow("promo_a"), 2);
    EXPECT_EQ(service.GetNumberShow(""), 0);
    // Two shows of one promo and one of the other. The empty id is ignored and does not enter the
    // total either.
    EXPECT_EQ(service.GetNumberShow(), 3);

    EXPECT_FALSE(service.IsPurchasedId("promo_a"));
    service.AddPurchased("promo_a");
    service.AddPurchased("");
    EXPECT_TRUE(service.IsPurchasedId("promo_a"));
    EXPECT_FALSE(service.IsPurchasedId(""));
}

}  // namespace
