/*
 * Checks how a god unit weighs the troops in its sight and chooses between defending, patrolling,
 * fighting and regrouping. Most tests follow one order: place the god and its neighbours, call
 * Judge so that the sums exist, run a single behaviour step by hand, then read the behaviour or
 * the move destination. Troops made by the helpers share one list, through which ReleaseAll clears
 * the field between the cases of a loop, so that one case is not weighed in the next. A stub grid
 * counts requests for a formation place, and the last test uses a real rectangle grid instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattlefieldController.h"
#include "game/units/RectangleFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopGod.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class GodTest : public BattleFixture {
protected:
    // The base call stays, because Spawn names no template and depends on those the fixture adds;
    // "God" comes on top of them.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        MakeGodTemplate(pool, "God");
    }
    // A god of no strength of its own (no attack), so the sums are the neighbours'.
    TroopGod* God(std::uint8_t team, const engine::Vector3& at, float sight = 8) {
        UnitBattleStats s = Stats(1000, 0);
        s.sightRange = sight;
        auto* g = dynamic_cast<TroopGod*>(SpawnFacingFront(s, team, at, "God"));
        EXPECT_NE(g, nullptr);
        spawned.push_back(g);
        return g;
    }
    // With the fixture's attack time of 1 and no block, a troop's strength is its attack.
    Troop* Spawn(std::uint8_t team, const engine::Vector3& at, float hitPoint, float attack,
                TroopBehaviours behaviour = TroopBehaviours::Defense) {
        // The behaviour is part of the set-up and not decoration: the defence tests turn on what
        // the weakest ally is doing at that moment.
        Troop* t = SpawnUnit(Stats(hitPoint, attack), team, at);
        t->SetCurrentBehaviour(behaviour);
        spawned.push_back(t);
        return t;
    }
    // Allies in a ring of radius 2 around the centre.
    void Allies(std::uint8_t team, const engine::Vector3& centre, const std::vector<float>& attacks,
                TroopBehaviours behaviour = TroopBehaviours::Defense) {
        for (std::size_t i = 0; i < attacks.size(); ++i) {
            // The allies stand evenly spread over a full turn, five of them 72 degrees apart, so
            // two or more average out to the centre. An empty list skips the loop and with it the
            // division by the count.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(attacks.size());
            // With 100 hit points for all, a higher attack means fewer hit points per strength
            // point, so the strongest attacker of the ring counts as the weakest ally.
            Spawn(team, centre + engine::Vector3(2 * std::cos(a), 0, 2 * std::sin(a)), 100, attacks[i], behaviour);
        }
    }
    // The order matters: the sync makes freshly placed troops visible to the physics queries, the
    // scan collects who is in sight, and the statistics add up what the scan collected.
    static void Judge(TroopGod* god) {
        engine::Physics::SyncTransforms();
        god->ScanAllNeighborsInSight();
        god->StatisticsNeighbors();
    }
    // For the end of a loop case. The step after the deactivation lets the units leave the field
    // before the next case spawns at the same places.
    void ReleaseAll() {
        for (Troop* t : spawned) t->SetActive(false);
        spawned.clear();
        Step(1);
    }
    // The grid is not put in the spawned list, so ReleaseAll leaves it standing. A test can share
    // one grid between its cases, but must then reset arrangeCalls itself.
    StubFormationGrid* Grid(const engine::Vector3& at, const engine::Vector3& facing) {
        auto* go = engine::GameObject::Create("FormationGrid");
        go->transform().SetPosition(at);
        go->transform().SetRotation(engine::Quaternion::LookRotation(facing));
        auto* grid = go->AddComponent<StubFormationGrid>();
        grid->bounds = {at, {8, 2, 6}};
        return grid;
    }
    static float Dist(const engine::Vector3& a, const engine::Vector3& b) { return engine::Vector3::Distance(a, b); }

    std::vector<Troop*> spawned;
};

// The strengths are 50 + 20 + 15 = 85 for the allies and 100 + 0 for the enemies. The strongest
// enemy is the one with the most hit points per strength point, so e2 with 100 beats e1 with 3
// despite having no attack.
TEST_F(GodTest, WeighsTheAlliesAndEnemiesInSight) {
    TroopGod* god = God(1, {0, 0, 0});
    Troop* a = Spawn(1, {2, 0, 0}, 100, 50);   // 2 hit points per strength
    Troop* b = Spawn(1, {0, 0, 2}, 30, 20);    // 1.5
    Troop* c = Spawn(1, {-2, 0, 0}, 20, 15);   // 1.33: the weakest, though a whole-number ratio ties it with b
    Troop* e1 = Spawn(2, {3, 0, 3}, 300, 100);  // 3
    Troop* e2 = Spawn(2, {-3, 0, 3}, 100, 0);   // no strength: 100 per strength point, not a division by 0
    a->AllDamageDealed = 9;
    b->AllDamageTaken = 4;
    e1->AllDamageDealed = 3;
    Judge(god);
    EXPECT_EQ(god->AlliesStrength(), 85) << "the god's own strength of 0 included";
    EXPECT_EQ(god->WeaknessAlly(), c);
    EXPECT_FLOAT_EQ(god->AlliesDmgAdvantage(), 2.0f) << "(1 + 9) / (1 + 4)";
    EXPECT_NEAR(Dist(god->AlliesTroopAvgPos(), {0, 0, 2.0f / 3.0f}), 0.0f, 1e-4f) << "the god itself not counted";
    EXPECT_EQ(god->EnemiesStrength(), 100);
    EXPECT_EQ(god->StrongestEnemy(), e2);
    EXPECT_FLOAT_EQ(god->EnemiesDmgAdvantage(), 4.0f);

    // The same god is judged again on an empty field, which shows what is reset and what stays.
    // Strengths fall to their floor of 1, the damage ratio becomes (1 + 0) / (1 + 0) = 1 and the
    // weakest ally is cleared, while the average position keeps its last value.
    for (Troop* t : {a, b, c, e1, e2}) t->SetActive(false);
    Judge(god);
    EXPECT_EQ(god->AlliesStrength(), 1) << "at least 1";
    EXPECT_EQ(god->EnemiesStrength(), 1) << "no enemy in sight";
    EXPECT_FLOAT_EQ(god->EnemiesDmgAdvantage(), 1.0f);
    EXPECT_EQ(god->WeaknessAlly(), nullptr) << "a weak ally gone from the field is dropped";
    EXPECT_NEAR(Dist(god->AlliesTroopAvgPos(), {0, 0, 2.0f / 3.0f}), 0.0f, 1e-4f) << "kept without allies";
}

// The divisor is the strength, but at least 1: 5 hit points at strength 0.4 give 5 and not 12.5,
// and strength 0 gives the hit points themselves.
TEST_F(GodTest, HitPointsPerStrengthDivideInFloatingPointByAtLeastOne) {
    struct Case {
        float hitPoint, attack, expected;
    } cases[] = {{100, 0, 100}, {30, 20, 1.5f}, {20, 15, 20.0f / 15.0f}, {5, 0.4f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        Troop* t = SpawnUnit(Stats(c.hitPoint, c.attack), 1, {0, 0, 0});
        EXPECT_FLOAT_EQ(TroopGod::HitPointsPerStrength(t), c.expected);
        t->SetActive(false);
        Step(1);
    }
}

TEST_F(GodTest, WeighsItsNeighbourhoodAtItsOwnScans) {
    TroopGod* god = God(1, {0, 0, 0});
    Allies(1, {0, 0, 0}, {40, 60});
    engine::Physics::SyncTransforms();
    // Judge is not called here, so the sum of 100 can come only from the god's own timed scan; 1.6
    // s lies just past the latest moment for it.
    StepSeconds(1.6);
    EXPECT_EQ(god->AlliesStrength(), 100) << "a neighbour scan falls within 0.5 to 1.5 s";
}

// The strength ratio is cut to a whole number and must reach the enemies' damage record, (1 +
// dealt) / (1 + taken). 3000 / 1000 = 3 reaches 3 but not 3.2; 2900 / 1000 is cut to 2 and misses
// 2.5, which an uncut 2.9 would have passed; 900 / 1000 becomes 0.
TEST_F(GodTest, AlliesCountAsStrongerByAWholeNumberRatio) {
    struct Case {
        const char* name;
        float allyAttack, enemyAttack, enemyDealt;
        bool stronger;
    } cases[] = {
        {"3000 against 1000, damage record 3 to 1", 3000, 1000, 2, true},
        {"3000 against 1000, damage record 3.2 to 1", 3000, 1000, 2.2f, false},
        {"2900 against 1000 counts as twice, not 2.9 times", 2900, 1000, 1.5f, false},
        {"weaker allies", 900, 1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopGod* god = God(1, {0, 0, 0});
        Spawn(1, {1, 0, 1}, 100, c.allyAttack);
        Spawn(2, {-1, 0, 1}, 100, c.enemyAttack)->AllDamageDealed = c.enemyDealt;
        Judge(god);
        EXPECT_EQ(god->AlliesAreStronger(), c.stronger);
        ReleaseAll();
    }
}

// The god counts itself, so five allies make six in sight and three make four. Five times 320 is
// exactly 1600, which is still too weak, and one point more is enough. The last row has the
// numbers and the strength, and fails on the weakest ally's behaviour alone.
TEST_F(GodTest, DefenceTurnsToPatrolWithFewWeakOrUndefendedAllies) {
    struct Case {
        const char* name;
        std::vector<float> allies;
        TroopBehaviours alliesDo;
        TroopBehaviours expected;
    } cases[] = {
        {"six in sight with exactly 1600", {320, 320, 320, 320, 320}, TroopBehaviours::Defense,
         TroopBehaviours::Patrol},
        {"six in sight with 1601", {320, 320, 320, 320, 321}, TroopBehaviours::Defense, TroopBehaviours::Defense},
        {"four in sight", {1000, 1000, 1000}, TroopBehaviours::Defense, TroopBehaviours::Patrol},
        {"the weakest ally is not defending", {1000, 1000, 1000, 1000, 1000}, TroopBehaviours::Passive,
         TroopBehaviours::Patrol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopGod* god = God(2, {0, 0, 0});
        god->SetCurrentBehaviour(TroopBehaviours::Defense);
        Allies(2, {0, 0, 0}, c.allies, c.alliesDo);
        Judge(god);
        god->DoDefenceBehaviour(fixedDt);
        EXPECT_EQ(god->CurrentBehaviour(), c.expected);
        ReleaseAll();
    }
}

TEST_F(GodTest, DefendingGodWithStrongAlliesFightsOnlyWhenTheyAreNotStronger) {
    struct Case {
        const char* name;
        float enemyAttack;
        bool attacks;
    } cases[] = {{"allies stronger: it holds around itself", 100, false},
                 {"allies weaker: it attacks", 100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopGod* god = God(2, {0, 0, 0});
        god->SetCurrentBehaviour(TroopBehaviours::Defense);
        // Five times 400 is 2000, enough to keep the god defending, so the rows differ only in the
        // enemy: 2000 / 100 = 20 makes the allies stronger, 2000 / 100000 is cut to 0 and does
        // not.
        Allies(2, {-3, 0, 0}, {400, 400, 400, 400, 400});
        Troop* enemy = Spawn(1, {5, 0, 0}, 100, c.enemyAttack);
        Judge(god);
        // The enemy is handed over directly, so the outcome does not hang on when a search would
        // have found it.
        god->SetNearestEnemyInSightRange(enemy);
        god->DoDefenceBehaviour(fixedDt);
        EXPECT_EQ(god->CurrentBehaviour(), TroopBehaviours::Defense);
        const bool approaching = Dist(god->MoveDestination, enemy->Position()) <= 1.51f;
        EXPECT_EQ(approaching, c.attacks);
        ReleaseAll();
    }
}

// Each failing row breaks one condition and keeps the others: 3 x 600 = 1800 is strong but only
// four in sight, 5 x 300 = 1500 is six but too weak. Without a grid the step must leave both the
// behaviour and the destination alone.
TEST_F(GodTest, EnemyGodReturnsToDefenceBesideADefendingArmy) {
    struct Case {
        const char* name;
        std::vector<float> allies;
        TroopBehaviours alliesDo;
        bool withGrid;
        TroopBehaviours expected;
    } cases[] = {
        {"six in sight, 2000 strong, weakest defending", {400, 400, 400, 400, 400}, TroopBehaviours::Defense, true,
         TroopBehaviours::Defense},
        {"four in sight", {600, 600, 600}, TroopBehaviours::Defense, true, TroopBehaviours::Patrol},
        {"only 1500 strong", {300, 300, 300, 300, 300}, TroopBehaviours::Defense, true, TroopBehaviours::Patrol},
        {"the weakest is not defending", {400, 400, 400, 400, 400}, TroopBehaviours::Passive, true,
         TroopBehaviours::Patrol},
        {"no formation grid: it does nothing", {400, 400, 400, 400, 400}, TroopBehaviours::Defense, false,
         TroopBehaviours::Patrol},
    };
    StubFormationGrid* grid = Grid({30, 0, 0}, {-1, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopGod* god = God(2, {0, 0, 0});
        god->SetFormationGrid(c.withGrid ? grid : nullptr);
        god->SetCurrentBehaviour(TroopBehaviours::Patrol);
        Allies(2, {0, 0, 0}, c.allies, c.alliesDo);
        Judge(god);
        const engine::Vector3 before = god->MoveDestination;
        god->DoPatrolBehaviour(fixedDt);
        EXPECT_EQ(god->CurrentBehaviour(), c.expected);
        if (!c.withGrid) {
            EXPECT_NEAR(Dist(god->MoveDestination, before), 0.0f, 1e-4f);
        }
        ReleaseAll();
    }
}

TEST_F(GodTest, EnemyGodJoinsTheFightWhenItsSideIsLosing) {
    StubFormationGrid* grid = Grid({30, 0, 0}, {-1, 0, 0});
    struct Case {
        const char* name;
        float allyAttack;
        bool attacks;
    } cases[] = {{"losing: it attacks", 10, true}, {"winning: it stays with its allies", 100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TroopGod* god = God(2, {0, 0, 0});
        god->SetFormationGrid(grid);
        god->SetCurrentBehaviour(TroopBehaviours::Patrol);
        // Two allies and the god make three in sight, too few for a return to defence, so the step
        // goes on to choose between fighting and staying. The sums are 20 or 200000 against 1000.
        Allies(2, {-3, 0, 0}, {c.allyAttack, c.allyAttack});
        Troop* enemy = Spawn(1, {5, 0, 0}, 100, 1000);
        Judge(god);
        god->SetNearestEnemyInSightRange(enemy);
        god->DoPatrolBehaviour(fixedDt);
        if (c.attacks) {
            EXPECT_LE(Dist(god->MoveDestination, enemy->Position()), 1.51f);
        } else {
            // The allies' average is at x = -3. The allowed distance of 8 equals the sight range
            // the god was given, with a little slack for rounding.
            EXPECT_LE(Dist(god->MoveDestination, god->AlliesTroopAvgPos()), 8.01f);
            EXPECT_GT(Dist(god->MoveDestination, enemy->Position()), 1.51f);
        }
        ReleaseAll();
    }
}

// The battlefield must exist before the order can be set, since playerSide and botSide belong to
// it. The god then runs by itself for just over a second, long enough to take over the order, and
// is not sent to its formation while attacking.
TEST_F(GodTest, PlayerGodUnderAttackOrderWandersTowardTheEnemySide) {
    AddBattlefield();
    StubFormationGrid* grid = Grid({-30, 0, 0}, {1, 0, 0});
    playerSide->CurrentArmyState = ArmyState::Attack;
    TroopGod* god = God(1, {0, 0, 0});
    god->SetFormationGrid(grid);
    god->SetCurrentBehaviour(TroopBehaviours::Patrol);
    StepSeconds(1.05);
    EXPECT_EQ(god->LastSyncedArmyState(), ArmyState::Attack);
    EXPECT_LE(Dist(god->MoveDestination, botSide->transform().position()), 8.01f);
    EXPECT_EQ(grid->arrangeCalls, 0);
}

// Defence measures from the grid at x = -30, entrenching from the allies' average at x = -10. A
// god at 0 is thus 30 from the formation, and one at 2 is 12 from its allies. The rows place the
// limits between 20 and 30, and between 8 and 12.
TEST_F(GodTest, PlayerGodRegroupsOnceItDriftsTooFarWhileFighting) {
    AddBattlefield();
    StubFormationGrid* grid = Grid({-30, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        ArmyState order;
        float godX;  // allies stand around x = -10
        bool regroups;
    } cases[] = {
        {"defence, 20 from the formation", ArmyState::Defense, -10, false},
        {"defence, 30 from the formation", ArmyState::Defense, 0, true},
        {"entrench, 8 from its allies", ArmyState::Entrench, -2, false},
        {"entrench, 12 from its allies", ArmyState::Entrench, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSide->CurrentArmyState = c.order;
        grid->arrangeCalls = 0;
        // A sight of 20 replaces the usual 8, because the farther ally stands at x = -12, up to 14
        // away from the god.
        TroopGod* god = God(1, {c.godX, 0, 0}, 20);
        god->SetFormationGrid(grid);
        god->SetCurrentBehaviour(TroopBehaviours::Patrol);
        Allies(1, {-10, 0, 0}, {100, 100});
        Troop* enemy = Spawn(2, {c.godX + 3, 0, 0}, 100, 100);
        Judge(god);
        god->SetNearestEnemyInSightRange(enemy);
        // The second step comes while the wandering waits for its next point.
        god->DoPatrolBehaviour(fixedDt);
        god->DoPatrolBehaviour(fixedDt);
        // Both steps must ask the grid again, hence two calls: a first request that placed nobody
        // does not count as done.
        EXPECT_EQ(grid->arrangeCalls, c.regroups ? 2 : 0);
        if (c.regroups) {
            EXPECT_GT(Dist(god->MoveDestination, enemy->Position()), 1.51f) << "the chase does not outlast the break";
        }
        ReleaseAll();
    }
}

TEST_F(GodTest, PlayerGodPlacedByItsFormationStaysWhereTheGridSendsIt) {
    AddBattlefield();
    StubFormationGrid* grid = Grid({-30, 0, 0}, {1, 0, 0});
    // The stub now reports that it has placed the god. One request is then enough, and the god
    // must not choose a destination of its own afterwards.
    grid->arrangeResult = true;
    playerSide->CurrentArmyState = ArmyState::Defense;
    TroopGod* god = God(1, {0, 0, 0});
    god->SetFormationGrid(grid);
    god->SetCurrentBehaviour(TroopBehaviours::Patrol);
    const engine::Vector3 before = god->MoveDestination;
    god->DoPatrolBehaviour(fixedDt);
    EXPECT_EQ(grid->arrangeCalls, 1);
    EXPECT_NEAR(Dist(god->MoveDestination, before), 0.0f, 1e-4f) << "no wandering on top of the grid's order";
}

// Needs the formation grid's leader points.
TEST_F(GodTest, DefendingGodWithNothingToFightTakesALeaderPoint) {
    auto* go = engine::GameObject::Create("FormationGrid");
    go->transform().SetPosition({-30, 0, 0});
    go->transform().SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
    auto* grid = go->AddComponent<RectangleFormationGrid>();
    grid->SetSpacing({1.5f, 1.25f});
    // The real grid has to work out its positions before its leader points can be read; here it
    // does so without any warriors.
    grid->CalculateWarriorsDefPos({});
    TroopGod* god = God(1, {-20, 0, 0});
    god->SetFormationGrid(grid);
    god->SetCurrentBehaviour(TroopBehaviours::Defense);
    // 2000 strong and six in sight, so the god stays in defence and does not turn to patrol before
    // it can take a point.
    Allies(1, {-20, 0, 0}, {400, 400, 400, 400, 400});
    Judge(god);
    god->DoDefenceBehaviour(fixedDt);
    EXPECT_EQ(god->CurrentBehaviour(), TroopBehaviours::Defense);
    // Any leader point will do, so the closest one is measured. Starting from a huge distance
    // makes the test fail, and not pass by accident, if the grid has no points at all.
    float nearest = 1e9f;
    for (const engine::Vector3& p : grid->LeaderPositions()) nearest = std::min(nearest, Dist(god->MoveDestination, p));
    EXPECT_LE(nearest, 0.2f) << "it is sent to one of the leader points";
}

}  // namespace
}  // namespace hellas::test
