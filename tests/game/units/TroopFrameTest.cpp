/*
 * Puts single troops into chosen conditions, steps the world and checks what the frame made of
 * them: animation state and speed, casting, and cooldowns shared by a side. Most conditions are
 * set by writing a troop's public fields directly, and results are read from LastChoice,
 * CurrentState and the cooldown counters. Troops come from a pool that hands the same objects out
 * again, so looped cases deactivate theirs and step before the next case begins. The closing tests
 * use abilities, the animator and the event listener without a troop.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/abilities/Ability.h"
#include "game/units/AnimationEventListener.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "harness/BattleFixture.h"

// Test skills: two classes, so that sharing is per class.
class TestSkill : public Ability {
    HELLAS_COMPONENT(TestSkill)
public:
    // Handed straight back by CheckIsReady, so a test can make the skill refuse a cast while its
    // cooldown is clear.
    bool ready = true;
    // Nothing here sets these back when a troop returns to its pool, so a test that reuses a troop
    // must zero them or count from a known value.
    int starts = 0, ends = 0;
    bool CheckIsReady() override { return ready; }
    void OnStart() override { ++starts; }
    void OnEnd() override { ++ends; }
};
HELLAS_REGISTER_COMPONENT(TestSkill, Ability)

class OtherTestSkill : public Ability {
    HELLAS_COMPONENT(OtherTestSkill)
};
HELLAS_REGISTER_COMPONENT(OtherTestSkill, Ability)

namespace hellas::test {
namespace {

class TroopFrameTest : public BattleFixture {
protected:
    // The numbers set here are what the tests below reckon with: a cooldown of 20 gives a minimum
    // gap of 2 s between casts, the speed scale is the expected speed of "Ability1", and the cast
    // range of 3 separates near enemies from far ones.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleFixture::AddUnitTemplates(pool);
        engine::GameObject* t = MakeAnimatedTemplate(pool, "SkilledUnit");
        auto* skill = t->AddComponent<TestSkill>();
        skill->SetCooldown(20);
        skill->SetSpeedScale(1.5f);
        skill->SetCastRange(3);
        // Added second, so it sits at index 1. Its own class lets a test show that a TestSkill
        // cast leaves it alone.
        t->AddComponent<OtherTestSkill>()->SetCooldown(5);
    }
    Troop* Skilled(std::uint8_t team, const engine::Vector3& at = {}) {
        return SpawnUnit(Stats(100), team, at, {}, "SkilledUnit");
    }
    // The unchecked cast holds only for "SkilledUnit" troops, whose first ability is the TestSkill
    // added first to the template.
    static TestSkill* SkillOf(Troop* t) { return static_cast<TestSkill*>(t->Abilities()[0]); }
};

TEST_F(TroopFrameTest, EachAnimationRuleChoosesItsStateAndSpeed) {
    struct Case {
        const char* name;
        std::function<void(Troop*)> set;
        std::string_view state;
        // A negative value leaves the speed unchecked. Walking uses it because its speed depends
        // on the distance moved, which has a test of its own.
        float speed;
    } cases[] = {
        {"a. dead", [](Troop* t) { t->Suicide(); }, "Death", 1},
        {"b. stoned freezes", [](Troop* t) { t->TakenStatus = TroopStatus::Stoned, t->statusAffectRemain = 2; },
         "Idle", 0},
        {"b. stunned", [](Troop* t) { t->TakenStatus = TroopStatus::Stun, t->statusAffectRemain = 2; }, "Stunned", 1},
        {"b. falling, knockdown first", [](Troop* t) { t->TakenStatus = TroopStatus::Fall, t->statusAffectRemain = 2; },
         "Knockdown", 1},
        {"b. falling, then standing up",
         [](Troop* t) { t->TakenStatus = TroopStatus::Fall, t->statusAffectRemain = 0.9f; }, "Standup", 1},
        {"c. casting", [](Troop* t) { t->choosenSpellToCast = 0; }, "Ability1", 1.5f},
        {"c. an index past the abilities is no cast", [](Troop* t) { t->choosenSpellToCast = 7; }, "Idle", 1},
        {"d. attack at attack time 2", [](Troop* t) { t->choosenClipToAtk = "Attack2"; }, "Attack2", 0.5f},
        {"d. a speed buff of +100 doubles it",
         [](Troop* t) {
             // The clip lasts 1.2 s and the attack time is 2, so it would play at 1.2 / 2 = 0.6;
             // the buff of +100 percent doubles that to 1.2.
             t->choosenClipToAtk = "Critical";
             t->TakeSpellBuff(TroopSpellBuff::ChangeSpeed, 100, false, 5);
         },
         "Critical", 1.2f},
        {"e. hurt", [](Troop* t) { t->hurtDurationTrigger = 0.8f; }, "Hit", 0.5f},
        {"f. walking", [](Troop* t) { t->MoveToPosition({-10, 0, 0}, 0); }, "WalkOrRun", -1},
        {"f. standing", [](Troop*) {}, "Idle", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last Stats argument is the attack time, 2 here, which halves the speed of a
        // one-second swing.
        Troop* t = SpawnUnit(Stats(100, 10, 0, 2), 1, {}, {}, "SkilledUnit");
        c.set(t);
        // A walk starts once the agent has its path, a few frames on.
        Step(c.state == "WalkOrRun" ? 10 : 1);
        EXPECT_EQ(t->LastChoice().state, c.state);
        if (c.speed >= 0) {
            EXPECT_NEAR(t->LastChoice().speed, c.speed, 1e-4f);
        }
        if (t->IsAlive()) {
            // Either answer will do: the chosen state is the next one while the fade runs and the
            // current one once the fade is over.
            EXPECT_TRUE(t->GetAnimator()->GetNextAnimatorStateInfo(0).IsName(c.state) ||
                        t->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName(c.state))
                << "the animator fades into the chosen state";
            t->TryDeactive();
        }
        Step();
    }
}

TEST_F(TroopFrameTest, WalkingSpeedFollowsTheStepAndTheStateEndsWhenPlayedThrough) {
    Troop* t = Skilled(1);
    t->MoveToPosition({-20, 0, 0}, 0);
    StepSeconds(1.5);
    EXPECT_EQ(t->CurrentState, TroopState::Move);
    const float v = t->DeltaPosition.magnitude();
    // The factor depends on the speed of the step: 1.2 gives 1.2 * 0.75 = 0.9, while 2.0 gives 2.0
    // * 0.35 = 0.7. The playback speed therefore drops at 1.5 instead of growing steadily.
    EXPECT_NEAR(t->LastChoice().speed, v < 1.5f ? v * 0.75f : v * 0.35f, 1e-4f);
    EXPECT_NEAR(t->GetAnimator()->speed, t->LastChoice().speed, 1e-4f);

    Troop* h = Skilled(1, {0, 0, 5});
    Step();
    // Setting the trigger is all it takes to start the hurt state. The checks look 0.3 s in, while
    // it still plays, and 0.8 s in, when the trigger must have been cleared and the troop be idle
    // again.
    h->hurtDurationTrigger = 0.4f;
    StepSeconds(0.3);
    EXPECT_EQ(h->LastChoice().state, "Hit");
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(h->hurtDurationTrigger, 0.0f) << "played through";
    EXPECT_EQ(h->LastChoice().state, "Idle");
}

TEST_F(TroopFrameTest, MissingAttackClipsAndAZeroAttackTimeFallBack) {
    // Has to exist before the first step, as that is when the warning about the attack time is
    // logged.
    LogCapture log;
    Troop* t = SpawnUnit(Stats(100, 10, 0, 0), 1, {}, {}, "SkilledUnit");
    // Only the critical clip is taken away, so the choice can still fall back to "Attack1".
    // Further down that clip goes too, which leaves no length to work a speed from.
    t->AnimationSet().clipCritical = nullptr;
    t->choosenClipToAtk = "Critical";
    Step();
    EXPECT_EQ(t->LastChoice().state, "Attack1") << "a missing clip falls back to the first swing";
    EXPECT_NEAR(t->LastChoice().speed, 1.0f, 1e-4f) << "attack time 0 taken as 1";
    EXPECT_TRUE(log.Contains("attack time of 0 or less"));
    t->AnimationSet().clipAttack1 = nullptr;
    Step();
    EXPECT_NEAR(t->LastChoice().speed, 1.0f, 1e-4f) << "no clip at all: speed 1";
}

TEST_F(TroopFrameTest, PausedUnitsFreezeTheirAnimation) {
    Troop* t = Skilled(1);
    t->MoveToPosition({-20, 0, 0}, 0);
    StepSeconds(0.5);
    // The pause is set on the pool, not on the troop. The walk order stays in place, so after the
    // pause one step is enough to give the animation a speed again.
    troopPool->SetIsPause(true);
    const engine::Vector3 here = t->Position();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(t->GetAnimator()->speed, 0.0f);
    EXPECT_FLOAT_EQ(t->Position().x, here.x);
    troopPool->SetIsPause(false);
    Step();
    EXPECT_GT(t->GetAnimator()->speed, 0.0f);
}

TEST_F(TroopFrameTest, WakeInstallsTheSharedControllerTheOverridesAndTheRelay) {
    Troop* t = Skilled(1);
    ASSERT_NE(t->GetAnimator(), nullptr);
    ASSERT_NE(t->AnimatorOverride(), nullptr);
    // The animator must run the troop's override controller itself, or clips replaced for this
    // troop would not be the ones played.
    EXPECT_EQ(t->GetAnimator()->runtimeAnimatorController(), t->AnimatorOverride());
    EXPECT_FLOAT_EQ(t->AnimatorOverride()->GetClipLength("Critical"), 1.2f);
    ASSERT_NE(t->EventListener(), nullptr);
    // A std::function is true only when it holds a target, so these two checks show that the troop
    // has hooked itself up to the listener.
    EXPECT_TRUE(t->EventListener()->CallbackOnActionTrigging);
    EXPECT_TRUE(t->EventListener()->CallbackOnStepGrounded);
    ASSERT_EQ(t->Abilities().size(), 2u);
    // The owner is set while the troop wakes; the skills on the template were added without one.
    EXPECT_EQ(t->Abilities()[0]->owner, t);
}

TEST_F(TroopFrameTest, BehaviourSetterAlwaysAppliesAndDisableResetsTheTroop) {
    Troop* t = Skilled(1);
    t->IsLeader = true;
    // With a rate no roll can reach, the result does not hang on the random seed. The leader is
    // held back under Defense but not under Passive, which shows that the setter works the answer
    // out anew.
    t->MutationNotEvadeRate = 2;  // every roll below it: the leader may not go home
    t->SetCurrentBehaviour(TroopBehaviours::Passive);  // unchanged value still applies
    EXPECT_TRUE(t->CanMoveToCastle());
    t->SetCurrentBehaviour(TroopBehaviours::Defense);
    EXPECT_FALSE(t->CanMoveToCastle());
    t->SetCurrentBehaviour(TroopBehaviours::Defense);
    EXPECT_FALSE(t->CanMoveToCastle());

    t->choosenClipToAtk = "Attack1";
    t->SpellCastChance = 40;
    // The pool will hand this object out again, so whatever was set during this life has to be
    // gone after the disable: behaviour, chosen clip, cast chance, leader flag and the ban on
    // going home.
    t->TryDeactive();
    Step();
    EXPECT_EQ(t->CurrentBehaviour(), TroopBehaviours::Passive);
    EXPECT_TRUE(t->choosenClipToAtk.empty());
    EXPECT_FLOAT_EQ(t->SpellCastChance, 0.0f);
    EXPECT_FALSE(t->IsLeader);
    EXPECT_TRUE(t->CanMoveToCastle());
    EXPECT_EQ(t->CurrentState, TroopState::Idle);
}

TEST_F(TroopFrameTest, ALeaderGetsAFreshAuraEachLifeAndDropsItOnDisable) {
    // The leader flag and the team are set before Init, since the aura depends on both. The flag
    // must be given again on each spawn because disabling clears it.
    Troop* t = troopPool->Pool("SkilledUnit", {}, engine::Quaternion::identity, {}, [&](Troop* x) {
        x->SetTeamIndex(1);
        x->SetBattleBaseStats(Stats(100));
        x->IsLeader = true;
        x->Init();
    });
    ASSERT_NE(t->SelectionFx(), nullptr);
    EXPECT_EQ(t->SelectionFx()->gameObject()->name(), "SelectionBuffAura");
    t->TryDeactive();
    Step();
    EXPECT_EQ(t->SelectionFx(), nullptr) << "the old aura is not kept into the next life";
    Troop* again = troopPool->Pool("SkilledUnit", {}, engine::Quaternion::identity, {}, [&](Troop* x) {
        x->SetTeamIndex(2);
        x->SetBattleBaseStats(Stats(100));
        x->IsLeader = true;
        x->Init();
    });
    // Only the same object shows that the aura is replaced. Here the troop changes from team 1 to
    // team 2, so a kept aura would be the one of the wrong side.
    ASSERT_EQ(again, t);
    ASSERT_NE(t->SelectionFx(), nullptr);
    EXPECT_EQ(t->SelectionFx()->gameObject()->name(), "SelectionBuffAuraEnemy");
    EXPECT_TRUE(t->SelectionFx()->gameObject()->activeSelf());
}

TEST_F(TroopFrameTest, CastSpellRefusesInEachOfItsSixCases) {
    struct Case {
        const char* name;
        std::function<void(Troop*)> set;
        // The troop has two skills, at 0 and 1, so 2 is the first index past the end.
        int index;
        bool cast;
    } cases[] = {
        {"ready", [](Troop*) {}, 0, true},
        {"disabled", [](Troop* t) { t->CurrentState = TroopState::Disable; }, 0, false},
        {"dying", [](Troop* t) { t->CurrentState = TroopState::Death; }, 0, false},
        {"no such ability", [](Troop*) {}, 2, false},
        {"not ready", [](Troop* t) { static_cast<TestSkill*>(t->Abilities()[0])->ready = false; }, 0, false},
        {"cooling down", [](Troop* t) { t->Abilities()[0]->SetCooldownCounterdown(1); }, 0, false},
        {"fired too recently",
         [](Troop* t) { t->Abilities()[0]->SetTimeCastSkill(static_cast<float>(engine::Time::time())); }, 0, false},
        {"already casting", [](Troop* t) { t->CurrentState = TroopState::Skill; }, 0, false},
    };
    // The cooldown is 20, so a tenth is 2 s, and waiting 2.5 s leaves some room. Without the wait
    // the "ready" case would be refused too.
    StepSeconds(2.5);  // past the first tenth of the cooldown
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* t = Skilled(1);
        Troop* enemy = Skilled(2, {2, 0, 0});
        t->SetNearestEnemyInSightRange(enemy);
        c.set(t);
        // Read after the case has made its change, so a refused cast is held to the state the case
        // set, such as Death, and not to the state at spawn.
        const TroopState before = t->CurrentState;
        EXPECT_EQ(t->CastSpell(c.index), c.cast);
        if (c.cast) {
            EXPECT_EQ(t->CurrentState, TroopState::Skill);
            EXPECT_EQ(t->choosenSpellToCast, 0);
            // The full cooldown runs from the start of the cast, not from its end.
            EXPECT_FLOAT_EQ(t->Abilities()[0]->CooldownCounterdown(), 20.0f);
            EXPECT_EQ(SkillOf(t)->starts, 1);
            // The enemy stands 2 along x from the troop, so facing it means a direction close to
            // (1, 0, 0).
            EXPECT_GT(t->LookDirection.x, 0.9f) << "turns to its target";
        } else {
            EXPECT_EQ(t->CurrentState, before);
            EXPECT_EQ(t->choosenSpellToCast, -1);
        }
        // With both sides' troops off the field, no running cooldown is left for the next case's
        // troops to take over.
        t->TryDeactive();
        enemy->TryDeactive();
        Step();
    }
}

TEST_F(TroopFrameTest, ACastPlaysItsClipThroughAndEnds) {
    StepSeconds(2.5);
    Troop* t = Skilled(1);
    ASSERT_TRUE(t->CastSpell(0));
    StepSeconds(0.5);
    EXPECT_EQ(t->LastChoice().state, "Ability1");
    // At speed 1.5 the 1.5 s clip lasts 1 s. The first look at 0.5 s falls inside it, and by 1.5 s
    // the cast has ended, with OnEnd called once.
    StepSeconds(1.0);  // 1.5 s clip at speed 1.5
    EXPECT_EQ(t->choosenSpellToCast, -1);
    EXPECT_EQ(SkillOf(t)->ends, 1);
    EXPECT_NE(t->CurrentState, TroopState::Skill);
}

TEST_F(TroopFrameTest, CooldownsAreSharedPerSkillClassAndSide) {
    StepSeconds(2.5);
    Troop* a1 = Skilled(1);
    Troop* a2 = Skilled(1, {0, 0, 3});
    Troop* b = Skilled(2, {10, 0, 0});
    // All three troops are already on the field, so the checks that follow show which counters a
    // cast writes to: a2's first skill gets the 20, while b's and a2's second skill stay at 0.
    ASSERT_TRUE(a1->CastSpell(0));
    EXPECT_FLOAT_EQ(a2->Abilities()[0]->CooldownCounterdown(), 20.0f) << "same side, same class";
    EXPECT_FLOAT_EQ(b->Abilities()[0]->CooldownCounterdown(), 0.0f) << "the other side keeps its own";
    EXPECT_FLOAT_EQ(a2->Abilities()[1]->CooldownCounterdown(), 0.0f) << "another class keeps its own";
    StepSeconds(3);
    Troop* a3 = Skilled(1, {0, 0, -3});
    EXPECT_NEAR(a3->Abilities()[0]->CooldownCounterdown(), a1->Abilities()[0]->CooldownCounterdown(), 1e-4f)
        << "a new troop takes over the cooldown its side runs";
    // After 3 s about 17 of the 20 are left. The bound of 15 makes sure that both counters are
    // really running and are not equal merely because both are 0.
    EXPECT_GT(a3->Abilities()[0]->CooldownCounterdown(), 15.0f);
    Troop* b2 = Skilled(2, {10, 0, 3});
    EXPECT_FLOAT_EQ(b2->Abilities()[0]->CooldownCounterdown(), 0.0f);
}

// A troop keeps its skills' cooldowns in a block of its own; a skill that joined the registry
// before its troop gathered it (woken first, as a troop built in the scene wakes) must still be
// reached by its side's casts there, and counted down there by its troop's frame.
TEST_F(TroopFrameTest, ASkillThatWokeBeforeItsTroopStillSharesItsSidesCooldown) {
    StepSeconds(2.5);
    Troop* a1 = Skilled(1);
    engine::GameObject* go = engine::GameObject::Create("BuiltInTheScene");
    // Keeps the object asleep while its parts and team are set, so that everything wakes together
    // in SetActive(true), with the skill ahead of the troop.
    go->SetActive(false);
    auto* skill = go->AddComponent<TestSkill>();  // before the troop: it wakes first
    skill->SetCooldown(20);
    auto* built = go->AddComponent<Troop>();
    built->SetTeamIndex(1);
    go->SetActive(true);
    ASSERT_EQ(built->Abilities().size(), 1u);

    ASSERT_TRUE(a1->CastSpell(0));
    EXPECT_FLOAT_EQ(skill->CooldownCounterdown(), 20.0f) << "the side's cast reaches it";
    // Called directly instead of stepping the world, so exactly 0.5 s is taken off: 20 - 0.5 =
    // 19.5. If the skill and its troop used different cells, the skill would still read 20.
    built->DoUpdate(0.5f);
    EXPECT_FLOAT_EQ(skill->CooldownCounterdown(), 19.5f) << "its troop counts down the cell the skill reads";
}

// Troops back in their pool are off their side: a cast does not reach them, and what they held
// is handed to no later troop, which comes out ready unless its side runs a cooldown.
TEST_F(TroopFrameTest, PooledTroopsNeitherTakeNorGiveTheirSidesCooldown) {
    StepSeconds(2.5);
    Troop* a1 = Skilled(1);
    Troop* a2 = Skilled(1, {0, 0, 3});
    ASSERT_TRUE(a1->CastSpell(0));
    // Both have to go. If a2 stayed, its side would still run the cooldown and a3 would rightly
    // take it over.
    a1->TryDeactive();
    a2->TryDeactive();
    Step();
    Troop* a3 = Skilled(1);
    ASSERT_TRUE(a3 == a1 || a3 == a2) << "taken again from the pool";
    EXPECT_FLOAT_EQ(a3->Abilities()[0]->CooldownCounterdown(), 0.0f) << "no cooldown runs on its side";
    // Lets the 2 s minimum gap since the first cast pass, whichever of the two troops a3 turns out
    // to be.
    StepSeconds(2.5);
    ASSERT_TRUE(a3->CastSpell(0));
    StepSeconds(1);
    Troop* a4 = Skilled(1, {0, 0, 3});
    EXPECT_NEAR(a4->Abilities()[0]->CooldownCounterdown(), a3->Abilities()[0]->CooldownCounterdown(), 1e-4f)
        << "the side's running cooldown, from the troop on the field";
    // About 19 is left after one second. A value of 20 would mean that the new troop got a full
    // cooldown and not what remains of its side's.
    EXPECT_LT(a4->Abilities()[0]->CooldownCounterdown(), 20.0f);
}

TEST_F(TroopFrameTest, AutomaticCastingFollowsTheChance) {
    struct Case {
        const char* name;
        float chance;
        // Distance along x from the troop at the origin, set against the cast range of 3: 2 lies
        // inside it and 6 outside.
        float enemyAt;  // 0: no enemy
        bool casts;
    } cases[] = {
        {"chance 100 with an enemy in range", 100, 2, true},
        {"chance 0 never casts an active skill", 0, 2, false},
        {"an enemy beyond the cast range", 100, 6, false},
        {"no enemy", 100, 0, false},
    };
    StepSeconds(2.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Troop* t = Skilled(1);
        SkillOf(t)->starts = 0;  // a pooled copy counts on from its last life
        t->SpellCastChance = c.chance;
        Troop* enemy = c.enemyAt > 0 ? Skilled(2, {c.enemyAt, 0, 0}) : nullptr;
        if (enemy) t->SetNearestEnemyInSightRange(enemy);
        t->SetCdScanNearestTarget(100);  // keep the held enemy
        Step();
        EXPECT_EQ(SkillOf(t)->starts == 1, c.casts);
        t->TryDeactive();
        if (enemy) enemy->TryDeactive();
        StepSeconds(0.5);
        // The side's cooldown from a cast would block the next case.
        if (c.casts) StepSeconds(20);
    }
}

TEST_F(TroopFrameTest, TheEffectFiresAtMostOncePerTenthOfTheCooldown) {
    auto* go = engine::GameObject::Create("Skill");
    auto* a = go->AddComponent<TestSkill>();
    a->SetCooldown(20);
    // The gap is 20 / 10 = 2 s, so a cast at 100 blocks the next one up to and including 102.
    a->SetTimeCastSkill(100);
    EXPECT_FALSE(a->CanCastSkill(101.0f));
    EXPECT_FALSE(a->CanCastSkill(102.0f)) << "strictly after";
    EXPECT_TRUE(a->CanCastSkill(102.01f));
    // Without a cooldown there is no gap at all: even the very moment of the last cast is allowed,
    // although the comparison above is strict.
    a->SetCooldown(0);
    EXPECT_TRUE(a->CanCastSkill(100.0f));
    engine::GameObject::Destroy(go);
}

TEST(AbilityValuesTest, LeveledValuesAndTexts) {
    const std::vector<float> list{10, 20, 30};
    // Levels count from 0, so 2 picks the third entry. An index outside the list, on either side,
    // returns the value passed last.
    EXPECT_FLOAT_EQ(Ability::GetValue(2, list, 7), 30);
    EXPECT_FLOAT_EQ(Ability::GetValue(3, list, 7), 7) << "past the list keeps the value";
    EXPECT_FLOAT_EQ(Ability::GetValue(-1, list, 7), 7);
    // The rise from the first value to the second, in percent of the first: (15 - 10) / 10 = 50. A
    // first value of 0 would mean dividing by zero and is answered with 0.
    EXPECT_FLOAT_EQ(Ability::GetPercent(10, 15), 50);
    EXPECT_FLOAT_EQ(Ability::GetPercent(0, 15), 0) << "a first value of 0 shows 0";
    EXPECT_EQ(Ability::PercentText(30), "30%");
    EXPECT_EQ(Ability::PercentText(2.5f), "2%") << "halves to even";
}

TEST_F(TroopFrameTest, ClipEventsReachTheListenerOncePerLoop) {
    for (float speed : {1.0f, 1.75f}) {
        SCOPED_TRACE(speed);
        auto* go = engine::GameObject::Create("Model");
        go->SetActive(false);
        auto* animator = go->AddComponent<engine::Animator>();
        auto* listener = go->AddComponent<AnimationEventListener>();
        go->SetActive(true);
        auto ctrl = std::make_shared<engine::AnimatorOverrideController>(
            engine::AnimatorController::Load(Troop::ControllerPath));
        // Both events lie inside a one-second loop. The clip takes the place of "Idle", the state
        // that plays when nothing else is asked for.
        ctrl->SetClip("Idle", engine::AnimationClip::Create("Loop", 1.0f, true, {{0.5f, "Hit", {}}, {0.7f, "FootR", {}}}));
        animator->SetController(ctrl);
        animator->speed = speed;
        int actions = 0, rightSteps = 0, other = 0;
        listener->CallbackOnActionTrigging = [&] { ++actions; };
        listener->CallbackOnStepGrounded = [&](int foot) { foot == 1 ? ++rightSteps : ++other; };
        StepSeconds(4.0);
        // Counts how often the playhead passes 0.5. At speed 1.75 it travels 7 s in 4 s, so 7 -
        // 0.5 = 6.5, cut to 6, plus the first pass makes 7. The footstep at 0.7 is counted in the
        // same way.
        const int loops = static_cast<int>(4.0f * speed - 0.5f) + 1;
        EXPECT_EQ(actions, loops);
        EXPECT_EQ(rightSteps, static_cast<int>(4.0f * speed - 0.7f) + 1);
        EXPECT_EQ(other, 0);
        engine::GameObject::Destroy(go);
    }
}

TEST_F(TroopFrameTest, AnAdditionalEffectWithoutHandlersDoesNothingAndChainedOnesAllRun) {
    auto* go = engine::GameObject::Create("Model");
    auto* listener = go->AddComponent<AnimationEventListener>();
    // No handler has been added yet. Calling an empty std::function would throw, so the listener
    // has to check first.
    listener->OnAnimationEvent({0, "ActivateAdditionalEffect", {}});
    int a = 0, b = 0;
    listener->AddEffectTrigging([&] { ++a; });
    listener->AddEffectTrigging([&] { ++b; });
    listener->OnAnimationEvent({0, "ActivateAdditionalEffect", {}});
    // An unknown event name must be ignored: both counts stay at 1 from the event before it.
    listener->OnAnimationEvent({0, "NoSuchEvent", {}});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

}  // namespace
}  // namespace hellas::test
