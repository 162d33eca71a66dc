/*
 * Exercises battle units from stat arithmetic through buffs, damage, healing and death to reuse
 * from a pool, and pins enum numbers and names that stored data relies on. The battle tests spawn
 * a troop through the fixture, act on it, step frames so that per-frame state is recomputed, and
 * compare the result with worked values. Table-driven tests that spawn units deactivate them and
 * step once after each case, so a later spawn may get the same instance back. Callbacks report
 * what a hit dealt or how often a unit reached zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/TypeInfo.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "harness/BattleFixture.h"

namespace {

using hellas::test::BattleFixture;

TEST(UnitBattleStatsTest, AdditionIsFieldByFieldAndScalingDividesOnlyTheAttackTime) {
    UnitBattleStats a{};
    a.hitPoint = 100;
    a.damageBlock = 2;
    a.attackDamage = 10;
    a.attackRange = 1.5f;
    a.sightRange = 8;
    a.baseAttackTime = 1.0f;
    a.movementSpeed = 3;
    a.criticalChance = 4;
    a.reduceSpawnTimePercent = 0.2f;
    a.attackKillPercent = 0.1f;

    // Addition treats the attack time like any other field, so 1.0 + 1.0 gives 2.0; only scaling
    // handles it differently.
    UnitBattleStats sum = a + a;
    EXPECT_FLOAT_EQ(sum.hitPoint, 200);
    EXPECT_FLOAT_EQ(sum.baseAttackTime, 2.0f);
    EXPECT_FLOAT_EQ(sum.attackKillPercent, 0.2f);

    // A larger multiplier means a stronger unit, so the time between attacks shrinks: 1.0 / 1.25 =
    // 0.8.
    UnitBattleStats s = a * 1.25f;
    EXPECT_FLOAT_EQ(s.baseAttackTime, 0.8f);
    // Both arrays list the same nine fields in the same order and leave out baseAttackTime, which
    // is divided. A new stat that scales by multiplying needs an entry in each array and a higher
    // loop bound.
    const float before[] = {a.hitPoint, a.damageBlock, a.attackDamage, a.attackRange, a.sightRange,
                            a.movementSpeed, a.criticalChance, a.reduceSpawnTimePercent, a.attackKillPercent};
    const float after[] = {s.hitPoint, s.damageBlock, s.attackDamage, s.attackRange, s.sightRange,
                           s.movementSpeed, s.criticalChance, s.reduceSpawnTimePercent, s.attackKillPercent};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(after[i], before[i] * 1.25f) << "field " << i;
}

class UnitTest : public BattleFixture {
protected:
    // What the hit dealt, as its own callback reports it.
    float Hit(Troop* victim, Unit* attacker, float damage, float critical = 0.0f) {
        // Stays at -1 if the callback never fires, so a missing report fails the checks for 0 or
        // more instead of passing as a hit for nothing.
        float dealt = -1.0f;
        // The address of the local serves as the handler's key.
        auto key = &dealt;
        auto cb = UnitCallback<Unit*, float>::Handler::Lambda(victim, key, [&dealt](Unit*, float d) { dealt = d; });
        victim->CbOnTakeDamage.Add(cb);
        victim->TakeDamage(attacker, damage, critical);
        // The lambda holds a reference to a local variable, so it must come off before returning;
        // a later hit would otherwise write to a stack slot that no longer exists.
        victim->CbOnTakeDamage.Remove(cb);
        return dealt;
    }
};

TEST_F(UnitTest, TimedBuffsActEachFrameFromTheBaseStatsAndEndWithTheirRecord) {
    struct Buff {
        TroopSpellBuff kind;
        float value;
        bool percent;
    };
    struct Case {
        const char* what;
        std::vector<Buff> buffs;
        // Speed buffs multiply: 1.5 x 1.5 = 2.25 and 1.5 x 0.5 = 0.75, where adding would give 2
        // and 1. Block buffs add up: 1 - 0.6 - 0.6 = -0.2. A damage percentage is taken from the
        // base and not from the running sum: 10 + 2 + 5 = 17.
        float speed, takeMult, attack, block, killPercent, reduceSpawn;
    };
    // Base: attack 10, block 4, kill 0.1, spawn reduction 0.
    const Case cases[] = {
        {"two +50% speeds compound", {{TroopSpellBuff::ChangeSpeed, 50, false}, {TroopSpellBuff::ChangeSpeed, 50, false}},
         2.25f, 1, 10, 4, 0.1f, 0},
        {"+50% and -50% speed", {{TroopSpellBuff::ChangeSpeed, 50, true}, {TroopSpellBuff::ChangeSpeed, -50, true}},
         0.75f, 1, 10, 4, 0.1f, 0},
        {"two 60% blocks go below zero",
         {{TroopSpellBuff::BlockDmgPercent, 60, false}, {TroopSpellBuff::BlockDmgPercent, 60, false}}, 1, -0.2f, 10, 4,
         0.1f, 0},
        {"damage: percent of base plus flat",
         {{TroopSpellBuff::ChangeDamage, 20, true}, {TroopSpellBuff::ChangeDamage, 5, false}}, 1, 1, 17, 4, 0.1f, 0},
        {"armor: percent of base", {{TroopSpellBuff::ChangeArmor, 50, true}}, 1, 1, 10, 6, 0.1f, 0},
        {"kill chance adds a fraction", {{TroopSpellBuff::AttackKillPercent, 20, false}}, 1, 1, 10, 4, 0.3f, 0},
        {"spawn time reduction adds a fraction", {{TroopSpellBuff::ReduceSpawnTimePercent, 30, true}}, 1, 1, 10, 4,
         0.1f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitBattleStats stats = Stats(200, 10, 4);
        stats.attackKillPercent = 0.1f;
        Troop* u = SpawnUnit(stats, 1);
        ASSERT_NE(u, nullptr);
        // Each buff lasts one second, and its effect is read only after a step, because the
        // multipliers and runtime stats are worked out during the frame.
        for (const Buff& b : c.buffs) u->TakeSpellBuff(b.kind, b.value, b.percent, 1.0f);
        Step(1);
        EXPECT_NEAR(u->SpeedMultiplier(), c.speed, 1e-5f);
        EXPECT_NEAR(u->DmgTakeMultiplier(), c.takeMult, 1e-5f);
        EXPECT_NEAR(u->RuntimeBattleStats().attackDamage, c.attack, 1e-4f);
        EXPECT_NEAR(u->RuntimeBattleStats().damageBlock, c.block, 1e-4f);
        EXPECT_NEAR(u->RuntimeBattleStats().attackKillPercent, c.killPercent, 1e-5f);
        EXPECT_NEAR(u->RuntimeBattleStats().reduceSpawnTimePercent, c.reduceSpawn, 1e-5f);
        EXPECT_FLOAT_EQ(u->RuntimeBattleStats().movementSpeed, 3.0f) << "speed acts through the multiplier";
        // Recomputed from the base each frame, so they end exactly with the record.
        StepSeconds(1.05);
        // One frame plus 1.05 s outlasts the one-second buffs, so their records must be gone by
        // now.
        EXPECT_TRUE(u->TakenBuffs().empty());
        EXPECT_FLOAT_EQ(u->SpeedMultiplier(), 1.0f);
        EXPECT_FLOAT_EQ(u->DmgTakeMultiplier(), 1.0f);
        EXPECT_FLOAT_EQ(u->RuntimeBattleStats().attackDamage, 10.0f);
        EXPECT_FLOAT_EQ(u->RuntimeBattleStats().damageBlock, 4.0f);
        // The troop goes back to its pool before the next case, which also shows that nothing from
        // this case leaks into the next one.
        u->SetActive(false);
        Step(1);
    }
}

TEST_F(UnitTest, HitPointBuffsAccumulateOverTheirDuration) {
    struct Case {
        const char* what;
        TroopSpellBuff kind;
        // For LeakBloodPS this is a rate, so 12 a second for 5 s takes 60. For LeakBloodClot and
        // RestoreHP it is the total, spread over the duration. With percent set it is a share of
        // the base: 10% of 200 heals 20.
        float value;
        bool percent;
        // Zero means the whole amount lands at once, within the first sixtieth of a second.
        float duration;
        double after;       // seconds stepped
        float expectedDelta;  // hit points gained (lost below 0)
        // Wider for the timed cases, where the total builds up in per-frame portions, than for the
        // instant ones.
        float tolerance;
    };
    const Case cases[] = {
        {"restore 100 over 4 s heals 25 a second", TroopSpellBuff::RestoreHP, 100, false, 4, 1.0, 25, 0.5f},
        {"restore 100 over 4 s heals 100 in all", TroopSpellBuff::RestoreHP, 100, false, 4, 5.0, 100, 0.5f},
        {"restore with no duration heals at once", TroopSpellBuff::RestoreHP, 50, false, 0, 1.0 / 60, 50, 0.01f},
        {"restore as a percent of base", TroopSpellBuff::RestoreHP, 10, true, 0, 1.0 / 60, 20, 0.01f},
        {"bleed 12 a second for 5 s", TroopSpellBuff::LeakBloodPS, 12, false, 5, 6.0, -60, 0.5f},
        {"a clot of 60 over 5 s", TroopSpellBuff::LeakBloodClot, 60, false, 5, 6.0, -60, 0.5f},
        {"a clot with no duration bleeds at once", TroopSpellBuff::LeakBloodClot, 30, false, 0, 1.0 / 60, -30, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Troop* u = SpawnUnit(Stats(200), 1);
        Hit(u, nullptr, 100);  // 100 left: room to heal and to bleed
        Step(1);
        const float start = Hp(u);
        // Starting at 100 of 200 leaves exactly the room the full heal of 100 needs, and the
        // largest bleed of 60 still leaves 40, so no case is cut short by the maximum or by death.
        ASSERT_FLOAT_EQ(start, 100.0f);
        u->TakeSpellBuff(c.kind, c.value, c.percent, c.duration);
        StepSeconds(c.after);
        EXPECT_NEAR(Hp(u) - start, c.expectedDelta, c.tolerance);
        // Runs past the whole duration even for the case measured after only one second, so the
        // record must have ended.
        StepSeconds(c.duration + 0.1);
        EXPECT_TRUE(u->TakenBuffs().empty());
        u->SetActive(false);
        Step(1);
    }
}

TEST_F(UnitTest, DamageFormulaAddsCriticalSubtractsBlockAndCapsAtTheHitPoints) {
    struct Case {
        const char* what;
        // Dealt damage is damage plus critical minus block: 100 + 50 - 20 = 130. The attacker's
        // own damage of 37 in one row shows that a negative hit does not fall back on it.
        float hp, block, damage, critical, attackerDamage;
        bool withAttacker;
        float blockBuff;  // percent of BlockDmgPercent
        // Equal bounds mean an exact result. Bounds of 0 and 4 mean the formula gives nothing
        // useful and a random whole number takes over.
        float minDealt, maxDealt;
        // Adds to the base block before subtracting: 100 - (20 + 30) = 50, and with a critical 100
        // + 50 - 40 = 110. The default lets rows without armour leave it out.
        float armourBuff = 0;  // flat ChangeArmor
    };
    const Case cases[] = {
        {"100 with critical 50 on block 20", 1000, 20, 100, 50, 0, true, 0, 130, 130},
        {"no critical", 1000, 20, 100, 0, 0, true, 0, 80, 80},
        {"negative damage is nothing, even with an attacker", 1000, 0, -1, 0, 37, true, 0, 0, 4},
        {"negative damage without attacker is nothing", 1000, 0, -1, 0, 0, false, 0, 0, 4},
        {"block above the hit leaves the random minimum", 1000, 12, 10, 0, 0, true, 0, 0, 4},
        {"a full block buff leaves the random minimum", 1000, 0, 500, 0, 0, true, 100, 0, 4},
        {"half block buff halves", 1000, 0, 100, 0, 0, true, 50, 50, 50},
        {"never more than the hit points left", 60, 0, 500, 0, 0, true, 0, 60, 60},
        {"an armour buff blocks on top of the base", 1000, 20, 100, 0, 0, true, 0, 50, 50, 30},
        {"an armour buff blocks with no base block", 1000, 0, 100, 50, 0, true, 0, 110, 110, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Troop* attacker = SpawnUnit(Stats(100, c.attackerDamage), 2);
        Troop* u = SpawnUnit(Stats(c.hp, 10, c.block), 1);
        if (c.blockBuff > 0) u->TakeSpellBuff(TroopSpellBuff::BlockDmgPercent, c.blockBuff, false, 10);
        if (c.armourBuff > 0) u->TakeSpellBuff(TroopSpellBuff::ChangeArmor, c.armourBuff, false, 10);
        // The buffs need a frame to reach the values that the damage formula reads.
        Step(1);
        // Repeats because the minimum is random. Twenty hits of at most 4 take 80 of the 1000 hit
        // points, so the cap on remaining hit points never interferes with these rows.
        for (int i = 0; i < 20; ++i) {
            const float before = Hp(u);
            const float dealt = Hit(u, c.withAttacker ? attacker : nullptr, c.damage, c.critical);
            EXPECT_GE(dealt, c.minDealt);
            EXPECT_LE(dealt, c.maxDealt);
            EXPECT_FLOAT_EQ(before - Hp(u), dealt);
            // An exact case needs one hit only, and the 60 hit point unit has nothing left for a
            // second one.
            if (c.minDealt == c.maxDealt) break;
            EXPECT_EQ(dealt, std::floor(dealt)) << "the random minimum is a whole number";
        }
        EXPECT_EQ(u->LastAttackerEnemy(), c.withAttacker ? attacker : nullptr);
        if (c.withAttacker) {
            EXPECT_EQ(attacker->LastVictimIHurt(), u);
            // Holds because both units are freshly spawned and fight nobody else, so each total
            // covers the same hits.
            EXPECT_FLOAT_EQ(attacker->AllDamageDealed, u->AllDamageTaken);
        }
        attacker->SetActive(false);
        u->SetActive(false);
        Step(1);
    }
}

TEST_F(UnitTest, TheRandomMinimumMayExceedTheHitPointsAndTheFirstFallToZeroFiresOnce) {
    // A unit with 3 hit points hit for 1 takes the minimum when it is above 1: 2, 3 or 4.
    bool sawFour = false;
    // The roll is random, so the test retries with a fresh unit until a 4 turns up; sixty tries
    // make a miss very unlikely if the rolls are evenly spread.
    for (int attempt = 0; attempt < 60 && !sawFour; ++attempt) {
        Troop* u = SpawnUnit(Stats(3), 1);
        int zeroCalls = 0, zeroCallsSecond = 0;
        // Two handlers with different keys sit on the same callback, so the test can tell that the
        // second neither replaces the first nor is skipped.
        u->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(u, &zeroCalls, [&](Unit*) { ++zeroCalls; }));
        u->CbOnHitPointZero.Add(
            UnitCallback<Unit*>::Handler::Lambda(u, &zeroCallsSecond, [&](Unit*) { ++zeroCallsSecond; }));
        u->TakeDamage(nullptr, 1, 0);
        const float taken = u->AllDamageTaken;
        EXPECT_GE(taken, 1.0f);
        EXPECT_LE(taken, 4.0f);
        if (taken == 4.0f) {
            sawFour = true;
            // 3 - 4 = -1: the cap at the remaining hit points does not apply to the random
            // minimum.
            EXPECT_LT(Hp(u), 0.0f) << "the next pass clamps";
            u->TakeDamage(nullptr, 50, 0);  // a second blow in the same frame
            Step(1);
            EXPECT_FLOAT_EQ(Hp(u), 0.0f);
            EXPECT_EQ(zeroCalls, 1);
            EXPECT_EQ(zeroCallsSecond, 1) << "chained handlers all run";
            EXPECT_TRUE(u->IsDying()) << "a troop sinks before it goes back to its pool";
            StepSeconds(14);
            EXPECT_FALSE(u->gameObject()->activeSelf()) << "back to the dust";
            // A few more frames after the return to the pool show that no late call follows.
            Step(3);
            EXPECT_EQ(zeroCalls, 1);
        } else {
            u->SetActive(false);
        }
        Step(1);
    }
    // Without a 4 the checks in that branch never ran, and the test would otherwise pass having
    // proved nothing.
    EXPECT_TRUE(sawFour);
}

// Covers two ways out: Suicide leaves the unit active until a later step and lets the body sink,
// while TryDeactive fires the callback and deactivates the object within the call itself.
TEST_F(UnitTest, SuicideAndInstantRemovalReachTheZeroMomentOnce) {
    Troop* a = SpawnUnit(Stats(100), 1);
    int calls = 0;
    a->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(a, &calls, [&](Unit*) { ++calls; }));
    a->Suicide();
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "death follows in the next step";
    Step(1);
    EXPECT_EQ(calls, 1);
    StepSeconds(14);  // the body sinks first
    EXPECT_FALSE(a->gameObject()->activeSelf());

    Troop* b = SpawnUnit(Stats(100), 1);
    int bCalls = 0;
    b->CbOnHitPointZero.Add(UnitCallback<Unit*>::Handler::Lambda(b, &bCalls, [&](Unit*) { ++bCalls; }));
    b->TryDeactive();
    EXPECT_EQ(bCalls, 1);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "removed at once";
    // A second call on a unit that is already inactive must not announce another death.
    b->TryDeactive();
    EXPECT_EQ(bCalls, 1);
}

TEST_F(UnitTest, HealingFillsOnlyWhatIsMissingAndNeverRaisesTheDead) {
    Troop* u = SpawnUnit(Stats(100), 1);
    Hit(u, nullptr, 5);
    ASSERT_FLOAT_EQ(Hp(u), 95.0f);
    // Only 5 are missing, so a heal of 20 adds 5 and stops at 100.
    u->TakeHealth(20);
    EXPECT_FLOAT_EQ(Hp(u), 100.0f);
    u->TakeHealth(20);
    EXPECT_FLOAT_EQ(Hp(u), 100.0f);

    Troop* dead = SpawnUnit(Stats(10), 1);
    Hit(dead, nullptr, 100);
    ASSERT_LE(Hp(dead), 0.0f);
    // No step runs between the blow and the heal, so the refusal comes from the hit points being
    // at zero and not from the unit having left the field.
    dead->TakeHealth(50);
    EXPECT_LE(Hp(dead), 0.0f);
}

TEST_F(UnitTest, StrengthEstimateRoundsHalvesToEvenAndCountsNoAttackWithoutAttackTime) {
    struct Case {
        // The estimate is (attack / attackTime + hp x block) x multiplier, rounded: 30 / 1.5 + 200
        // x 2 = 420, and half of that is 210. Hit points count only through block, so 5000 with
        // block 0 adds nothing.
        float attack, attackTime, hp, block, multiplier;
        int expected;
    };
    const Case cases[] = {
        {30, 1.5f, 200, 2, 1, 420},
        {5, 2, 0, 0, 1, 2},      // 2.5 goes to 2
        {7, 2, 0, 0, 1, 4},      // 3.5 goes to 4
        {30, 1.5f, 200, 2, 0.5f, 210},
        {0, 0, 5000, 0, 1, 0},   // a castle: no attack time
        {40, 0, 100, 1, 1, 100}, // attack without attack time counts nothing, never NaN
        {10, 1, 0, 0, -1, 0},    // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << "/" << c.attackTime << " + " << c.hp << "x" << c.block);
        engine::GameObject* go = engine::GameObject::Create("Probe");
        go->SetActive(false);
        auto* u = go->AddComponent<Troop>();
        UnitBattleStats s = Stats(c.hp, c.attack, c.block, c.attackTime);
        // The multiplier is template data; a copy of a template with the field set stands in.
        if (c.multiplier != 1.0f) {
            // Starts again with a new probe, so go and u must both be reassigned before anything
            // below uses them.
            engine::GameObject::DestroyImmediate(go);
            go = engine::GameObject::Create("Probe");
            go->SetActive(false);
            u = go->AddComponent<Troop>();
            // Looked up by its reflected name, so renaming the field stops the test here.
            const engine::FieldInfo* field = Unit::StaticType().FindField("strengthMultiplier");
            ASSERT_NE(field, nullptr);
            engine::ReadContext ctx;
            // The field was found on Unit's type, so the object is passed as a Unit pointer to
            // match it.
            field->read(static_cast<Unit*>(u), engine::Json(c.multiplier), ctx);
        }
        // Set after the possible rebuild, so that the stats land on the component that is actually
        // measured.
        u->SetBattleBaseStats(s);
        EXPECT_EQ(u->EstimatedStrength(), c.expected);
        engine::GameObject::DestroyImmediate(go);
    }
}

TEST_F(UnitTest, AUnitTakenAgainFromItsPoolStartsCleanAndOldReferencesReadNone) {
    Troop* attacker = SpawnUnit(Stats(100, 20), 2, {3, 0, 0});
    Troop* u = SpawnUnit(Stats(100), 1);
    // Lasts 30 s so that it is still running when the unit is retired, which makes the later check
    // for no buffs meaningful.
    u->TakeSpellBuff(TroopSpellBuff::ChangeSpeed, 50, false, 30);
    int hits = 0;
    u->CbOnTakeDamage.Add(UnitCallback<Unit*, float>::Handler::Lambda(u, &hits, [&](Unit*, float) { ++hits; }));
    // A negative hit deals 4 at most, yet it still records the attacker and fires the callbacks,
    // so the unit survives with state to clean up.
    Hit(u, attacker, -1);
    ASSERT_EQ(u->LastAttackerEnemy(), attacker);
    ASSERT_EQ(hits, 1);

    // The attacker goes back to its pool and the same instance is spawned again for the other side.
    attacker->SetActive(false);
    Step(1);
    Troop* reused = SpawnUnit(Stats(100, 20), 1, {5, 0, 0});
    ASSERT_EQ(reused, attacker) << "the pool reuses the free instance";
    // The pointer is the same as before, so comparing addresses would still match; the reference
    // has to notice that the instance has begun a new life.
    EXPECT_EQ(u->LastAttackerEnemy(), nullptr) << "a recycled attacker is no longer the one that hit";
    EXPECT_EQ(reused->TeamIndex(), 1);

    u->SetActive(false);
    Step(1);
    EXPECT_EQ(u->TeamIndex(), 0);
    Troop* again = SpawnUnit(Stats(150), 2);
    ASSERT_EQ(again, u);
    EXPECT_TRUE(again->TakenBuffs().empty());
    EXPECT_FLOAT_EQ(again->AllDamageTaken, 0.0f);
    EXPECT_FLOAT_EQ(again->AllDamageDealed, 0.0f);
    EXPECT_FLOAT_EQ(Hp(again), 150.0f);
    EXPECT_FALSE(static_cast<bool>(again->CbOnTakeDamage));
    EXPECT_FALSE(static_cast<bool>(again->CbOnHitPointZero));
    Hit(again, nullptr, 10);
    // The second hit would have raised the count to 2 if the handler had survived the pool.
    EXPECT_EQ(hits, 1) << "the old life's handler is gone";
    Step(1);
    // The old speed buff would show as 1.5 here; the step before gives it a frame in which to act
    // if it were still present.
    EXPECT_FLOAT_EQ(again->SpeedMultiplier(), 1.0f);
}

}  // namespace

namespace {

// A value inserted in the middle of one of these enums shifts the numbers after it, so data
// already written would read back as something else. Names are pinned as spelled, because TryParse
// finds a value by its text.
TEST(UnitEnumsTest, StoredNumbersStayAsAssetsAndSavesHoldThem) {
    EXPECT_EQ(static_cast<int>(TroopState::Death), 6);
    EXPECT_EQ(static_cast<int>(TroopBehaviours::Patrol), 4);
    EXPECT_EQ(static_cast<int>(TroopStatus::Stoned), 3);
    EXPECT_EQ(static_cast<int>(TroopEnamelStyle::Stonned), 2);
    EXPECT_EQ(static_cast<int>(DynamicUnitMaterial::Metal), 3);
    EXPECT_EQ(static_cast<int>(TroopSpellBuff::BlockDmgPercent), 6);
    EXPECT_EQ(static_cast<int>(TroopSpellBuff::ReduceSpawnTimePercent), 8);
    EXPECT_EQ(static_cast<int>(PriorityUnitType::Cyclops), 7);
    EXPECT_EQ(static_cast<int>(UnitType::Zeus), 9);
    EXPECT_EQ(ToString(AllTroopName::Orge), "Orge");
    EXPECT_EQ(ToString(AllTroopName::Persia_Swordman), "Persia_Swordman");
    EXPECT_EQ(ToString(AllTroopName::JoanofArc_Clubman), "JoanofArc_Clubman");
    EXPECT_EQ(static_cast<int>(*TryParse<AllTroopName>("Persia_Cavalry")), 27);
    // The first, ninth and last names together pin the order of the slots, so an insertion or a
    // swap that moves one of them shows up.
    EXPECT_EQ(TroopAnimationSet::SlotNames.front(), "Idle");
    EXPECT_EQ(TroopAnimationSet::SlotNames[8], "Critical");
    EXPECT_EQ(TroopAnimationSet::SlotNames.back(), "Stunned");
}

}  // namespace
