/*
 * Plays castles through simulated game time and checks four linked areas: food and the spawn
 * queue, population, the garrison with its wall archers, and damage up to collapse and reuse. The
 * usual path is to spawn a laid-out castle, give it orders, troops or blows, advance frames with
 * Step or StepSeconds, and then read its counters. Orders pay on entry, are prepared by the
 * castle's loop and leave the queue when taken or cancelled. The later fixture adds a unit manager
 * and two team managers, so that an order can be followed until its troop stands in the field and
 * belongs to a team.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ModelRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/abilities/Ability.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/GameDataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/devtools/KelvaranMiscMenu.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/LayerConstants.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/CastlePool.h"
#include "game/units/IFormationGrid.h"
#include "game/units/TeamManager.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopPool.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"
#include "harness/BattleFixture.h"

// A skill that counts its casts, to see what troops spend skills on.
class SiegeTestSkill : public Ability {
    HELLAS_COMPONENT(SiegeTestSkill)
public:
    int starts = 0;
    // The skill itself does not hold back, so a count of zero points to the caster's choice and
    // not to the skill.
    bool CheckIsReady() override { return true; }
    void OnStart() override { ++starts; }
};
HELLAS_REGISTER_COMPONENT(SiegeTestSkill, Ability)

namespace hellas::test {
namespace {

class CastleTest : public BattleFixture {
protected:
    // Timings are checked to within a few frames: the first one is counted in the frame an
    // order is taken, the last when the loop next looks.
    static constexpr int kFrames = 4;

    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        MakeUnitTemplate(pool, "Hunter");
        MakeUnitTemplate(pool, "SwordMan");
        // Warriors with a model, so that hiding one inside the walls shows; "Bowman" is the
        // castles' own guard.
        for (const char* name : {"WallArcher", "Bowman"}) {
            auto* archer = engine::GameObject::Create(name, pool);
            // The object goes inactive before its components are added, so they join a dormant
            // template and not a unit live on the field.
            archer->SetActive(false);
            auto* capsule = archer->AddComponent<engine::CharacterController>();
            capsule->radius = 0.4f;
            capsule->height = 2.0f;
            // With a height of 2 and the centre at 1, the capsule spans y from 0 to 2, so the
            // archer's origin is at its feet.
            capsule->center = {0, 1, 0};
            engine::GameObject::Create("Model", archer)->AddComponent<engine::Animator>();
            archer->AddComponent<TroopWarrior>();
        }
        auto* skill = MakeAnimatedTemplate(pool, "Sapper")->AddComponent<SiegeTestSkill>();
        skill->SetCooldown(20);
        // Range 8 covers the 6 units between sapper and castle in the skill test, so distance
        // cannot explain a skill kept back there.
        skill->SetCastRange(8);
    }

    // Castles made here have 1000 hit points, which is why a single blow of 5000 fells them
    // throughout the tests.
    Castle* Fortress(std::int32_t food = 1000, std::uint8_t team = 1, const engine::Vector3& at = {-20, 0, 0}) {
        return SpawnLaidOutCastle(team, 1000, at, food);
    }
    // A troop of that template and population, counted by the castle as its spawn would be.
    Troop* Registered(Castle* castle, std::int32_t population, const std::string& templateName = "Hunter") {
        Troop* t = SpawnUnit(Stats(100), castle->TeamIndex(), {0, 0, 0}, {}, templateName);
        // The population goes in before the castle is told of the troop, so the castle counts this
        // value and not the template's. The troop bypasses the queue: no food is spent and no
        // order is counted.
        t->population = population;
        castle->RegisterTroop(t);
        return t;
    }
    void Kill(Unit* u) {
        u->Suicide();
        Step();
    }
    // Seconds of game time until the castle's queue is empty; -1 when it is not within the limit.
    double SecondsUntilQueueEmpty(Castle* castle, double limit) {
        // The queue is looked at before each step, so one that is empty on entry gives 0. The loop
        // allows two frames beyond the limit (a limit worth 100 steps runs 102) and looks once
        // more at the end. An order also leaves the queue by being cancelled, so an empty queue
        // alone does not prove that a troop was produced.
        const double start = engine::Time::time();
        for (int i = 0; i < static_cast<int>(limit / fixedDt) + 2; ++i) {
            if (castle->QueuedOrders() == 0) return engine::Time::time() - start;
            Step();
        }
        return castle->QueuedOrders() == 0 ? engine::Time::time() - start : -1.0;
    }
    // Creates the controller on first use and reuses it later; a second call replaces the stage.
    // Callers fill in the fields after the stage is already set, and the reference is good for as
    // long as the controller holds that stage.
    StageScenarioScriptableObject& WithStage() {
        if (!controller) controller = engine::GameObject::Create("BattlefieldController")->AddComponent<BattlefieldController>();
        auto stage = std::make_shared<StageScenarioScriptableObject>();
        StageScenarioScriptableObject& ref = *stage;
        controller->SetStageData(stage);
        return ref;
    }
    // The player's fortress under a stage that shows an archer per 3 of garrison, 5 at the most.
    Castle* StagedFortress() {
        StageScenarioScriptableObject& s = WithStage();
        s.numberDefenseAllyPerUnit = 3;
        s.limitNumberDefenseAlly = 5;
        return Fortress();
    }
    // A unit that is not a TroopWarrior comes back as null instead of failing here. Shown skips
    // nulls, so such a mistake would appear as a count that is too low.
    std::vector<TroopWarrior*> Archers(Castle* castle, int n) {
        std::vector<TroopWarrior*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(dynamic_cast<TroopWarrior*>(
                SpawnUnit(Stats(100), castle->TeamIndex(), castle->Position() + engine::Vector3(0, 4, 0), {}, "WallArcher")));
        return out;
    }
    // Goes by the entrenched flag alone: an archer hidden inside the walls carries it, one
    // standing on them does not. Health is not looked at, so a dead archer without the flag would
    // still be counted.
    static int Shown(const std::vector<TroopWarrior*>& archers) {
        int n = 0;
        for (TroopWarrior* a : archers)
            if (a && !a->IsThisEntrenced()) ++n;
        return n;
    }

    // Null until WithStage or a derived SetUp fills it, so a plain castle test runs with no battle
    // controller of its own making.
    BattlefieldController* controller = nullptr;
};

// ---- food ----

TEST_F(CastleTest, OrdersArePaidWhenTakenAndRefusedWhenTheStockIsShort) {
    // The price equals the stock exactly, which tests the edge: 100 of 100 is enough, and with 0
    // left even a price of 1 is refused.
    Castle* castle = Fortress(100);
    EXPECT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 5.0f, 100, 1));
    EXPECT_EQ(castle->ManufacturedFoods, 0);
    EXPECT_FALSE(castle->OrderSpawn(AllTroopName::Hunter, 5.0f, 1, 1));
    EXPECT_EQ(castle->QueuedOrders(), 1u) << "a refused order leaves the queue as it was";
    EXPECT_EQ(castle->SpawnOrderCounts[static_cast<int>(AllTroopName::Hunter)], 1);
    // With true the count takes in queued orders as well as living troops, with false the troops
    // alone. One order and no troop therefore read 1 and 0.
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::Hunter, true), 1);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::Hunter, false), 0);

    EXPECT_FALSE(castle->TryUseAvailableFood(1));
    castle->ManufacturedFoods = 5;
    EXPECT_TRUE(castle->TryUseAvailableFood(5));
    EXPECT_EQ(castle->ManufacturedFoods, 0);
}

TEST_F(CastleTest, DeliveredFoodRoundsHalvesToEven) {
    Castle* castle = Fortress(0);
    auto* hunter = engine::GameObject::Create("Hunter")->AddComponent<TroopHunter>();
    // Ties go to the even neighbour: 49.5 rises to 50 while 48.5 drops to 48 and 2.5 to 2.
    // Rounding halves up would give 49 and 3 for the last two. The 48.6 row is no tie and simply
    // goes to the nearest number.
    const struct {
        float load;
        int added;
    } cases[] = {{49.5f, 50}, {48.5f, 48}, {48.6f, 49}, {2.5f, 2}, {0.0f, 0}};
    for (const auto& c : cases) {
        castle->ManufacturedFoods = 0;
        hunter->HoldingFoods = c.load;
        castle->TakeManufacturedFood(hunter);
        EXPECT_EQ(castle->ManufacturedFoods, c.added) << "load " << c.load;
        EXPECT_EQ(hunter->HoldingFoods, 0.0f);
    }
}

TEST_F(CastleTest, TheImbalanceSwitchMakesEveryOrderCostOneAndTakeATenth) {
    const bool showLog = Log::isShowLog;  // the start-up object applies its own switch
    auto* setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    setup->SetIsTest(true);
    KelvaranMiscMenu::SetIsImbalanceEnable(true);
    Castle* castle = Fortress(3);
    EXPECT_TRUE(castle->OrderSpawn(AllTroopName::Cyclops, 30.0f, 250, 3));
    EXPECT_TRUE(castle->OrderSpawn(AllTroopName::Cyclops, 30.0f, 250, 3));
    // Two orders at 1 each leave 3 - 2 = 1, though each asked for 250.
    EXPECT_EQ(castle->ManufacturedFoods, 1);
    castle->RemoveSpawn(AllTroopName::Cyclops);
    EXPECT_EQ(castle->ManufacturedFoods, 3) << "each order refunds the 1 it paid";

    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Cyclops, 30.0f, 250, 3));
    // The tenth is a tenth of a second, not of the 30 seconds asked for: 3 seconds would overrun
    // the limit of 1.0 and come back as -1, failing the check that the time is above 0.
    const double took = SecondsUntilQueueEmpty(castle, 1.0);
    EXPECT_GT(took, 0.0);
    EXPECT_LE(took, 0.1 + kFrames * fixedDt);

    setup->SetIsTest(false);
    EXPECT_FALSE(KelvaranMiscMenu::IsImbalanceEnable()) << "only a test build honours the switch";
    EXPECT_TRUE(castle->OrderSpawn(AllTroopName::Cyclops, 30.0f, 2, 3));
    EXPECT_EQ(castle->ManufacturedFoods, 1);
    // Both switches are static and outlast this fixture; left changed, they would alter prices or
    // logging in tests that run later in the same process.
    KelvaranMiscMenu::SetIsImbalanceEnable(false);
    Log::isShowLog = showLog;
}

// ---- the spawn loop ----

TEST_F(CastleTest, TheSpawnTimeReductionIsClampedAtFourFifths) {
    // The time is the order's seconds times one minus the reduction, with the reduction held at
    // 0.8 or less. Thus 0.5 gives 5 seconds, and 0.9 gives 10 * 0.2 = 2. Without the clamp 0.9
    // would give 1 second, and 1.5 a negative time.
    const struct {
        float reduce;
        double seconds;
    } cases[] = {{0.0f, 10.0}, {0.5f, 5.0}, {0.9f, 2.0}, {1.5f, 2.0}};
    for (const auto& c : cases) {
        Castle* castle = Fortress();
        UnitBattleStats s;
        // The castle gets a fresh set of base stats, so its hit points have to be given again
        // beside the reduction.
        s.hitPoint = 1000;
        s.reduceSpawnTimePercent = c.reduce;
        castle->SetBattleBaseStats(s);
        ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 10.0f, 50, 1));
        EXPECT_NEAR(SecondsUntilQueueEmpty(castle, 12.0), c.seconds, kFrames * fixedDt) << "reduction " << c.reduce;
        // Deactivating the castle and stepping a frame gives it back to its pool, so the next
        // round starts without a second castle at work.
        castle->SetActive(false);
        Step();
    }
}

TEST_F(CastleTest, AnOrderOfNoTimeIsTakenWithoutAPreparingFrame) {
    Castle* castle = Fortress();
    // OrderSpawn starts the loop within the call and the loop runs up to its first wait. With
    // nothing to prepare, that carries the order all the way out of the queue before the call
    // returns.
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 0.0f, 50, 1));
    EXPECT_EQ(castle->QueuedOrders(), 0u) << "taken inside the call that queued it";
    EXPECT_EQ(castle->SpawnOrderPreps[static_cast<int>(AllTroopName::Hunter)], 0.0f);
    EXPECT_TRUE(castle->IsSpawning()) << "the loop still waits out the frame";
    Step(2);
    EXPECT_FALSE(castle->IsSpawning());
}

TEST_F(CastleTest, ProgressShowsThePreparedShareAndPauseHoldsIt) {
    Castle* castle = Fortress();
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::SwordMan, 10.0f, 50, 1));
    const auto i = static_cast<int>(AllTroopName::SwordMan);
    StepSeconds(2.5);
    // 2.5 of 10 seconds is a share of 0.25; the tolerance of 0.01 stands for a tenth of a second
    // of work.
    EXPECT_NEAR(castle->SpawnOrderPreps[i], 0.25f, 0.01f);
    laidOutCastlePool->SetIsPause(true);
    const float held = castle->SpawnOrderPreps[i];
    StepSeconds(3);
    EXPECT_EQ(castle->SpawnOrderPreps[i], held) << "paused units prepare nothing and keep the shown value";
    laidOutCastlePool->SetIsPause(false);
    StepSeconds(1);
    // 0.25 plus 1 of 10 seconds is 0.35. Had the 3 paused seconds counted, the share would be
    // about 0.65.
    EXPECT_NEAR(castle->SpawnOrderPreps[i], 0.35f, 0.01f);
}

TEST_F(CastleTest, AFinishedOrderWaitsAtThePopulationCapUntilADeathFreesRoom) {
    Castle* castle = Fortress();
    int posts = 0, lastPosted = -1;
    bus->RegisterListener(EventID::PopulationChange,
                          EventCallback::Lambda(this, &posts, [&](engine::Component* sender, const EventParam& p) {
                              EXPECT_EQ(sender, castle);
                              ++posts;
                              // any_cast demands the exact type: a count posted as another integer
                              // type would throw here, so listeners depend on the sender posting
                              // std::int32_t.
                              lastPosted = std::any_cast<std::int32_t>(p);
                          }));
    // One troop weighing 50 fills the cap of 50 by itself, which shows that the cap is measured in
    // population and not in heads.
    Troop* crowd = Registered(castle, 50);
    EXPECT_EQ(castle->PopulationCount, 50);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(lastPosted, 50);

    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::SwordMan, 1.0f, 50, 1));
    StepSeconds(3);
    EXPECT_EQ(castle->QueuedOrders(), 1u) << "no room at 50 of 50";
    // A lack of room does not stop the preparing: the share runs up to 1, and then the order stays
    // at the head of the queue, still paid for.
    EXPECT_GE(castle->SpawnOrderPreps[static_cast<int>(AllTroopName::SwordMan)], 1.0f);

    Kill(crowd);
    EXPECT_EQ(castle->PopulationCount, 0);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(lastPosted, 0);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::Hunter, false), 0) << "the dead leave the count at once";
    // A couple of frames are enough because the order is already prepared; it does not spend its
    // second again once there is room.
    Step(2);
    EXPECT_EQ(castle->QueuedOrders(), 0u);
}

TEST_F(CastleTest, TheLoopTestsRoomWithTheSlotsOfTheOrderThatStartedIt) {
    // At 49 of 50 a 3-slot order is taken when a 1-slot order started the loop, and held when it
    // started the loop itself.
    for (const int starterSlots : {1, 3}) {
        Castle* castle = Fortress();
        Registered(castle, 49);
        ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 1.0f, 50, starterSlots));
        const std::uint32_t starter = castle->LastOrderId();
        ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Cyclops, 1.0f, 50, 3));
        // The loop goes on after its first order is cancelled and keeps that order's slot count
        // for the room test. With 1 it finds 49 + 1 = 50 and takes the Cyclops; with 3 it finds 49
        // + 3 = 52 and holds it. Restarting the loop on a cancel, or reading the slots of the
        // order at the head, would change the first result.
        EXPECT_TRUE(castle->CancelOrder(starter));
        StepSeconds(2);
        EXPECT_EQ(castle->QueuedOrders(), starterSlots == 1 ? 0u : 1u) << "loop started with " << starterSlots;
        castle->SetActive(false);
        Step();
    }
}

TEST_F(CastleTest, CancellingAtAnyStageKeepsTheTroopFromSpawningAndRefundsIt) {
    enum class Stage { Preparing, AboutToFinish, WaitingForRoom, Queued };
    for (const Stage stage : {Stage::Preparing, Stage::AboutToFinish, Stage::WaitingForRoom, Stage::Queued}) {
        Castle* castle = Fortress(100);
        // The crowd weighs 50 just for the stage that needs a full castle; at 0 it takes up no
        // room in the others.
        Troop* crowd = Registered(castle, stage == Stage::WaitingForRoom ? 50 : 0);
        int spawned = 0;
        castle->OrderSpawn(AllTroopName::Hunter, 1.0f, 30, 1, [&](Troop*) { ++spawned; });
        // In the Queued stage the line is Hunter, SwordMan, Hunter, so cancelling by name has to
        // reach past the middle order as well as remove the one being prepared.
        if (stage == Stage::Queued) castle->OrderSpawn(AllTroopName::SwordMan, 1.0f, 20, 1);
        castle->OrderSpawn(stage == Stage::Queued ? AllTroopName::Hunter : AllTroopName::SwordMan, 1.0f,
                           stage == Stage::Queued ? 30 : 20, 1);
        EXPECT_EQ(castle->ManufacturedFoods, 100 - 30 - (stage == Stage::Queued ? 50 : 20));
        if (stage == Stage::Preparing) StepSeconds(0.5);
        // This stops one frame short of the order's full second, so the cancel lands just before
        // the order would be taken.
        if (stage == Stage::AboutToFinish) Step(static_cast<int>(1.0 / fixedDt) - 1);
        if (stage == Stage::WaitingForRoom) StepSeconds(2);

        castle->RemoveSpawn(AllTroopName::Hunter);
        // The stages meet at the same stock: 100 - 30 - 20 = 50 plus one refund of 30, or 100 - 30
        // - 20 - 30 = 20 plus two refunds of 30. Both come to 80, with the SwordMan still paid.
        EXPECT_EQ(castle->ManufacturedFoods, 100 - 20) << "every order of the name refunds what it paid";
        EXPECT_EQ(castle->SpawnOrderCounts[static_cast<int>(AllTroopName::Hunter)], 0);
        EXPECT_EQ(castle->QueuedOrders(), 1u);
        // Room is freed after the cancel, so that a Hunter order still held by the loop would now
        // go through and show up in the spawn count.
        if (crowd->IsAlive() && stage == Stage::WaitingForRoom) Kill(crowd);
        StepSeconds(0.5);
        EXPECT_GT(castle->SpawnOrderPreps[static_cast<int>(AllTroopName::SwordMan)], 0.0f)
            << "the next order is prepared instead";
        EXPECT_EQ(spawned, 0);
        castle->SetActive(false);
        Step();
    }
}

TEST_F(CastleTest, CancellingOneOrderByIdLeavesTheOthersOfItsName) {
    Castle* castle = Fortress(100);
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 2.0f, 30, 1));
    // LastOrderId is overwritten by the next order, so it must be read right after the order it is
    // meant for.
    const std::uint32_t first = castle->LastOrderId();
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 2.0f, 20, 1));
    const std::uint32_t second = castle->LastOrderId();
    EXPECT_NE(first, second);
    StepSeconds(1);
    EXPECT_TRUE(castle->CancelOrder(second));
    EXPECT_FALSE(castle->CancelOrder(second)) << "gone already";
    // 100 - 30 - 20 leaves 50, and the refund of the second order makes 70. A refund of the first
    // order's price would give 80.
    EXPECT_EQ(castle->ManufacturedFoods, 70);
    EXPECT_EQ(castle->SpawnOrderCounts[static_cast<int>(AllTroopName::Hunter)], 1);
    const double left = SecondsUntilQueueEmpty(castle, 3.0);
    EXPECT_NEAR(left, 1.0, kFrames * fixedDt) << "the first order kept its progress";
}

TEST_F(CastleTest, ANameOrderedAgainAfterACancelIsPreparedInFull) {
    Castle* castle = Fortress(100);
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 2.0f, 10, 1));
    StepSeconds(1);
    castle->RemoveSpawn(AllTroopName::Hunter);
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 2.0f, 10, 1));
    // The cancelled order had 1 of its 2 seconds behind it. If the loop carried that share or its
    // running wait over to the new order of the same name, this would come out near 1.
    EXPECT_NEAR(SecondsUntilQueueEmpty(castle, 4.0), 2.0, kFrames * fixedDt);

    // Orders of no time cancelled and queued again within one frame: the loop still yields.
    for (int i = 0; i < 3; ++i) {
        castle->OrderSpawn(AllTroopName::Hunter, 0.0f, 10, 1);
        castle->RemoveSpawn(AllTroopName::Hunter);
    }
    castle->OrderSpawn(AllTroopName::Hunter, 0.0f, 10, 1);
    Step(3);
    EXPECT_EQ(castle->QueuedOrders(), 0u);
    EXPECT_FALSE(castle->IsSpawning());
}

TEST_F(CastleTest, AnOrderTakenBeforeTheCastleIsEnabledIsWorkedOnceItIs) {
    auto* go = engine::GameObject::Create("AwayCastle");
    // The object is inactive before the castle component goes on, so the castle can take an order
    // without having been enabled. Payment happens at once, but the loop waits for SetActive(true)
    // and the full second is counted from there.
    go->SetActive(false);
    go->AddComponent<engine::CharacterController>();
    auto* castle = go->AddComponent<Castle>();
    castle->ManufacturedFoods = 50;
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 1.0f, 50, 1));
    EXPECT_EQ(castle->ManufacturedFoods, 0);
    EXPECT_FALSE(castle->IsSpawning());
    go->SetActive(true);
    EXPECT_TRUE(castle->IsSpawning());
    EXPECT_GT(SecondsUntilQueueEmpty(castle, 2.0), 0.9);
}

TEST_F(CastleTest, ADestroyedCastleRefusesOrdersAndStopsItsLoop) {
    Castle* castle = Fortress(100);
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 2.0f, 10, 1));
    StepSeconds(0.5);
    castle->TakeDamage(nullptr, 5000, 0);
    Step();
    EXPECT_TRUE(castle->IsDestroyed());
    EXPECT_FALSE(castle->IsSpawning());
    const float held = castle->SpawnOrderPreps[static_cast<int>(AllTroopName::Hunter)];
    StepSeconds(3);
    EXPECT_EQ(castle->SpawnOrderPreps[static_cast<int>(AllTroopName::Hunter)], held);
    EXPECT_FALSE(castle->OrderSpawn(AllTroopName::Hunter, 1.0f, 10, 1));
    // 100 - 10 = 90: the order under way when the castle fell is not refunded, and the refused one
    // is not charged.
    EXPECT_EQ(castle->ManufacturedFoods, 90);
    EXPECT_TRUE(castle->gameObject()->activeSelf()) << "the wreck stays on the field";
}

// ---- population ----

TEST_F(CastleTest, RegisteredTroopsAreCountedByNameUntilTheyDie) {
    Castle* castle = Fortress();
    Troop* a = Registered(castle, 1, "Hunter");
    Registered(castle, 1, "Hunter");
    Troop* sword = Registered(castle, 2, "SwordMan");
    // Population adds up weights, 1 + 1 + 2 = 4, while the counts by name add up heads, 2 Hunters
    // and 1 SwordMan. A death takes off the weight in one and a single head in the other.
    EXPECT_EQ(castle->PopulationCount, 4);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::Hunter, false), 2);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::SwordMan, false), 1);
    Kill(a);
    Kill(sword);
    EXPECT_EQ(castle->PopulationCount, 1);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::Hunter, false), 1);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::SwordMan, false), 0);
}

TEST_F(CastleTest, ATroopOutsideTheTroopListCountsInThePopulationOnly) {
    Castle* castle = Fortress();
    LogCapture log;
    const bool showLog = Log::isShowLog;
    // Logging is turned on so that the warning can be captured. The switch is global, so the
    // earlier value is put back after the check.
    Log::isShowLog = true;
    Troop* odd = Registered(castle, 3, "BareUnit");
    EXPECT_EQ(castle->PopulationCount, 3);
    EXPECT_TRUE(log.Contains("BareUnit")) << "a warning names it";
    Log::isShowLog = showLog;
    // Summing over the names shows that the troop was not booked under some other name either; its
    // weight of 3 still enters the population and leaves it on death.
    int perName = 0;
    for (std::int32_t c : castle->SpawnedCounts) perName += c;
    EXPECT_EQ(perName, 0);
    Kill(odd);
    EXPECT_EQ(castle->PopulationCount, 0);
}

TEST_F(CastleTest, ACastleBackFromItsPoolCountsNoDeathOfItsLastLife) {
    Castle* castle = Fortress();
    Troop* t = Registered(castle, 2);
    castle->SetActive(false);
    Step();
    Castle* again = Fortress();
    ASSERT_EQ(again, castle) << "the pool hands out the same castle";
    Registered(again, 1);
    // This troop was registered in the castle's earlier life and outlived it. Were its death still
    // booked here, the count would go to 1 - 2 = -1, so a castle must drop its ties to old troops
    // when it goes back to the pool.
    Kill(t);
    EXPECT_EQ(again->PopulationCount, 1);
}

TEST_F(CastleTest, OnlyThePlayersCastleTakesTheStagesTroopLimit) {
    Castle* player = Fortress(0, 1);
    Castle* enemy = Fortress(0, 2, {20, 0, 0});
    EXPECT_EQ(player->LimitPopulation(), 50);
    // The stage arrives after both castles are standing, so the new limit has to reach a castle
    // already in play. Team 1 goes from the default 50 to 30 while team 2 stays at 50.
    WithStage().limitNumberTroop = 30;
    EXPECT_EQ(player->LimitPopulation(), 30);
    EXPECT_EQ(enemy->LimitPopulation(), 50);
}

// ---- garrison and archers ----

namespace {
// The test moves these troops through the gate itself: a troop left to its own behaviour walks
// out of the garrison again at once unless it was ordered to fall back.
Troop* HeldStill(Troop* t) {
    t->IsSelectedByController = true;
    return t;
}
}  // namespace

TEST_F(CastleTest, TheGarrisonLetsOneTroopThroughEachTenthOfASecond) {
    Castle* castle = Fortress();
    Troop* a = HeldStill(SpawnUnit(Stats(100), 1, castle->Position(), {}, "AnimatedUnit"));
    Troop* b = HeldStill(SpawnUnit(Stats(100), 1, castle->Position(), {}, "AnimatedUnit"));
    Step();
    EXPECT_FALSE(castle->TryExportTroops(a)) << "not inside";
    EXPECT_TRUE(castle->TryImportTroop(a));
    EXPECT_FALSE(castle->IsReadyImportTroop());
    EXPECT_FALSE(castle->TryImportTroop(b)) << "the gate is busy";
    EXPECT_TRUE(a->IsThisEntrenced());
    EXPECT_FALSE(a->IsThisValidForAttack());
    // 0.12 seconds is just over the gate's tenth, so the next answer depends on the troop and not
    // on the gate still being busy.
    StepSeconds(0.12);
    EXPECT_FALSE(castle->TryImportTroop(a)) << "already inside";
    EXPECT_TRUE(castle->TryImportTroop(b));
    EXPECT_EQ(castle->ImportPopulationCount(), 2);
    StepSeconds(0.12);
    EXPECT_TRUE(castle->TryExportTroops(a));
    EXPECT_FALSE(a->IsThisEntrenced());
    EXPECT_EQ(castle->ImportPopulationCount(), 1);

    castle->TakeDamage(nullptr, 5000, 0);
    // The gate has to be free again first; otherwise the refusal could come from the export just
    // made and would say nothing about the fallen castle.
    StepSeconds(0.12);
    EXPECT_FALSE(castle->TryImportTroop(a)) << "a fallen castle takes no one in";
    EXPECT_TRUE(castle->TryExportTroops(b)) << "but lets its garrison out";
}

TEST_F(CastleTest, TroopsLeaveThroughTheGateArea) {
    // The gate stands 2.6 in front of the castle, 3 wide and 2 deep: troops appear within its
    // width and half its depth out from it.
    Castle* castle = Fortress(0, 1, {0, 0, 0});
    // The spot is random, so many draws are checked against the bounds. The castle stands at the
    // origin, which makes world coordinates match its own: x within half of 3, so -1.5 to 1.5, and
    // z from 2.6 to 2.6 + 2 / 2 = 3.6.
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 p = castle->PickARandomPosGate();
        EXPECT_GE(p.x, -1.5f - 1e-4f);
        EXPECT_LE(p.x, 1.5f + 1e-4f);
        EXPECT_GE(p.z, 2.6f - 1e-4f);
        EXPECT_LE(p.z, 3.6f + 1e-4f);
    }
    Troop* t = HeldStill(SpawnUnit(Stats(100), 1, castle->Position(), {}, "AnimatedUnit"));
    ASSERT_TRUE(castle->TryImportTroop(t));
    StepSeconds(0.12);
    ASSERT_TRUE(castle->TryExportTroops(t));
    EXPECT_GE(t->Position().z, 2.6f - 1e-4f);
}

TEST_F(CastleTest, ArchersShownFollowTheGarrisonAndTheStage) {
    // The count is the garrison divided by the population per archer, rounded down, then cut to
    // the stage's limit: 7 / 3 gives 2, 30 / 3 gives 10 cut to 5, and 30 / 4 gives 7 cut to 2.
    // Without a stage the ratio is 3, and 30 shows 10. A ratio of 0 or less falls back to 3 as
    // well, so 9 shows 3 and 6 shows 2, with no division by zero.
    const struct {
        bool stage;
        std::uint8_t team;
        int perArcher;
        int most;
        int garrison;
        int shown;
    } cases[] = {
        {true, 1, 3, 5, 7, 2}, {true, 1, 3, 5, 30, 5}, {false, 1, 3, 5, 30, 10}, {false, 2, 0, 0, 7, 2},
        {true, 2, 4, 2, 30, 2}, {true, 1, 0, 5, 9, 3}, {true, 2, -1, 9, 6, 2},
    };
    for (const auto& c : cases) {
        Castle* castle = Fortress(0, c.team);
        if (c.stage) {
            StageScenarioScriptableObject& s = WithStage();
            // Both sides start from a ratio of 3, and then the castle's own side gets the row's
            // values; player and enemy castles read different fields of the stage.
            s.numberDefensePerUnit = s.numberDefenseAllyPerUnit = 3;
            if (c.team == 1) {
                s.numberDefenseAllyPerUnit = c.perArcher;
                s.limitNumberDefenseAlly = c.most;
            } else {
                s.numberDefensePerUnit = c.perArcher;
                s.limitNumberDefenseEnemy = c.most;
            }
        } else if (controller) {
            // The controller outlives a round, so a stage set by an earlier row must be taken away
            // before a row without one.
            controller->SetStageData(nullptr);
        }
        EXPECT_EQ(castle->ShownArcherCount(c.garrison), c.shown)
            << "stage " << c.stage << " team " << int(c.team) << " garrison " << c.garrison;
        castle->SetActive(false);
        Step();
    }
}

TEST_F(CastleTest, TheGarrisonPutsArchersOnTheWallsToDefend) {
    Castle* castle = StagedFortress();
    std::vector<TroopWarrior*> archers = Archers(castle, 6);
    // The gap goes in at index 1 and shifts the rest, leaving seven places for six archers. Places
    // are counted with their gaps, so the empty one uses up part of the number to be shown.
    archers.insert(archers.begin() + 1, nullptr);  // a wall place whose archer never came
    castle->SetBuiltInArchers(archers);
    EXPECT_EQ(Shown(archers), 0) << "hidden until the garrison earns them";

    Troop* seven = HeldStill(SpawnUnit(Stats(100), 1, castle->Position(), {}, "AnimatedUnit"));
    seven->population = 7;
    ASSERT_TRUE(castle->TryImportTroop(seven));
    EXPECT_EQ(Shown(archers), 1) << "the first two wall places, one of them empty";
    EXPECT_EQ(archers[0]->CurrentBehaviour(), TroopBehaviours::Defense);

    Troop* more = HeldStill(SpawnUnit(Stats(100), 1, castle->Position(), {}, "AnimatedUnit"));
    // 7 + 23 = 30 would earn 10 archers, but the stage allows 5. That fills places 0 to 4, and the
    // archer at index 6 stays hidden.
    more->population = 23;
    StepSeconds(0.12);
    ASSERT_TRUE(castle->TryImportTroop(more));
    EXPECT_EQ(Shown(archers), 4) << "five places shown at 30, one of them empty";
    EXPECT_TRUE(archers[6]->IsThisEntrenced());

    // They ride on the walls.
    castle->transform().SetPosition(castle->Position() + engine::Vector3(0, 0, 1));
    Step();
    EXPECT_NEAR(archers[0]->Position().z, castle->Position().z, 1e-4f);
    // The archers were spawned 4 above the castle yet stand at 3.2, so their height comes from the
    // wall place and not from where they were spawned.
    EXPECT_NEAR(archers[0]->Position().y, 3.2f, 1e-4f);

    castle->TakeDamage(nullptr, 5000, 0);
    Step(2);
    for (TroopWarrior* a : archers)
        if (a) {
            EXPECT_FALSE(a->IsAlive()) << "the archers fall with their castle";
        }
}

TEST_F(CastleTest, ATroopThatFallsInsideTheWallsLeavesTheFieldAndTheGarrison) {
    Castle* castle = StagedFortress();
    std::vector<TroopWarrior*> archers = Archers(castle, 4);
    castle->SetBuiltInArchers(archers);
    Troop* inside = HeldStill(SpawnUnit(Stats(100), 1, castle->Position(), {}, "AnimatedUnit"));
    inside->population = 6;
    ASSERT_TRUE(castle->TryImportTroop(inside));
    // A population of 6 at 3 per archer puts two on the walls, which must be hidden again when the
    // troop inside dies.
    ASSERT_EQ(Shown(archers), 2);
    // The same death in the open, for the time a death takes.
    Troop* outside = SpawnUnit(Stats(100), 1, {5, 0, 0}, {}, "AnimatedUnit");
    Step();
    // Both die in the same frame, so the one in the open serves as the yardstick for how long a
    // body may stay on the field.
    inside->Suicide();
    outside->Suicide();
    // A troop counts as on the field while the pool's active list still has a handle to it.
    // Comparing addresses keeps this usable after the troop has been handed back.
    const auto onField = [&](const Troop* t) {
        return std::any_of(troopPool->AllActiveObjects.begin(), troopPool->AllActiveObjects.end(),
                           [t](const engine::Handle<Troop>& h) { return h.Get() == t; });
    };
    double insideGone = -1.0;
    double seconds = 0.0;
    // Runs until the death in the open has ended, with 60 seconds as a stop in case it does not.
    // The first frame in which the inside troop is missing is noted; -1 means it was not seen to
    // leave.
    while (onField(outside) && seconds < 60.0) {
        Step();
        seconds += fixedDt;
        if (insideGone < 0.0 && !onField(inside)) insideGone = seconds;
    }
    ASSERT_FALSE(onField(outside)) << "a death in the open ends";
    EXPECT_GE(insideGone, 0.0) << "still on the field after " << seconds << " s";
    EXPECT_LE(insideGone, seconds);
    EXPECT_EQ(castle->ImportPopulationCount(), 0);
    EXPECT_EQ(Shown(archers), 0) << "the walls show the garrison that is left";

    // Back in its pool, it comes out of it again in the open.
    Troop* a = SpawnUnit(Stats(100), 1, {0, 0, 3}, {}, "AnimatedUnit");
    // Two troops are taken because both dead ones are back in the pool and which comes out first
    // is not fixed; one of the pair must be the troop that died inside. Its entrenched flag has to
    // be cleared by then, or it would stand in the open and be no valid target.
    Troop* b = SpawnUnit(Stats(100), 1, {0, 0, -3}, {}, "AnimatedUnit");
    Troop* again = a == inside ? a : b;
    ASSERT_EQ(again, inside) << "the pool hands it out again";
    EXPECT_FALSE(again->IsThisEntrenced());
    EXPECT_TRUE(again->IsThisValidForAttack());

    // Archers hidden inside fall with their castle and leave within a few frames of it.
    castle->TakeDamage(nullptr, 5000, 0);
    Step(6);
    for (std::size_t i = 0; i < archers.size(); ++i) EXPECT_FALSE(onField(archers[i])) << "hidden archer " << i;
}

// ---- hits, HUD point, wheels, destruction ----

TEST_F(CastleTest, HitsPlayTheImpactAndTheBarSitsAboveTheWalls) {
    Castle* castle = Fortress(0, 1, {3, 0, 1});
    auto* impact = castle->gameObject()->Find("HitImpact")->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(impact, nullptr);
    // The effect is checked as idle first, so that playing afterwards can be put down to the hit.
    EXPECT_FALSE(impact->isPlaying());
    castle->TakeDamage(nullptr, 10, 0);
    EXPECT_TRUE(impact->isPlaying());
    const engine::Vector3 head = castle->HeadHUDPosition();
    EXPECT_FLOAT_EQ(head.x, 3.0f);
    EXPECT_FLOAT_EQ(head.y, 5.0f + 0.25f + 0.5f);
    EXPECT_FLOAT_EQ(head.z, 1.0f);
    EXPECT_NE(castle->FormationGrid(), nullptr);
    ASSERT_NE(castle->Heart(), nullptr);
    EXPECT_NEAR(castle->Heart()->transform().position().y, 1.5f, 1e-4f);
}

TEST_F(CastleTest, WheelsTurnWithTheDistanceTravelled) {
    Castle* castle = Fortress(0, 1, {0, 0, 0});
    UnitBattleStats s;
    s.hitPoint = 1000;
    // The stats are replaced as a whole, so the movement speed that lets the castle travel is
    // given here together with its hit points.
    s.movementSpeed = 2;
    castle->SetBattleBaseStats(s);
    engine::GameObject* wheel = castle->gameObject()->Find("Wheel_0");
    const engine::Quaternion before = wheel->transform().localRotation();
    castle->MoveToPosition({0, 0, 10}, 0.1f);
    Step(30);
    EXPECT_GT(castle->Position().z, 0.1f);
    EXPECT_GT(engine::Quaternion::Angle(before, wheel->transform().localRotation()), 1.0f);
    // A turn about the forward axis leaves the forward vector where it was, so its z stays at 1. A
    // wheel turned about another axis would tip this vector and lower z, even though the angle
    // check above would still pass.
    const engine::Vector3 axis = wheel->transform().localRotation() * engine::Vector3::forward;
    EXPECT_NEAR(axis.z, 1.0f, 1e-3f) << "each wheel turns about its own forward axis";
}

TEST_F(CastleTest, AFallenCastleBreaksIntoPiecesThatFlyApart) {
    for (const bool inView : {true, false}) {
        Castle* castle = Fortress(0, 1, inView ? engine::Vector3(0, 0, 0) : engine::Vector3(400, 0, 0));
        // The round's premise is checked before the blow: at x = 400 the castle is outside the
        // camera's view, and at the origin it is inside.
        ASSERT_EQ(Castle::InfiniteCameraCanSeePoint(castle->Position()), inView);
        std::vector<engine::MeshPart*> parts = castle->gameObject()->GetChild(0)->GetComponentsInChildren<engine::MeshPart>();
        ASSERT_EQ(parts.size(), 4u);
        std::vector<engine::Vector3> start;
        // Positions are recorded before the blow, because the collapse moves these same parts and
        // nothing later tells where they stood.
        for (auto* p : parts) start.push_back(p->transform().position());

        castle->TakeDamage(nullptr, 5000, 0);
        Step();
        EXPECT_TRUE(castle->IsDestroyed());
        EXPECT_FALSE(castle->IsThisValidForAttack());
        EXPECT_FALSE(castle->GetComponent<engine::CharacterController>()->enabled());
        EXPECT_EQ(engine::Tweens::IsTweening(camera->gameObject()), inView) << "the camera shakes only when it sees";
        StepSeconds(1);
        int moved = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NE(parts[i]->GetComponent<engine::Rigidbody>(), nullptr);
            EXPECT_NE(parts[i]->GetComponent<engine::Collider>(), nullptr);
            EXPECT_EQ(parts[i]->gameObject()->layer, LayerConstants::IgnoreRaycast) << "rubble is no target";
            EXPECT_GE(parts[i]->transform().position().y, -1e-3f) << "the ground holds the pieces";
            if (engine::Vector3::Distance(parts[i]->transform().position(), start[i]) > 0.2f) ++moved;
        }
        // Three of the four pieces have to travel more than 0.2; one may come to rest close to
        // where it began.
        EXPECT_GE(moved, 3);
        EXPECT_TRUE(castle->gameObject()->activeSelf());
        StepSeconds(1);
        // The camera is put back at a set spot, since the next round's visibility check depends on
        // where it stands.
        camera->transform().SetLocalPosition({0, 4, -16});
    }
}

TEST_F(CastleTest, ACastleTakenAgainFromThePoolStandsWhole) {
    Castle* castle = Fortress(100, 2);
    auto* keep = castle->gameObject()->Find("Model/Keep");
    // The local position is kept, so the comparison after reuse does not depend on where the
    // castle is placed the second time.
    const engine::Vector3 at = keep->transform().localPosition();
    castle->TakeDamage(nullptr, 5000, 0);
    StepSeconds(1);
    castle->SetActive(false);
    Step(2);
    Castle* again = Fortress(10, 1);
    ASSERT_EQ(again, castle);
    Step();
    EXPECT_FALSE(again->IsDestroyed());
    EXPECT_TRUE(again->IsThisValidForAttack());
    EXPECT_TRUE(again->GetComponent<engine::CharacterController>()->enabled());
    // Reuse has to undo what the collapse did to a piece: a leftover body would let it fall again,
    // and a leftover rubble layer would keep raycasts from hitting the keep.
    EXPECT_EQ(keep->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(keep->layer, LayerConstants::Default);
    EXPECT_NEAR(engine::Vector3::Distance(keep->transform().localPosition(), at), 0.0f, 1e-4f);
    EXPECT_EQ(again->QueuedOrders(), 0u);
    // Stock and queue start afresh: the 100 food of the previous life is gone and 10 is what this
    // spawn was given.
    EXPECT_EQ(again->ManufacturedFoods, 10);
    EXPECT_TRUE(again->OrderSpawn(AllTroopName::Hunter, 1.0f, 10, 1));
}

// ---- castles among the troops ----

TEST_F(CastleTest, TroopsSeeAnEnemyCastleAsTheirNearestEnemyButSpendNoSkillOnIt) {
    Castle* castle = Fortress(0, 2, {0, 0, 0});
    UnitBattleStats s = Stats(100);
    s.sightRange = 10;
    Troop* sapper = SpawnUnit(s, 1, {-6, 0, 0}, {}, "Sapper");
    // At 100 the chance to cast leaves nothing to luck, so a missing cast is a decision about the
    // target.
    sapper->SpellCastChance = 100;
    StepSeconds(2.5);
    EXPECT_EQ(sapper->NearestEnemyInSightRange(), castle);
    // The cast is unchecked and relies on the test skill being the first ability of the Sapper
    // template.
    auto* skill = static_cast<SiegeTestSkill*>(sapper->Abilities()[0]);
    EXPECT_EQ(skill->starts, 0) << "walls take plain blows only";

    // An enemy troop in reach gets the skill; the fallen castle is no enemy any more.
    Troop* foe = SpawnUnit(Stats(100), 2, {-3, 0, 0});
    sapper->SetNearestEnemyInSightRange(foe);
    // The target is set by hand, and the next scan is put off by 100 seconds so that it cannot
    // swap the foe for something else before the step. Setting the timer to 0 further down lets
    // the troop scan again and find that neither enemy is left.
    sapper->SetCdScanNearestTarget(100);
    Step();
    EXPECT_EQ(skill->starts, 1);
    foe->TryDeactive();
    castle->TakeDamage(nullptr, 5000, 0);
    sapper->SetCdScanNearestTarget(0);
    StepSeconds(1.5);
    EXPECT_EQ(sapper->NearestEnemyInSightRange(), nullptr);
}

TEST_F(CastleTest, AttackingTroopsWalkUpToAnEnemyCastleAndWearItDown) {
    // The castle's footprint (2.5) is wider than a melee reach: blows land at its walls.
    for (const bool ranged : {false, true}) {
        SCOPED_TRACE(ranged ? "ranged" : "melee");
        Castle* castle = Fortress(0, 2, {0, 0, 0});
        UnitBattleStats s = Stats(100, 25);
        // Sight of 12 covers the 10 units to the castle, so the troop sees its target from where
        // it starts.
        s.sightRange = 12;
        s.attackRange = ranged ? 8.0f : 1.5f;
        Troop* troop = SpawnUnit(s, 1, {-10, 0, 0}, {}, "AnimatedUnit");
        if (ranged) troop->projectileFX = "LinearArrow";
        troop->SetCurrentBehaviour(TroopBehaviours::Attack);
        StepSeconds(10);
        EXPECT_LT(castle->RuntimeBattleStats().hitPoint, 1000.0f);
        // The gap is measured from the castle's collider, not from its centre. A melee troop must
        // end between 0 and 1.55 from it, a ranged one between 0.5 * 8 = 4 and 8.05.
        const float gap = engine::Vector3::Distance(troop->Position(), castle->Position()) - castle->ColliderRadius();
        EXPECT_LE(gap, s.attackRange + 0.05f);
        EXPECT_GE(gap, ranged ? 0.5f * s.attackRange : 0.0f) << "a bow shoots from afar, a blade stands outside";
        // The troop goes back to a pool, so its projectile is cleared first; otherwise the next
        // user of the same object could start out as a shooter.
        troop->projectileFX.clear();
        troop->SetActive(false);
        castle->SetActive(false);
        Step();
    }
}

// ---- the game's own castle templates (enabled once they are in) ----

TEST_F(CastleTest, TheGamesCastleTemplatesStandAndFall) {
    auto* go = engine::GameObject::Create("GameCastlePool");
    // The pool's object stays inactive until its resource path is set, so the path is in place
    // when the pool is enabled.
    go->SetActive(false);
    auto* pool = go->AddComponent<CastlePool>();
    pool->resourcesPath = "Castles";
    go->SetActive(true);
    for (const char* name : {"EnemyCastle_Ch1", "EnemyCastle_Ch2", "EnemyCastle_Ch3", "EnemyCastle_Ch4", "OstrelHorse"}) {
        SCOPED_TRACE(name);
        UnitBattleStats s;
        s.hitPoint = 1000;
        Castle* castle = pool->Pool(name, {0, 0, 0}, engine::Quaternion::identity, {}, [&](Castle* c) {
            // The callback works on its argument because the variable castle has no value until
            // Pool has returned.
            c->SetTeamIndex(2);
            c->SetBattleBaseStats(s);
        });
        ASSERT_NE(castle, nullptr);
        Step();
        EXPECT_NE(castle->FormationGrid(), nullptr);
        EXPECT_GT(engine::Vector3::Distance(castle->PickARandomPosGate(), castle->Position()), 1.0f)
            << "the gate stands out in front";
        EXPECT_GT(castle->HeadHUDPosition().y, castle->ColliderHeight());
        castle->TakeDamage(nullptr, 5000, 0);
        Step();
        // The pieces are looked up after the fall, so this also requires that the collapse leaves
        // them as children of the model and does not detach them.
        auto parts = castle->gameObject()->GetChild(0)->GetComponentsInChildren<engine::MeshPart>();
        ASSERT_FALSE(parts.empty());
        for (auto* p : parts) EXPECT_NE(p->GetComponent<engine::Rigidbody>(), nullptr);
        StepSeconds(2);
        for (auto* p : parts) EXPECT_GT(p->transform().position().y, -0.5f) << "pieces rest on the ground";
        castle->SetActive(false);
        Step();
    }
}

// ---- with the unit manager and the team managers (enabled once both are in) ----

class CastleBattleTest : public CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        // The shared fixture may bring its own manager; a second one would remove itself.
        if (!UnitManager::Instance()) engine::GameObject::Create("UnitManager")->AddComponent<UnitManager>();
        // The controller is made here, so a later WithStage finds it and sets its stage on this
        // battle instead of adding a second controller.
        controller = engine::GameObject::Create("BattlefieldController")->AddComponent<BattlefieldController>();
        for (std::uint8_t team : {std::uint8_t{1}, std::uint8_t{2}}) {
            auto* manager = engine::GameObject::Create(team == 1 ? "PlayerTeam" : "BotTeam")->AddComponent<TeamManager>();
            manager->TeamIndex = team;
            (team == 1 ? controller->PlayerTeamManager : controller->BotTeamManager).Reset(manager);
        }
    }
};

TEST_F(CastleBattleTest, OrdersAreProducedOneAfterAnotherAndJoinTheirTeam) {
    Castle* castle = Fortress(100, 2, {20, 0, 0});
    TeamManager* team = controller->GetTeamManager(2);
    // The castle is tied to its team before it takes orders, so that the troops it produces can
    // join that team's list.
    team->SetMainCastle(castle);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 1.0f, 10, 1));
    EXPECT_EQ(castle->ManufacturedFoods, 70);
    for (int produced = 1; produced <= 3; ++produced) {
        // After 1.1, 2.2 and 3.3 seconds, 1, 2 and 3 orders of one second are done; the surplus of
        // 0.1 a round does not add up to a further order. Orders prepared side by side would all
        // be finished in the first round.
        StepSeconds(1.1);
        EXPECT_EQ(castle->PopulationCount, produced);
        EXPECT_EQ(team->ManagedTroops().size(), static_cast<std::size_t>(produced));
        EXPECT_EQ(castle->QueuedOrders(), static_cast<std::size_t>(3 - produced));
    }
    EXPECT_EQ(castle->ManufacturedFoods, 70) << "produced orders keep what they paid";
}

TEST_F(CastleBattleTest, AnOrderSpawnsItsTroopAtTheGateAndCountsIt) {
    Castle* castle = Fortress(100);
    controller->GetTeamManager(1)->SetMainCastle(castle);
    Troop* got = nullptr;
    int countedInCallback = -1;
    ASSERT_TRUE(castle->OrderSpawn(AllTroopName::Hunter, 1.0f, 50, 1, [&](Troop* t) {
        got = t;
        // This count includes queued orders, so a result of 1 requires the order to be off the
        // books before the callback runs. Calling back earlier would give 2 for a single troop.
        countedInCallback = castle->CountTroopsByName(AllTroopName::Hunter, true);
    }));
    StepSeconds(1.2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(castle->ManufacturedFoods, 50) << "a troop that came costs its food";
    EXPECT_EQ(castle->PopulationCount, got->population);
    EXPECT_EQ(castle->CountTroopsByName(AllTroopName::Hunter, false), 1);
    EXPECT_EQ(countedInCallback, 1) << "the new troop is counted once, not also as an order";
    EXPECT_GT(got->Position().z, castle->Position().z + 2.0f) << "out at the gate";
}

TEST_F(CastleBattleTest, ArchersAreRaisedHiddenOnTheWallsAFrameAfterWaking) {
    const UnitBattleStats goal = GameDataUtility::LoadCharactersConfig("Goalkeeper").battleStats;
    Castle* castle = SpawnLaidOutCastle(1, 1000, {0, 0, 0}, 0, "Keep");
    // The bonus is set in the gap between waking and the raising of the archers, so they are
    // created with it. It is a percentage: 20 turns the configured damage into damage * 1.2.
    castle->BonusArcherDamageMult = 20;
    EXPECT_TRUE(castle->BuiltInArchers().empty());
    Step(2);
    ASSERT_EQ(castle->BuiltInArchers().size(), 6u);
    for (const auto& h : castle->BuiltInArchers()) {
        TroopWarrior* a = h.Get();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->IsThisEntrenced());
        EXPECT_EQ(a->TeamIndex(), 1);
        EXPECT_NEAR(a->BaseBattleStats().attackDamage, goal.attackDamage * 1.2f, 1e-3f);
    }
}

}  // namespace
}  // namespace hellas::test
