// The copies a fight shows (dust, blood, damage numbers, bars) are made as the army is spawned,
// sized from it, so the fight itself takes them from the pools' free lists and builds none.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/VisualFXManager.h"
#include "harness/BattleScenario.h"
#include "harness/EngineFixture.h"

namespace hellas::test {
namespace {

class BattleWarmUpTest : public EngineFixture {
protected:
    // Copies held by each pool, by template name (the copies are the pools' children).
    static std::map<std::string, int> Copies() {
        std::map<std::string, int> n;
        for (engine::Component* c : {static_cast<engine::Component*>(BattleHUDManager::Instance()),
                                     static_cast<engine::Component*>(VisualFXManager::Instance())}) {
            if (!c) continue;
            engine::GameObject* pools = c->gameObject();
            for (std::size_t i = 0; i < pools->childCount(); ++i) ++n[pools->GetChild(i)->name()];
        }
        return n;
    }
};

TEST_F(BattleWarmUpTest, AMeleeOfTheSpawnedArmyTakesItsEffectsAndTextsFromCopiesMadeAtSpawn) {
    engine::World world;
    engine::Resources::SetRoot(GameResources());
    sim::BattleScenarioOptions opts;
    opts.perSide = 150;
    opts.dense = true;
    opts.kinds = {AllTroopName::SwordMan, AllTroopName::Hoplite};
    sim::BattleScenario b(opts);
    world.Step(sim::BattleScenario::kDt);
    b.Populate();
    world.Step(sim::BattleScenario::kDt);
    const std::map<std::string, int> warm = Copies();
    const char* const shown[] = {"SurfaceImpactDirt", "BloodExplosion", "CommonHealthBar", "Text-NormalDamage",
                                 "Text-CriticalDamage"};
    for (const char* name : shown) {
        ASSERT_TRUE(warm.count(name)) << name << " was not made at spawn";
    }
    EXPECT_GE(warm.at("CommonHealthBar"), 300) << "a bar for every troop";

    for (int i = 0; i < 900 && !b.Finished(); ++i) world.Step(sim::BattleScenario::kDt);
    ASSERT_LT(b.player->ManagedTroops().size() + b.bot->ManagedTroops().size(), 300u) << "the armies fought";
    const std::map<std::string, int> after = Copies();
    for (const char* name : shown) EXPECT_EQ(after.at(name), warm.at(name)) << name << " grew in the fight";
}

}  // namespace
}  // namespace hellas::test
