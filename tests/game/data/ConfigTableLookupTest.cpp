/*
 * Builds small design tables in memory and checks what their lookups return for skill costs,
 * equipment and book stats, achievements and event days. Many tests compare two results, the value
 * handed back and the log lines written, because a miss may be either silent or reported. A log
 * capture is therefore opened just before the calls it judges, after the table is ready. Two
 * suites run one body over rows of cases, while the remaining tests walk through a single table,
 * some of them before and after a tool renumbers or refills it.
 */
#include <gtest/gtest.h>

#include "game/data/AchievementScriptableObject.h"
#include "game/data/EventQuestsScriptableObject.h"
#include "game/data/GamePlayConfigScriptableObject.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/data/MagicBookScriptableObject.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

class ConfigTableLookupTest : public ::testing::Test {
protected:
    // The switch is static and shared by the whole run, so it is set before each test instead of
    // relying on what an earlier one left.
    void SetUp() override { Log::isShowLog = true; }
};

// The swordman has one slot with three cost levels and one slot that cannot be enhanced.
GamePlayConfigScriptableObject SkillTable() {
    UpgradeSkillItem first;
    // The position in the list is the level: index 0 costs 20, index 1 costs 40 and index 2 costs
    // 70, so level 3 is the first one past the end.
    for (int cost : {20, 40, 70}) first.items.push_back(ListBaseItem({BaseItem(cost, ItemType::Exp)}));
    first.limitEnhanceLevel = 30;
    first.canUpgradeSkill = true;
    // This slot exists but has no cost levels, and its flag keeps the default, which the tests
    // below expect to read as false.
    UpgradeSkillItem locked;
    locked.limitEnhanceLevel = 10;
    UpgradeSkill swordman;
    swordman.unitType = UnitType::SwordMan;
    swordman.upgradeSkills = {first, locked};
    GamePlayConfigScriptableObject table;
    table.upgradeSkills = {swordman};
    return table;
}

// One row of the cost suite. A negative expectedCost stands for an empty result, and a null
// message demands that nothing at all is logged.
struct CostCase {
    UnitType unit;
    int slot;
    int level;
    int expectedCost;        // -1: no cost list
    const char* logged;      // the error written, or nothing
};

class SkillCostTest : public ConfigTableLookupTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(SkillCostTest, CostOfOneEnhanceStep) {
    const CostCase& c = GetParam();
    GamePlayConfigScriptableObject table = SkillTable();
    // Opened after the table is built, so the lines judged below come from the lookup alone.
    hellas::test::LogCapture log;
    auto cost = table.GetUpgradeSkillCost(c.unit, c.slot, c.level);
    if (c.expectedCost < 0) {
        EXPECT_FALSE(cost.has_value());
    } else {
        // Stops here on an empty result, since the lines below dereference it.
        ASSERT_TRUE(cost.has_value());
        ASSERT_EQ(cost->size(), 1u);
        EXPECT_EQ((*cost)[0].Quantity(), c.expectedCost);
        EXPECT_EQ((*cost)[0].ItemType(), ItemType::Exp);
    }
    // With no message expected, any line fails the row, not just a skill error.
    if (c.logged) EXPECT_TRUE(log.Contains(c.logged));
    else EXPECT_TRUE(log.lines().empty());
}

// Slot 1 is in the table with no levels, so level 0 is already past its end and stays silent,
// whereas slot 2 is not in the table and is reported. The value 42 has no unit name, so the
// message carries the number instead.
INSTANTIATE_TEST_SUITE_P(
    Levels, SkillCostTest,
    ::testing::Values(CostCase{UnitType::SwordMan, 0, 0, 20, nullptr},
                      CostCase{UnitType::SwordMan, 0, 2, 70, nullptr},
                      // Past the last level and below the first: no further upgrade, no message.
                      CostCase{UnitType::SwordMan, 0, 3, -1, nullptr},
                      CostCase{UnitType::SwordMan, 0, -1, -1, nullptr},
                      CostCase{UnitType::SwordMan, 1, 0, -1, nullptr},
                      // What the table lacks is a data fault: none, with an error.
                      CostCase{UnitType::SwordMan, 2, 0, -1, "[GamePlay] No skill slot 2 for unit SwordMan"},
                      CostCase{UnitType::SwordMan, -1, 0, -1, "[GamePlay] No skill slot -1 for unit SwordMan"},
                      CostCase{UnitType::Priest, 0, 0, -1, "[GamePlay] No skill upgrades for unit Priest"},
                      CostCase{static_cast<UnitType>(42), 0, 0, -1, "[GamePlay] No skill upgrades for unit 42"}));

// The two getters share the error texts of the cost lookup but return plain values: a limit of 0
// or a flag of false when the unit or slot is absent.
TEST_F(ConfigTableLookupTest, SlotLimitAndFlagAndWhatTheTableLacks) {
    GamePlayConfigScriptableObject table = SkillTable();
    EXPECT_EQ(table.GetUpgradeSkillLimitEnhanceLevel(UnitType::SwordMan, 0), 30);
    EXPECT_TRUE(table.CanUpgradeSkill(UnitType::SwordMan, 0));
    EXPECT_EQ(table.GetUpgradeSkillLimitEnhanceLevel(UnitType::SwordMan, 1), 10);
    EXPECT_FALSE(table.CanUpgradeSkill(UnitType::SwordMan, 1));

    hellas::test::LogCapture log;
    EXPECT_EQ(table.GetUpgradeSkillLimitEnhanceLevel(UnitType::Cyclops, 0), 0);
    EXPECT_FALSE(table.CanUpgradeSkill(UnitType::SwordMan, 5));
    // Exact counts show that each failed lookup reports once.
    EXPECT_EQ(log.Count("[GamePlay] No skill upgrades for unit Cyclops"), 1u);
    EXPECT_EQ(log.Count("[GamePlay] No skill slot 5 for unit SwordMan"), 1u);
}

TEST_F(ConfigTableLookupTest, DesignerToolGivesEverySlotFiveLevelsAndKeepsLimitAndFlag) {
    GamePlayConfigScriptableObject table = SkillTable();
    // Replaces the cost lists whatever they held before: slot 0 goes from three levels to five,
    // and the locked slot from none to five.
    table.SetData();
    for (int slot : {0, 1}) {
        const UpgradeSkillItem& item = table.upgradeSkills[0].upgradeSkills[static_cast<std::size_t>(slot)];
        ASSERT_EQ(item.items.size(), 5u);
        for (int level = 0; level < 5; ++level) {
            const std::vector<BaseItem>& cost = item.items[static_cast<std::size_t>(level)].items;
            ASSERT_EQ(cost.size(), 1u);
            // Level 0 costs 50 and level 4 costs 250.
            EXPECT_EQ(cost[0].Quantity(), 50 * (level + 1));
            EXPECT_EQ(cost[0].ItemType(), ItemType::Exp);
        }
    }
    // Only the costs were refilled: the limit of 30 and the locked slot's false flag come through
    // unchanged.
    EXPECT_EQ(table.GetUpgradeSkillLimitEnhanceLevel(UnitType::SwordMan, 0), 30);
    EXPECT_FALSE(table.CanUpgradeSkill(UnitType::SwordMan, 1));
}

// The stats hold two traps on purpose: a key that appears twice with different values, and a key
// that is present with the value 0.
GodEquipmentScriptableObject EquipmentTable() {
    GodEquipmentItemByType ares;
    ares.equipment = TroopClothSets::Ares;
    ares.price = 3500;
    ares.stats = std::vector<StatValue>{{"crit_rate_percent", 25, true}, {"time", 1.5f, false}, {"zero", 0, false},
                                        {"crit_rate_percent", 99, true}};
    GodEquipmentScriptableObject table;
    table.equipmentSets = {ares};
    return table;
}

// One row of the stat suite. The field logs says whether a warning is expected, which differs from
// logWarning when the key is found.
struct StatCase {
    const char* key;
    bool logWarning;
    bool calculatePercent;
    float expected;
    bool logs;
};

class EquipmentStatTest : public ConfigTableLookupTest, public ::testing::WithParamInterface<StatCase> {};

TEST_P(EquipmentStatTest, StatByKey) {
    const StatCase& c = GetParam();
    // Kept by value because the table is a temporary that is gone once this statement ends.
    GodEquipmentItemByType ares = EquipmentTable().GetItem(TroopClothSets::Ares);
    hellas::test::LogCapture log;
    EXPECT_FLOAT_EQ(ares.GetStat(c.key, c.logWarning, c.calculatePercent), c.expected);
    EXPECT_EQ(log.Count(std::string("[StatValue] Item null or empty: ") + c.key), c.logs ? 1u : 0u);
    if (!c.logs) {
        EXPECT_TRUE(log.lines().empty());
    }
}

// A value is divided by 100 only when it is marked as a percent and the caller asks for it, so 25
// reads as 25 or as 0.25. A stored 0 is reported just like an absent key, and switching logWarning
// off silences the miss without changing the result.
INSTANTIATE_TEST_SUITE_P(
    Keys, EquipmentStatTest,
    ::testing::Values(StatCase{"crit_rate_percent", false, false, 25, false},  // the first of two wins
                      StatCase{"crit_rate_percent", true, true, 0.25f, false},
                      StatCase{"time", true, true, 1.5f, false},  // not a percent: never divided
                      StatCase{"missing", true, true, 0, true},
                      StatCase{"missing", false, true, 0, false},
                      StatCase{"zero", true, false, 0, true},
                      StatCase{"Time", true, false, 0, true}));  // keys compare exactly

TEST_F(ConfigTableLookupTest, SetThatTheTableLacksIsEmptyAndSilent) {
    GodEquipmentScriptableObject table = EquipmentTable();
    EXPECT_EQ(table.GetItem(TroopClothSets::Ares).price, 3500);
    hellas::test::LogCapture log;
    GodEquipmentItemByType none = table.GetItem(TroopClothSets::JoanofArc);
    EXPECT_EQ(none.price, 0);
    EXPECT_TRUE(none.description.empty());
    EXPECT_FALSE(none.Stats().has_value());
    // Warnings are requested here, yet none is written: a set without a stat list answers 0
    // silently, unlike a set that has a list but lacks the key.
    for (const char* key : {"time", "health_percent", "min_time"}) EXPECT_FLOAT_EQ(none.GetStat(key, true, true), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigTableLookupTest, BookStatsLogUnderTheirOwnTag) {
    GamePlayMagicBookItem book;
    book.stats = std::vector<StatValue>{{"time", 12, false}, {"damage_percent", 50, true}};
    MagicBookItem item;
    // Both book types get the same list, so any difference in the results comes from their own
    // lookups.
    item.stats = book.stats;
    hellas::test::LogCapture log;
    EXPECT_FLOAT_EQ(book.GetStat("time"), 12);
    EXPECT_FLOAT_EQ(book.GetStat("damage_percent"), 50);  // the game-play copy never divides
    EXPECT_FLOAT_EQ(item.GetStat("damage_percent", true, true), 0.5f);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FLOAT_EQ(book.GetStat("stack"), 0);
    EXPECT_FLOAT_EQ(item.GetStat("stack", true, true), 0);
    // One line from each type; the first call passed no flags, so the game-play copy reports a
    // miss by default.
    EXPECT_EQ(log.Count("[MagicBook] Item null or empty: stack"), 2u);
    // A book made with no stats still reports the miss, unlike the empty equipment set above.
    EXPECT_FLOAT_EQ(GamePlayMagicBookItem().GetStat("time"), 0);
    EXPECT_EQ(log.Count("[MagicBook] Item null or empty: time"), 1u);
}

// The id is taken as given, so callers can make the duplicate ids that the renumbering tests need.
AchievementInfo Entry(std::int32_t id, const char* identifier, std::int32_t count) {
    AchievementInfo a;
    a.id = id;
    a.identifier = identifier;
    a.questType = QuestType::Kill;
    a.questTargetType = QuestTargetType::Enemy;
    a.count = count;
    a.rewards.items = {BaseItem(100, ItemType::Coin)};
    return a;
}

TEST_F(ConfigTableLookupTest, AchievementByIdentifierAndRenumbering) {
    AchievementScriptableObject table;
    // Ids 7, 7, 2 and a repeated identifier make both the renumbering and the first-match rule
    // visible.
    table.achievements = {Entry(7, "ACH_A", 5), Entry(7, "ACH_B", 10), Entry(2, "ACH_A", 99)};

    AchievementInfo b = table.GetAchievement("ACH_B");
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(b.Count(), 10);
    EXPECT_EQ(table.GetAchievement("ACH_A").Count(), 5);  // the first entry wins
    // Other letter case, a trailing space and an empty key each match no entry, and the result is
    // a blank record that reports itself invalid.
    for (const char* absent : {"ach_b", "ACH_B ", ""}) {
        AchievementInfo none = table.GetAchievement(absent);
        EXPECT_FALSE(none.IsValid()) << absent;
        EXPECT_EQ(none.Id(), 0);
        EXPECT_TRUE(none.Rewards().empty());
    }

    // Each id becomes the entry's position, so 7, 7, 2 turns into 0, 1, 2 while order,
    // identifiers, counts and rewards stay put.
    table.SetIncreaseId();
    ASSERT_EQ(table.achievements.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(table.achievements[i].Id(), static_cast<std::int32_t>(i));
    EXPECT_EQ(table.achievements[1].identifier, "ACH_B");
    EXPECT_EQ(table.achievements[2].Count(), 99);
    EXPECT_EQ(table.achievements[2].Rewards().at(0).Quantity(), 100);
}

// Renumbering works on one level at a time: the table's tool sets the day ids, and each day has
// its own for its quests.
TEST_F(ConfigTableLookupTest, EventDaysRenumberTheirQuestsOnTheirOwn) {
    DayQuestData day;
    day.id = 9;
    day.eventQuests = {Entry(4, "", 1), Entry(4, "Q", 2)};
    EventQuestsScriptableObject table;
    // Both days are copies that start with id 9 and quest ids 4 and 4.
    table.m_dayQuestsData = {day, day};
    table.SetIncreaseId();
    EXPECT_EQ(table.DayQuestsData()[1].id, 1);
    EXPECT_EQ(table.DayQuestsData()[1].EventQuests()[1].Id(), 4) << "the days' tool leaves the quests alone";
    // After this call the second day's quests go from 4, 4 to 0, 1 and can still be found by
    // identifier.
    table.m_dayQuestsData[1].SetIncreaseId();
    EXPECT_EQ(table.DayQuestsData()[1].EventQuests()[0].Id(), 0);
    EXPECT_EQ(table.DayQuestsData()[1].EventQuests()[1].Id(), 1);
    EXPECT_EQ(table.DayQuestsData()[1].GetAchievement("Q").Count(), 2);
    // A name that no day matches gives a day with an empty quest list.
    EXPECT_FALSE(table.GetDayQuests("none").EventQuests().size());
}

}  // namespace
