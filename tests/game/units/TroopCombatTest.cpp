/*
 * Checks how troops choose targets, approach, strike and take hits, from cleave and instant kills
 * to arrows in flight. The tests usually place an attacker and a victim, point one at the other
 * with Aim(), then call the combat step directly, so most outcomes do not depend on the troop's
 * own decisions. Chances are either forced to 1 or measured over many tries against a tolerance.
 * Since units come from a pool and may be handed out again, cases switch their troops off, and
 * those that made a troop ranged clear its projectile first.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/PhysicsWorld.h"
#include "game/abilities/Ability.h"
#include "game/units/Castle.h"
#include "game/units/TroopClothSet.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"
#include "harness/BattleFixture.h"

// A skill that swallows every hit its troop takes.
class AbsorbAllSkill : public Ability {
    HELLAS_COMPONENT(AbsorbAllSkill)
public:
    // Returning true reports the hit as absorbed, so the troop loses no health. The same answer
    // also stops an instant kill, which the tests below rely on.
    bool ApplyDamageTakenModifier(Unit*, float) override { return true; }
};
HELLAS_REGISTER_COMPONENT(AbsorbAllSkill, Ability)

namespace hellas::test {
namespace {

class TroopCombatTest : public BattleFixture {
protected:
    // Has the fixture count kill notices in troopKills. The constructor runs before SetUp(), so
    // the choice is already made when the battle is built.
    TroopCombatTest() { postTroopKills = true; }
    void AddUnitTemplates(engine::GameObject* pool) override {
        // The base call keeps the fixture's ordinary templates available; "ShieldedUnit" is an
        // addition, picked by passing its name to SpawnUnit.
        BattleFixture::AddUnitTemplates(pool);
        MakeUnitTemplate(pool, "ShieldedUnit")->AddComponent<AbsorbAllSkill>()->SetCooldown(100);
    }
    // An attacker facing +z at the origin with its target in reach.
    Troop* Attacker(float damage, float range, float killPercent = 0.0f) {
        UnitBattleStats s = Stats(1000, damage);
        s.attackRange = range;
        s.attackKillPercent = killPercent;
        return SpawnUnit(s, 1, {0, 0, 0});
    }
    static void Aim(Troop* attacker, Troop* victim) {
        attacker->SetNearestEnemyInSightRange(victim);
        attacker->SetCdScanNearestTarget(0.0f);
        // Positions set by a spawn reach the physics world only on a sync. Without it, a search
        // made before the next step could miss the new units or find them at old places.
        engine::Physics::SyncTransforms();
    }
};

TEST_F(TroopCombatTest, CleaveFallsOffWithDistanceAndSparesWhatIsBehind) {
    struct Case {
        const char* name;
        float percent;
        engine::Vector3 at;  // the bystander; the victim stands at (0, 0, 1.5)
        float low, high;     // damage the bystander takes
    } cases[] = {
        {"one away takes 75 %", 50, {1, 0, 1.5f}, 75, 75},
        {"behind the attacker takes nothing", 50, {0, 0, -0.3f}, 0, 0},
        {"far fall-off is clamped, not read as a full hit", 165, {1.5f, 0, 1.5f}, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kill chance is set to certain on purpose. The victim still standing with exactly 100
        // damage shows that a cleaving hit skips the kill roll.
        Troop* a = Attacker(100, 2, 1.0f);
        // In the first case the bystander is 1 away with a range of 2, so it loses 1/2 of 50 %, or
        // 25 %, and takes 75. In the last it is 1.5 away, where the loss is 0.75 * 165 % = 123.75
        // %, and the result must stop near 0.
        a->cleaveDamage = static_cast<std::int32_t>(c.percent);
        Troop* victim = SpawnUnit(Stats(1000), 2, {0, 0, 1.5f});
        Troop* other = SpawnUnit(Stats(1000), 2, c.at);
        Aim(a, victim);
        a->DealDamage(victim, 0);
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 100) << "the victim takes it all, and no kill roll";
        EXPECT_TRUE(victim->gameObject()->activeSelf());
        EXPECT_GE(other->AllDamageTaken, c.low);
        EXPECT_LE(other->AllDamageTaken, c.high);
        // Clears the field, so that units of one case do not stand within the cleave of the next.
        for (Troop* t : {a, victim, other}) t->SetActive(false);
        Step(1);
    }
}

TEST_F(TroopCombatTest, AOEFallOffValues) {
    EXPECT_FLOAT_EQ(UnitSearches::CalculateAOEVal(20, 0, 2, 50), 20);
    // Half the radius costs half of the 50 %: 20 * (1 - 0.25) = 15. The edge of the area would
    // therefore still take 10, not 0.
    EXPECT_FLOAT_EQ(UnitSearches::CalculateAOEVal(20, 1, 2, 50), 15);
    EXPECT_FLOAT_EQ(UnitSearches::CalculateAOEVal(20, 1.5f, 2, 165), 0) << "clamped at 0";
    // A radius of 0 would mean dividing by zero in the distance ratio, so it is a case of its own:
    // full damage at distance 0 and nothing anywhere else.
    EXPECT_FLOAT_EQ(UnitSearches::CalculateAOEVal(20, 0, 0, 50), 20) << "a radius of 0 hits its centre";
    EXPECT_FLOAT_EQ(UnitSearches::CalculateAOEVal(20, 0.5f, 0, 50), 0);
}

TEST_F(TroopCombatTest, InstantKillsFollowTheChanceAndSpareCastlesAndShields) {
    int kills = 0;
    const int hits = 600;
    // Each round uses a new pair, so earlier hits cannot wear a victim down. With a hit of 1
    // against 100 health, a victim that goes inactive can only have been killed outright.
    for (int i = 0; i < hits; ++i) {
        Troop* a = Attacker(1, 2, 0.2f);
        Troop* victim = SpawnUnit(Stats(100), 2, {0, 0, 1.5f});
        Aim(a, victim);
        const int before = troopKills;
        a->DealDamage(victim, 0);
        if (!victim->gameObject()->activeSelf()) {
            ++kills;
            EXPECT_EQ(troopKills, before + 1) << "one kill notice per kill";
        } else {
            EXPECT_EQ(troopKills, before);
            EXPECT_GT(Hp(victim), 90.0f);
            victim->SetActive(false);
        }
        a->SetActive(false);
        Step(1);
    }
    // At 600 hits the standard deviation of the share is about 0.016, so a margin of 0.05 is
    // roughly three deviations and random failures stay rare.
    EXPECT_NEAR(kills / static_cast<double>(hits), 0.2, 0.05);

    // From here on the chance is 1, so a castle or shield that survives was spared by rule and not
    // by luck.
    Troop* a = Attacker(10, 2, 1.0f);
    Castle* castle = AddCastle(2, 500, {0, 0, 1.5f});
    a->DealDamage(castle, 0);
    EXPECT_TRUE(castle->gameObject()->activeSelf()) << "a castle takes a normal hit";
    EXPECT_FLOAT_EQ(castle->AllDamageTaken, 10);

    Troop* shielded = SpawnUnit(Stats(100), 2, {0, 0, 1.5f}, {}, "ShieldedUnit");
    // Aiming also syncs the physics and replaces the attacker's target; the castle is still
    // standing on the same spot.
    Aim(a, shielded);
    const int before = troopKills;
    a->DealDamage(shielded, 0);
    EXPECT_TRUE(shielded->gameObject()->activeSelf()) << "an absorbed kill leaves the victim standing";
    EXPECT_FLOAT_EQ(Hp(shielded), 100);
    EXPECT_EQ(troopKills, before);
    // The total holds the 10 from the castle. The absorbed kill must not be credited as damage
    // dealt, although the attacker did strike.
    EXPECT_FLOAT_EQ(a->AllDamageDealed, 10) << "only the castle hit counts";
}

// Each case fires the event three times: twice at one moment and once later. Only two hits may
// land. The critical bonus depends on the kind of attacker: 10 * 1.7 = 17 for melee and 10 * 1.5 =
// 15 for ranged.
TEST_F(TroopCombatTest, TheActionEventLandsCriticalsAndIsDebounced) {
    struct Case {
        const char* name;
        bool ranged;
        const char* clip;
        bool critical;
        float expected;
    } cases[] = {
        {"melee normal", false, "Attack1", false, 10},
        {"melee critical +70 %", false, "Critical", true, 17},
        {"ranged without a launch point strikes at once, critical +50 %", true, "Critical", true, 15},
        {"the flag, not the clip, makes the critical", false, "Attack2", true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* a = Attacker(10, 2);
        // A projectile name is what makes a troop ranged. This one has no launch point, so the hit
        // lands within the call instead of waiting for an arrow.
        if (c.ranged) a->projectileFX = "LinearArrow";
        Troop* victim = SpawnUnit(Stats(1000), 2, {0, 0, 1.5f});
        Aim(a, victim);
        Step(1);
        // The step runs the troop's own update, which may change its target, so the aim is set
        // again before the event is fired by hand.
        Aim(a, victim);
        // State, clip and flag are written directly in place of calling Attack(), which would draw
        // the clip at random.
        a->CurrentState = TroopState::Attack;
        a->choosenClipToAtk = c.clip;
        a->criticalAttack = c.critical;
        // A time before the start of the game, so that the first event cannot be taken for a
        // repeat of an earlier one.
        a->actionLastTimeTrigger = -1;
        a->OnActionEventTrigging();
        a->OnActionEventTrigging();  // the same moment again counts once
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, c.expected);
        StepSeconds(0.15);
        Aim(a, victim);
        a->CurrentState = TroopState::Attack;
        a->choosenClipToAtk = c.clip;
        a->criticalAttack = c.critical;
        a->OnActionEventTrigging();
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 2 * c.expected) << "0.15 s later it lands again";
        // Done before the instance goes back to the pool, or a later case that draws it could
        // start out ranged.
        a->projectileFX.clear();
        for (Troop* t : {a, victim}) t->SetActive(false);
        Step(1);
    }
}

TEST_F(TroopCombatTest, AttackClipsMixThirtyThirtyFiveThirtyFive) {
    Troop* t = SpawnUnit(Stats(100), 1);
    std::map<std::string, int> counts;
    for (int i = 0; i < 1000; ++i) {
        // Attack() leaves the troop in the Attack state, from which it will not start again, so
        // each draw needs this reset.
        t->CurrentState = TroopState::Idle;
        t->Attack();
        EXPECT_EQ(t->CurrentState, TroopState::Attack);
        ++counts[t->choosenClipToAtk];
        EXPECT_EQ(t->criticalAttack, t->choosenClipToAtk == "Critical");
    }
    // The margins are about three standard deviations for 1000 draws, roughly 14.5 for a 30 %
    // share and 15 for a 35 % share.
    EXPECT_NEAR(counts["Critical"], 300, 45);
    EXPECT_NEAR(counts["Attack1"], 350, 50);
    EXPECT_NEAR(counts["Attack2"], 350, 50);
    t->CurrentState = TroopState::Hurt;
    // The last draw left a clip name behind. Emptying it first means that any name found
    // afterwards must come from the refused call.
    t->choosenClipToAtk.clear();
    t->Attack();
    EXPECT_TRUE(t->choosenClipToAtk.empty()) << "only from Idle or Move";
}

TEST_F(TroopCombatTest, ApproachPointsSitOnTheLineForRangedAndInTheRingForMelee) {
    for (bool ranged : {true, false}) {
        SCOPED_TRACE(ranged ? "ranged" : "melee");
        // The approach point varies between calls, so the bounds are tried on 20 new pairs each.
        for (int i = 0; i < 20; ++i) {
            UnitBattleStats s = Stats(100);
            s.attackRange = 5;
            Troop* a = SpawnUnit(s, 1, {0, 0, 0});
            if (ranged) a->projectileFX = "LinearArrow";
            Troop* e = SpawnUnit(Stats(100), 2, {10, 0, 0});
            a->SetNearestEnemyInSightRange(e);
            a->approachPosition = {0, 0, 0};
            EXPECT_TRUE(a->DoAttackNearestEnemy(0));
            const float d = engine::Vector3::Distance(a->approachPosition, e->Position());
            if (ranged) {
                // Ranged troops stop at 90 to 100 % of their range of 5, on their own side of the
                // enemy: with the enemy at x = 10, that is x between 5 and 5.5 and z at 0.
                EXPECT_GE(d, 4.5f - 1e-4f);
                EXPECT_LE(d, 5.0f + 1e-4f);
                EXPECT_NEAR(a->approachPosition.z, 0, 1e-4f);
                EXPECT_LT(a->approachPosition.x, 10);
            } else {
                // Melee troops may come from any side, so only the distance is checked: no closer
                // than 0.8 and no farther than the range.
                EXPECT_GE(d, 0.8f - 1e-3f);
                EXPECT_LE(d, 5.0f + 1e-3f);
            }
            a->projectileFX.clear();
            a->SetActive(false);
            e->SetActive(false);
            Step(1);
        }
    }
    Troop* lone = SpawnUnit(Stats(100), 1);
    EXPECT_FALSE(lone->DoAttackNearestEnemy(0)) << "nobody in sight";
}

// A swordsman's reach (1.4) is shorter than its body's and a hydra's together (0.4 + 1.1): side
// by side with a hydra it strikes it, as it strikes another swordsman, and from afar it walks to a
// point within its reach of the hydra's edge. Measured centre to centre, it walked round the
// hydra for good and a late hydra outlasted a field of swordsmen.
TEST_F(TroopCombatTest, AMeleeTroopStrikesABodyBroaderThanItsReach) {
    struct Case {
        const char* enemy;
        float gap;  // between the two bodies
    } cases[] = {{"Hydra", 0.05f}, {"SwordMan", 0.05f}, {"Hydra", 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enemy) + " at a gap of " + std::to_string(c.gap));
        UnitBattleStats s = Stats(1000, 12);
        s.attackRange = 1.4f;
        Troop* a = SpawnKind("SwordMan", 1, {0, 0, 0}, TroopClothSets::None, s);
        // A throwaway unit, spawned far off just to read its radius, because the real enemy's
        // position depends on it. For the hydra at a gap of 0.05 the centres are 0.4 + 1.1 + 0.05
        // = 1.55 apart, beyond the reach of 1.4, so a centre-to-centre test would refuse the
        // strike.
        Troop* probe = SpawnKind(c.enemy, 2, {0, 0, 50});
        const float reach = a->ColliderRadius() + probe->ColliderRadius() + c.gap;
        probe->SetActive(false);
        Troop* e = SpawnKind(c.enemy, 2, {0, 0, reach});
        Aim(a, e);
        a->approachPosition = {0, 0, 0};
        ASSERT_TRUE(a->DoAttackNearestEnemy(0));
        if (c.gap < 1.0f) {
            EXPECT_EQ(a->CurrentState, TroopState::Attack) << "strikes from where it stands";
        } else {
            // Subtracts the enemy's radius only: reach runs from the attacker's centre to the
            // enemy's edge.
            const float d = engine::Vector3::Distance(a->approachPosition, e->Position()) - e->ColliderRadius();
            EXPECT_LE(d, 1.4f + 1e-3f) << "walks to within its reach of the edge";
        }
        a->SetActive(false);
        e->SetActive(false);
        Step(1);
    }
}

TEST_F(TroopCombatTest, AHitShowsHurtOnlyWhenTheTroopIsFreeAndAbsorbedHitsShowNothing) {
    struct Case {
        TroopState state;
        TroopState after;
    } cases[] = {{TroopState::Idle, TroopState::Hurt},
                 {TroopState::Move, TroopState::Hurt},
                 {TroopState::Attack, TroopState::Attack},
                 {TroopState::Skill, TroopState::Skill},
                 {TroopState::Disable, TroopState::Disable}};
    // The health check is the same for all states: a troop that is attacking, using a skill or
    // disabled keeps its state but still loses the 10.
    for (const Case& c : cases) {
        Troop* t = SpawnUnit(Stats(100), 2, {}, {}, "AnimatedUnit");
        t->CurrentState = c.state;
        t->TakeDamage(nullptr, 10, 0);
        EXPECT_EQ(t->CurrentState, c.after) << static_cast<int>(c.state);
        EXPECT_FLOAT_EQ(Hp(t), 90);
        if (c.after == TroopState::Hurt) {
            EXPECT_GT(t->hurtDurationTrigger, 0);
        }
        t->SetActive(false);
        Step(1);
    }
    Troop* shielded = SpawnUnit(Stats(100), 2, {}, {}, "ShieldedUnit");
    shielded->TakeDamage(nullptr, 10, 0);
    EXPECT_FLOAT_EQ(Hp(shielded), 100);
    EXPECT_EQ(shielded->CurrentState, TroopState::Idle);
}

TEST_F(TroopCombatTest, TheAttackBehaviourPicksAnEnemyTroopThenTheCastle) {
    Troop* a = SpawnUnit(Stats(100), 1, {-20, 0, 0});
    Castle* castle = AddCastle(2, 500, {30, 0, 0});
    Troop* e = SpawnUnit(Stats(100), 2, {20, 0, 0});
    a->SetCurrentBehaviour(TroopBehaviours::Attack);
    a->DoAttackBehaviour(0);
    EXPECT_EQ(a->OnWorkingTarget(), e);
    e->SetActive(false);
    Step(1);
    // Drops the remembered target, so the second call has to choose afresh instead of keeping the
    // troop that has just left.
    a->SetOnWorkingTarget(nullptr);
    a->DoAttackBehaviour(0);
    EXPECT_EQ(a->OnWorkingTarget(), castle) << "no troop left: the enemy castle";
}

// In both rounds the arrow leaves for a victim 5 away. In the second, the victim goes back to the
// pool during the flight and the same object returns as a new troop, so comparing pointers is not
// enough to tell that the target has gone.
TEST_F(TroopCombatTest, ArrowsLandOnArrivalAndNeverOnAUnitThatReusedTheirTarget) {
    for (bool recycled : {false, true}) {
        SCOPED_TRACE(recycled ? "target recycled in flight" : "target waits");
        UnitBattleStats s = Stats(1000, 10);
        s.attackRange = 8;
        Troop* archer = SpawnKind("Bowman", 1, {0, 0, 0}, TroopClothSets::None, s);
        ASSERT_TRUE(archer->IsRanged());
        Troop* victim = SpawnKind("SwordMan", 2, {0, 0, 5});
        Aim(archer, victim);
        archer->CurrentState = TroopState::Attack;
        archer->choosenClipToAtk = "Attack1";
        archer->actionLastTimeTrigger = -1;
        archer->OnActionEventTrigging();
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, 0) << "the arrow is still in the air";
        archer->choosenClipToAtk.clear();  // one shot only: no clip plays on to shoot again
        archer->CurrentState = TroopState::Idle;
        Troop* reuser = nullptr;
        if (recycled) {
            victim->SetActive(false);
            Step(1);
            reuser = SpawnKind("SwordMan", 2, {0, 0, 5});
            ASSERT_EQ(reuser, victim) << "the pool hands the same instance out again";
        }
        StepSeconds(1.5);
        // After recycling, victim and reuser are the same object, so this reads the new troop's
        // damage, which must be 0. It also means that switching off victim below covers both.
        EXPECT_FLOAT_EQ(victim->AllDamageTaken, recycled ? 0 : 10);
        archer->SetActive(false);
        victim->SetActive(false);
        Step(1);
    }
}

TEST_F(TroopCombatTest, APassiveTroopFightsOnlyWhileItsAttackerIsNearItsPost) {
    for (float away : {3.0f, 12.0f}) {
        SCOPED_TRACE(away);
        Troop* guard = SpawnUnit(Stats(1000), 1, {0, 0, 0});
        Troop* attacker = SpawnUnit(Stats(1000), 2, {away, 0, 0});
        guard->TakeDamage(attacker, 1, 0);
        // The attacker is handed over as the nearest enemy even at 12 away. The guard's refusal to
        // move then comes from the distance to its post and not from having no target.
        guard->SetNearestEnemyInSightRange(attacker);
        guard->approachPosition = {0, 0, 0};
        guard->DoPassiveBehaviour(0);
        const bool fights = guard->MoveDestination.x > 0.5f;
        EXPECT_EQ(fights, away < 8.0f) << "sight range 8 around the post";
        guard->SetActive(false);
        attacker->SetActive(false);
        Step(1);
    }
}

TEST_F(TroopCombatTest, OnlyTheHitThatCrossesZeroIsFatal) {
    // Health goes from 30 to 20, then below zero, then is hit again. No step runs in between, so
    // the dead troop is still the same unit when the third hit arrives. The flag describes the
    // latest hit only and has to fall back to false.
    Troop* victim = SpawnUnit(Stats(30), 2);
    victim->TakeDamage(nullptr, 10, 0);
    EXPECT_FALSE(victim->LastHitWasFatal());
    victim->TakeDamage(nullptr, 50, 0);
    EXPECT_TRUE(victim->LastHitWasFatal());
    victim->TakeDamage(nullptr, 50, 0);
    EXPECT_FALSE(victim->LastHitWasFatal()) << "a hit on the dead kills nobody";
}

}  // namespace
}  // namespace hellas::test
