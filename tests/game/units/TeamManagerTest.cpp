/*
 * Exercises one side's TeamManager from the outside: castle and formation grid set-up, the troop
 * registry with its strength, damage and build counts, army orders, spawn points and look-ups in
 * the unit records. The fixture makes the manager for side 1 before each test, and a test that
 * registers or spawns troops calls InitializeCastle first. Troops are spawned through the battle
 * fixture, passed to RegisterTroop, and then judged by the behaviour, position or list entry they
 * end up with. Orders show in a troop's behaviour at once, while walking, garrisoning and going
 * back to the pool need Step or StepSeconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/EventDispatcher.h"
#include "game/units/Castle.h"
#include "game/units/RectangleFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// Side 1's manager with its anchor at x = -20 looking along +X; its castle stands on the anchor.
class TeamManagerTest : public BattleFixture {
protected:
    // The base templates are added first and stay in use, for a spawn without a template name and
    // for AnimatedUnit. BareWarrior is there because orders treat a TroopWarrior differently from
    // a plain Troop, and Bowman carries the name that the unit records are matched against.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        MakeKindTemplate<TroopWarrior>(pool, "BareWarrior");
        MakeKindTemplate<Troop>(pool, "Bowman");
    }

    // The base set-up has to run first, as the inherited bus is used right after it. The listener
    // is bound before a test can register a troop, so the count of builds starts at the first one.
    void SetUp() override {
        BattleFixture::SetUp();
        bus->RegisterListener(EventID::BuildTroop, EventCallback::Bind(this, &TeamManagerTest::OnBuildTroop));
        team = MakeManager(1, anchorAt, engine::Vector3::right);
    }

    // The transform is placed before the component is added, so the manager finds its anchor and
    // facing in place. The facing becomes the object's forward, which decides what counts as in
    // front of and behind the anchor.
    static TeamManager* MakeManager(std::uint8_t side, const engine::Vector3& at, const engine::Vector3& facing) {
        auto* go = engine::GameObject::Create(side == 1 ? "PlayerTeamManager" : "BotTeamManager");
        go->transform().SetPositionAndRotation(at, engine::Quaternion::LookRotation(facing));
        auto* m = go->AddComponent<TeamManager>();
        m->TeamIndex = side;
        return m;
    }

    // Plays the part of a castle already standing in the scene. Call it before InitializeCastle
    // with an empty name, which then keeps this castle as the side's own.
    Castle* PlaceCastle() {
        Castle* c = AddCastle(1, 1000, anchorAt);
        team->SetMainCastle(c);
        return c;
    }

    // Spawns on side 1 but does not register: a troop follows no order of the manager until the
    // test hands it to RegisterTroop.
    Troop* Plain(const engine::Vector3& at = {-10, 0, 0}, float hp = 100) {
        return SpawnUnit(Stats(hp), 1, at);
    }
    // The cast gives null if the template were not a TroopWarrior. The default spot is 2 along z
    // from that of Plain, so that one of each can be spawned without standing in the same place.
    TroopWarrior* Warrior(const engine::Vector3& at = {-10, 0, 2}, float hp = 100) {
        return dynamic_cast<TroopWarrior*>(SpawnUnit(Stats(hp), 1, at, {}, "BareWarrior"));
    }
    // The list holds handles, so the object behind each one is compared with the pointer asked
    // for.
    bool Registered(const Troop* t) const {
        const auto& l = team->ManagedTroops();
        return std::any_of(l.begin(), l.end(), [t](const auto& h) { return h.Get() == t; });
    }
    bool RegisteredWarrior(const Troop* t) const {
        const auto& l = team->ManagedWarriors();
        return std::any_of(l.begin(), l.end(), [t](const auto& h) { return h.Get() == t; });
    }
    void OnBuildTroop(engine::Component*, const std::any&) { ++builds; }

    // The side looks along +X from here, so behind the anchor means an x below -20.
    const engine::Vector3 anchorAt{-20, 0, 0};
    TeamManager* team = nullptr;
    int builds = 0;
};

TEST_F(TeamManagerTest, WithoutACastleTheGridIsARuntimeOneAtTheAnchor) {
    team->InitializeCastle("", 1000, 100, {});
    EXPECT_EQ(team->MainCastle(), nullptr);
    IFormationGrid* grid = team->FormationGrid();
    ASSERT_NE(grid, nullptr);
    engine::Transform* t = grid->InstanceTransform();
    EXPECT_EQ(t->gameObject()->name(), "RuntimeFormationGrid");
    EXPECT_NEAR(engine::Vector3::Distance(t->position(), anchorAt), 0.0f, 1e-4f);
    EXPECT_GT(engine::Vector3::Dot(t->forward(), engine::Vector3::right), 0.999f);
    EXPECT_FLOAT_EQ(grid->Spacing().x, 1.5f);
    EXPECT_FLOAT_EQ(grid->Spacing().y, 1.25f);

    team->InitializeCastle("", 1000, 100, {});
    EXPECT_EQ(team->FormationGrid(), grid) << "set up again, the side keeps its one runtime grid";

    // The battle controller hands each side's grid out by side number.
    auto* flow = engine::GameObject::Create("BattlefieldController")->AddComponent<BattlefieldController>();
    // Only the player's slot is filled. Side 2 then has no manager to ask, and 0 and 3 are not
    // sides at all, so all three must answer null.
    flow->PlayerTeamManager.Reset(team);
    EXPECT_EQ(flow->GetFormationGrid(1), grid);
    EXPECT_EQ(flow->GetFormationGrid(2), nullptr) << "no enemy manager yet";
    EXPECT_EQ(flow->GetFormationGrid(0), nullptr);
    EXPECT_EQ(flow->GetFormationGrid(3), nullptr);
}

TEST_F(TeamManagerTest, AnEmptyCastleNameKeepsTheSceneCastleAndAGridStandsInForAMissingOne) {
    Castle* placed = PlaceCastle();
    LogCapture log;
    team->InitializeCastle("", 1000, 100, {});
    EXPECT_EQ(team->MainCastle(), placed);
    ASSERT_NE(team->FormationGrid(), nullptr) << "warriors always get a grid";
    // The placed castle may or may not bring a grid, and both outcomes are pinned. Without one the
    // side falls back on another grid and logs it; with one the side must use exactly that grid.
    if (!placed->FormationGrid()) EXPECT_TRUE(log.Contains("has no formation grid"));
    else EXPECT_EQ(team->FormationGrid(), placed->FormationGrid());

    // The name by itself would ask for a spawn, so this call shows that the -1 wins over it and
    // that the castle kept from the first call stays.
    team->InitializeCastle("Castle", 1000, -1, {});
    EXPECT_EQ(team->MainCastle(), placed) << "a food below 0 spawns nothing";
}

// Army orders and what each troop kind does with them; a troop registered later follows too.
TEST_F(TeamManagerTest, ArmyOrdersReachTroopsAsBehaviours) {
    team->InitializeCastle("", 1000, 100, {});
    // One row for each order, with the behaviour it gives to a warrior and to another troop.
    // Attack is the only row where the two differ: warriors attack while the others hold in
    // Defense.
    struct Case {
        ArmyState state;
        TroopBehaviours warrior, other;
    };
    for (const Case& c : {Case{ArmyState::Attack, TroopBehaviours::Attack, TroopBehaviours::Defense},
                          Case{ArmyState::Entrench, TroopBehaviours::Evade, TroopBehaviours::Evade},
                          Case{ArmyState::Defense, TroopBehaviours::Defense, TroopBehaviours::Defense}}) {
        // Troops are spawned anew in each pass while those of earlier passes stay registered. This
        // pair is registered before the order is given, and the later pair after it, so both ways
        // of receiving an order are covered.
        TroopWarrior* w = Warrior();
        Troop* t = Plain();
        team->RegisterTroop(w);
        team->RegisterTroop(t);
        team->SetArmyState(c.state, true);
        EXPECT_EQ(team->CurrentArmyState, c.state);
        EXPECT_EQ(w->CurrentBehaviour(), c.warrior) << static_cast<int>(c.state);
        EXPECT_EQ(t->CurrentBehaviour(), c.other) << static_cast<int>(c.state);

        TroopWarrior* lateWarrior = Warrior();
        Troop* late = Plain();
        team->RegisterTroop(lateWarrior);
        team->RegisterTroop(late);
        EXPECT_EQ(lateWarrior->CurrentBehaviour(), c.warrior) << "registered under " << static_cast<int>(c.state);
        EXPECT_EQ(late->CurrentBehaviour(), c.other) << "registered under " << static_cast<int>(c.state);

        // Patrol is a behaviour that none of the three orders hands out, so an order that wrongly
        // reached this troop would show.
        Troop* loose = Plain();
        loose->SetCurrentBehaviour(TroopBehaviours::Patrol);
        team->SetArmyState(c.state, true);
        EXPECT_EQ(loose->CurrentBehaviour(), TroopBehaviours::Patrol) << "an unregistered troop follows no order";
    }
}

TEST_F(TeamManagerTest, TheSameOrderAgainChangesNothingUnlessForced) {
    team->InitializeCastle("", 1000, 100, {});
    TroopWarrior* w = Warrior();
    team->RegisterTroop(w);
    team->SetArmyState(ArmyState::Attack, false);
    ASSERT_EQ(w->CurrentBehaviour(), TroopBehaviours::Attack);
    // The behaviour is changed without the manager knowing. Otherwise a skipped order and a
    // repeated one would both leave Attack behind and could not be told apart.
    w->SetCurrentBehaviour(TroopBehaviours::Patrol);
    team->SetArmyState(ArmyState::Attack, false);
    EXPECT_EQ(w->CurrentBehaviour(), TroopBehaviours::Patrol) << "unforced, the same order does nothing";
    team->SetArmyState(ArmyState::Attack, true);
    EXPECT_EQ(w->CurrentBehaviour(), TroopBehaviours::Attack) << "forced, every troop is told again";
}

TEST_F(TeamManagerTest, DefenseHandsOutPointsAndBringsPatrollersInsideTheFormationBack) {
    team->InitializeCastle("", 1000, 100, {});
    TroopWarrior* w = Warrior({-25, 0, 0});
    team->RegisterTroop(w);
    auto* grid = dynamic_cast<RectangleFormationGrid*>(team->FormationGrid());
    ASSERT_NE(grid, nullptr);
    // The lone warrior must hold the first slot, (0, 0), although the test has not called
    // RefreshWarriorsDefPos yet.
    EXPECT_NEAR(engine::Vector3::Distance(w->DefensePosition, grid->GridPosition(0, 0)), 0.0f, 1e-4f)
        << "registering refreshes the points";

    // One patroller stands on a slot of the formation, the other at x = 10, which is 30 in front
    // of the anchor. The refresh must call back the first and leave the second on patrol.
    TroopWarrior* inside = Warrior(grid->GridPosition(2, 0));
    TroopWarrior* outside = Warrior({10, 0, 0});
    team->RegisterTroop(inside);
    team->RegisterTroop(outside);
    // Patrol is set after registering, because registering gives a troop the behaviour of the
    // current order and would overwrite it.
    inside->SetCurrentBehaviour(TroopBehaviours::Patrol);
    outside->SetCurrentBehaviour(TroopBehaviours::Patrol);
    team->RefreshWarriorsDefPos();
    EXPECT_EQ(inside->CurrentBehaviour(), TroopBehaviours::Defense);
    EXPECT_EQ(outside->CurrentBehaviour(), TroopBehaviours::Patrol);
}

TEST_F(TeamManagerTest, RegisteringCountsStrengthPostsABuildAndADeathLeavesBothLists) {
    team->InitializeCastle("", 1000, 100, {});
    TroopWarrior* w = Warrior({-10, 0, 2}, 200);
    Troop* t = Plain({-10, 0, 0}, 100);
    // With a strength of 0 the sums and the drop checked below would hold even if nothing were
    // counted.
    ASSERT_GT(w->EstimatedStrength(), 0);
    team->RegisterTroop(w);
    team->RegisterTroop(t);
    EXPECT_EQ(builds, 2);
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), static_cast<float>(w->EstimatedStrength() + t->EstimatedStrength()));
    EXPECT_TRUE(RegisteredWarrior(w));
    EXPECT_FALSE(RegisteredWarrior(t));

    // Hits on registered troops add up until the counter is cleared.
    w->TakeDamage(t, 30, 0);
    EXPECT_FLOAT_EQ(team->AllTroopsDamageTaken(), 30.0f);
    team->ClearTroopsDamageCounter();
    EXPECT_FLOAT_EQ(team->AllTroopsDamageTaken(), 0.0f);

    // Both values are read after the first hit and before the fatal one, so the drop is measured
    // against what the warrior was worth just before it died.
    const float strengthAtDeath = static_cast<float>(w->EstimatedStrength());
    const float before = team->AllTroopsStrength();
    w->TakeDamage(t, 1e6f, 0);
    Step();
    EXPECT_FALSE(Registered(w));
    EXPECT_FALSE(RegisteredWarrior(w));
    EXPECT_TRUE(Registered(t));
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), before - strengthAtDeath);
    // Sinking and going back to the pool later lets go of nothing twice.
    StepSeconds(20);
    // If the return to the pool unregistered the warrior again, its strength would be taken off
    // twice and the total would fall below that of the one troop left.
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), static_cast<float>(t->EstimatedStrength()));
}

TEST_F(TeamManagerTest, ATroopLeavingTheFieldAliveIsUnregisteredAndRegistersAgainWhenReused) {
    team->InitializeCastle("", 1000, 100, {});
    Troop* t = Plain();
    team->RegisterTroop(t);
    ASSERT_TRUE(Registered(t));
    // Nothing dies here: switching the object off must be enough to take the troop out of the list
    // and its strength out of the total, without a step in between.
    t->gameObject()->SetActive(false);
    EXPECT_FALSE(Registered(t));
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), 0.0f);
    team->UnregisterTroop(t);
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), 0.0f) << "letting go twice changes nothing";

    Step();  // the pool takes it back
    Troop* again = Plain();
    // The rest of the test looks for traces of the first life, which only means something when the
    // very same object comes back.
    ASSERT_EQ(again, t) << "the pool hands out the same instance";
    LogCapture log;
    team->RegisterTroop(again);
    EXPECT_FALSE(log.Contains("is registered"));
    EXPECT_TRUE(Registered(again));
    EXPECT_EQ(again->CurrentBehaviour(), TroopBehaviours::Defense);
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), static_cast<float>(again->EstimatedStrength()));
    // A hook left over from the first life would count this hit a second time and give 20.
    again->TakeDamage(nullptr, 10, 0);
    EXPECT_FLOAT_EQ(team->AllTroopsDamageTaken(), 10.0f) << "one hook per life, so one count per hit";
}

TEST_F(TeamManagerTest, RegisteringTwiceLogsAWarningAndChangesNothing) {
    team->InitializeCastle("", 1000, 100, {});
    Troop* t = Plain();
    team->RegisterTroop(t);
    const float strength = team->AllTroopsStrength();
    // Capture starts after the first registration, so the warning can only come from the second.
    LogCapture log;
    team->RegisterTroop(t);
    EXPECT_TRUE(log.Contains("Warning: Troop BareUnit is registered."));
    EXPECT_EQ(team->ManagedTroops().size(), 1u);
    EXPECT_EQ(builds, 1);
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), strength);
    t->TakeDamage(nullptr, 10, 0);
    EXPECT_FLOAT_EQ(team->AllTroopsDamageTaken(), 10.0f) << "hooked once";
}

TEST_F(TeamManagerTest, EntrenchSendsEveryoneWalkingToTheCastle) {
    Castle* castle = PlaceCastle();
    team->InitializeCastle("", 1000, 100, {});
    // The three start between about 12 and 15 units from the castle at x = -20, and ten seconds
    // must be enough for the walk.
    std::vector<Troop*> troops = {Plain({-8, 0, 3}), Plain({-6, 0, -3}), Warrior({-5, 0, 0})};
    for (Troop* t : troops) team->RegisterTroop(t);
    team->SetArmyState(ArmyState::Entrench, true);
    StepSeconds(10);
    // With the 0.3 added in the check below, a troop may end up at most 0.85 beyond the castle's
    // collider radius.
    const float reach = castle->ColliderRadius() + 0.4f + 0.15f;
    for (Troop* t : troops) {
        EXPECT_EQ(t->MainCastle(), castle) << "a troop's home is its side's castle";
        EXPECT_LE(engine::Vector3::Distance(t->Position(), castle->Position()), reach + 0.3f);
    }
}

TEST_F(TeamManagerTest, WithoutACastleATroopHasNoHomeToFallBackTo) {
    team->InitializeCastle("", 1000, 100, {});
    Troop* t = Plain({-8, 0, 0});
    team->RegisterTroop(t);
    team->SetArmyState(ArmyState::Entrench, true);
    StepSeconds(2);
    EXPECT_EQ(t->MainCastle(), nullptr);
    // With no home to walk to, the Entrench order must leave the troop within 0.05 of where it was
    // spawned.
    EXPECT_NEAR(t->Position().x, -8.0f, 0.05f);
    // A castle of the other side is nobody's home here.
    Castle* enemy = AddCastle(2, 1000, {20, 0, 0});
    EXPECT_EQ(t->MainCastle(), nullptr);
    // Setting the enemy castle by hand must be refused as well, not just left undone by the
    // automatic look-up.
    t->SetMainCastle(enemy);
    EXPECT_EQ(t->MainCastle(), nullptr);
}

TEST_F(TeamManagerTest, SpawnPointsWithoutACastleLieBehindTheAnchor) {
    team->InitializeCastle("", 1000, 100, {});
    // The point may lie anywhere within 2.5 to either side of the anchor, so it is asked for fifty
    // times. Its depth is fixed: facing +X, 4.5 behind x = -20 is -24.5.
    for (int i = 0; i < 50; ++i) {
        const engine::Vector3 p = team->GetSpawnPos();
        EXPECT_NEAR(p.x, anchorAt.x - 4.5f, 1e-4f);
        EXPECT_LE(std::abs(p.z), 2.5f + 1e-4f);
    }
}

TEST_F(TeamManagerTest, RecordLookUpsMatchTheTemplateNameExactlyAndTheFirstWins) {
    UnitRoammingData bowman;
    bowman.SetPrefabName("Bowman");
    bowman.talentLevels = std::vector<std::int32_t>{1, 2, 3};
    bowman.SetEquipedCostumeType(TroopClothSets::None);
    bowman.ApplySkinArtifact = false;
    bowman.PriorityUnitType = PriorityUnitType::Hoplite;
    // Same name, different talents: the levels that come back tell which of the two records was
    // used.
    UnitRoammingData second = bowman;
    second.talentLevels = std::vector<std::int32_t>{9};
    UnitRoammingData hunter;
    hunter.SetPrefabName("Hunter");
    team->InitializeUnitsData({bowman, second, hunter});

    const UnitRoammingData* found = team->TryGetUnitRoammingDataAlly(AllTroopName::Bowman);
    ASSERT_NE(found, nullptr) << "the player's record of that kind";
    EXPECT_EQ(found->talentLevels, bowman.talentLevels) << "the first record wins";
    EXPECT_EQ(team->TryGetUnitRoammingDataAlly(AllTroopName::Priest), nullptr);
    const std::string name = "Bowman";
    ASSERT_NE(team->TryGetTalentLevels(name), nullptr);
    EXPECT_EQ(*team->TryGetTalentLevels(name), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(team->TryGetApplySkinArtifact(name));
    EXPECT_EQ(team->TryGetPriorityUnit(name), PriorityUnitType::Hoplite);
    EXPECT_EQ(team->TryGetTalentLevels("bowman"), nullptr) << "case counts";
    // A name without a record gives the neutral answers: no cloth set, no skin artifact and the
    // default priority.
    EXPECT_EQ(team->TryGetEquipedClothSet("Nobody"), TroopClothSets::None);
    EXPECT_FALSE(team->TryGetApplySkinArtifact("Nobody"));
    EXPECT_EQ(team->TryGetPriorityUnit("Nobody"), PriorityUnitType::Default);

    TeamManager* bot = MakeManager(2, {20, 0, 0}, engine::Vector3::left);
    bot->InitializeUnitsData({bowman});
    EXPECT_EQ(bot->TryGetUnitRoammingDataAlly(AllTroopName::Bowman), nullptr) << "only the player's side";
    EXPECT_NE(bot->TryGetTalentLevels("Bowman"), nullptr) << "the enemy's own records still give talents";
}

// With the unit manager and castles of the full battle in the fixture.
TEST_F(TeamManagerTest, SpawnedTroopsComeFromTheRecordsAndRegisterOnlyWhenAsked) {
    UnitManager* units = UnitManager::Instance();
    ASSERT_NE(units, nullptr) << "the battle fixture carries a unit manager";
    team->InitializeCastle("", 1000, 100, {});
    UnitRoammingData bowman;
    bowman.SetPrefabName("Bowman");
    bowman.PriorityUnitType = PriorityUnitType::Hoplite;
    // The records must be loaded before the spawn, since the troop takes its priority unit from
    // the one that matches its name.
    team->InitializeUnitsData({bowman});

    Troop* t = team->SpawnTroop(AllTroopName::Bowman, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "Bowman");
    EXPECT_EQ(t->TeamIndex(), 1);
    EXPECT_EQ(t->PriorityUnit(), PriorityUnitType::Hoplite);
    EXPECT_TRUE(Registered(t));
    EXPECT_EQ(builds, 1);

    Troop* reinforcement = team->SpawnTroop(AllTroopName::Bowman, false);
    ASSERT_NE(reinforcement, nullptr);
    EXPECT_FALSE(Registered(reinforcement));
    EXPECT_FLOAT_EQ(team->AllTroopsStrength(), static_cast<float>(t->EstimatedStrength()));
    // The depth is -20 - 5 = -25, half a unit further back than the points GetSpawnPos gives in a
    // test without a castle.
    EXPECT_NEAR(reinforcement->Position().x, anchorAt.x - 5.0f, 1e-4f) << "5 behind the anchor";
    EXPECT_LE(std::abs(reinforcement->Position().z), 2.5f + 1e-4f);
    EXPECT_GT(engine::Vector3::Dot(reinforcement->transform().forward(), engine::Vector3::right), 0.999f);
}

TEST_F(TeamManagerTest, TheCastleIsSpawnedAtTheAnchorAndLendsItsGrid) {
    ASSERT_NE(UnitManager::Instance(), nullptr) << "the battle fixture carries a unit manager";
    team->InitializeCastle("Castle", 3000, 150, {});
    Castle* castle = team->MainCastle();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->TeamIndex(), 1);
    EXPECT_NEAR(engine::Vector3::Distance(castle->Position(), anchorAt), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(castle->RuntimeBattleStats().hitPoint, 3000.0f);
    ASSERT_NE(team->FormationGrid(), nullptr);
    // A castle template without a grid is no failure here: the side must have a grid either way,
    // with the same spacing of 1.5 along x.
    if (castle->FormationGrid()) {
        EXPECT_EQ(team->FormationGrid(), castle->FormationGrid()) << "the castle's own grid";
    }
    EXPECT_FLOAT_EQ(team->FormationGrid()->Spacing().x, 1.5f);
}

// With the castle's garrison in: troops are taken in, hidden, and let out when the order changes.
TEST_F(TeamManagerTest, EntrenchedTroopsHideInTheCastleAndLeaveThroughTheGate) {
    Castle* castle = PlaceCastle();
    team->InitializeCastle("", 1000, 100, {});
    std::vector<Troop*> troops;
    for (int i = 0; i < 3; ++i) troops.push_back(SpawnUnit(Stats(100), 1, {-8.0f + i, 0, 0}, {}, "AnimatedUnit"));
    for (Troop* t : troops) team->RegisterTroop(t);
    team->SetArmyState(ArmyState::Entrench, true);
    StepSeconds(10);
    for (Troop* t : troops) {
        EXPECT_TRUE(t->IsThisEntrenced());
        EXPECT_FALSE(t->IsThisValidForAttack()) << "a troop inside cannot be targeted";
    }
    EXPECT_EQ(castle->ImportPopulationCount(), 3);

    // No force is needed, because Defense differs from the Entrench order in effect.
    team->SetArmyState(ArmyState::Defense, false);
    // Three troops at one per tenth of a second need about 0.3 seconds, so a full second leaves
    // room to spare.
    StepSeconds(1);
    for (Troop* t : troops) EXPECT_FALSE(t->IsThisEntrenced()) << "out through the gate, one per tenth of a second";
    EXPECT_EQ(castle->ImportPopulationCount(), 0);
}

}  // namespace
}  // namespace hellas::test
