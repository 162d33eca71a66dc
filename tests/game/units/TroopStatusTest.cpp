/*
 * Checks how stuns, stone and falls start, refuse or replace each other and end on a troop, and
 * what a troop goes through from death until it is deactivated. A status is given through
 * TakeStatus, or written straight into TakenStatus and statusAffectRemain when a test needs an
 * exact starting point. The world is then stepped and the state, position, look or skill is read.
 * Falls take their length from the knockdown and stand-up clips, so those tests use the
 * "AnimatedUnit" template, while a bare unit shows what happens without clips.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "game/abilities/Ability.h"
#include "game/abilities/VisualFXPool.h"
#include "game/frame/Log.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "harness/BattleFixture.h"

// A skill that counts how often its cast is ended.
class EndCountingSkill : public Ability {
    HELLAS_COMPONENT(EndCountingSkill)
public:
    int ends = 0;
    void OnEnd() override { ++ends; }
};
HELLAS_REGISTER_COMPONENT(EndCountingSkill, Ability)

namespace hellas::test {
namespace {

class TroopStatusTest : public BattleFixture {
protected:
    TroopStatusTest() { postTroopKills = true; }
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        MakeAnimatedTemplate(pool, "CastingUnit")->AddComponent<EndCountingSkill>()->SetCooldown(100);
    }
    Troop* Animated(const engine::Vector3& at = {}) { return SpawnUnit(Stats(100), 2, at, {}, "AnimatedUnit"); }
    // Both clips must be present, as each is dereferenced here.
    static float FallTime(const Troop* t) {
        return t->AnimationSet().clipKnockdown->length + t->AnimationSet().clipStandup->length;
    }
};

TEST_F(TroopStatusTest, StrongerStatusesAreRefusedAndEqualOrWeakerOnesReplace) {
    // Stone is refused during a stun or a fall, while a fall breaks into a stun. The same status
    // again keeps the longer time: stone 5 over 3 gives 5, 2 over 3 stays 3. A fall is the
    // exception: it ignores the duration passed in, even 9, and runs for its clips from the start.
    struct Case {
        const char* name;
        TroopStatus running;
        float left;
        TroopStatus next;
        float duration;
        bool taken;
        TroopStatus after;
        float remain;  // < 0: the fall time
    } cases[] = {
        {"stone on a stun is refused", TroopStatus::Stun, 2, TroopStatus::Stoned, 4, false, TroopStatus::Stun, 2},
        {"a fall interrupts a stun", TroopStatus::Stun, 2, TroopStatus::Fall, 9, true, TroopStatus::Fall, -1},
        {"stone cannot interrupt a fall", TroopStatus::Fall, 1, TroopStatus::Stoned, 4, false, TroopStatus::Fall, 1},
        {"stone 5 over 3 gives 5", TroopStatus::Stoned, 3, TroopStatus::Stoned, 5, true, TroopStatus::Stoned, 5},
        {"stone 2 over 3 gives 3", TroopStatus::Stoned, 3, TroopStatus::Stoned, 2, true, TroopStatus::Stoned, 3},
        {"a second fall restarts the full time", TroopStatus::Fall, 0.3f, TroopStatus::Fall, 0, true,
         TroopStatus::Fall, -1},
        {"anything once nothing runs", TroopStatus::None, 0, TroopStatus::Stoned, 4, true, TroopStatus::Stoned, 4},
        {"a stun over a stun keeps the longer", TroopStatus::Stun, 2, TroopStatus::Stun, 1, true, TroopStatus::Stun,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* t = Animated();
        // Written directly so that the time left is exact, such as 0.3 seconds of a fall. This
        // skips what TakeStatus does to CurrentState, so a refusal can be told from an acceptance
        // by whether the state turns to Disable.
        t->TakenStatus = c.running;
        t->statusAffectRemain = c.left;
        const TroopState before = t->CurrentState;
        EXPECT_EQ(t->TakeStatus(nullptr, c.next, c.duration), c.taken);
        EXPECT_EQ(t->TakenStatus, c.after);
        EXPECT_FLOAT_EQ(t->statusAffectRemain, c.remain < 0 ? FallTime(t) : c.remain);
        EXPECT_EQ(t->CurrentState, c.taken ? TroopState::Disable : before);
        t->SetActive(false);
        Step(1);
    }
}

TEST_F(TroopStatusTest, AKnockdownSlidesAwayFromTheSenderWithinTheLane) {
    Troop* sender = Animated({0, 0, 3.8f});
    // The sender is one unit behind on z, so the push of one unit would end at 5.8; the lane's
    // edge at 5 holds it.
    Troop* t = Animated({0, 0, 4.8f});
    ASSERT_TRUE(t->TakeStatus(sender, TroopStatus::Fall, 0));
    EXPECT_FLOAT_EQ(t->fallLocation.z, 5.0f) << "clamped, not 5.8";
    Troop* u = Animated({2, 0, 0});
    ASSERT_TRUE(u->TakeStatus(sender, TroopStatus::Fall, 0));
    // The push is one unit long whatever the distance. From (0, 0, 3.8) to (2, 0, 0) the direction
    // is about (0.47, 0, -0.88), so the troop lands near (2.47, 0, -0.88).
    const engine::Vector3 away = engine::Vector3(2, 0, -3.8f).normalized();
    EXPECT_NEAR(u->fallLocation.x, 2 + away.x, 1e-4f);
    EXPECT_NEAR(u->fallLocation.z, away.z, 1e-4f);
    StepSeconds(FallTime(u) + 0.5);
    EXPECT_EQ(u->TakenStatus, TroopStatus::None);
    EXPECT_NEAR(u->Position().x, u->fallLocation.x, 0.05f) << "the body slid to where it fell";
}

TEST_F(TroopStatusTest, AFallNeedsItsClipsAndAMissingOneCountsNothing) {
    Troop* bare = SpawnUnit(Stats(100), 2);
    EXPECT_FALSE(bare->TakeStatus(nullptr, TroopStatus::Fall, 0)) << "nothing to show";
    EXPECT_EQ(bare->TakenStatus, TroopStatus::None);
    Troop* t = Animated();
    // Read before the knockdown clip is removed, since FallTime would then dereference null. The
    // fall is still accepted with one clip and lasts only as long as the other.
    const float standup = t->AnimationSet().clipStandup->length;
    t->AnimationSet().clipKnockdown = nullptr;
    EXPECT_TRUE(t->TakeStatus(nullptr, TroopStatus::Fall, 0));
    EXPECT_FLOAT_EQ(t->statusAffectRemain, standup);
}

TEST_F(TroopStatusTest, StoneTurnsTheLookAndAnyEndOfItRestoresIt) {
    Troop* t = Animated();
    t->SetEquipmentClothSet(TroopClothSets::None, true);
    ASSERT_TRUE(t->TakeStatus(nullptr, TroopStatus::Stoned, 1));
    EXPECT_EQ(t->ClothSet()->EnamelStyle(), TroopEnamelStyle::Stonned);
    StepSeconds(1.2);
    EXPECT_EQ(t->TakenStatus, TroopStatus::None);
    EXPECT_EQ(t->ClothSet()->EnamelStyle(), TroopEnamelStyle::None) << "ran out";

    ASSERT_TRUE(t->TakeStatus(nullptr, TroopStatus::Stoned, 5));
    // The stun is shorter than the stone left to run and still takes over: the longer time is kept
    // only between equal statuses.
    ASSERT_TRUE(t->TakeStatus(nullptr, TroopStatus::Stun, 1));
    EXPECT_EQ(t->ClothSet()->EnamelStyle(), TroopEnamelStyle::None) << "replaced by a stun";
}

TEST_F(TroopStatusTest, RunningStepsRaiseDustAndWalkingOnesDoNot) {
    Troop* t = Animated();
    auto active = [&] {
        int n = 0;
        fxPool->ForEachAllActive([&](VisualFXBehaviour*) { ++n; });
        return n;
    };
    // Effects may already be running, so the test compares counts with this one and does not
    // expect zero.
    const int before = active();
    // A movement of 1 raises nothing and one of 3 raises a single effect, so the limit for running
    // lies between them.
    t->DeltaPosition = {1, 0, 0};
    t->OnStepGrounded(0, nullptr, nullptr);
    EXPECT_EQ(active(), before);
    t->DeltaPosition = {3, 0, 0};
    t->OnStepGrounded(1, nullptr, nullptr);
    EXPECT_EQ(active(), before + 1);
}

TEST_F(TroopStatusTest, TheDeadSinkAfterTheirDeathClipAndGoBackToThePoolOncePerLife) {
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        Troop* t = Animated({life * 3.0f, 0, 0});
        t->CurrentState = TroopState::Attack;  // killed mid-swing
        t->choosenClipToAtk = "Attack1";
        // Taken anew for each life, so each death must add exactly one kill.
        const int kills = troopKills;
        t->TakeDamage(nullptr, 1000, 0);
        Step(1);
        EXPECT_EQ(t->CurrentState, TroopState::Death);
        EXPECT_TRUE(t->IsDying());
        EXPECT_FALSE(t->GetComponent<engine::CharacterController>()->enabled());
        // A negative start means the body has not gone below the ground yet.
        double sinkStart = -1, seconds = 0;
        // The limit of 30 seconds ends the loop if the troop never leaves; the assertion after it
        // then fails.
        while (t->gameObject()->activeSelf() && seconds < 30) {
            Step(1);
            seconds += fixedDt;
            if (sinkStart < 0 && t->Position().y < 0) {
                sinkStart = seconds;
                EXPECT_TRUE(t->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Death"));
            }
            if (t->gameObject()->activeSelf()) {
                EXPECT_GT(t->Position().y, -2.0f);
            }
        }
        ASSERT_FALSE(t->gameObject()->activeSelf());
        // Measured from the first step below y 0, so the length of the death clip does not enter
        // into it.
        EXPECT_NEAR(seconds - sinkStart, 12.7, 0.2);
        EXPECT_EQ(troopKills, kills + 1);
        EXPECT_TRUE(t->GetComponent<engine::CharacterController>()->enabled()) << "ready for the next life";
        Step(1);
    }
}

TEST_F(TroopStatusTest, ATroopKilledHighFallsFirstAndACastEndsOnce) {
    LogCapture log;
    // Logging is switched on for the message counted below and off again at the end, as the mode
    // is static and would carry over to other tests.
    Log::SetMode(true);
    Troop* t = SpawnUnit(Stats(100), 2, {0, 3, 0}, {}, "CastingUnit");
    // The unchecked cast relies on the template's counting skill being the first ability.
    auto* skill = static_cast<EndCountingSkill*>(t->Abilities()[0]);
    // Index and state together put the troop in the middle of a cast; death must end it and reset
    // the index to -1.
    t->choosenSpellToCast = 0;
    t->CurrentState = TroopState::Skill;
    t->Suicide();
    Step(1);
    EXPECT_EQ(skill->ends, 1);
    EXPECT_EQ(t->choosenSpellToCast, -1);
    int messages = 0;
    for (const auto& [level, text] : log.lines())
        if (text.find("Unit CastingUnit will not buring") != std::string::npos) ++messages;
    EXPECT_EQ(messages, 1);
    // Three seconds are enough to drop from y 3 to the ground, and the cast must not be ended
    // again on landing. The 20 seconds after that leave room for the death clip and the sinking.
    StepSeconds(3);
    EXPECT_LE(t->Position().y, 0.1f);
    EXPECT_EQ(skill->ends, 1);
    StepSeconds(20);
    EXPECT_FALSE(t->gameObject()->activeSelf());
    Log::SetMode(false);
}

}  // namespace
}  // namespace hellas::test
