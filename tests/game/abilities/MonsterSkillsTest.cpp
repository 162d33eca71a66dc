/*
 * Runs monsters' skills without waiting for their animations: a test places a monster and victims,
 * then calls the skill's start, event, update and end itself and reads the effect from the
 * victims. The monsters neither see nor move, so targets are set by hand where a skill needs one.
 * Physics must be synced after placing troops and before the skill searches for them. The last
 * test is the exception and lets whole groups fight by themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "game/abilities/ChimeraHornAttack.h"
#include "game/abilities/ChimeraSnakeBite.h"
#include "game/abilities/GhoulClawnAttack.h"
#include "game/abilities/GolemComboHeavy.h"
#include "game/abilities/HarpyRoar.h"
#include "game/abilities/HydraRoar.h"
#include "game/units/Castle.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

// The monsters come from their real templates; their victims are animated bare troops that
// stand still (no sight), so every knock-down can show.
class MonsterSkillsTest : public BattleFixture {
protected:
    // A monster of side 1 at the origin facing +z, still, with the attack and range asked for.
    Troop* Monster(const std::string& kind, float attack, float range, const engine::Vector3& at = {}) {
        // With no sight and no speed the monster stays where it was put and does not pick its own
        // targets, so the distances in the tests hold.
        UnitBattleStats s = Stats(5000, attack);
        s.attackRange = range;
        s.sightRange = 0.0f;
        s.movementSpeed = 0.0f;
        Troop* t = SpawnKind(kind, 1, at, TroopClothSets::None, s);
        EXPECT_NE(t, nullptr) << kind;
        return t;
    }
    Troop* Victim(const engine::Vector3& at, float hp = 1000.0f, std::uint8_t team = 2) {
        UnitBattleStats s = Stats(hp);
        s.sightRange = 0.0f;
        s.movementSpeed = 0.0f;
        return SpawnUnit(s, team, at, {}, "AnimatedUnit");
    }
    // Sets the target that a monster without sight would not find, then syncs the transforms so
    // that physics queries made in the same frame see where the troops were just placed.
    static void Aim(Troop* attacker, Troop* victim) {
        attacker->SetNearestEnemyInSightRange(victim);
        attacker->SetCdScanNearestTarget(0.0f);
        engine::Physics::SyncTransforms();
    }
    // A shake shows as a tween on the camera object. Any tween still running there counts, so
    // earlier ones must be killed before a fresh check.
    bool CameraShakes() const { return engine::Tweens::IsTweening(camera->gameObject()); }
};

TEST_F(MonsterSkillsTest, TheGolemKnocksDownFirstThenSlamsAWiderRingWithAFallOff) {
    // Attack 100, range 2: the slam's point is 2 ahead, (0, 0, 2).
    Troop* golem = Monster("Golem", 100, 2);
    auto* slam = golem->GetComponent<GolemComboHeavy>();
    ASSERT_NE(slam, nullptr);
    Troop* centre = Victim({0, 0, 2});
    Troop* oneAway = Victim({1, 0, 2});
    Troop* outerRing = Victim({0, 0, 5.5f});  // 3.5 from the point: found at 2 x 2, beyond the fall-off
    // Exactly 4 from the slam's point, at the edge of the wider ring, so distance alone would not
    // clearly rule it out.
    Troop* behind = Victim({0, 0, -2});
    Troop* friendly = Victim({-0.5f, 0, 2}, 1000, 1);
    engine::Physics::SyncTransforms();

    // The two event calls stand for the two beats of the clip: the first knocks down, the second
    // deals the damage and stuns.
    slam->OnStart();
    slam->OnEventEmit("");
    EXPECT_EQ(slam->EventPassedCount(), 1);
    EXPECT_EQ(centre->TakenStatus, TroopStatus::Fall);
    EXPECT_EQ(oneAway->TakenStatus, TroopStatus::Fall);
    EXPECT_EQ(outerRing->TakenStatus, TroopStatus::None) << "the first beat reaches one range only";
    EXPECT_FLOAT_EQ(Hp(centre), 1000) << "the first beat deals nothing";

    // Wipes the fall left by the first beat, so the stun checked below can only come from the
    // second.
    for (Troop* t : {centre, oneAway, outerRing}) {
        t->TakenStatus = TroopStatus::None;
        t->statusAffectRemain = 0.0f;
    }
    slam->OnEventEmit("");
    EXPECT_FLOAT_EQ(Hp(centre), 1000 - 150) << "100 and its 50 % critical";
    // One unit from the point, 100 drops to 60, and the critical adds half of that: 60 + 30 = 90.
    EXPECT_FLOAT_EQ(Hp(oneAway), 1000 - 90) << "the fall-off 60 and its 50 %";
    EXPECT_GE(Hp(outerRing), 1000 - 4) << "beyond the fall-off the slam only grazes";
    for (Troop* t : {centre, oneAway, outerRing}) {
        EXPECT_EQ(t->TakenStatus, TroopStatus::Stun);
        // The stun's length varies, so only its range from 0 up to 3 is checked.
        EXPECT_GE(t->statusAffectRemain, 0.0f);
        EXPECT_LT(t->statusAffectRemain, 3.0f);
    }
    EXPECT_FLOAT_EQ(Hp(behind), 1000);
    EXPECT_EQ(behind->TakenStatus, TroopStatus::None) << "nothing behind the golem";
    EXPECT_FLOAT_EQ(Hp(friendly), 1000);

    slam->OnStart();
    EXPECT_EQ(slam->EventPassedCount(), 0) << "each cast counts its beats anew";
}

// The first beat shakes the camera only if it found somebody; the second shakes it even with
// nobody near, provided the golem is on screen. The last case puts a troop ahead on purpose, so
// that being off screen is the one reason left for no shake.
TEST_F(MonsterSkillsTest, TheGolemShakesTheCameraOnlyForAFoundBeatOrALaterOneOnScreen) {
    struct Case {
        const char* name;
        int beats;
        bool troopAhead;
        float golemX;
        bool shakes;
    } cases[] = {
        {"a first beat that finds nobody", 1, false, 0, false},
        {"a first beat that knocks a troop down", 1, true, 0, true},
        {"a slam with nobody near", 2, false, 0, true},
        {"a slam off the screen", 2, true, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A shake left over from the previous case would otherwise be taken for one of this case.
        engine::Tweens::KillAll();
        Troop* golem = Monster("Golem", 100, 2, {c.golemX, 0, 0});
        Troop* victim = c.troopAhead ? Victim({c.golemX, 0, 2}) : nullptr;
        engine::Physics::SyncTransforms();
        auto* slam = golem->GetComponent<GolemComboHeavy>();
        slam->OnStart();
        for (int i = 0; i < c.beats; ++i) slam->OnEventEmit("");
        EXPECT_EQ(CameraShakes(), c.shakes);
        // Clears the field, so the next golem at the same place does not find this case's troops.
        golem->gameObject()->SetActive(false);
        if (victim) victim->gameObject()->SetActive(false);
        Step();
    }
}

TEST_F(MonsterSkillsTest, TheChimerasHornDealsAFixedBlowToATroopAndNothingToACastle) {
    // Attack 10 is far from the 350 expected, so a blow that used the monster's own attack would
    // show at once.
    Troop* chimera = Monster("Chimera", 10, 2);
    auto* horn = chimera->GetComponent<ChimeraHornAttack>();
    ASSERT_NE(horn, nullptr);
    ASSERT_NE(horn->psChargeFX.Get(), nullptr);
    Troop* victim = Victim({0, 0, 1.5f});
    Aim(chimera, victim);
    horn->OnStart();
    EXPECT_TRUE(horn->psChargeFX.Get()->isPlaying()) << "the charge glows through the cast";
    horn->OnEventEmit("");
    EXPECT_FALSE(horn->psChargeFX.Get()->isPlaying());
    EXPECT_FLOAT_EQ(Hp(victim), 1000 - 350) << "350 whatever the chimera's own attack";
    EXPECT_EQ(victim->TakenStatus, TroopStatus::Fall);

    Castle* castle = AddCastle(2, 2000, {0, 0, 1.5f});
    // Points the same skill at a castle; the second cast must run through without taking hit
    // points from it.
    chimera->SetNearestEnemyInSightRange(castle);
    horn->OnStart();
    horn->OnEventEmit("");
    EXPECT_FLOAT_EQ(castle->RuntimeBattleStats().hitPoint, 2000);
    horn->OnEnd();
    EXPECT_FALSE(horn->psChargeFX.Get()->isPlaying());
}

TEST_F(MonsterSkillsTest, TheSnakeBitesATroopAtItsHeadOncePerCastAndNotWhilePaused) {
    Troop* chimera = Monster("Chimera", 30, 2);
    auto* bite = chimera->GetComponent<ChimeraSnakeBite>();
    ASSERT_NE(bite, nullptr);
    ASSERT_NE(bite->snakeHead.Get(), nullptr);
    // The head's world position dropped to the ground, which puts the victim right where the snake
    // bites.
    engine::Vector3 head = bite->snakeHead.Get()->transform().position();
    head.y = 0;
    Troop* victim = Victim(head);
    engine::Physics::SyncTransforms();
    bite->OnStart();
    // The victim is already within reach, so a zero time step is all that holds the bite back for
    // these 20 frames.
    for (int i = 0; i < 20; ++i) {
        Step();
        bite->OnUpdate(0.0f);
    }
    EXPECT_EQ(bite->HitCount(), 0u) << "a paused battle bites no one";
    EXPECT_FLOAT_EQ(Hp(victim), 1000);

    // Sixty frames in reach must still give a single bite, as the cast remembers whom it has
    // bitten.
    for (int i = 0; i < 60; ++i) {
        Step();
        bite->OnUpdate(engine::Time::deltaTime());
    }
    EXPECT_EQ(bite->HitCount(), 1u);
    const auto& buffs = victim->TakenBuffs();
    // Exactly one match is also what makes it valid to read through the iterator found next.
    ASSERT_EQ(std::count_if(buffs.begin(), buffs.end(),
                            [](const RuntimeSpellBuff& b) { return b.buff == TroopSpellBuff::LeakBloodPS; }),
              1)
        << "bitten once in the whole cast";
    const auto poison = std::find_if(buffs.begin(), buffs.end(),
                                     [](const RuntimeSpellBuff& b) { return b.buff == TroopSpellBuff::LeakBloodPS; });
    EXPECT_FLOAT_EQ(poison->value, 20);
    EXPECT_FALSE(poison->isPercent);
    EXPECT_FLOAT_EQ(poison->duration, 15);
    // Only an upper limit, 971: the bite takes 30, and the buff may have taken more by the time of
    // this check.
    EXPECT_LT(Hp(victim), 1000 - 30 + 1) << "the bite itself is the chimera's attack";

    bite->OnEnd();
    EXPECT_EQ(bite->HitCount(), 0u) << "the next cast may bite again";
}

TEST_F(MonsterSkillsTest, TheGhoulKnocksDownOnlyTroopsNotMuchTallerThanItself) {
    // Measured against a ghoul 2.0 tall: a victim of 2.4 still falls and one of 2.6 stays up, so
    // the limit lies between the two.
    struct Case {
        float height;
        bool falls;
    } cases[] = {{2.0f, true}, {2.4f, true}, {2.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Troop* ghoul = Monster("Ghoul", 40, 2);
        // Overrides the template's height, so the cases do not depend on how tall the real ghoul
        // is.
        ghoul->GetComponent<engine::CharacterController>()->height = 2.0f;
        Troop* victim = Victim({0, 0, 1.5f});
        victim->GetComponent<engine::CharacterController>()->height = c.height;
        Aim(ghoul, victim);
        ghoul->GetComponent<GhoulClawnAttack>()->OnEventEmit("");
        EXPECT_FLOAT_EQ(Hp(victim), 1000 - 40) << "the ghoul's own attack";
        // The damage is the same in all three cases; only the fall depends on height.
        EXPECT_EQ(victim->TakenStatus == TroopStatus::Fall, c.falls);
        ghoul->gameObject()->SetActive(false);
        victim->gameObject()->SetActive(false);
        Step();
    }
}

TEST_F(MonsterSkillsTest, TheHydrasFlameCreepsAheadAndSetsEachTroopAlightOnce) {
    Troop* hydra = Monster("Hydra", 50, 6);
    auto* roar = hydra->GetComponent<HydraRoar>();
    ASSERT_NE(roar, nullptr);
    ASSERT_EQ(roar->headTransform.size(), 3u);
    // No target is set yet. The same call with the same argument turns true further down, once Aim
    // has supplied one.
    EXPECT_FALSE(roar->CanCastSkill(1000.0f)) << "it breathes only at an enemy in sight";

    // One troop under the head, one just inside the flame's reach once it has crept ahead.
    const engine::GameObject* first = roar->headTransform[0].Get();
    ASSERT_NE(first, nullptr);
    const engine::Vector3 start = first->transform().position();
    // Where the flame should end up: forwardOffset ahead of the first head, flattened to the
    // height the hydra stands at.
    engine::Vector3 goal = start + first->transform().forward() * roar->forwardOffset;
    goal.y = hydra->Position().y;
    EXPECT_GT(goal.z, start.z) << "the first head looks where the hydra faces";
    // Placed 0.1 inside the radius around the goal, so the flame has to creep forward before it
    // gets there.
    Troop* far = Victim({goal.x, 0, goal.z + roar->radius - 0.1f});
    Victim({start.x, 0, start.z});
    Aim(hydra, far);
    EXPECT_TRUE(roar->CanCastSkill(1000.0f));

    roar->OnStart();
    roar->OnEventEmit("");
    ASSERT_TRUE(roar->IsBegined());
    EXPECT_FLOAT_EQ(roar->ImpactPos().x, start.x);
    EXPECT_FLOAT_EQ(roar->ImpactPos().z, start.z) << "the flame starts under the first head";
    const engine::Vector3 before = roar->ImpactPos();
    for (int i = 0; i < 20; ++i) {
        Step();
        roar->OnUpdate(0.0f);
    }
    EXPECT_FLOAT_EQ(roar->ImpactPos().z, before.z) << "a paused battle keeps the flame still";
    // Even the troop standing at the flame's starting point is spared while no time passes.
    EXPECT_EQ(roar->HitCount(), 0u);

    for (int i = 0; i < 120; ++i) {
        Step();
        roar->OnUpdate(engine::Time::deltaTime());
    }
    // The flame stops at the goal and does not creep on for the rest of the 120 frames.
    EXPECT_NEAR(roar->ImpactPos().z, goal.z, 0.05f);
    // Two troops, two hits, though both may lie in the flame for many frames.
    EXPECT_EQ(roar->HitCount(), 2u);
    const auto& buffs = far->TakenBuffs();
    // Exactly one matching buff: a flame that struck again on later frames would have added more.
    EXPECT_EQ(std::count_if(buffs.begin(), buffs.end(),
                            [](const RuntimeSpellBuff& b) {
                                return b.buff == TroopSpellBuff::LeakBloodPS && b.value == 15 && b.duration == 15;
                            }),
              1);
    roar->OnEnd();
    EXPECT_FALSE(roar->IsBegined());
    EXPECT_EQ(roar->HitCount(), 0u);
}

TEST_F(MonsterSkillsTest, TheHarpyKnocksDownAboutHalfOfThoseAheadAndNeverThoseBehind) {
    Troop* harpy = Monster("Harpy", 50, 4);
    auto* roar = harpy->GetComponent<HarpyRoar>();
    ASSERT_NE(roar, nullptr);
    std::vector<Troop*> ahead, behind;
    // Six columns from x = -1.5 to 1.0 and four rows from z = 1.5 to 3.3, the row coming from the
    // whole-number division i / 6. The farthest corner is about 3.6 from the harpy, within its
    // range of 4.
    for (int i = 0; i < 24; ++i) {
        const float x = -1.5f + 0.5f * static_cast<float>(i % 6);
        ahead.push_back(Victim({x, 0, 1.5f + 0.6f * static_cast<float>(i / 6)}));
    }
    for (int i = 0; i < 4; ++i) behind.push_back(Victim({-1.0f + 0.7f * static_cast<float>(i), 0, -1.0f}));
    engine::Physics::SyncTransforms();
    roar->OnStart();
    roar->OnEventEmit("");
    EXPECT_TRUE(roar->EmitFX());
    const auto fell = std::count_if(ahead.begin(), ahead.end(), [](Troop* t) { return t->TakenStatus == TroopStatus::Fall; });
    // The falls are drawn by chance, so the bounds are wide: half of 24 is 12, give or take 6.
    EXPECT_GE(fell, 6);
    EXPECT_LE(fell, 18);
    for (Troop* t : behind) EXPECT_EQ(t->TakenStatus, TroopStatus::None);
    for (Troop* t : ahead) EXPECT_FLOAT_EQ(Hp(t), 1000) << "the shriek deals no damage";
}

// Each monster kind fights its mirror and a line of swordmen for a few hundred frames, casting
// whenever it can, so every skill runs through its real clip and events.
TEST_F(MonsterSkillsTest, AMonsterBattleOfEachKindRunsItsSkillsThroughTheirClips) {
    const char* kinds[] = {"Golem", "Chimera", "Chimera4Leg", "Ghoul", "Hydra", "Harpy", "HarpyFly", "Clubman",
                           "DemonWolf"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::vector<Troop*> all;
        for (int i = 0; i < 3; ++i) {
            UnitBattleStats s = Stats(600, 30);
            s.attackRange = 2.0f;
            all.push_back(SpawnKind(kind, 1, {-3.0f, 0, -2.0f + 2.0f * static_cast<float>(i)}, TroopClothSets::None, s));
            // Side 2 gets two monsters of the kind and, at i == 2, one swordman in place of the
            // third.
            all.push_back(SpawnKind(i == 2 ? "SwordMan" : kind, 2, {3.0f, 0, -2.0f + 2.0f * static_cast<float>(i)},
                                    TroopClothSets::None, s));
        }
        for (Troop* t : all) {
            ASSERT_NE(t, nullptr);
            t->SpellCastChance = 100.0f;
            t->SetCurrentBehaviour(TroopBehaviours::Attack);
        }
        float hpBefore = 0.0f;
        for (Troop* t : all) hpBefore += Hp(t);
        bool fired = false;
        for (int frame = 0; frame < 400; ++frame) {
            Step();
            // One positive reading in any frame is enough, so fired stays true after the cast is
            // over.
            for (Troop* t : all)
                for (Ability* a : t->GetComponents<Ability>()) fired |= a->TimeCastSkill() > 0.0f;
        }
        float hpAfter = 0.0f;
        // A troop that has left the field counts as zero, whatever hit points it still holds.
        for (Troop* t : all) hpAfter += t->gameObject()->activeInHierarchy() ? Hp(t) : 0.0f;
        EXPECT_LT(hpAfter, hpBefore) << "they fought";
        const std::string k = kind;
        // These two kinds are excused from showing a skill; they must still have cost each other
        // hit points.
        if (k != "Clubman" && k != "DemonWolf") {
            EXPECT_TRUE(fired) << "a skill's effect fired";
        }
        // Empties the field before the next kind, so its hit point totals and targets are its own.
        for (Troop* t : all) t->gameObject()->SetActive(false);
        Step(2);
    }
}

}  // namespace
}  // namespace hellas::test
