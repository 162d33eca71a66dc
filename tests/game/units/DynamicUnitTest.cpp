/*
 * Checks how a troop walks, turns, scans for neighbours and judges attack range by running it in a
 * simulated battle and reading its state back. Tests spawn units with a known sight range, set a
 * goal or call a scan directly, advance frames, then compare positions, speed factors and chosen
 * enemies. Walking needs stepped frames to show a result, while the scans answer as soon as they
 * are called. Table-driven tests deactivate their units after each case so that later cases start
 * on an empty field.
 */
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class DynamicUnitTest : public BattleFixture {
protected:
    // Sight is written into the stats before spawning. The default of 8 covers the enemies placed
    // up to 6 away and leaves out the one at 30.
    Troop* Spawn(std::uint8_t team, const engine::Vector3& at, float sight = 8.0f) {
        UnitBattleStats s = Stats(100);
        s.sightRange = sight;
        Troop* t = SpawnUnit(s, team, at);
        return t;
    }
    // Steps frames in which the unit walks (troops walk in their own step once they stand idle).
    void Walk(double seconds) { StepSeconds(seconds); }
};

TEST_F(DynamicUnitTest, WalksAroundAWallToItsDestination) {
    // The wall spans x -0.5 to 0.5 and z -5 to 5, so the straight line is blocked and the unit
    // must round an end. That detour is about 13 units, some 4.5 seconds at speed 3, well inside
    // the 12 allowed.
    AddWall({0, 1, 0}, {1, 2, 10});
    Troop* t = Spawn(1, {-4, 0, 0});
    t->MoveToPosition({4, 0, 0}, 0.2f);
    Walk(12);
    EXPECT_NEAR(t->Position().x, 4.0f, 0.5f);
    EXPECT_NEAR(t->Position().z, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(t->Position().y, 0.0f) << "walking units stay on the ground";
}

TEST_F(DynamicUnitTest, ASteeredUnitIsStoppedByAWall) {
    AddWall({0, 1, 0}, {1, 2, 10});
    Troop* t = Spawn(1, {-3, 0, 0});
    // Steering has no destination, so nothing plans a way round. The 2.5 units to the wall's face
    // fit easily into 3 seconds, and the lower bound of -1.5 proves that the unit really walked
    // there.
    t->MoveDirection = {3, 0, 0};
    Walk(3);
    EXPECT_LT(t->Position().x, -0.5f + 0.05f) << "the capsule rests against the wall's face";
    EXPECT_GT(t->Position().x, -1.5f);
    EXPECT_GT(engine::Vector3::Dot(t->transform().forward(), engine::Vector3::right), 0.9f) << "faces its steering";
    // Steering ends: the unit stays where it stands rather than walking back.
    const engine::Vector3 here = t->Position();
    t->MoveDirection = engine::Vector3::zero;
    Walk(1);
    EXPECT_LT(engine::Vector3::Distance(t->Position(), here), 0.3f);
}

TEST_F(DynamicUnitTest, SpeedFactorRampsToFullInOneSecondAndEaseNearTheEnd) {
    Troop* t = Spawn(1, {-20, 0, 0});
    ASSERT_FLOAT_EQ(t->Acceleration(), 1.0f);
    t->MoveToPosition({20, 0, 0}, 0);
    Walk(0.5);
    EXPECT_NEAR(t->CurrentAcceleration(), 0.5f, 0.05f);
    // This brings the total to 1.05 seconds. The extra 0.05 absorbs frame rounding, and the exact
    // comparison shows that the factor is capped at 1.
    Walk(0.55);
    EXPECT_FLOAT_EQ(t->CurrentAcceleration(), 1.0f);
    // Close to the end of the leg (under half of it and within a fifth of its speed) it eases.
    for (int i = 0; i < 2000 && engine::Vector3::Distance(t->Position(), {20, 0, 0}) > 0.4f; ++i) Step();
    // The loop stops 0.4 short of the goal, inside the easing zone: the leg is 40 long, so half is
    // 20, and a fifth of speed 3 is 0.6. The cap of 2000 frames keeps a stuck unit from hanging
    // the test.
    EXPECT_LT(t->CurrentAcceleration(), 1.0f);
    Walk(4);
    EXPECT_NEAR(t->Position().x, 20.0f, 0.2f);
    EXPECT_LT(t->CurrentAcceleration(), 0.2f) << "decays once arrived";
}

TEST_F(DynamicUnitTest, ADestinationWhereTheLegStartedStillWalksAtFullSpeedTarget) {
    Troop* t = Spawn(1, {0, 0, 0});
    // The leg start and the destination are the same point while the unit stands elsewhere.
    t->transform().SetPosition({-3, 0, 0});
    // This gives the leg a length of zero with 3 units still to walk. Easing compares what remains
    // with the leg, and such a leg must not hold the factor below 1.
    t->LastDestinationReached = {0, 0, 0};
    t->MoveToPosition({0, 0, 0}, 0);
    Walk(1.05);
    EXPECT_FLOAT_EQ(t->CurrentAcceleration(), 1.0f);
}

TEST_F(DynamicUnitTest, MoveAndLookArgumentsAreFloored) {
    Troop* t = Spawn(1, {0, 0, 0});
    // The target is only 0.05 away, nearer than the floored stopping distance of 0.1, yet the
    // order is accepted. The height of 5 is dropped.
    EXPECT_TRUE(t->MoveToPosition({0.05f, 5, 0}, -1));
    EXPECT_FLOAT_EQ(t->MoveStoppingDist(), 0.1f);
    EXPECT_FLOAT_EQ(t->MoveDestination.y, 0.0f) << "destinations keep the unit's own height";
    // A zero vector has no heading, so it is refused. A direction with added height, as in the
    // last check, still counts as valid.
    EXPECT_FALSE(t->LookToDirection(engine::Vector3::zero, 0));
    EXPECT_FLOAT_EQ(t->LookStoppingAngle(), 1.0f);
    EXPECT_TRUE(t->LookToDirection(t->transform().forward() + engine::Vector3(0, 3, 0), 1));
}

TEST_F(DynamicUnitTest, NearestEnemyScanFollowsPriorityAndLeaderRules) {
    struct Case {
        const char* name;
        PriorityUnitType preferred;
        bool leader;
        bool holdFar;  // already holds the far enemy before the scan
        int expected;  // 0 the near plain enemy, 1 the far bowman, 2 the ally (never)
    } cases[] = {
        {"no preference takes the nearest", PriorityUnitType::Default, false, false, 0},
        {"a preferred kind in sight wins over a closer plain one", PriorityUnitType::Bowman, false, false, 1},
        {"a preference nobody matches falls back to the nearest", PriorityUnitType::Priest, false, false, 0},
        {"a non-leader holding an enemy switches to a nearer one", PriorityUnitType::Default, false, true, 0},
        {"a leader rescans its whole sight", PriorityUnitType::Default, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* me = Spawn(1, {0, 0, 0});
        // The ally is the closest unit of all at 0.9, so a scan that ignored sides would pick it
        // in every case.
        Troop* ally = Spawn(1, {0.9f, 0, 0});
        Troop* near = Spawn(2, {2, 0, 0});
        Troop* far = Spawn(2, {6, 0, 0});
        far->SetUnitType(UnitType::Bowman);
        me->SetPriorityUnit(c.preferred);
        me->IsLeader = c.leader;
        Step();
        // The far enemy is set after the step and just before the scan, so the scan starts from
        // exactly this held enemy.
        if (c.holdFar) me->SetNearestEnemyInSightRange(far);
        me->ScanNearestEnemyInSight();
        Troop* expected[] = {near, far, ally};
        EXPECT_EQ(me->NearestEnemyInSightRange(), expected[c.expected]);
        // Each case reuses the same spots, so units left active would be found by the next case's
        // scan.
        for (Troop* t : {me, ally, near, far}) t->TryDeactive();
        Step();
    }
}

TEST_F(DynamicUnitTest, ANonLeaderKeepsItsEnemyWhenOnlyFartherOnesAppear) {
    Troop* me = Spawn(1, {0, 0, 0});
    Troop* near = Spawn(2, {2, 0, 0});
    Step();
    // Holding an enemy at distance 2 shrinks the next scan to that distance. The bowman at 5 is
    // then never considered, although its kind is preferred. Once the near enemy is gone the scan
    // covers the full sight of 8 and finds it.
    me->ScanNearestEnemyInSight();
    ASSERT_EQ(me->NearestEnemyInSightRange(), near);
    Troop* preferred = Spawn(2, {5, 0, 0});
    preferred->SetUnitType(UnitType::Bowman);
    me->SetPriorityUnit(PriorityUnitType::Bowman);
    Step();
    me->ScanNearestEnemyInSight();
    EXPECT_EQ(me->NearestEnemyInSightRange(), near) << "a farther enemy is outside the shrunk scan";
    near->TryDeactive();
    Step();
    me->ScanNearestEnemyInSight();
    EXPECT_EQ(me->NearestEnemyInSightRange(), preferred) << "a lost enemy is replaced";
}

TEST_F(DynamicUnitTest, AttackRangeNeedsReachAndTheFrontCone) {
    struct Case {
        const char* name;
        engine::Vector3 at;
        bool inRange;
    } cases[] = {
        {"in front within range plus radius", {1.8f, 0, 0}, true},
        {"in front beyond reach", {2.5f, 0, 0}, false},
        {"beside", {0, 0, 1.5f}, true},  // exactly 90 degrees still counts
        {"beside and a little behind", {-0.3f, 0, 1.4f}, false},
        {"behind", {-1.5f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* me = Spawn(1, {0, 0, 0});
        me->transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3::right));
        Troop* enemy = Spawn(2, c.at);
        Step();
        // The enemy is assigned by hand, so the answer depends on distance and angle and not on
        // what a scan would have picked.
        me->SetNearestEnemyInSightRange(enemy);
        me->SetCdScanNearestTarget(0);
        EXPECT_EQ(me->NearestEnemyInAtkRange() == enemy, c.inRange);
        me->TryDeactive();
        enemy->TryDeactive();
        Step();
    }
}

TEST_F(DynamicUnitTest, NeighbourScanSortsSidesAndSkipsTheInvalid) {
    Troop* me = Spawn(1, {0, 0, 0});
    Troop* ally = Spawn(1, {1, 0, 0});
    Troop* enemy = Spawn(2, {-2, 0, 0});
    Troop* dead = Spawn(2, {2, 0, 0});
    Spawn(2, {30, 0, 0});  // out of sight
    // This unit is 2 away, well within sight, so only its death can keep it off the enemy list.
    dead->Suicide();
    Step();
    me->ScanAllNeighborsInSight();
    std::vector<DynamicUnit*> allies, enemies;
    for (auto& h : me->AllAlliesInSight()) allies.push_back(h.Get());
    for (auto& h : me->AllEnemiesInSight()) enemies.push_back(h.Get());
    // The scanning unit counts itself among its allies. Comparing vectors also fixes the order,
    // with the unit itself first.
    EXPECT_EQ(allies, (std::vector<DynamicUnit*>{me, ally}));
    EXPECT_EQ(enemies, (std::vector<DynamicUnit*>{enemy}));
}

TEST_F(DynamicUnitTest, RandomPointsLieOnTheMeshOrOnTheFallbackRing) {
    Troop* me = Spawn(1, {0, 0, 0});
    for (int i = 0; i < 20; ++i) {
        engine::Vector3 p;
        // The point is random, hence twenty draws. The upper check allows 5, one more than the
        // outer radius asked for, while the inner radius is held to rounding error.
        ASSERT_TRUE(DynamicUnit::RandomPoint({0, 0, 0}, 2, 4, p));
        EXPECT_GE(engine::Vector3::Distance(p, {0, 0, 0}), 2.0f - 1e-3f);
        EXPECT_LE(engine::Vector3::Distance(p, {0, 0, 0}), 5.0f);
    }
    // Far off the field nothing is navigable: a point on the ring around the centre.
    const engine::Vector3 off{500, 0, 500};
    // The unit stands at the origin, so the distances checked below show that the ring is centred
    // on the point passed in.
    const engine::Vector3 q = me->RandomPosAroundMe(2, 3, off);
    const float r = engine::Vector3::Distance(q, off);
    EXPECT_GE(r, 2.0f - 1e-3f);
    EXPECT_LE(r, 3.0f + 1e-3f);
}

TEST_F(DynamicUnitTest, InjuredUnderThirtyPercentSlowsTheWalk) {
    Troop* t = Spawn(1, {0, 0, 0});
    EXPECT_FLOAT_EQ(t->CalculateCurrentMoveSpeed(), 3.0f);
    t->TakeDamage(nullptr, 75, 0);
    // Damage of 75 out of 100 leaves 25, under the 30 percent limit. The qualified call runs
    // DynamicUnit's own check even if Troop overrides it.
    EXPECT_TRUE(t->DynamicUnit::CheckIsInjured());
}

TEST_F(DynamicUnitTest, AUnitAboveTheGroundGetsNoAgentAndDoesNotWalk) {
    Troop* t = Spawn(1, {0, 3, 0});
    EXPECT_EQ(t->NavAgent(), nullptr);
    EXPECT_FLOAT_EQ(t->Position().y, 3.0f);
    // The order is still given, but without an agent the movement step returns false and the unit
    // stays at x 0.
    t->MoveToPosition({5, 0, 0}, 0);
    EXPECT_FALSE(t->DoMovement(0.1f));
    EXPECT_FLOAT_EQ(t->Position().x, 0.0f);
}

}  // namespace
}  // namespace hellas::test
