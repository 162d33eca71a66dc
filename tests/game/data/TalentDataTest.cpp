/*
 * Loads a unit template from a temporary resources folder, spawns it, and checks the talents on
 * the spawned object. The template is written before each test, and the shared data cache is
 * cleared afterwards so that a later test does not meet this prefab. One test reads what the
 * template gave, the other changes levels on the live object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/abilities/Talent.h"
#include "game/data/BaseData.h"
#include "game/frame/PathObjectConstants.h"
#include "harness/EngineFixture.h"

namespace {

class TalentDataTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, then pointed at this test's own folder.
        EngineFixture::SetUp();
        UseResources(dir.path());
        // Talents in template order: the first caps at 3 (the default), the second at 5.
        dir.Write("UnitsPrefabs/Archer.prefab", R"({"name": "Archer", "components": [
            {"$type": "Talent", "caption": "TALENT_ARCHER_1_ID",
             "elements": [{"typeOfBuff": 0, "valuePerLevel": 10, "valueIsPercent": true},
                          {"typeOfBuff": 4, "valuePerLevel": 2.5, "valueIsPercent": false}]},
            {"$type": "Talent", "caption": "TALENT_ARCHER_2_ID", "limitedLevelUpgrade": 5, "elements": []}]})");
    }
    void TearDown() override {
        BaseData::Instance().objectDataCache.ClearCache();
        EngineFixture::TearDown();
    }
    std::vector<Talent*> SpawnArcher() {
        engine::GameObject* prefab =
            BaseData::Instance().GetDataFromResources<engine::GameObject>(PathObjectConstants::GetUnit("Archer"), true);
        // An empty list makes the size check in the test fail cleanly instead of instantiating
        // null.
        if (!prefab) return {};
        return engine::GameObject::Instantiate(prefab)->GetComponents<Talent>();
    }
    hellas::test::TempDir dir;
};

TEST_F(TalentDataTest, TemplateTalentsKeepTheirOrderCapsAndElements) {
    std::vector<Talent*> talents = SpawnArcher();
    ASSERT_EQ(talents.size(), 2u);
    EXPECT_EQ(talents[0]->Caption(), "TALENT_ARCHER_1_ID");
    EXPECT_EQ(talents[1]->Caption(), "TALENT_ARCHER_2_ID");
    // The count includes level 0, so a cap of 3 gives 4 and a cap of 5 gives 6.
    EXPECT_EQ(talents[0]->LevelUpgradeableCount(), 4);
    EXPECT_EQ(talents[1]->LevelUpgradeableCount(), 6);
    ASSERT_EQ(talents[0]->Elements().size(), 2u);
    EXPECT_EQ(talents[0]->Elements()[1].typeOfBuff, TalentElementBuffType::CleaveDamage);
    // The unit view's texts of the elements.
    EXPECT_EQ(talents[0]->Elements()[0].ToString(), "10%");
    EXPECT_EQ(talents[0]->Elements()[1].ToString(), "2.5");
    EXPECT_TRUE(talents[1]->Elements().empty());
}

TEST_F(TalentDataTest, LevelIsCappedAboveOnlyAndClearedWhenTheUnitGoesBackToItsPool) {
    std::vector<Talent*> talents = SpawnArcher();
    ASSERT_EQ(talents.size(), 2u);
    Talent* t = talents[0];
    t->SetLevel(5);
    EXPECT_EQ(t->Level(), 3);
    t->SetLevel(-1);
    EXPECT_EQ(t->Level(), -1);
    // A count of 3 leaves levels 0 to 2, so the 9 below is cut to 2.
    t->SetLevelUpgradeableCount(3);
    t->SetLevel(9);
    EXPECT_EQ(t->Level(), 2);

    // Deactivating the object is what resets the level here; no pool is involved.
    t->gameObject()->SetActive(false);
    EXPECT_EQ(t->Level(), 0);
}

}  // namespace
