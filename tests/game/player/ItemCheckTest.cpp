/*
 * Checks the rules that decide whether an item that came from outside the game may be granted.
 * Each row pairs an item with the exact fault text expected for it, where an empty text means the
 * item is fine. A further test filters a mixed list and looks both at what is kept and at the log
 * line for each item left out.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/data/ItemCheck.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::LogCapture;

struct CheckCase {
    const char* name;
    BaseItem item;
    const char* fault;  // empty: grantable
};

class ItemCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ItemCheckTest, NamesWhyAnOutsideItemCannotBeGranted) {
    const CheckCase& c = GetParam();
    // The whole text is compared, so a row also fixes which fault is named, not just that there is
    // one.
    EXPECT_EQ(ItemCheck::Fault(c.item), c.fault);
    // The yes/no answer is checked against the same expectation as the text, so the two functions
    // cannot drift apart without a failing row.
    EXPECT_EQ(ItemCheck::IsGrantable(c.item), std::string(c.fault).empty());
}

// Kept in 32 bits because it is used as an item id, where it stands for the largest id an item can
// carry.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Coins, exp, chests, stars and books need a quantity of at least 1. Books and artifacts also need
// an id the game has: artifact 66 is the first one past the end. Kinds 5 and 42 match no item,
// while GiftCode is a known kind that is still not a reward, so it gets a different text.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemCheckTest,
    ::testing::Values(CheckCase{"Coins", BaseItem(0, 100, ItemType::Coin), ""},
                      CheckCase{"NoCoins", BaseItem(0, 0, ItemType::Coin), "the quantity is not above 0"},
                      CheckCase{"NegativeExp", BaseItem(0, -5, ItemType::Exp), "the quantity is not above 0"},
                      CheckCase{"NegativeChests", BaseItem(0, -1, ItemType::TreaSureChest), "the quantity is not above 0"},
                      CheckCase{"NoStars", BaseItem(0, 0, ItemType::CampaignStar), "the quantity is not above 0"},
                      CheckCase{"LastBook", BaseItem(MagicBookType::FullJoanofArc, 1), ""},
                      CheckCase{"NoBooks", BaseItem(MagicBookType::SpellOfHera, 0), "the quantity is not above 0"},
                      CheckCase{"HugeBookId", BaseItem(kMax, 1, ItemType::MagicBook), "no such magic book"},
                      CheckCase{"NegativeBookId", BaseItem(-1, 1, ItemType::MagicBook), "no such magic book"},
                      // An artifact or a speed-up is one thing whatever the count says.
                      CheckCase{"ArtifactAnyCount", BaseItem(3, 0, ItemType::Artifact), ""},
                      CheckCase{"ArtifactAfterTheLast", BaseItem(66, 1, ItemType::Artifact), "no such artifact"},
                      CheckCase{"SpeedUp", BaseItem(0, 0, ItemType::SpeedUpBattle), ""},
                      CheckCase{"TesterUnlock", BaseItem(0, 0, ItemType::UnlockTest), ""},
                      CheckCase{"LogUnlock", BaseItem(0, 0, ItemType::UnlockLog), ""},
                      CheckCase{"GiftCodeKind", BaseItem(0, 1, ItemType::GiftCode), "not a reward"},
                      CheckCase{"SkippedKind", BaseItem(0, 10, 5), "no such kind of item"},
                      CheckCase{"UnknownKind", BaseItem(0, 10, 42), "no such kind of item"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemCheck, GrantableKeepsTheGoodItemsInOrderAndLogsEachSkippedOne) {
    LogCapture log;
    // Good and bad items alternate, and the two bad ones fail for different reasons: an unknown id
    // and a negative quantity.
    const std::vector<GiftItem> answer = {GiftItem(0, 500, ItemType::Coin), GiftItem(kMax, 1, ItemType::MagicBook),
                                          GiftItem(0, -20, ItemType::Exp), GiftItem(MagicBookType::SpellOfHera, 2)};
    const std::vector<GiftItem> kept = ItemCheck::Grantable(answer, "gift code ABC");
    // An ASSERT, because the lines below index both elements and would read past the end of a
    // shorter list.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].ItemType(), ItemType::Coin);
    EXPECT_EQ(kept[1].ItemType(), ItemType::MagicBook);
    EXPECT_EQ(kept[1].quantity, 2);
    // The line carries the source given by the caller, then kind, id, quantity and fault, so a
    // skipped item can be traced back to the answer it came in.
    EXPECT_TRUE(log.Contains("[Data] Item skipped from gift code ABC, MagicBook id 2147483647 quantity 1: no such magic book"));
    EXPECT_TRUE(log.Contains("[Data] Item skipped from gift code ABC, Exp id 0 quantity -20: the quantity is not above 0"));
    // The empty list is one of BaseItem, not GiftItem, so this also shows that the filter takes
    // both item types.
    EXPECT_TRUE(ItemCheck::Grantable(std::vector<BaseItem>{}, "nothing").empty());
}

}  // namespace
