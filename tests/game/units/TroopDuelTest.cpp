/*
 * Plays a duel between two troops to its end and checks that the random seed alone decides how it
 * goes. Each run seeds the shared generator, spawns one troop per side, steps frame by frame and
 * records a hash of both troops after each step. The test then compares the hash sequences of two
 * runs with one seed and of a third with another.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/math/Random.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class TroopDuelTest : public BattleFixture {
protected:
    TroopDuelTest() { postTroopKills = true; }
    // Each fight gets instances never used before, as a new battle does.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        for (const char* name : {"DuelA", "DuelB", "DuelC"}) MakeAnimatedTemplate(pool, name);
    }

    struct Fight {
        std::vector<std::uint64_t> hashes;
        int winnerTeam = 0;
        bool sawAttack = false, sawSinking = false;
        double seconds = 0;
    };

    // The troops start 10 apart, inside their sight range of 14. A winnerTeam of 0 in the result
    // means that neither was still active at the end.
    Fight Run(std::uint32_t seed, const std::string& templateName) {
        // Seeding comes before spawning, so random draws made while the troops are set up repeat
        // as well.
        engine::Random::InitState(seed);
        UnitBattleStats a = Stats(120, 14, 1, 1.0f), b = Stats(100, 16, 0, 1.2f);
        a.sightRange = b.sightRange = 14;
        std::array<Troop*, 2> troops = {SpawnUnit(a, 1, {-5, 0, 0}, {}, templateName),
                                        SpawnUnit(b, 2, {5, 0, 0}, {}, templateName)};
        for (Troop* t : troops) t->SetCurrentBehaviour(TroopBehaviours::Attack);
        Fight f;
        const int kills = troopKills;
        // Waits for a troop to go inactive, not just to die, so the sinking in between is seen.
        // The 120 s cap ends a fight that nobody wins.
        while (f.seconds < 120 && (troops[0]->gameObject()->activeSelf() && troops[1]->gameObject()->activeSelf())) {
            Step(1);
            f.seconds += fixedDt;
            f.hashes.push_back(StateHash(troops));
            for (Troop* t : troops) {
                f.sawAttack |= t->CurrentState == TroopState::Attack;
                f.sawSinking |= t->IsAlive() == false && t->Position().y < -0.5f;
            }
        }
        // Compared with the count at the start, since the kills of earlier runs in the same test
        // add up.
        EXPECT_EQ(troopKills, kills + 1) << "one of them fell";
        for (Troop* t : troops)
            if (t->gameObject()->activeSelf()) f.winnerTeam = t->TeamIndex();
        // The survivor must leave too, or it would stand in the next run's fight.
        for (Troop* t : troops) t->SetActive(false);
        Step(1);
        return f;
    }
};

TEST_F(TroopDuelTest, TwoTroopsWalkUpFightUntilOneSinksAndTheSameSeedGivesTheSameFight) {
    const Fight first = Run(777, "DuelA");
    EXPECT_TRUE(first.sawAttack);
    EXPECT_TRUE(first.sawSinking) << "the dead one sinks before it goes back to its pool";
    EXPECT_NE(first.winnerTeam, 0);
    EXPECT_LT(first.seconds, 120);
    const Fight again = Run(777, "DuelB");
    // Comparing up to the shorter length first names the earliest frame that differs; the length
    // check follows.
    for (std::size_t i = 0; i < std::min(first.hashes.size(), again.hashes.size()); ++i)
        ASSERT_EQ(again.hashes[i], first.hashes[i]) << "frame " << i;
    ASSERT_EQ(again.hashes.size(), first.hashes.size());
    const Fight other = Run(31337, "DuelC");
    EXPECT_NE(other.hashes, first.hashes) << "another seed, another fight";
}

}  // namespace
}  // namespace hellas::test
