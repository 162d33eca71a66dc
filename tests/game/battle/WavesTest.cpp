// Waves, battle bosses, late bosses and the castle's one-time reinforcement: when they come,
// where, in which order and with which talents, and what they decide.
#include <gtest/gtest.h>

#include <set>

#include "game/abilities/Talent.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "harness/CampaignFightFixture.h"
#include "harness/BattleScenario.h"

namespace hellas::test {
namespace {

// A value with no template: its spawn fails.
constexpr AllTroopName kMissing = static_cast<AllTroopName>(500);

// Builds one wave. The push delay is the time the troops hold before attacking, and the mutation
// rate is a percentage from 0 to 100.
WaveScenario Wave(float delay, float push, std::vector<AllTroopName> troops, float mutation = 0.0f) {
    WaveScenario w;
    w.delayedSpawnTime = delay;
    w.delayedPushTime = push;
    w.mutationRate100 = mutation;
    w.troops = std::move(troops);
    return w;
}

// Fills in a complete boss with its own stats. The 0.25 rate, the priority unit and the 500 hit
// points are there to be recognised again on the spawned troop, so a test that checks them depends
// on the values here.
LateGameBoss Boss(AllTroopName name, float delay = 0.0f) {
    LateGameBoss b;
    b.troopName = name;
    b.battleStats.hitPoint = 500.0f;
    b.battleStats.attackDamage = 20.0f;
    b.battleStats.attackRange = 1.5f;
    b.battleStats.sightRange = 10.0f;
    b.battleStats.baseAttackTime = 1.0f;
    b.battleStats.movementSpeed = 3.0f;
    b.delayedSpawnTime = delay;
    b.mutationNotEvadeRate = 0.25f;
    b.priorityDetectEnemy = PriorityUnitType::OstrelHorse;
    return b;
}

// Shared helpers for the bot side. KillAll works on a list taken beforehand, so deaths do not
// disturb its loop, and it steps once so that the deaths take effect. WaitForBots accepts n or
// more troops and gives false when the time runs out, so exact counts need their own check.
class WavesTest : public CampaignFightFixture {
protected:
    std::vector<Troop*> Bots() { return SideTroops(BattlefieldController::BOT_TEAM); }
    void KillAll(const std::vector<Troop*>& troops) {
        for (Troop* t : troops) t->Suicide();
        Step();
    }
    bool WaitForBots(std::size_t n, double seconds) {
        return StepUntil([&] { return Bots().size() >= n; }, seconds);
    }
};

TEST_F(WavesTest, ACastlelessStageIsWonOnceTheLastWavesTroopsAreDead) {
    auto stage = Stage();
    // Clearing the castle template makes the stage castleless, and then the waves alone decide the
    // victory.
    stage->castleTemplate.clear();
    const auto three = std::vector<AllTroopName>(3, AllTroopName::SwordMan);
    stage->waveScenarios = {Wave(1.0f, 1.0f, three), Wave(6.0f, 1.0f, three)};
    StartStage(stage);
    Launch(controller->StageSpawnWaves());

    ASSERT_TRUE(WaitForBots(3, 4.0));
    KillAll(Bots());
    // All three living troops are dead here, but the second wave is still to come. An empty field
    // alone must not count as a win.
    StepSeconds(2.0);
    EXPECT_FALSE(controller->IsEndGame()) << "won before the second wave was sent";
    EXPECT_FALSE(controller->AllWavesSent());

    // The first three are dead, so three bots now can only be the second wave. The two extra
    // seconds would reveal a surplus troop.
    ASSERT_TRUE(WaitForBots(3, 8.0));
    StepSeconds(2.0);
    std::vector<Troop*> second = Bots();
    ASSERT_EQ(second.size(), 3u);
    KillAll({second[0], second[1]});
    StepSeconds(1.0);
    EXPECT_FALSE(controller->IsEndGame()) << "won with the sixth troop alive";
    KillAll({second[2]});
    EXPECT_TRUE(StepUntil([&] { return controller->IsEndGame(); }, 0.5));
    EXPECT_TRUE(controller->AllWavesSent());
}

TEST_F(WavesTest, ATroopThatCouldNotBeSpawnedCountsAsGone) {
    auto stage = Stage();
    stage->castleTemplate.clear();
    // Three troops are listed but only the middle one can appear. If the two failures still
    // counted as alive, killing the swordsman could not end the battle.
    stage->waveScenarios = {Wave(0.5f, 0.0f, {kMissing, AllTroopName::SwordMan, kMissing})};
    StartStage(stage);
    Launch(controller->StageSpawnWaves());
    ASSERT_TRUE(StepUntil([&] { return controller->AllWavesSent(); }, 3.0));
    ASSERT_EQ(Bots().size(), 1u);
    EXPECT_FALSE(controller->IsEndGame());
    KillAll(Bots());
    EXPECT_TRUE(StepUntil([&] { return controller->IsEndGame(); }, 0.5));
}

TEST_F(WavesTest, OnACastleStageTheWavesDecideNothing) {
    auto stage = Stage();
    // The stage keeps its castle here, so killing the whole wave leaves the battle open, even
    // three seconds later.
    stage->waveScenarios = {Wave(0.5f, 0.5f, {AllTroopName::SwordMan, AllTroopName::SwordMan})};
    StartStage(stage);
    Launch(controller->StageSpawnWaves());
    ASSERT_TRUE(WaitForBots(2, 3.0));
    KillAll(Bots());
    StepSeconds(3.0);
    EXPECT_TRUE(controller->AllWavesSent());
    EXPECT_FALSE(controller->IsEndGame());
}

TEST_F(WavesTest, AWaveComesAfterItsDelayInOrderBesideTheAnchorAndPushesAfterItsPushDelay) {
    auto stage = Stage();
    stage->waveScenarios = {Wave(2.0f, 3.0f, {AllTroopName::SwordMan, AllTroopName::Bowman, AllTroopName::Hunter})};
    StartStage(stage);
    const double start = Now();
    // Spawn places are measured from the bot side's own position, read before the wave starts.
    const engine::Vector3 anchor = bot->transform().position();
    Launch(controller->StageSpawnWaves());

    struct Seen {
        std::string name;
        double at;
        engine::Vector3 position;
        engine::PooledHandle<Troop> troop;
    };
    std::vector<Seen> seen;
    std::set<const Troop*> known;
    while (seen.size() < 3 && Now() - start < 5.0) {
        // Each troop is recorded in the first step that shows it, so its time is exact to one step
        // and its position is taken before it can walk away. The set filters out troops already
        // recorded.
        Step();
        for (Troop* t : Bots())
            if (known.insert(t).second) seen.push_back({t->Name(), Now() - start, t->Position(), engine::PooledHandle<Troop>(t)});
    }
    ASSERT_EQ(seen.size(), 3u);
    const char* order[] = {"SwordMan", "Bowman", "Hunter"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].name, order[i]);
        // The wave appears 2 to 6 units to the right of the anchor and up to 2 units to either
        // side in z; the 0.2 is slack for settling.
        EXPECT_GE(seen[i].position.x, anchor.x + 2.0f - 0.2f);
        EXPECT_LE(seen[i].position.x, anchor.x + 6.0f + 0.2f);
        EXPECT_GE(seen[i].position.z, anchor.z - 2.0f - 0.2f);
        EXPECT_LE(seen[i].position.z, anchor.z + 2.0f + 0.2f);
        EXPECT_EQ(seen[i].troop->CurrentBehaviour(), TroopBehaviours::Defense);
        if (i > 0) {
            // Troops follow each other after a gap of 0.25 to 0.5 s, with 0.02 s of slack for the
            // step length.
            EXPECT_GE(seen[i].at - seen[i - 1].at, 0.25 - 0.02);
            EXPECT_LE(seen[i].at - seen[i - 1].at, 0.5 + 0.02);
        }
    }
    EXPECT_GE(seen[0].at, 2.0);
    EXPECT_LE(seen[0].at, 2.0 + 0.05);

    // The push delay runs from the last troop, not from the start of the wave. This waits until
    // 0.05 s before three seconds have passed since the third troop came, when all must still
    // defend; 0.6 s later all must attack.
    StepSeconds(3.0 - (Now() - start - seen[2].at) - 0.05);
    for (const Seen& s : seen) EXPECT_EQ(s.troop->CurrentBehaviour(), TroopBehaviours::Defense) << s.name;
    StepSeconds(0.6);
    for (const Seen& s : seen) EXPECT_EQ(s.troop->CurrentBehaviour(), TroopBehaviours::Attack) << s.name;
}

TEST_F(WavesTest, TheMutationRateGivesTalentsOfOneOrTwoAndItsHundredthAsTheSpellChance) {
    struct Case {
        float rate100;
        int fewest, most;  // troops of 20 with talents
    };
    // A rate of 0 or 100 leaves nothing to chance. At 50 about ten of the twenty are expected, and
    // the band from 4 to 16 leaves wide room for random draws.
    const Case cases[] = {{0.0f, 0, 0}, {50.0f, 4, 16}, {100.0f, 20, 20}};
    for (const Case& c : cases) {
        auto stage = Stage();
        stage->castleTemplate.clear();
        // The push delay of 100 s keeps the troops waiting, so none of them attacks while they are
        // examined.
        stage->waveScenarios = {Wave(0.0f, 100.0f, std::vector<AllTroopName>(20, AllTroopName::SwordMan), c.rate100)};
        controller->SetStageData(stage);
        const engine::RoutineHandle r = Launch(controller->StageSpawnWaves());
        ASSERT_TRUE(StepUntil([&] { return controller->AllWavesSent() || Bots().size() >= 20; }, 15.0));
        int mutated = 0;
        const std::vector<Troop*> troops = Bots();
        ASSERT_EQ(troops.size(), 20u);
        for (Troop* t : troops) {
            // The percentage also sets the spell chance as a fraction, for example 50 / 100 = 0.5,
            // and it applies to troops without talents too.
            EXPECT_FLOAT_EQ(t->SpellCastChance, c.rate100 / 100.0f);
            const std::vector<Talent*> talents = t->Talents();
            ASSERT_GE(talents.size(), 3u);
            // The first talent tells whether the troop mutated. The first three must agree: all at
            // 0, or each at 1 or 2.
            const int first = talents[0]->Level();
            for (std::size_t i = 0; i < 3; ++i) {
                const int level = talents[i]->Level();
                if (first == 0) EXPECT_EQ(level, 0);
                else EXPECT_TRUE(level == 1 || level == 2) << level;
            }
            if (first != 0) ++mutated;
        }
        EXPECT_GE(mutated, c.fewest) << c.rate100;
        EXPECT_LE(mutated, c.most) << c.rate100;
        // The routine would still be waiting out its 100 s push delay, so it is stopped before the
        // next case. The troops are then cleared away, so the next count starts from zero.
        controller->StopCoroutine(r);
        for (Troop* t : troops) t->TryDeactive();
        Step();
    }
}

TEST_F(WavesTest, ABattleBossComesOutOfTheGateAfterItsDelayAndFollowsTheArmyOrders) {
    auto stage = Stage();
    stage->battleBosses = {Boss(AllTroopName::Cyclops, 20.0f)};
    StartStage(stage);
    const double start = Now();
    Launch(controller->IESpawnBossEnemy(0));
    // Nothing may appear 0.1 s before the delay ends, and the boss must come within the 0.3 s that
    // follow.
    StepSeconds(19.9);
    EXPECT_TRUE(Bots().empty());
    ASSERT_TRUE(WaitForBots(1, 0.3));
    EXPECT_NEAR(Now() - start, 20.0, 0.05);
    Troop* boss = Bots().front();
    EXPECT_EQ(boss->Name(), "Cyclops");
    EXPECT_TRUE(boss->IsLeader);
    EXPECT_FLOAT_EQ(boss->MutationNotEvadeRate, 0.25f);
    EXPECT_EQ(boss->PriorityUnit(), PriorityUnitType::OstrelHorse);
    EXPECT_FLOAT_EQ(boss->BaseBattleStats().hitPoint, 500.0f);
    EXPECT_LT(engine::Vector3::Distance(boss->Position(), BotCastle()->Position()), 8.0f);
    // A battle boss is registered with its side, which is why the army order below reaches it.
    // Late bosses are not.
    ASSERT_EQ(bot->ManagedTroops().size(), 1u);
    bot->SetArmyState(ArmyState::Attack, false);
    EXPECT_EQ(boss->CurrentBehaviour(), TroopBehaviours::Attack);
}

TEST_F(WavesTest, LateBossesRiseAroundTheFallenCastleKnockDownTheNearPlayerTroopsAndThenAttack) {
    auto stage = Stage();
    stage->bosses = {Boss(AllTroopName::Cyclops), Boss(AllTroopName::SwordMan)};
    StartStage(stage);
    const engine::Vector3 anchor = bot->transform().position();
    Troop* near = Recruit(BattlefieldController::PLAYER_TEAM, AllTroopName::SwordMan);
    Troop* far = Recruit(BattlefieldController::PLAYER_TEAM, AllTroopName::SwordMan);
    // One troop stands 10 units from the anchor and the other 25, so the knock-down must reach the
    // first and miss the second.
    near->JumpToPosition(anchor + engine::Vector3(-10, 0, 0));
    far->JumpToPosition(anchor + engine::Vector3(-25, 0, 0));
    Step();
    BotCastle()->Suicide();
    Step();

    // With no boss sent the answer is true, so this alone does not show that any late boss has
    // fought.
    EXPECT_TRUE(controller->AllLateBossesDead()) << "none sent yet";
    ASSERT_TRUE(controller->SpawnBossNow());
    const std::vector<Troop*> bosses = Bots();
    ASSERT_EQ(bosses.size(), 2u);
    // Bosses rise no more than 1.5 units beyond the fallen castle's collider, so the limit follows
    // the castle's size.
    const float reach = BotCastle()->ColliderRadius() + 1.5f;
    for (Troop* b : bosses) {
        EXPECT_LE(engine::Vector3::Distance(b->Position(), BotCastle()->Position()), reach);
        EXPECT_FALSE(b->IsLeader);
        EXPECT_NE(b->CurrentBehaviour(), TroopBehaviours::Attack);
    }
    EXPECT_TRUE(bot->ManagedTroops().empty()) << "late bosses are not registered";
    EXPECT_EQ(near->TakenStatus, TroopStatus::Fall);
    EXPECT_EQ(far->TakenStatus, TroopStatus::None);
    EXPECT_FALSE(controller->AllLateBossesDead());

    // The bosses hold for two seconds after rising; the extra 0.05 s covers the step in which they
    // start to attack.
    StepSeconds(2.05);
    for (Troop* b : bosses) EXPECT_EQ(b->CurrentBehaviour(), TroopBehaviours::Attack);
    bosses[0]->Suicide();
    Step();
    EXPECT_FALSE(controller->AllLateBossesDead());
    bosses[1]->Suicide();
    Step();
    EXPECT_TRUE(controller->AllLateBossesDead());
}

TEST_F(WavesTest, WithNoLateBossToSendNoneIsSent) {
    struct Case {
        const char* what;
        std::vector<LateGameBoss> bosses;
    };
    // A list where every spawn fails must give the same answer as an empty one, otherwise the
    // battle would wait for bosses that do not exist.
    const Case cases[] = {{"an empty list", {}}, {"only bosses that cannot be spawned", {Boss(kMissing)}}};
    for (const Case& c : cases) {
        auto stage = Stage();
        stage->bosses = c.bosses;
        controller->SetStageData(stage);
        // The stage is started only once. The second case finds the castle standing and merely
        // swaps the stage data.
        if (!BotCastle()) StartStage(stage);
        EXPECT_FALSE(controller->SpawnBossNow()) << c.what;
        EXPECT_TRUE(controller->AllLateBossesDead()) << c.what;
    }
}

// Needs the end-of-battle rule's body (the enemy castle's fall waits for the late bosses).
TEST_F(WavesTest, TheVictoryComesHalfASecondToASecondAfterTheLastLateBossDies) {
    auto stage = Stage();
    stage->bosses = {Boss(AllTroopName::SwordMan), Boss(AllTroopName::SwordMan)};
    StartStage(stage);
    BotCastle()->Suicide();
    Step();
    // The fall is reported to the controller by hand after the castle dies, and this is what sends
    // the two late bosses.
    controller->HandleBotCastleFall(BotCastle());
    Step();
    ASSERT_EQ(Bots().size(), 2u);
    for (Troop* b : Bots()) b->Suicide();
    Step();
    // The clock starts one step after the deaths, when the battle must still be open. The win may
    // come 0.5 to 1 s later, and the 1.1 s limit keeps a missing win from stalling the test.
    const double died = Now();
    EXPECT_FALSE(controller->IsEndGame());
    ASSERT_TRUE(StepUntil([&] { return controller->IsEndGame(); }, 1.1));
    EXPECT_GE(Now() - died, 0.5);
    EXPECT_LE(Now() - died, 1.0 + 0.05);
}

TEST_F(WavesTest, AFallenCastleWithoutLateBossesWinsAtOnce) {
    StartStage(Stage());
    BotCastle()->Suicide();
    Step();
    // With no late bosses to wait for, the same call ends the battle within one step, without the
    // half-second pause.
    controller->HandleBotCastleFall(BotCastle());
    Step();
    EXPECT_TRUE(controller->IsEndGame());
}

class ReinforcementTest : public WavesTest {
protected:
    // Starts a castle stage with the given reinforcement and launches the normal spawn routine,
    // which sets the threshold as soon as it starts. Hits dealt before this would not be watched.
    void Arm(std::vector<AllTroopName> troops) {
        auto stage = Stage();
        stage->botReinforcementTroops = std::move(troops);
        StartStage(stage);
        Launch(controller->StageSpawnNormal());
    }
    // A hit that leaves the castle at that fraction of its hit points.
    void HitTo(float fraction) {
        Castle* c = BotCastle();
        const float hp = c->RuntimeBattleStats().hitPoint;
        // The damage is the current hit points minus the wanted rest. With 620 of 1000 left and a
        // fraction of 0.39 it is 620 - 390 = 230. The fraction must lie below the current share,
        // and a running damage block would keep the hit from landing in full.
        c->TakeDamage(nullptr, hp - fraction * c->BaseBattleStats().hitPoint, 0.0f);
    }
};

TEST_F(ReinforcementTest, TheThresholdLiesInItsBand) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // The threshold is drawn when the routine launches, so the seed has to be set before that.
        // Twenty seeds sample the band, which includes 0.4 and excludes 0.6.
        engine::Random::InitState(seed);
        auto stage = Stage();
        stage->botReinforcementTroops = {AllTroopName::SwordMan};
        if (!BotCastle()) StartStage(stage);
        controller->SetStageData(stage);
        const engine::RoutineHandle r = Launch(controller->StageSpawnNormal());
        EXPECT_GE(controller->ReinforcementThreshold(), 0.4f);
        EXPECT_LT(controller->ReinforcementThreshold(), 0.6f);
        EXPECT_FALSE(controller->ReinforcementUsed());
        // Stopping the routine leaves only the next round's routine and threshold in play.
        controller->StopCoroutine(r);
    }
}

TEST_F(ReinforcementTest, ComesOnceBlocksDamageForFiveSecondsAndHidesTheCastleUntilItsTroopsAreDead) {
    Arm({AllTroopName::SwordMan, AllTroopName::Bowman});
    Castle* castle = BotCastle();
    // The threshold is random between 0.4 and 0.6, so 0.62 lies above every possible value and
    // 0.39 below. The test holds whatever was drawn.
    HitTo(0.62f);
    Step();
    EXPECT_FALSE(controller->ReinforcementUsed()) << "above any threshold";
    EXPECT_TRUE(Bots().empty());

    HitTo(0.39f);
    // The reinforcement is marked as used within the hit itself, before any step, so a second hit
    // in the same frame cannot call it again.
    EXPECT_TRUE(controller->ReinforcementUsed());
    Step();
    const std::vector<Troop*> troops = Bots();
    ASSERT_EQ(troops.size(), 2u);
    for (Troop* t : troops) EXPECT_TRUE(bot->ManagedTroops().empty()) << t->Name() << " registered";

    // Only the least damage a blow always deals gets through the block.
    const double hitAt = Now();
    const float before = castle->RuntimeBattleStats().hitPoint;
    castle->TakeDamage(nullptr, 100.0f, 0.0f);
    EXPECT_GT(castle->RuntimeBattleStats().hitPoint, before - 5.0f);
    // The block starts with the hit, but the castle can still be targeted at first; it is hidden
    // only partway through the five seconds.
    EXPECT_TRUE(castle->IsThisValidForAttack());
    StepSeconds(2.6);
    EXPECT_FALSE(castle->Visible()) << "still targetable halfway through the block";
    EXPECT_FALSE(castle->IsThisValidForAttack());
    StepSeconds(5.0 - (Now() - hitAt) + 0.1);
    const float later = castle->RuntimeBattleStats().hitPoint;
    castle->TakeDamage(nullptr, 100.0f, 0.0f);
    EXPECT_LT(castle->RuntimeBattleStats().hitPoint, later - 50.0f) << "still blocking after 5 s";
    // The block has ended and damage lands again, yet the castle stays hidden, because its
    // visibility depends on the living reinforcement troops and not on the block.
    EXPECT_FALSE(castle->Visible());

    // Falling further, to 0.2, must bring nobody new, so the count stays at the two troops already
    // there.
    HitTo(0.2f);
    Step();
    EXPECT_EQ(Bots().size(), 2u) << "a second reinforcement";
    troops[0]->Suicide();
    StepSeconds(0.5);
    EXPECT_FALSE(castle->Visible()) << "targetable with a reinforcement troop alive";
    troops[1]->Suicide();
    StepSeconds(0.1);
    EXPECT_TRUE(castle->Visible());
    EXPECT_TRUE(castle->IsThisValidForAttack());
}

TEST_F(ReinforcementTest, ReinforcementTroopsWalkOutAndThenAttack) {
    Arm({AllTroopName::SwordMan});
    HitTo(0.3f);
    Step();
    ASSERT_EQ(Bots().size(), 1u);
    Troop* t = Bots().front();
    const engine::Vector3 from = t->Position();
    EXPECT_NE(t->CurrentBehaviour(), TroopBehaviours::Attack);
    // The troops first walk forward and only then switch to attack. The 10 s are an upper limit
    // for the wait, not the expected time.
    ASSERT_TRUE(StepUntil([&] { return t->CurrentBehaviour() == TroopBehaviours::Attack; }, 10.0));
    // Forward is world left for the enemy castle; the castle itself may stand in the way.
    EXPECT_LT(t->Position().x, from.x - 2.0f);
}

TEST_F(ReinforcementTest, AnEmptyListNeverReinforces) {
    Arm({});
    // With nobody to send, the routine counts the reinforcement as used from the start, so a hit
    // far below the threshold neither spawns troops nor hides the castle.
    EXPECT_TRUE(controller->ReinforcementUsed());
    HitTo(0.3f);
    StepSeconds(3.0);
    EXPECT_TRUE(Bots().empty());
    EXPECT_TRUE(BotCastle()->Visible());
}

TEST_F(ReinforcementTest, TroopsThatCouldNotBeSpawnedNeverKeepTheCastleHidden) {
    struct Case {
        const char* what;
        std::vector<AllTroopName> troops;
    };
    // Failed spawns must not count as living troops. With none spawned nobody could ever die to
    // reveal the castle, and with one of two its death alone has to be enough.
    const Case cases[] = {{"none spawned", {kMissing, kMissing}}, {"one of two spawned", {kMissing, AllTroopName::SwordMan}}};
    for (const Case& c : cases) {
        auto stage = Stage();
        stage->botReinforcementTroops = c.troops;
        if (!BotCastle()) StartStage(stage);
        controller->SetStageData(stage);
        // The previous case left the castle at 0.3, so it is healed first; otherwise HitTo(0.3f)
        // would have no damage to deal and could not trigger the reinforcement.
        BotCastle()->TakeHealth(100000.0f);
        Step();
        Launch(controller->StageSpawnNormal());
        HitTo(0.3f);
        ASSERT_TRUE(controller->ReinforcementUsed()) << c.what;
        // Three seconds go past the moment at which the castle would be hidden, so the check below
        // does not pass merely because it came too early.
        StepSeconds(3.0);
        for (Troop* t : Bots()) t->Suicide();
        StepSeconds(0.2);
        EXPECT_TRUE(BotCastle()->Visible()) << c.what;
        EXPECT_TRUE(BotCastle()->IsThisValidForAttack()) << c.what;
        StepSeconds(5.0);  // the damage block runs out before the next case
    }
}

}  // namespace
}  // namespace hellas::test
