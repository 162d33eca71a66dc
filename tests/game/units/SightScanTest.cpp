#include <gtest/gtest.h>

#include <vector>

#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class SightScanTest : public BattleFixture {
protected:
    Troop* Spawn(std::uint8_t team, const engine::Vector3& at, float sight = 8.0f) {
        UnitBattleStats s = Stats(100);
        s.sightRange = sight;
        return SpawnUnit(s, team, at);
    }
};

// A scan sees every enemy in its sphere, however many allies stand nearer: an army packed
// around its scout takes no room in the scan.
TEST_F(SightScanTest, AnEnemyBehindAPackedArmyIsStillSeen) {
    Troop* me = Spawn(1, {0, 0, 0});
    for (int i = 0; i < 300; ++i)
        Spawn(1, {-4.5f + 0.5f * static_cast<float>(i % 19), 0, -4.0f + 0.5f * static_cast<float>(i / 19)});
    Troop* enemy = Spawn(2, {7.5f, 0, 0});
    Step();
    me->ScanNearestEnemyInSight();
    EXPECT_EQ(me->NearestEnemyInSightRange(), enemy);
}

// Pooled troops come back on whichever side the next spawn gives them: a former ally is an
// enemy at once, and the new ally is no enemy.
TEST_F(SightScanTest, ARecycledTroopIsSeenOnItsNewSide) {
    Troop* me = Spawn(1, {0, 0, 0});
    Troop* other = Spawn(1, {2, 0, 0});
    Troop* foe = Spawn(2, {4, 0, 0});
    Step();
    me->ScanNearestEnemyInSight();
    ASSERT_EQ(me->NearestEnemyInSightRange(), foe);
    other->TryDeactive();
    foe->TryDeactive();
    Step();
    // Taken back in reverse order of release: whichever instance comes back, sides are fresh.
    Troop* turned = Spawn(2, {2, 0, 0});
    Troop* friendNow = Spawn(1, {1, 0, 0});
    me->ScanNearestEnemyInSight();
    EXPECT_EQ(me->NearestEnemyInSightRange(), turned) << "before its first step";
    me->SetNearestEnemyInSightRange(nullptr);
    StepSeconds(1.1);  // every troop has scanned, and so tagged itself, by now
    me->ScanNearestEnemyInSight();
    EXPECT_EQ(me->NearestEnemyInSightRange(), turned) << "once tagged";
    me->ScanAllNeighborsInSight();
    std::vector<DynamicUnit*> allies, enemies;
    for (auto& h : me->AllAlliesInSight()) allies.push_back(h.Get());
    for (auto& h : me->AllEnemiesInSight()) enemies.push_back(h.Get());
    EXPECT_EQ(allies, (std::vector<DynamicUnit*>{me, friendNow}));
    EXPECT_EQ(enemies, (std::vector<DynamicUnit*>{turned}));
}

}  // namespace
}  // namespace hellas::test
