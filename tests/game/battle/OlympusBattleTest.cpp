// The Olympus battle: golden troops, the coin budget that stops the waves, the result after the
// last death, the shuffled waves, and the coins the golden troops drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/VisualFXPool.h"
#include "game/battle/BattlefieldController.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/data/BaseData.h"
#include "game/data/GameDataUtility.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "game/units/TroopGod.h"
#include "harness/BattleSceneFixture.h"
#include "harness/OlympusFightFixture.h"
#include "harness/BattleScenario.h"

namespace hellas::test {
namespace {

// A value with no template: its spawn fails.
constexpr AllTroopName kMissing = static_cast<AllTroopName>(500);
constexpr float kHold = 1000.0f;  // a push that never comes within a test

TEST(GoldenStatsTest, DoubleHitPointsAndAttackSlowerAttacksAndTheWalkingTable) {
    struct Case {
        float speed;
        float golden;
    };
    // 0.45 of the speed, but never below 1.1.
    for (const Case c : {Case{2.0f, 1.1f}, Case{4.0f, 1.8f}, Case{0.0f, 1.1f}, Case{10.0f, 4.5f}}) {
        // The stats get nonzero values, apart from the speed of 0 in one case, so a stat that the
        // conversion forgot to copy would differ from its base instead of matching by accident.
        UnitBattleStats base;
        base.hitPoint = 120.0f;
        base.damageBlock = 3.0f;
        base.attackDamage = 15.0f;
        base.attackRange = 1.5f;
        base.sightRange = 9.0f;
        base.baseAttackTime = 1.2f;
        base.movementSpeed = c.speed;
        base.criticalChance = 0.1f;
        base.reduceSpawnTimePercent = 0.2f;
        base.attackKillPercent = 0.05f;
        const UnitBattleStats g = BattlefieldController::GoldenStats(base);
        EXPECT_FLOAT_EQ(g.movementSpeed, c.golden) << "speed " << c.speed;
        EXPECT_FLOAT_EQ(g.hitPoint, 240.0f);
        EXPECT_FLOAT_EQ(g.attackDamage, 30.0f);
        EXPECT_FLOAT_EQ(g.baseAttackTime, 1.5f);
        // Putting the four changed stats back and comparing the whole struct checks the untouched
        // ones in one go. A stat that GoldenStats starts to change has to be restored here too, or
        // the equality fails.
        UnitBattleStats rest = g;
        rest.hitPoint = base.hitPoint;
        rest.attackDamage = base.attackDamage;
        rest.baseAttackTime = base.baseAttackTime;
        rest.movementSpeed = base.movementSpeed;
        EXPECT_EQ(rest, base) << "the other six stats stay as they were";
    }
}

class OlympusBattleTest : public OlympusFightFixture {
protected:
    // Counts the golden troops on the field at this moment, not those sent so far, so a test that
    // kills a wave can wait for the next one with n = 1 again. It gives false when the time runs
    // out first.
    bool WaitForGolden(std::size_t n, double seconds) {
        return StepUntil([&] { return GoldenTroops().size() >= n; }, seconds);
    }
    // Makes the troops die through their own death path, which is what drops coins and can start
    // the countdown to the result. The tests step the battle afterwards before they read what the
    // deaths led to.
    static void Kill(const std::vector<Troop*>& troops) {
        for (Troop* t : troops) t->Suicide();
    }
    // Reads the coins from the effect pool's active list. That list holds other effects too, so
    // the cast picks out the coins, and the activeSelf check leaves out a coin that is listed but
    // already switched off. Without a manager or a pool the answer is an empty list.
    std::vector<CollectableCoinObject*> Coins() const {
        std::vector<CollectableCoinObject*> out;
        VisualFXManager* fx = VisualFXManager::Instance();
        VisualFXPool* pool = fx ? fx->VFXPool() : nullptr;
        if (!pool) return out;
        for (const auto& h : pool->AllActiveObjects)
            if (auto* coin = dynamic_cast<CollectableCoinObject*>(h.Get()); coin && coin->gameObject()->activeSelf())
                out.push_back(coin);
        return out;
    }
};

// One wave with a single SwordMan is enough here; kHold keeps further troops away while the test
// reads the first one.
TEST_F(OlympusBattleTest, GoldenTroopsWearAresGildedCastNothingAndCarryTheGoldenStats) {
    Serve({Stage(1, {Wave(0.5f, kHold, {AllTroopName::SwordMan})})});
    Launch(controller->LoadOlympusStage(0));
    ASSERT_TRUE(WaitForGolden(1, 3.0));
    Troop* golden = GoldenTroops().front();
    // The expected numbers come from the troop's own configuration, so rebalancing the SwordMan
    // does not break the test. Changing a golden factor does.
    const UnitBattleStats config = GameDataUtility::LoadCharactersConfig("SwordMan").battleStats;
    EXPECT_FLOAT_EQ(golden->BaseBattleStats().hitPoint, config.hitPoint * 2.0f);
    EXPECT_FLOAT_EQ(golden->BaseBattleStats().attackDamage, config.attackDamage * 2.0f);
    EXPECT_FLOAT_EQ(golden->BaseBattleStats().baseAttackTime, config.baseAttackTime * 1.25f);
    EXPECT_FLOAT_EQ(golden->BaseBattleStats().movementSpeed, std::max(config.movementSpeed * 0.45f, 1.1f));
    // The chance has to be below zero, not just zero, so a golden troop can be told from an
    // ordinary one whose chance is 0.
    EXPECT_LT(golden->SpellCastChance, 0.0f) << "a golden troop casts no abilities";
    ASSERT_NE(golden->ClothSet(), nullptr);
    EXPECT_EQ(golden->ClothSet()->SetType(), TroopClothSets::Ares);
    EXPECT_EQ(golden->CurrentBehaviour(), TroopBehaviours::Defense);
    EXPECT_TRUE(bot->ManagedTroops().empty()) << "golden troops are not the enemy manager's";
    EXPECT_EQ(bot->MainCastle(), nullptr) << "the enemy has no castle";
    // The enemy side still needs its formation grid although it has neither a castle nor managed
    // troops.
    EXPECT_NE(bot->FormationGrid(), nullptr);
}

// The budget is compared before each spawn, not after. With three coins a troop, the count sent
// runs 3, 6, 9, 12: at 9 it is still under 10, so a fourth troop goes out, and at 12 the last two
// of the six stay behind. Coins sent may therefore pass the budget, but coins dropped may not.
TEST_F(OlympusBattleTest, ABudgetOfTenSendsFourTroopsOfThreeAndTheResultFollowsFiveSecondsAfterTheLastDies) {
    SetPopulation(AllTroopName::SwordMan, 3);
    Serve({Stage(10, {Wave(0.5f, kHold, std::vector<AllTroopName>(6, AllTroopName::SwordMan))})});
    LogCapture log;
    const engine::RoutineHandle routine = Launch(controller->LoadOlympusStage(0));
    ASSERT_TRUE(WaitForGolden(4, 5.0));
    // The wait above ends as soon as four troops stand. The extra time gives a fifth one the
    // chance to appear, so that the exact count below means something.
    StepSeconds(3.0);
    std::vector<Troop*> sent = GoldenTroops();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(controller->OlympusCoinBudget(), 10);
    EXPECT_EQ(controller->OlympusCoinsSent(), 12);
    EXPECT_EQ(log.Count("Reached max spawn coin count"), 1u);

    Kill({sent[0], sent[1], sent[2]});
    // Six seconds is longer than the five-second delay, so a countdown wrongly started by one of
    // the first three deaths would show its result here.
    StepSeconds(6.0);
    EXPECT_FALSE(controller->IsEndGame()) << "the result came with a troop of the last wave alive";
    EXPECT_EQ(controller->OlympusCoinsDropped(), 9);
    // The coins are compared as a difference, so the check on the fourth death does not depend on
    // how many of the earlier nine are still lying.
    const std::size_t lying = Coins().size();
    Kill({sent[3]});
    Step();
    // The fourth carries three, but only one is left in the budget: the field never holds more
    // coins than the card promised.
    EXPECT_EQ(controller->OlympusCoinsDropped(), 10);
    EXPECT_EQ(Coins().size(), lying + 1);
    const double died = Now();
    // Two waits bracket the delay: nothing within 4.9 s, then the result within another 0.5 s. The
    // death time is read one step after the kill, which the tolerance of 0.1 below covers.
    EXPECT_FALSE(StepUntil([&] { return controller->IsEndGame(); }, 4.9)) << "the result came before 5 s";
    ASSERT_TRUE(StepUntil([&] { return controller->IsEndGame(); }, 0.5));
    EXPECT_NEAR(Now() - died, 5.0, 0.1);
    StepSeconds(1.0);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(GoldenTroops().empty()) << "no troop after the budget was spent";
}

// With a budget of 0 the routine finishes without a wave, yet that must not count as a last death.
// The battle goes on against the leader until the player's castle falls.
TEST_F(OlympusBattleTest, ANoughtBudgetSendsNothingAndOnlyTheFortressEndsTheBattle) {
    // The wave times are short on purpose: in the five seconds below a wave would have come many
    // times over, so an empty field is down to the budget and not to the timing.
    Serve({Stage(0, {Wave(0.2f, 0.2f, {AllTroopName::SwordMan})})});
    const engine::RoutineHandle routine = Launch(controller->LoadOlympusStage(0));
    StepSeconds(5.0);
    EXPECT_TRUE(GoldenTroops().empty());
    EXPECT_FALSE(routine.IsRunning());
    // The leader belongs to the enemy side but is not among the golden troops, which is why
    // GoldenTroops can be empty while this search still finds a god.
    bool leader = false;
    for (Troop* t : SideTroops(BattlefieldController::BOT_TEAM)) leader = leader || dynamic_cast<TroopGod*>(t);
    EXPECT_TRUE(leader) << "the leader god fights alone";
    EXPECT_FALSE(controller->IsEndGame());
    Castle* fortress = player->MainCastle();
    ASSERT_NE(fortress, nullptr);
    fortress->Suicide();
    Step();
    EXPECT_TRUE(controller->IsEndGame());
}

// Sixteen waves make eight passes over the two waves. Under a fair shuffle all eight would come in
// the same order once in 128 runs (2 times 1/2 to the eighth), so the fixed seed keeps the result
// the same from run to run. The budget of 100 has to outlast all sixteen troops, or the wait for
// the next one fails.
TEST_F(OlympusBattleTest, TwoWavesComeInARandomOrderReshuffledAfterBothRan) {
    engine::Random::InitState(7);
    Serve({Stage(100, {Wave(0.2f, 0.1f, {AllTroopName::Hunter}), Wave(0.2f, 0.1f, {AllTroopName::Bowman})})});
    Launch(controller->LoadOlympusStage(0));
    std::vector<std::string> order;
    while (order.size() < 16) {
        ASSERT_TRUE(WaitForGolden(1, 3.0)) << "after " << order.size() << " waves";
        std::vector<Troop*> wave = GoldenTroops();
        ASSERT_EQ(wave.size(), 1u);
        // The name is taken while the troop is alive, and the troop is killed before the next
        // wait. That way each reading finds exactly one troop, and the list follows the order in
        // which the waves came.
        order.push_back(wave[0]->Name());
        Kill(wave);
        Step();
    }
    std::set<std::string> passes;
    // Entries 0 and 1 are the first pass, 2 and 3 the second, and so on. The pairing holds because
    // the list starts with the battle's first wave and its length is even.
    for (std::size_t i = 0; i < order.size(); i += 2) {
        EXPECT_NE(order[i], order[i + 1]) << "a pass sends each wave once";
        passes.insert(order[i] + "," + order[i + 1]);
    }
    EXPECT_EQ(passes.size(), 2u) << "both orders come up over eight passes";
}

// A pass over all the waves that sends nothing has to end the routine, since another pass would
// send nothing either. It ends with one logged error and without a result, so the battle itself is
// not over.
TEST_F(OlympusBattleTest, NoWavesOrAPassThatSendsNothingEndsTheRoutineWithAnError) {
    struct Case {
        const char* what;
        std::vector<WaveScenario> waves;
        const char* line;
    };
    // The budget is 10 in all three cases, so the coin limit cannot be what stops the routine.
    // Where there are waves, their times are 0, and a routine that kept going would run through
    // many passes in the second given to it.
    const std::vector<Case> cases = {
        {"no waves", {}, "has no waves"},
        {"only troops that cannot be spawned", {Wave(0.0f, 0.0f, {kMissing, kMissing})}, "sent no golden troop"},
        {"waves without troops", {Wave(0.0f, 0.0f, {}), Wave(0.0f, 0.0f, {})}, "sent no golden troop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case serves different contents for the same stage index. Without clearing the
        // cache, a later case could be handed the stage of an earlier one.
        BaseData::Instance().objectDataCache.ClearCache();
        Serve({Stage(10, c.waves)});
        // A capture made anew for each case counts that case's lines alone. Two cases expect the
        // same text, so a shared capture would count it twice.
        LogCapture log;
        const engine::RoutineHandle routine = Launch(controller->LoadOlympusStage(0));
        StepSeconds(1.0);
        EXPECT_FALSE(routine.IsRunning()) << "the routine goes on without anything to send";
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_TRUE(GoldenTroops().empty());
        EXPECT_FALSE(controller->IsEndGame());
    }
}

// The budget of 100 is far from spent after two troops, so the shown result is the one thing left
// that can stop the loop.
TEST_F(OlympusBattleTest, TheWaveLoopStopsWhenTheResultShows) {
    Serve({Stage(100, {Wave(0.5f, 0.5f, {AllTroopName::SwordMan, AllTroopName::SwordMan})})});
    const engine::RoutineHandle routine = Launch(controller->LoadOlympusStage(0));
    ASSERT_TRUE(WaitForGolden(2, 3.0));
    player->MainCastle()->Suicide();
    Step();
    ASSERT_TRUE(controller->IsEndGame());
    // The field is cleared after the result, so any golden troop found five seconds later must
    // come from a new wave. With wave times of 0.5 s there is ample room for one.
    Kill(GoldenTroops());
    StepSeconds(5.0);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(GoldenTroops().empty()) << "a wave came after the result";
    EXPECT_EQ(controller->OlympusCoinsSent(), 2);
}

// The budget of 3 equals the population of the single troop, so its death pays out in full and the
// cap on dropped coins does not cut in.
TEST_F(OlympusBattleTest, EachDeathDropsItsPopulationInCoinsAndEachPickupCountsOne) {
    SetPopulation(AllTroopName::SwordMan, 3);
    Serve({Stage(3, {Wave(0.2f, kHold, {AllTroopName::SwordMan})})});
    Launch(controller->LoadOlympusStage(0));
    ASSERT_TRUE(WaitForGolden(1, 3.0));
    Troop* golden = GoldenTroops().front();
    // The troop dies at a known place, 20 units from where the picker is put down, so the coins
    // can land without being taken.
    golden->JumpToPosition({0, 0, 0});
    Step();
    golden->Suicide();
    Step();
    std::vector<CollectableCoinObject*> coins = Coins();
    ASSERT_EQ(coins.size(), 3u);

    Troop* picker = Stand(BattlefieldController::PLAYER_TEAM, AllTroopName::SwordMan, {-20, 0, 0});
    ASSERT_NE(picker, nullptr);
    StepSeconds(1.0);  // the coins land
    for (int i = 0; i < 3; ++i) {
        CollectableCoinObject* coin = coins[static_cast<std::size_t>(i)];
        // The coins must lie far enough apart that taking one leaves the others. If the picker had
        // swept up two at once, the later coin would already be taken here and the count would not
        // rise by one per coin.
        ASSERT_FALSE(coin->IsPickedUp());
        const bool taken = StepUntil(
            [&] {
                // The jump is repeated on each step because a coin looks for troops only at
                // intervals, and the picker might otherwise have walked away by the next search.
                picker->JumpToPosition(coin->transform().position());
                return coin->IsPickedUp();
            },
            1.0);
        ASSERT_TRUE(taken) << "coin " << i;
        EXPECT_EQ(controller->CollectedCoin(), i + 1);
        EXPECT_EQ(pickedGolds->text, std::to_string(i + 1));
    }
    // With the picker gone, the three taken coins have time to fly off, and the total must not
    // rise while they do.
    picker->JumpToPosition({-20, 0, 0});
    StepSeconds(3.0);
    EXPECT_EQ(controller->CollectedCoin(), 3);
    EXPECT_TRUE(Coins().empty()) << "taken coins fly off and go back to the pool";
}

// Coins spawned straight from the effects, with a callback that counts.
class CoinPickupTest : public OlympusBattleTest {
protected:
    // The callback keeps the pointer, so the counter has to live as long as the coin may call it.
    // With a null counter the callback is left just as the pool handed it out, which the reuse
    // test depends on. The result may be null, so callers check it.
    CollectableCoinObject* Drop(const engine::Vector3& at, int* calls) {
        CollectableCoinObject* coin = VisualFXManager::Instance()->SpawnCollectableCoin(at);
        if (coin && calls) coin->CbOnTroopPickup = [calls](Troop*) { ++*calls; };
        return coin;
    }
    // This shorter form hides the fixture's Stand by name, so the call inside has to be qualified
    // to reach the version that takes a troop name.
    Troop* Stand(std::uint8_t team, const engine::Vector3& at) {
        return OlympusFightFixture::Stand(team, AllTroopName::SwordMan, at);
    }
};

// Both troops are in reach when the coin next searches. The first pickup has to close the coin to
// further ones, or the counter reaches two.
TEST_F(CoinPickupTest, TwoTroopsArrivingTogetherMakeOnePickup) {
    int calls = 0;
    CollectableCoinObject* coin = Drop({5, 0.2f, 0}, &calls);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->gameObject()->layer, CollectableCoinObject::CoinLayer);
    // The coin settles first, so that the position read next is where it rests and not a point on
    // its fall.
    StepSeconds(1.0);
    const engine::Vector3 at = coin->transform().position();
    Troop* a = Stand(BattlefieldController::PLAYER_TEAM, at);
    Troop* b = Stand(BattlefieldController::PLAYER_TEAM, at + engine::Vector3(0.1f, 0, 0));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(StepUntil([&] { return coin->IsPickedUp(); }, 0.5));
    // Three seconds would hold about twelve more searches if the coin still made them, so a second
    // call would show. It is also time enough for the coin to fly off.
    StepSeconds(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf()) << "flown out of the height band, back in the pool";
}

// The enemy stands on the coin for a whole second, about four searches, and must not take it.
// After that a player's troop arrives just after a search and has to wait for the next one.
TEST_F(CoinPickupTest, OnlyThePlayersTroopsPickUpAndAtMostFourSearchesASecond) {
    int calls = 0;
    CollectableCoinObject* coin = Drop({5, 0.2f, 0}, &calls);
    ASSERT_NE(coin, nullptr);
    StepSeconds(1.0);
    const engine::Vector3 at = coin->transform().position();
    Troop* enemy = Stand(BattlefieldController::BOT_TEAM, at);
    ASSERT_NE(enemy, nullptr);
    StepSeconds(1.0);
    EXPECT_FALSE(coin->IsPickedUp());
    enemy->JumpToPosition({20, 0, 0});
    // Right after a search: the next one is a quarter of a second later.
    ASSERT_TRUE(StepUntil([&] { return coin->nextTimePickup > engine::Time::time() + 0.24; }, 0.5));
    // Searches are 0.25 s apart, so a due time more than 0.24 s ahead is seen just after a search.
    // A troop placed now has nearly the whole interval to wait, and a coin that searched on each
    // step would be caught picking up too early.
    const double next = coin->nextTimePickup;
    Stand(BattlefieldController::PLAYER_TEAM, at);
    ASSERT_TRUE(StepUntil([&] { return coin->IsPickedUp(); }, 0.5));
    EXPECT_GE(engine::Time::time(), next - 1e-6) << "picked up before the next search was due";
    EXPECT_EQ(calls, 1);
}

TEST_F(CoinPickupTest, ACoinFallingBelowTheBandGoesBackWithoutACallback) {
    int calls = 0;
    CollectableCoinObject* coin = Drop({0, 0.2f, 0}, &calls);
    ASSERT_NE(coin, nullptr);
    // The field's ground holds a coin up; one that sinks all the same (off the ground's edge)
    // is gone below -1.
    auto* body = coin->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body is not moved by gravity or pushed out by the ground, so the coin stays at
    // -1.2, under the limit of -1, when the battle steps.
    body->isKinematic = true;
    coin->transform().SetPosition({0, -1.2f, 0});
    // A player's troop stands just above the coin, so a count that stays at 0 shows that leaving
    // the band is not treated as a pickup.
    Stand(BattlefieldController::PLAYER_TEAM, {0, 0, 0});
    Step();
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // The body belongs to the coin, which goes back to the pool, so the flag is restored before
    // the coin can be handed out again.
    body->isKinematic = false;
    StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(CoinPickupTest, AReusedCoinCarriesNoOldCallbackAndStartsOnTheGround) {
    int oldCalls = 0;
    CollectableCoinObject* first = Drop({5, 0.2f, 0}, &oldCalls);
    ASSERT_NE(first, nullptr);
    StepSeconds(0.5);
    Stand(BattlefieldController::PLAYER_TEAM, first->transform().position());
    ASSERT_TRUE(StepUntil([&] { return first->IsPickedUp(); }, 0.5));
    // The coin has to be switched off before the next drop, or the pool would have to give out a
    // different one and the test would say nothing about reuse.
    ASSERT_TRUE(StepUntil([&] { return !first->gameObject()->activeSelf(); }, 5.0));
    Step();
    ASSERT_EQ(oldCalls, 1);

    // The second drop lies ten units from the first, away from the troop that took the coin there,
    // and it sets no callback of its own.
    CollectableCoinObject* again = Drop({-5, 0.2f, 0}, nullptr);
    ASSERT_EQ(again, first) << "the pool hands the same coin out again";
    EXPECT_FALSE(again->CbOnTroopPickup);
    EXPECT_FALSE(again->IsPickedUp());
    StepSeconds(0.5);
    // A real pickup in the second life is needed: a callback left over from the first would fire
    // at this moment and raise the old counter to 2.
    Stand(BattlefieldController::PLAYER_TEAM, again->transform().position());
    ASSERT_TRUE(StepUntil([&] { return again->IsPickedUp(); }, 0.5));
    EXPECT_EQ(oldCalls, 1) << "the coin's earlier life was called again";
}

}  // namespace
}  // namespace hellas::test

// ---- the opening through the battle scene as the game ships it ----
#include "engine/core/SceneManager.h"
#include "game/battle/PopupStageIntro.h"
#include "game/frame/GameLocalize.h"
#include "game/defs/GameModeType.h"
#include "game/units/DeadDeer.h"

namespace hellas::test {
namespace {

class OlympusSceneTest : public BattleSceneFixture {};

// Follows the shipped scene in three stages: the intro popup, the field a few seconds after it is
// closed, and the first waves. Each stage relies on the one before, which is why missing objects
// stop the test with ASSERT.
TEST_F(OlympusSceneTest, TheFirstStageOpensOnOlympusWithItsIntroGodAndGoldenWaves) {
    // The mode and stage are static and must be set before the scene loads, because the opening
    // picks the kind of battle from them.
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    BattlefieldController::StageIndex = 0;
    BattlefieldController::DifficultyIndex = -1;
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    BattlefieldController* battle = BattlefieldController::Instance();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(StepUntilIntro());
    auto* intro = FindObject<PopupStageIntro>(true);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->textTitle->text, "Olympus");
    EXPECT_EQ(intro->textHeader->text, "The Trial of Hermes");
    EXPECT_EQ(intro->textBody->text, GameLocalize::GetText("OLYMPUS_1_INTRO_DESC"));
    EXPECT_EQ(battle->EnvironmentScene(), "Olympus_00");
    ASSERT_NE(battle->Mode(), nullptr) << "the opening picks the kind of battle";
    EXPECT_EQ(battle->Mode()->Mode(), GameModeType::Olympus);
    ASSERT_NE(battle->UiController(), nullptr);
    engine::Text* golds = battle->UiController()->textPickedGolds.Get();
    ASSERT_NE(golds, nullptr);
    EXPECT_TRUE(golds->gameObject()->activeInHierarchy());
    EXPECT_EQ(golds->text, "0");
    for (DeadDeer* d : world().FindObjectsOfType<DeadDeer>()) EXPECT_LT(d->transform().position().x, 0.0f);
    ASSERT_NE(battle->PlayerTeamManager->MainCastle(), nullptr);

    intro->buttonClose->onClick.Invoke();
    StepSeconds(3.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), engine::SceneManager::GetSceneByName("Olympus_00"));
    EXPECT_EQ(battle->BotTeamManager->MainCastle(), nullptr);
    EXPECT_EQ(battle->OlympusCoinBudget(), 60) << "the first stage's full budget";
    // Gods can fight on either side, so the search checks the team as well as the type.
    TroopGod* leader = nullptr;
    for (Troop* t : world().FindObjectsOfType<Troop>())
        if (auto* god = dynamic_cast<TroopGod*>(t); god && god->TeamIndex() == BattlefieldController::BOT_TEAM)
            leader = god;
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->Name(), "Hermes");

    StepSeconds(35.0);  // the stage's waves gather after 20 or 30 s, whichever comes first
    // The enemy has no castle to train troops, so its living troops other than the god are taken
    // to be golden. The negative cast chance confirms it for each one.
    int golden = 0;
    for (Troop* t : world().FindObjectsOfType<Troop>())
        if (t->TeamIndex() == BattlefieldController::BOT_TEAM && t->IsAlive() && !dynamic_cast<TroopGod*>(t)) {
            ++golden;
            EXPECT_LT(t->SpellCastChance, 0.0f);
        }
    // These are lower bounds because the waves come in random order, and the first one decides how
    // many troops and coins are out by now.
    EXPECT_GE(golden, 3);
    EXPECT_GE(battle->OlympusCoinsSent(), 3);
    EXPECT_FALSE(battle->IsEndGame());
}

}  // namespace
}  // namespace hellas::test
