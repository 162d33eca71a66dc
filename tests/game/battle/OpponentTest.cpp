// The computer opponent: its production lines order troops through the castle's queue within
// their limits and pauses, and its army order follows the strength balance and the threats
// near its castle; both stop once the castle is down.
#include <gtest/gtest.h>

#include "game/battle/BattlefieldController.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "harness/CampaignFightFixture.h"
#include "harness/BattleScenario.h"

namespace hellas::test {
namespace {

// Fills in just what decides an order: the troop, its rate and its limit. The mutation rates keep
// their defaults unless a test sets them.
BotTroopSet Line(AllTroopName troop, float rate, std::int32_t limit) {
    BotTroopSet line;
    line.troop = troop;
    line.spawnRate = rate;
    line.spawnLimit = limit;
    return line;
}

// A line at its limit gets chance 0, and each free line adds the mean rate of the full lines to
// its own. With 0.2 and 0.4 full, the mean is 0.3, so the free line at 0.1 rises to 0.4. The mean
// is not split among the free lines: in the first case both gain the whole 0.5, so the chances
// need not add up to 1.
TEST(OrderChanceTest, LinesAtTheirLimitLendTheirMeanRateToTheOthers) {
    struct Case {
        const char* what;
        std::vector<float> rates;
        std::vector<std::int32_t> limits;
        std::vector<std::int32_t> counts;
        std::vector<float> chances;
    };
    // A line is full when its limit is above 0 and its count has reached or passed it. The last
    // case has a count of 3 against a limit of 1, and the counts are meant to include queued
    // troops.
    const Case cases[] = {
        {"only the third at its limit", {0.2f, 0.3f, 0.5f}, {3, 3, 2}, {0, 1, 2}, {0.7f, 0.8f, 0.0f}},
        {"none at its limit", {0.2f, 0.3f}, {3, 3}, {2, 0}, {0.2f, 0.3f}},
        {"a limit of 0 never limits", {0.4f}, {0}, {100}, {0.4f}},
        {"a negative limit never limits", {0.4f}, {-1}, {100}, {0.4f}},
        {"limit 2 with one alive and one queued", {0.4f, 0.1f}, {2, 0}, {2, 0}, {0.0f, 0.5f}},
        {"limit 2 with one", {0.4f}, {2}, {1}, {0.4f}},
        {"two lines at their limits", {0.2f, 0.4f, 0.1f}, {1, 1, 0}, {1, 3, 5}, {0.0f, 0.0f, 0.4f}},
    };
    for (const Case& c : cases) {
        std::vector<BotTroopSet> lines;
        for (std::size_t i = 0; i < c.rates.size(); ++i) lines.push_back(Line(AllTroopName::Hunter, c.rates[i], c.limits[i]));
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(BattlefieldController::OrderChance(lines, c.counts, i), c.chances[i], 1e-6) << c.what << ", line " << i;
    }
}

class OpponentTest : public CampaignFightFixture {
protected:
    // Starts from the fixture's plain stage and gives the enemy so much food that cost does not
    // hold back an order. What remains are the lines' rates and limits, the population and the
    // pauses of 4 to 8 s, which some tests set to 0.
    std::shared_ptr<StageScenarioScriptableObject> ProductionStage(std::vector<BotTroopSet> lines) {
        auto stage = Stage();
        stage->botTroopSet = std::move(lines);
        stage->botDefaultFoods = 100000;
        stage->spawnFrequencyMinTime = 4.0f;
        stage->spawnFrequencyMaxTime = 8.0f;
        return stage;
    }
};

// With one line at rate 1 and no limit, each attempt places an order, so the gaps between order
// ids show the pauses themselves. The first order also has to wait out a pause.
TEST_F(OpponentTest, OrdersComeFourToEightSecondsApartAndNoneAtFullPopulation) {
    StartStage(ProductionStage({Line(AllTroopName::SwordMan, 1.0f, 0)}));
    Castle* castle = BotCastle();
    ASSERT_NE(castle, nullptr);
    const double start = Now();
    Launch(controller->StageSpawnNormal());
    std::vector<double> orders;
    std::uint32_t seen = castle->LastOrderId();
    while (Now() - start < 60.0) {
        Step();
        // Orders are noticed by a change of the id after each step, so a recorded time can be late
        // by up to one step.
        if (castle->LastOrderId() != seen) {
            seen = castle->LastOrderId();
            orders.push_back(Now());
        }
    }
    // Even at the longest gap allowed below, 9.05 s, six orders fit into the 60 s, so five is a
    // bound that unlucky pauses cannot break.
    ASSERT_GE(orders.size(), 5u);
    EXPECT_GE(orders.front() - start, 4.0);
    for (std::size_t i = 1; i < orders.size(); ++i) {
        const double gap = orders[i] - orders[i - 1];
        EXPECT_GE(gap, 4.0) << "order " << i;
        EXPECT_LE(gap, 9.0 + 0.05) << "order " << i;
    }

    // The population is set by hand instead of training troops. Twenty seconds covers two of the
    // longest gaps, and the lower population afterwards shows that the routine was holding back
    // and had not ended.
    castle->PopulationCount = 50;
    const std::uint32_t atFull = castle->LastOrderId();
    StepSeconds(20.0);
    EXPECT_EQ(castle->LastOrderId(), atFull) << "an order at population 50";
    castle->PopulationCount = 10;
    EXPECT_TRUE(StepUntil([&] { return castle->LastOrderId() != atFull; }, 10.0));
}

// With no pause between orders, the next attempt comes before the first troop is trained. If
// queued orders were not counted, the line would go past its limit of 2.
TEST_F(OpponentTest, ALineCountsItsQueuedOrdersAgainstItsLimit) {
    auto stage = ProductionStage({Line(AllTroopName::Hunter, 1.0f, 2)});
    stage->spawnFrequencyMinTime = 0.0f;
    stage->spawnFrequencyMaxTime = 0.0f;
    StartStage(stage);
    Castle* castle = BotCastle();
    Launch(controller->StageSpawnNormal());
    int most = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        Step();
        most = std::max(most, castle->CountTroopsByName(AllTroopName::Hunter, true));
    }
    EXPECT_EQ(most, 2);
    // The highest count could miss an order placed and gone between two readings. The id also
    // proves that no third order was ever made.
    EXPECT_EQ(castle->LastOrderId(), 2u);
}

// Both lines get the same mutation rates of 1, so the different cast chances come from the kind of
// troop and not from the stage. Once one line is full, the other's chance rises from 0.5 to 1,
// which helps both reach three in time.
TEST_F(OpponentTest, DeliveredWarriorsMutateAndHuntersNever) {
    auto stage = ProductionStage({Line(AllTroopName::SwordMan, 0.5f, 3), Line(AllTroopName::Hunter, 0.5f, 3)});
    for (BotTroopSet& line : stage->botTroopSet) {
        line.mutationSpellRate = 1.0f;
        line.mutationTalentRate = 1.0f;
    }
    stage->spawnFrequencyMinTime = 0.0f;
    stage->spawnFrequencyMaxTime = 0.0f;
    StartStage(stage);
    Launch(controller->StageSpawnNormal());
    StepSeconds(25.0);
    // The counts make sure that the loop saw both kinds; with no troops delivered, its checks
    // would pass without testing anything.
    int swordmen = 0, hunters = 0;
    for (Troop* t : SideTroops(BattlefieldController::BOT_TEAM)) {
        if (t->Name() == "SwordMan") {
            ++swordmen;
            EXPECT_FLOAT_EQ(t->SpellCastChance, 1.0f);
        } else if (t->Name() == "Hunter") {
            ++hunters;
            EXPECT_FLOAT_EQ(t->SpellCastChance, 0.0f);
        }
    }
    EXPECT_EQ(swordmen, 3);
    EXPECT_EQ(hunters, 3);
}

// A troop near the castle matters only if the player's army is attacking and the troop has some
// strength. The first case meets both conditions, and each of the others takes one away.
TEST_F(OpponentTest, APlayerTroopNearTheCastleIsAThreatOnlyWhileThePlayerAttacks) {
    struct Case {
        const char* what;
        ArmyState playerOrder;
        bool strengthless;
        ArmyState expected;
    };
    const Case cases[] = {
        {"attacking, 10 from the castle", ArmyState::Attack, false, ArmyState::Entrench},
        {"defending, 10 from the castle", ArmyState::Defense, false, ArmyState::Defense},
        {"attacking, but of no strength", ArmyState::Attack, true, ArmyState::Defense},
    };
    auto stage = Stage();
    // Above 1, so an exchange ratio of 0.5 entrenches whenever a threat is near.
    stage->powerDiffThresholdToDef = 1.5f;
    // A threshold this high keeps the strength balance from turning the order into an attack, so
    // the outcome rests on the threat.
    stage->powerDiffThresholdToAtk = 1000.0f;
    StartStage(stage);
    Castle* castle = BotCastle();
    for (const Case& c : cases) {
        Troop* t = Recruit(BattlefieldController::PLAYER_TEAM, AllTroopName::SwordMan);
        ASSERT_NE(t, nullptr);
        player->SetArmyState(c.playerOrder, true);
        // A passive troop stays where it is put, so its distance of 10 from the castle holds while
        // the routine decides.
        t->SetCurrentBehaviour(TroopBehaviours::Passive);
        t->JumpToPosition(castle->Position() + engine::Vector3(-10, 0, 0));
        if (c.strengthless) t->SetEstimatedStrength(0);
        // The bot starts entrenched, so the two cases that expect Defense show the routine
        // changing the order, and the first shows it keeping Entrench because of the threat.
        bot->SetArmyState(ArmyState::Entrench, true);
        const engine::RoutineHandle r = Launch(controller->StageAutoCommand());
        StepSeconds(1.5);
        EXPECT_EQ(bot->CurrentArmyState, c.expected) << c.what;
        // The routine is stopped and the troop taken off the field, or the next case would run two
        // routines and find a leftover threat.
        controller->StopCoroutine(r);
        t->TryDeactive();
        Step();
    }
}

// Equal minimum and maximum times fix the push at 3 s. The player gets no recruits, so four
// swordsmen are enough to make the bot the stronger side, and the attack must still not come
// early.
TEST_F(OpponentTest, AStrongerBotPushesWhenItsPushIsDue) {
    auto stage = Stage();
    stage->attackFrequencyMinTime = 3.0f;
    stage->attackFrequencyMaxTime = 3.0f;
    StartStage(stage);
    for (int i = 0; i < 4; ++i) ASSERT_NE(Recruit(BattlefieldController::BOT_TEAM, AllTroopName::SwordMan), nullptr);
    const double start = Now();
    Launch(controller->StageAutoCommand());
    ASSERT_TRUE(StepUntil([&] { return bot->CurrentArmyState == ArmyState::Attack; }, 6.0));
    EXPECT_GE(Now() - start, 3.0);
    EXPECT_FLOAT_EQ(bot->AllTroopsDamageTaken(), 0.0f);
}

// The trade is the damage the player took divided by the damage the bot took. With unreduced blows
// of 150, the first case gives 150 / 1800, about 0.083, and the second 1800 / 150, or 12.
TEST_F(OpponentTest, ABotLosingTheTradeFallsBackToDefenseAndOneWinningItHoldsItsOrder) {
    struct Case {
        const char* what;
        int botHits, playerHits;  // blows of 150 on troops of each side
        ArmyState expected;
    };
    const Case cases[] = {
        {"the bot dealt a tenth of what it took", 12, 1, ArmyState::Defense},
        {"the bot dealt ten times what it took", 1, 12, ArmyState::Entrench},
    };
    auto stage = Stage();
    // Both thresholds lie below the ratio of either case, and the next push is 1000 s away, so
    // neither of them can explain a change of order.
    stage->powerDiffThresholdToDef = 0.01f;
    stage->powerDiffThresholdToAtk = 0.02f;
    stage->attackFrequencyMinTime = 1000.0f;
    stage->attackFrequencyMaxTime = 1000.0f;
    StartStage(stage);
    for (const Case& c : cases) {
        // The recruits alternate, so even places hold the bot's troops and odd ones the player's;
        // the indices 2 * i and 2 * i + 1 below rely on this. Twelve a side lets each blow land on
        // a different troop.
        std::vector<Troop*> troops;
        for (int i = 0; i < 12; ++i) {
            troops.push_back(Recruit(BattlefieldController::BOT_TEAM, AllTroopName::SwordMan));
            troops.push_back(Recruit(BattlefieldController::PLAYER_TEAM, AllTroopName::SwordMan));
        }
        // The counters add up over the battle, so they are cleared to keep the blows of the
        // previous case out of this ratio.
        bot->ClearTroopsDamageCounter();
        player->ClearTroopsDamageCounter();
        for (int i = 0; i < c.botHits; ++i) troops[2 * i]->TakeDamage(nullptr, 150.0f, 0.0f);
        for (int i = 0; i < c.playerHits; ++i) troops[2 * i + 1]->TakeDamage(nullptr, 150.0f, 0.0f);
        // These guards check that the blows counted as intended. The second one also keeps a
        // player total of 0 from passing as a very bad trade.
        ASSERT_GT(bot->AllTroopsDamageTaken(), 100.0f);
        ASSERT_GT(player->AllTroopsDamageTaken(), 100.0f);
        const double x = player->AllTroopsDamageTaken() / bot->AllTroopsDamageTaken();
        ASSERT_TRUE(c.expected == ArmyState::Defense ? x < 0.1 : x > 1.0) << c.what << ": " << x;
        bot->SetArmyState(ArmyState::Entrench, true);
        const engine::RoutineHandle r = Launch(controller->StageAutoCommand());
        StepSeconds(1.5);
        EXPECT_EQ(bot->CurrentArmyState, c.expected) << c.what;
        controller->StopCoroutine(r);
        for (Troop* t : troops) t->TryDeactive();
        Step();
    }
}

// The castle falls at 3 s, while production is still in its first pause of 4 to 8 s. Both routines
// must be over 2.5 s later, so production may not sit out a long pause first.
TEST_F(OpponentTest, BothRoutinesStopForGoodOnceTheCastleIsDown) {
    StartStage(ProductionStage({Line(AllTroopName::SwordMan, 1.0f, 0)}));
    Castle* castle = BotCastle();
    const engine::RoutineHandle production = Launch(controller->StageSpawnNormal());
    const engine::RoutineHandle orders = Launch(controller->StageAutoCommand());
    StepSeconds(3.0);
    EXPECT_TRUE(production.IsRunning());
    EXPECT_TRUE(orders.IsRunning());
    castle->Suicide();
    StepSeconds(2.5);
    EXPECT_FALSE(production.IsRunning());
    EXPECT_FALSE(orders.IsRunning());
    const std::uint32_t last = castle->LastOrderId();
    // Ten seconds is longer than any gap between orders, so one still on its way would change the
    // id.
    StepSeconds(10.0);
    EXPECT_EQ(castle->LastOrderId(), last);
}

// Without a castle template no enemy castle is built. Each routine has to end in its first run:
// the handles are asked right after the launch, with no step in between.
TEST_F(OpponentTest, AStageWithoutAnEnemyCastleRunsNoOpponent) {
    auto stage = ProductionStage({Line(AllTroopName::SwordMan, 1.0f, 0)});
    stage->castleTemplate.clear();
    StartStage(stage);
    EXPECT_EQ(BotCastle(), nullptr);
    EXPECT_FALSE(Launch(controller->StageSpawnNormal()).IsRunning());
    EXPECT_FALSE(Launch(controller->StageAutoCommand()).IsRunning());
}

}  // namespace
}  // namespace hellas::test
