/*
 * Writes unit stats files into a temporary folder and checks how the two loaders read them. The
 * character loader keeps its first result per name, even a zero record for a missing or broken
 * file, while the misc loader reads the battle stats again once the file caches are dropped. Since
 * these caches are static or belong to a singleton, the fixture empties them around each test. The
 * broken-file suite also checks the error that is logged.
 */
#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "game/data/BaseData.h"
#include "game/data/GameDataUtility.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

// Holds all three sections plus a member the loaders do not know, which must not stop the rest
// from being read.
const char* const kArcher = R"({
 "battleStats": {"hitPoint": 100, "damageBlock": 1, "attackDamage": 10, "attackRange": 9, "sightRange": 12,
                 "baseAttackTime": 1.3, "movementSpeed": 3, "criticalChance": 10, "reduceSpawnTimePercent": 0.1,
                 "attackKillPercent": 0.05},
 "constStats": {"walkInjuredAdjust": 0.8, "normalMoveAdjust": 1, "projectileName": "LinearArrow"},
 "hudStats": {"name": "UNIT_ARCHER", "foodCost": 80, "preparingDuration": 3.5, "populationSlots": 1},
 "unknownMember": 7
})";

// Stats files in a resources folder of the test's own; the per-name cache and the loader cache
// start empty in every test.
class UnitStatsFileTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        // The tests reuse names such as Archer, so a record left by an earlier test would hide the
        // file written by this one.
        GameDataUtility::cachedDataSets.clear();
        BaseData::Instance().objectDataCache.ClearCache();
        UseResources(dir.path());
    }
    void TearDown() override {
        GameDataUtility::cachedDataSets.clear();
        BaseData::Instance().objectDataCache.ClearCache();
        EngineFixture::TearDown();
    }
    // Forgets every loaded file but keeps the per-name cache, as a later load in the same run would see.
    void ForgetLoadedFiles() {
        // Both layers must go: with either one still holding the old file, a fresh read could not
        // be told from a cached one.
        BaseData::Instance().objectDataCache.ClearCache();
        engine::Resources::ClearCache();
    }
    hellas::test::TempDir dir;
};

TEST_F(UnitStatsFileTest, ReadsEveryMemberAndKeepsTheFirstParseForTheRestOfTheRun) {
    dir.Write("Units/Archer.json", kArcher);
    CharacterDataSet first = GameDataUtility::LoadCharactersConfig("Archer");
    EXPECT_FLOAT_EQ(first.battleStats.hitPoint, 100);
    EXPECT_FLOAT_EQ(first.battleStats.baseAttackTime, 1.3f);
    EXPECT_FLOAT_EQ(first.battleStats.attackKillPercent, 0.05f);
    EXPECT_EQ(first.constStats.projectileName, "LinearArrow");
    EXPECT_EQ(first.hudStats.name, "UNIT_ARCHER");
    EXPECT_EQ(first.hudStats.foodCost, 80);
    EXPECT_EQ(first.hudStats.populationSlots, 1);

    // A changed file is not seen again by the per-name loader, while the misc loader parses anew.
    dir.Write("Units/Archer.json", R"({"battleStats": {"hitPoint": 5}})");
    // Without this step the unchanged hit points below would prove nothing about the per-name
    // cache.
    ForgetLoadedFiles();
    CharacterDataSet second = GameDataUtility::LoadCharactersConfig("Archer");
    EXPECT_EQ(second.battleStats, first.battleStats);
    EXPECT_EQ(second.hudStats.foodCost, 80);
    // The same file now gives 5 here and still 100 through the character loader.
    EXPECT_FLOAT_EQ(GameDataUtility::LoadMiscObjConfig("Archer").battleStats.hitPoint, 5);
}

TEST_F(UnitStatsFileTest, MissingFileGivesZeroStatsAndKeepsGivingThem) {
    CharacterDataSet none = GameDataUtility::LoadCharactersConfig("Nobody");
    EXPECT_EQ(none.battleStats, UnitBattleStats());
    EXPECT_TRUE(none.constStats.projectileName.empty());
    EXPECT_EQ(none.hudStats.foodCost, 0);
    // The miss itself is stored under the name, which is why the file written next has no effect
    // on this loader.
    ASSERT_EQ(GameDataUtility::cachedDataSets.count("Nobody"), 1u);

    dir.Write("Units/Nobody.json", kArcher);
    ForgetLoadedFiles();
    EXPECT_FLOAT_EQ(GameDataUtility::LoadCharactersConfig("Nobody").battleStats.hitPoint, 0);
    EXPECT_EQ(GameDataUtility::LoadMiscObjConfig("Missing").battleStats, UnitBattleStats());
}

// A file may leave out whole sections or single members. The adjust factors then read as 0, not 1,
// so nothing fills in a neutral multiplier.
TEST_F(UnitStatsFileTest, AbsentSectionsReadAsZero) {
    dir.Write("Units/Wall.json", R"({"battleStats": {"hitPoint": 1500, "damageBlock": 4}})");
    CharacterDataSet wall = GameDataUtility::LoadCharactersConfig("Wall");
    EXPECT_FLOAT_EQ(wall.battleStats.hitPoint, 1500);
    EXPECT_FLOAT_EQ(wall.constStats.walkInjuredAdjust, 0);
    EXPECT_FLOAT_EQ(wall.constStats.normalMoveAdjust, 0);
    EXPECT_TRUE(wall.constStats.projectileName.empty());
    EXPECT_TRUE(wall.hudStats.name.empty());
}

// The misc record is compared on battle stats alone, and the other two sections in the file do no
// harm.
TEST_F(UnitStatsFileTest, MiscLoaderOfATroopFileTakesOnlyItsBattleStats) {
    dir.Write("Units/Archer.json", kArcher);
    MiscObjDataSet misc = GameDataUtility::LoadMiscObjConfig("Archer");
    EXPECT_EQ(misc.battleStats, GameDataUtility::LoadCharactersConfig("Archer").battleStats);
}

// A broken file is reported with its name and the member at fault, then counts as missing.
struct BrokenCase {
    // The file's content, followed by the text its error must contain: a member path, or the
    // general complaint when no single member is at fault.
    const char* text;
    const char* where;
};

class BrokenStatsFileTest : public UnitStatsFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStatsFileTest, NamesTheFileThenGivesZeroStatsOnce) {
    dir.Write("Units/Broken.json", GetParam().text);
    hellas::test::LogCapture log;
    CharacterDataSet broken = GameDataUtility::LoadCharactersConfig("Broken");
    EXPECT_EQ(broken.battleStats, UnitBattleStats());
    EXPECT_EQ(broken.hudStats.foodCost, 0);
    // Has to hold before the next line, whose failure text reads the first log line.
    ASSERT_EQ(log.Count("Units/Broken.json"), 1u);
    EXPECT_TRUE(log.Contains(GetParam().where)) << log.lines().front().second;

    // The second load is answered from the per-name cache, so the file is not parsed again and the
    // count stays at 1.
    GameDataUtility::LoadCharactersConfig("Broken");
    EXPECT_EQ(log.Count("Units/Broken.json"), 1u) << "the zero record is kept like a missing file's";
    EXPECT_EQ(GameDataUtility::LoadMiscObjConfig("Broken").battleStats, UnitBattleStats());
}

// In order: text cut off midway, a string where a number belongs, a fraction for a whole-number
// member, and an array at the top level.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStatsFileTest,
    ::testing::Values(BrokenCase{R"({"battleStats": {"hitPoint": 10,)", "not valid JSON"},
                      BrokenCase{R"({"battleStats": {"hitPoint": "lots"}})", "battleStats.hitPoint"},
                      BrokenCase{R"({"hudStats": {"foodCost": 2.5}})", "hudStats.foodCost"},
                      BrokenCase{R"([1, 2, 3])", "expected an object"}));

// Costs, durations and slots add member by member, for example 40 + 60 = 100 food, while the sum
// takes neither operand's name.
TEST_F(UnitStatsFileTest, SubStatsAddUpWithoutAName) {
    CharacterSubStats a{"UNIT_A", 40, 2.5f, 1};
    CharacterSubStats b{"UNIT_B", 60, 3.0f, 2};
    CharacterSubStats sum = a + b;
    EXPECT_TRUE(sum.name.empty());
    EXPECT_EQ(sum.foodCost, 100);
    EXPECT_FLOAT_EQ(sum.preparingDuration, 5.5f);
    EXPECT_EQ(sum.populationSlots, 3);
}

}  // namespace
