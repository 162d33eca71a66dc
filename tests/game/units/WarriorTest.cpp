/*
 * Tests how TroopWarrior chooses where to go and whom to fight: the attack march, the roaming
 * budget of a defender and the patrol of leaders around a formation. A test places a warrior,
 * gives it a behaviour, often overwrites its budget or nearest enemy, and then steps the world or
 * calls one behaviour method directly. Giving a behaviour can draw a new budget, so overrides come
 * after it. Looped cases that spawn their own troops share one world and switch them off before
 * the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattlefieldController.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopWarrior.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class WarriorTest : public BattleFixture {
protected:
    // The base templates stay in, so tests can still spawn plain units as enemies beside the
    // warriors.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        MakeWarriorTemplate(pool, "Warrior");
    }
    TroopWarrior* Warrior(std::uint8_t team, const engine::Vector3& at, const UnitBattleStats& stats = Stats(100)) {
        auto* w = dynamic_cast<TroopWarrior*>(SpawnFacingFront(stats, team, at, "Warrior"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static UnitBattleStats Standing() {
        UnitBattleStats s = Stats(100);
        s.movementSpeed = 0.0f;
        return s;
    }
    // A formation grid at x = -30 facing +X, 6 deep: its leaders patrol around x = -24.
    StubFormationGrid* PlayerGrid() {
        auto* go = engine::GameObject::Create("FormationGrid");
        go->transform().SetPosition({-30, 0, 0});
        go->transform().SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
        auto* grid = go->AddComponent<StubFormationGrid>();
        grid->bounds = {{-28, 0, 0}, {8, 2, 6}};
        return grid;
    }
    static float Dist(const engine::Vector3& a, const engine::Vector3& b) { return engine::Vector3::Distance(a, b); }
    // Switches off a case's troops so the next case does not see or fight them; null entries are
    // skipped. Callers follow it with one step.
    static void Release(std::initializer_list<Troop*> troops) {
        for (Troop* t : troops)
            if (t) t->SetActive(false);
    }
};

// The two sides mirror each other: side 1 goes from x = -40 to 25, side 2 from x = 40 to -25.
// Defence point and direction are already set at spawn, before a behaviour is given.
TEST_F(WarriorTest, AttackMarchesPastTheCentreLineIntoTheEnemyHalf) {
    struct Case {
        const char* name;
        std::uint8_t team;
        float x, target;
    } cases[] = {{"side 1 from x = -40", 1, -40, 25}, {"side 2 from x = 40", 2, 40, -25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopWarrior* w = Warrior(c.team, {c.x, 0, 0});
        EXPECT_NEAR(w->DefensePosition.x, c.x, 1e-4) << "the point is where it was enabled";
        EXPECT_NEAR(w->DefenseDirection.x, BattlefieldController::TeamDirection(c.team).x, 1e-4);
        const engine::Vector3 target{c.target, 0, 0};
        EXPECT_NEAR(Dist(w->AttackMarchTarget(), target), 0.0f, 1e-3f);
        w->SetCurrentBehaviour(TroopBehaviours::Attack);
        Step(1);
        EXPECT_NEAR(Dist(w->MoveDestination, target), 0.0f, 1e-3f) << "it heads straight for the target";
        // The way is 65 units, about 22 seconds at speed 3, so 30 seconds leave time to arrive and
        // show that the warrior stays near the target.
        StepSeconds(30);
        EXPECT_LE(Dist(w->Position(), target), w->RuntimeBattleStats().sightRange) << "and stays around it";
        Release({w});
        Step(1);
    }
}

// The expected drain per second is the distance divided by the allowance, with the divisor held at
// 1 or more, and zero inside the allowance. From a budget of 20, one second leaves 20 - 12 / 4 =
// 17, then 20 - 12 / 1 = 8, and 20 at distance 3.
TEST_F(WarriorTest, RoamingOutsideTheAllowanceDrainsTheBudgetByDistance) {
    struct Case {
        const char* name;
        float distance, allowance, drainPerSecond;
    } cases[] = {
        {"12 away with allowance 4", 12, 4, 3},
        {"an allowance below 1 divides by 1", 12, 0.5f, 12},
        {"within the allowance roaming is free", 3, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopWarrior* w = Warrior(1, {0, 0, 0}, Standing());
        w->DefensePosition = {c.distance, 0, 0};
        w->SetCurrentBehaviour(TroopBehaviours::Defense);
        // Set after the behaviour, because entering Defense may draw a random budget that would
        // replace the 20.
        w->SetRoammingBudget(20, c.allowance);
        StepSeconds(1);
        EXPECT_NEAR(w->MaxRoammingDur(), 20 - c.drainPerSecond, 0.05f);
        EXPECT_FALSE(w->NeedSteadyPosition());
        Release({w});
        Step(1);
    }
}

TEST_F(WarriorTest, SpentBudgetSendsItBackToItsPointBeforeItFightsAgain) {
    TroopWarrior* w = Warrior(1, {0, 0, 0});
    Troop* enemy = SpawnUnit(Stats(1000), 2, {0, 0, 2});
    engine::Physics::SyncTransforms();
    w->DefensePosition = {6, 0, 0};
    w->DefenseDirection = {0, 0, 1};
    w->SetCurrentBehaviour(TroopBehaviours::Defense);
    // With nothing left to spend 6 units from its point, the warrior must turn back in the next
    // step. That step also draws the new budget checked below, from 2 to 10, and an allowance no
    // larger than the sight range.
    w->SetRoammingBudget(0, 0);
    Step(1);
    ASSERT_TRUE(w->NeedSteadyPosition());
    EXPECT_GE(w->MaxRoammingDur(), 2.0f);
    EXPECT_LE(w->MaxRoammingDur(), 10.0f);
    EXPECT_GE(w->MaxDistAllow(), 0.0f);
    EXPECT_LE(w->MaxDistAllow(), w->RuntimeBattleStats().sightRange);

    int frames = 0;
    for (; w->NeedSteadyPosition() && frames < 600; ++frames) {
        Step(1);
        // Asked again after the step, since the warrior may have arrived in it and is then free to
        // head for the enemy.
        if (w->NeedSteadyPosition()) {
            ASSERT_LE(Dist(w->MoveDestination, w->DefensePosition), 0.15f) << "on its way back it does not fight";
        }
    }
    ASSERT_FALSE(w->NeedSteadyPosition()) << "it reached its point";
    EXPECT_LE(Dist(w->Position(), w->DefensePosition), 0.2f);
    EXPECT_LE(engine::Vector3::Angle(w->transform().forward(), w->DefenseDirection), 1.5f) << "facing the front";
    EXPECT_FLOAT_EQ(enemy->AllDamageTaken, 0.0f);

    StepSeconds(3);
    EXPECT_LE(Dist(w->Position(), enemy->Position()), 2.5f) << "then it goes for the enemy in sight";
}

// Near the castle or in its first second a warrior may roam at once; otherwise it first walks to
// its point. The castle stands at x = -20, so the warrior at -17 is 3 away and the one at 0 is 20
// away.
TEST_F(WarriorTest, DefenseOrderGivesABudgetNearTheCastleOrEarlyAndSendsItBackOtherwise) {
    Castle* castle = AddCastle(1, 1000, {-20, 0, 0});
    ASSERT_NE(castle, nullptr);
    struct Case {
        const char* name;
        engine::Vector3 at;
        float livedSeconds;
        bool walksBack;
    } cases[] = {
        {"in its first second, in the field", {0, 0, 0}, 0.5f, false},
        {"standing at the castle", {-17, 0, 0}, 5, false},
        {"in the field after its first second", {0, 0, 0}, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopWarrior* w = Warrior(1, c.at);
        // Set before the order, because the order reads the age to choose between roaming and
        // walking back.
        w->LivingTimeElapsed = c.livedSeconds;
        w->SetCurrentBehaviour(TroopBehaviours::Defense);
        EXPECT_EQ(w->NeedSteadyPosition(), c.walksBack);
        if (c.walksBack) {
            EXPECT_FLOAT_EQ(w->MaxRoammingDur(), 0.0f) << "the budget is drawn once it is back";
        } else {
            EXPECT_GE(w->MaxRoammingDur(), 2.0f);
            EXPECT_LE(w->MaxRoammingDur(), 10.0f);
            EXPECT_LE(w->MaxDistAllow(), w->RuntimeBattleStats().sightRange);
        }
        Release({w});
        Step(1);
    }
}

// The Defense order is refused when three things come together: the warrior leads, its rate is 2
// and not 0, and it has an enemy in sight. The other three cases each take one of these away and
// expect the order to be obeyed.
TEST_F(WarriorTest, AnAttackingLeaderThatMayNotGoHomeKeepsFightingWhatItSees) {
    struct Case {
        const char* name;
        bool leader;
        float notEvadeRate;
        bool enemyInSight;
        TroopBehaviours expected;
    } cases[] = {
        {"leader that may not go home, enemy in sight", true, 2, true, TroopBehaviours::Attack},
        {"leader that may not go home, nothing in sight", true, 2, false, TroopBehaviours::Defense},
        {"leader that may go home", true, 0, true, TroopBehaviours::Defense},
        {"plain warrior", false, 2, true, TroopBehaviours::Defense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopWarrior* w = Warrior(1, {0, 0, 0});
        Troop* enemy = SpawnUnit(Stats(100), 2, {3, 0, 0});
        w->IsLeader = c.leader;
        w->MutationNotEvadeRate = c.notEvadeRate;
        w->SetCurrentBehaviour(TroopBehaviours::Attack);
        // Placed between the two orders so that the Defense order meets this enemy, or none,
        // whatever the Attack order found.
        w->SetNearestEnemyInSightRange(c.enemyInSight ? enemy : nullptr);
        w->SetCurrentBehaviour(TroopBehaviours::Defense);
        EXPECT_EQ(w->CurrentBehaviour(), c.expected);
        Release({w, enemy});
        Step(1);
    }
}

// The enemy is 1 unit away, inside the attack range of 1.5, so the leader goes on defending. Once
// the enemy is cleared, the same call switches to Patrol and moves the defence point to where the
// leader stands.
TEST_F(WarriorTest, ADefendingLeaderPatrolsOnceNothingIsInReach) {
    TroopWarrior* w = Warrior(1, {0, 0, 0});
    Troop* enemy = SpawnUnit(Stats(100), 2, {1, 0, 0});
    w->IsLeader = true;
    w->SetCurrentBehaviour(TroopBehaviours::Defense);
    w->SetRoammingBudget(5, 8);
    w->SetCdScanNearestTarget(0.0f);
    w->SetNearestEnemyInSightRange(enemy);
    w->DoDefenceBehaviour(fixedDt);
    EXPECT_EQ(w->CurrentBehaviour(), TroopBehaviours::Defense) << "an enemy within its reach";
    w->SetNearestEnemyInSightRange(nullptr);
    w->DoDefenceBehaviour(fixedDt);
    EXPECT_EQ(w->CurrentBehaviour(), TroopBehaviours::Patrol);
    EXPECT_NEAR(Dist(w->DefensePosition, w->Position()), 0.0f, 1e-4f) << "it patrols where it stands";
}

// The leader takes over the army order about once a second, so the waits of 1.1 and 1.05 seconds
// each cover one update. Its destination is checked as a circle of the sight range, not as one
// point.
TEST_F(WarriorTest, LeaderPatrolFollowsTheArmyOrderAndPicksANewPointWhenItChanges) {
    AddBattlefield();
    StubFormationGrid* grid = PlayerGrid();
    playerSide->CurrentArmyState = ArmyState::Defense;
    TroopWarrior* w = Warrior(1, {-24, 0, 0});
    w->IsLeader = true;
    w->SetFormationGrid(grid);
    w->SetCurrentBehaviour(TroopBehaviours::Patrol);
    StepSeconds(1.1);
    EXPECT_EQ(w->LastSyncedArmyState(), ArmyState::Defense);
    const float sight = w->RuntimeBattleStats().sightRange;
    EXPECT_LE(Dist(w->MoveDestination, {-24, 0, 0}), sight + 0.01f) << "in front of the formation";

    playerSide->CurrentArmyState = ArmyState::Attack;
    StepSeconds(1.05);
    EXPECT_EQ(w->LastSyncedArmyState(), ArmyState::Attack);
    EXPECT_LE(Dist(w->MoveDestination, botSide->transform().position()), sight + 0.01f)
        << "within a second it wanders toward the enemy's side";
}

// The grid stands at x = -30, so the leaders are 20 and 31 away from it, on either side of the
// limit of 25. The enemy is 3 away in both cases, so the formation's distance decides.
TEST_F(WarriorTest, ADefendingLeaderBreaksOffAChaseFarFromItsFormation) {
    struct Case {
        const char* name;
        float leaderX, enemyX;
        bool breaksOff;
    } cases[] = {
        {"20 from the grid it fights", -10, -7, false},
        {"31 from the grid it turns back", 1, 4, true},
    };
    AddBattlefield();
    StubFormationGrid* grid = PlayerGrid();
    playerSide->CurrentArmyState = ArmyState::Defense;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopWarrior* w = Warrior(1, {c.leaderX, 0, 0});
        Troop* enemy = SpawnUnit(Stats(100000), 2, {c.enemyX, 0, 0});
        engine::Physics::SyncTransforms();
        w->IsLeader = true;
        w->SetFormationGrid(grid);
        w->SetCurrentBehaviour(TroopBehaviours::Patrol);
        StepSeconds(1.5);
        if (c.breaksOff) {
            EXPECT_LE(Dist(w->MoveDestination, {-24, 0, 0}), w->RuntimeBattleStats().sightRange + 0.01f);
            // Keeps the smallest x reached, because the leader may turn to the enemy again once it
            // is within 25. That limit lies at -30 + 25 = -5, and -4.5 leaves half a unit of
            // slack.
            float nearestToGrid = w->Position().x;
            for (int i = 0; i < 180; ++i) {
                Step(1);
                nearestToGrid = std::min(nearestToGrid, w->Position().x);
            }
            EXPECT_LE(nearestToGrid, -4.5f) << "it walks back until the formation is within 25 again";
        } else {
            EXPECT_LE(Dist(w->Position(), enemy->Position()), 2.5f);
        }
        Release({w, enemy});
        Step(1);
    }
}

// The point is x = -20 with the castle behind it at -30. The enemy at -12 is on the far side and 8
// away, beyond the attack range of 1.5, so the warrior stays. The one at -24 is also out of reach
// but has got between point and castle, so the warrior goes for it.
TEST_F(WarriorTest, PatrolHoldsTheLineAgainstEnemiesBeyondItsPointAndEngagesThoseBehind) {
    Castle* castle = AddCastle(1, 1000, {-30, 0, 0});
    ASSERT_NE(castle, nullptr);
    struct Case {
        const char* name;
        float enemyX;
        bool holds;
    } cases[] = {
        {"an enemy beyond the point and out of reach is only faced", -12, true},
        {"an enemy between the castle and the point is engaged", -24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBattleStats s = Stats(100);
        s.sightRange = 12;
        TroopWarrior* w = Warrior(1, {-20, 0, 0}, s);
        Troop* enemy = SpawnUnit(Stats(100), 2, {c.enemyX, 0, 0});
        w->SetCurrentBehaviour(TroopBehaviours::Patrol);
        w->SetRoammingBudget(10, 8);
        w->SetNearestEnemyInSightRange(enemy);
        const engine::Vector3 before = w->MoveDestination;
        w->DoPatrolBehaviour(fixedDt);
        if (c.holds) {
            EXPECT_NEAR(Dist(w->MoveDestination, before), 0.0f, 1e-4f);
            EXPECT_GT(w->LookDirection.x, 0.0f) << "it faces the enemy";
        } else {
            EXPECT_LE(Dist(w->MoveDestination, enemy->Position()), w->RuntimeBattleStats().attackRange + 0.01f);
        }
        Release({w, enemy});
        Step(1);
    }
}

// The team manager hands out army orders; needs its registry and army orders.
TEST_F(WarriorTest, RegisteredWarriorsFollowTheArmyOrder) {
    AddBattlefield();
    Castle* castle = AddCastle(1, 1000, {-40, 0, 0});
    playerSide->SetMainCastle(castle);
    TroopWarrior* w = Warrior(1, {-30, 0, 0});
    playerSide->RegisterTroop(w);
    struct Case {
        ArmyState order;
        TroopBehaviours expected;
    } cases[] = {{ArmyState::Attack, TroopBehaviours::Attack},
                 {ArmyState::Defense, TroopBehaviours::Defense},
                 {ArmyState::Entrench, TroopBehaviours::Evade}};
    // One warrior goes through the orders in turn, so a case also covers the change from the
    // behaviour before it.
    for (const Case& c : cases) {
        playerSide->SetArmyState(c.order, true);
        EXPECT_EQ(w->CurrentBehaviour(), c.expected);
    }
    playerSide->SetArmyState(ArmyState::Attack, true);
    Step(1);
    EXPECT_GT(w->MoveDestination.x, 0.0f) << "an attacking warrior marches into the enemy's half";
}

}  // namespace
}  // namespace hellas::test
