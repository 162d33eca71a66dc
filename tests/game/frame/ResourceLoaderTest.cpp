/*
 * Checks how records are read from a resources folder and when they are shared through the cache.
 * The fixture writes small asset files to a temporary directory, points the engine at it and
 * empties the cache, so each test starts with nothing loaded. The tests then ask for records by
 * path and type, singly or by folder, and compare the pointers, the cache size and the logged
 * lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/BaseData.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

class ResourceLoaderTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        // Each stage file sets a single member, so a test can tell a value read from the file (300
        // or 7) from a default.
        res.Write("Stages/One.asset", R"({"$type": "StageScenarioScriptableObject", "goldBonus": 300})");
        res.Write("Stages/Two.asset", R"({"$type": "StageScenarioScriptableObject", "expBonus": 7})");
        res.Write("Olympus.asset", R"({"$type": "OlympusScriptaleObject"})");
        UseResources(res.path());
        // The cache belongs to the shared BaseData instance and not to the fixture, so records
        // cached by an earlier test under the same paths would otherwise be returned here.
        // TearDown clears it again for the same reason.
        Cache().ClearCache();
    }
    void TearDown() override {
        Cache().ClearCache();
        EngineFixture::TearDown();
    }
    static BaseData::BaseObjectCache& Cache() { return BaseData::Instance().objectDataCache; }
    template <class T>
    static auto Get(const std::string& path, bool isCache = true) {
        return BaseData::Instance().GetDataFromResources<T>(path, isCache);
    }

    // As a fixture member the directory outlives TearDown, so the files exist for as long as a
    // test can read them.
    hellas::test::TempDir res;
};

TEST_F(ResourceLoaderTest, CachedAssetsAreSharedAndKeepTheirDefaults) {
    auto first = Get<StageScenarioScriptableObject>("Stages/One");
    ASSERT_NE(first, nullptr);
    // Equal pointers show that the second read returns the same record and not an equal copy, so a
    // change made through one holder is seen by the others.
    EXPECT_EQ(Get<StageScenarioScriptableObject>("Stages/One"), first);
    EXPECT_EQ(Cache().mapObjectCache.size(), 1u);
    // Members the file leaves out keep the record's defaults.
    EXPECT_EQ(first->goldBonus, 300);
    // This file sets only goldBonus, so expBonus stays at 50; the 7 belongs to the other stage
    // file.
    EXPECT_EQ(first->expBonus, 50);
    EXPECT_FLOAT_EQ(first->castleHitPoint, 1000.0f);
    EXPECT_FLOAT_EQ(first->spawnFrequencyMinTime, 1.0f);
    EXPECT_FLOAT_EQ(first->spawnFrequencyMaxTime, 2.0f);
    EXPECT_FLOAT_EQ(first->attackFrequencyMinTime, 5.0f);
    EXPECT_FLOAT_EQ(first->attackFrequencyMaxTime, 10.0f);
    EXPECT_FLOAT_EQ(first->powerDiffThresholdToDef, 0.2f);
    EXPECT_FLOAT_EQ(first->powerDiffThresholdToAtk, 0.8f);
    EXPECT_EQ(first->limitNumberTroop, 50);
    for (int n : {first->numberDefensePerUnit, first->limitNumberDefenseEnemy, first->numberDefenseAllyPerUnit,
                  first->limitNumberDefenseAlly})
        EXPECT_EQ(n, 3);
}

TEST_F(ResourceLoaderTest, NonCachingReadsLeaveTheCacheAloneButSeeWhatIsThere) {
    ASSERT_NE(Get<StageScenarioScriptableObject>("Stages/Two", false), nullptr);
    // A read with isCache false loads the record but stores nothing.
    EXPECT_TRUE(Cache().mapObjectCache.empty());
    auto cached = Get<StageScenarioScriptableObject>("Stages/Two", true);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(Cache().mapObjectCache.size(), 1u);
    // The flag governs storing, not looking up: once the record is cached, a non-caching read
    // returns that same pointer.
    EXPECT_EQ(Get<StageScenarioScriptableObject>("Stages/Two", false), cached);
}

TEST_F(ResourceLoaderTest, WrongTypesMissingAssetsAndEmptyPaths) {
    hellas::test::LogCapture log;
    // Another type under a path gives none, before and after the right type is cached.
    EXPECT_EQ(Get<OlympusScriptaleObject>("Stages/One"), nullptr);
    ASSERT_NE(Get<StageScenarioScriptableObject>("Stages/One"), nullptr);
    // The path is now cached as a stage record, so this request meets the cached entry and must
    // still give null. The next read shows that the mismatch did not drop the entry.
    EXPECT_EQ(Get<OlympusScriptaleObject>("Stages/One"), nullptr);
    EXPECT_NE(Get<StageScenarioScriptableObject>("Stages/One"), nullptr);
    // A missing asset gives none and says nothing.
    EXPECT_EQ(Get<StageScenarioScriptableObject>("Stages/Nine"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(Get<StageScenarioScriptableObject>(""), nullptr);
    EXPECT_FALSE(BaseData::Instance().GetAllDataFromResources<StageScenarioScriptableObject>("", true).has_value());
    // One message comes from the single read and one from the folder read, as both treat an empty
    // path as an error, unlike a missing asset.
    EXPECT_EQ(log.Count("[Data] Get data from resources path null"), 2u);
}

TEST_F(ResourceLoaderTest, AllAssetsOfAFolderAreCachedAsAList) {
    auto all = BaseData::Instance().GetAllDataFromResources<StageScenarioScriptableObject>("Stages", true);
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 2u);
    // The list order is checked too: One comes before Two, each known by the member its file sets.
    EXPECT_EQ((*all)[0]->goldBonus, 300);
    EXPECT_EQ((*all)[1]->expBonus, 7);
    auto again = BaseData::Instance().GetAllDataFromResources<StageScenarioScriptableObject>("Stages", false);
    ASSERT_TRUE(again.has_value());
    // The same pointer comes back although this call does not ask for caching, so the list stored
    // by the first call was used.
    EXPECT_EQ((*again)[0], (*all)[0]);

    // The cached list holds stage records: asking it for another type is a fault, reported.
    hellas::test::LogCapture log;
    EXPECT_FALSE(BaseData::Instance().GetAllDataFromResources<OlympusScriptaleObject>("Stages", true).has_value());
    EXPECT_TRUE(log.Contains("[LocalData] Path: Stages"));
    ASSERT_GE(log.lines().size(), 2u);
    // The exception must be the very first line, ahead of anything else reported for the failed
    // request.
    EXPECT_EQ(log.lines()[0].first, engine::LogLevel::Exception);
}

}  // namespace
