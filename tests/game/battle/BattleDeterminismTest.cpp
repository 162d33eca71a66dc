// A whole battle, two castles, deer and both armies ordered to attack, is the same fight for the
// same seed, frame for frame, and another fight for another seed.
#include <gtest/gtest.h>

#include "harness/BattleScenario.h"
#include "harness/EngineFixture.h"

namespace hellas::test {
namespace {

class BattleDeterminismTest : public EngineFixture {
protected:
    struct Outcome {
        std::uint64_t hash = 0;
        std::vector<std::uint64_t> trail;  // every 100th frame
        int playerTroops = 0, botTroops = 0;
        bool castleFell = false;
    };

    Outcome Fight(std::uint32_t seed, int frames, int perSide = 12) {
        Outcome o;
        engine::World world;
        engine::Resources::SetRoot(GameResources());
        sim::BattleScenarioOptions opts;
        opts.seed = seed;
        opts.perSide = perSide;
        opts.castleHitPoint = 600.0f;
        sim::BattleScenario b(opts);
        world.Step(sim::BattleScenario::kDt);
        b.Populate();
        o.playerTroops = static_cast<int>(b.player->ManagedTroops().size());
        o.botTroops = static_cast<int>(b.bot->ManagedTroops().size());
        for (int i = 1; i <= frames; ++i) {
            world.Step(sim::BattleScenario::kDt);
            if (i % 100 == 0) o.trail.push_back(b.StateHash());
        }
        o.hash = b.StateHash();
        o.castleFell = b.Finished();
        return o;
    }
};

TEST_F(BattleDeterminismTest, TheSameSeedFightsTheSameBattleAndAnotherSeedAnother) {
    const Outcome a = Fight(7, 3000);
    EXPECT_EQ(a.playerTroops, 12);
    EXPECT_EQ(a.botTroops, 12);
    const Outcome b = Fight(7, 3000);
    EXPECT_EQ(a.trail, b.trail) << "the two runs parted on the way";
    EXPECT_EQ(a.hash, b.hash);
    const Outcome c = Fight(8, 3000);
    EXPECT_NE(a.hash, c.hash);
}

}  // namespace
}  // namespace hellas::test
