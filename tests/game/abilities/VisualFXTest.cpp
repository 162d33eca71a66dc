/*
 * Runs visual effects and projectiles inside a stepped battle and checks how long they live, what
 * they follow and when they report an arrival. Instances come from pools that hand the same object
 * out again, so several cases compare pointers to prove a reuse and then look for state left over
 * from the earlier use. An effect counts as finished once its game object is inactive. Time
 * advances through Step and StepSeconds, so lifetimes are sums of fixed frames and are compared
 * with a small tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/abilities/ProjectileFXBehaviour.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/VisualFXPool.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace {

using hellas::test::BattleFixture;

class VisualFXTest : public BattleFixture {
protected:
    // Steps until the instance is back in its pool; the seconds it took.
    double LifeOf(VisualFXBehaviour* fx, double limit = 10.0) {
        double t = 0;
        // The limit keeps an effect that never ends from hanging the run; a result near the limit
        // means it was still alive.
        while (fx->gameObject()->activeSelf() && t < limit) {
            Step(1);
            t += fixedDt;
        }
        return t;
    }
};

TEST_F(VisualFXTest, EveryNamedTemplateIsInThePoolWithSomethingToDraw) {
    std::vector<std::string> names = {
        "BloodExplosion", "BloodBoneExplosionHuge", "SmokeOnKnockdownLand", "SurfaceImpactDirt", "SelectionBuffAura",
        "SelectionBuffAuraEnemy", "DashGreen", "TorchRed", "BeamupCylinderGreen", "DashRed", "SparkleRed",
        "SparkleBlue", "SparkleYellow", "LinearArrow", "SparklePurple", "RegenerateRed", "GlowZoneYellow",
        "SpikeWaveIce", "IceTornado", "GroundSlamRed", "GroundSlamPink", "SpikeMissileRed",
        "CollectableCoinObject_v2", "TalentLevelUp", "ReleaseStonnedTroop"};
    for (const char* god : {"Hermes", "Achiles", "Zeus", "Godhades", "Venus"}) {
        // Two names per god, for example HermesSummonMeteor and HermesSummonHit, so the five gods
        // add ten names to the list.
        names.push_back(std::string(god) + "SummonMeteor");
        names.push_back(std::string(god) + "SummonHit");
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A handle may be empty or hold no instance, so both are tested before the name is read.
        const bool found = std::any_of(fxPool->Templates().begin(), fxPool->Templates().end(), [&](const auto& h) {
            return h.Get() && h->Instance() && h->Instance()->name() == name;
        });
        ASSERT_TRUE(found);
        VisualFXBehaviour* fx = fxPool->Pool(name, {0, 1, 0}, engine::Quaternion::identity);
        ASSERT_NE(fx, nullptr);
        EXPECT_GE(fx->gameObject()->GetComponentsInChildren<engine::Renderer>().size(), 2u)
            << "a look of its own, not an empty object";
    }
}

TEST_F(VisualFXTest, LifeComesFromTheParticlesAManualDurationOrAStop) {
    // A template of our own: one particle system whose lifetime and loop flag the cases set.
    struct Case {
        const char* what;
        float lifetime;
        bool loop;
        float duration;
        double expected;
    };
    // A duration of 0 means none was set, and the particles decide. The second row shows the
    // floor: 0.05 s of particles still gives a life of 0.1 s.
    const Case cases[] = {
        {"non-looping lives its longest particle", 2.5f, false, 0, 2.5},
        {"a very short effect lives 0.1 s", 0.05f, false, 0, 0.1},
        {"a manual duration wins", 2.5f, false, 4, 4.0},
        {"a looping one with a duration", 1.0f, true, 3, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c refers into the array, so the subtraction gives the row index and the templates are
        // named Probe0 to Probe3.
        const std::string name = std::string("Probe") + std::to_string(&c - cases);
        auto* t = engine::GameObject::Create(name);
        // Switched off before it gets its components, so the template itself is never a running
        // effect.
        t->SetActive(false);
        auto* ps = t->AddComponent<engine::ParticleSystem>();
        // Lifetimes range from 0.01 to the row's value. The expected life follows the upper end:
        // 2.5 s for the first row, not 0.01.
        ps->main.startLifetime = engine::MinMaxCurve(0.01f, c.lifetime);
        ps->main.loop = c.loop;
        t->AddComponent<VisualFXBehaviour>();
        // A pool of its own, which learns its child templates when it wakes.
        auto* poolGo = engine::GameObject::Create("ProbePool");
        // The pool object stays inactive until the template is its child and the component is
        // added. Activating it earlier would wake the pool with no template to learn.
        poolGo->SetActive(false);
        t->SetParent(poolGo);
        auto* pool = poolGo->AddComponent<VisualFXPool>();
        poolGo->SetActive(true);
        const float d = c.duration;
        // The duration goes in through the setup callback, so it is part of this use of the
        // instance rather than of the template.
        VisualFXBehaviour* fx = pool->Pool(name, {}, engine::Quaternion::identity, {}, [d](VisualFXBehaviour* b) {
            b->SetTargetObject(nullptr);
            b->SetManualDuration(d);
        });
        ASSERT_NE(fx, nullptr);
        EXPECT_NEAR(LifeOf(fx), c.expected, 0.04);
    }
}

TEST_F(VisualFXTest, ALoopingEffectFollowsItsHostAndEndsWhenTheHostIsLost) {
    Troop* host = SpawnUnit(Stats(100), 1, {2, 0, 0});
    VisualFXBehaviour* aura = fxManager->SpawnVisualFX("SelectionBuffAura", host->gameObject(), host->Position(),
                                                       engine::Quaternion::identity);
    ASSERT_NE(aura, nullptr);
    ASSERT_TRUE(aura->IsLoop());
    EXPECT_EQ(aura->FollowingTroop(), host);
    // The host jumps from x = 2 to x = 5, so the position check below passes only if the aura
    // followed it.
    host->transform().SetPosition({5, 0, 1});
    host->MoveToPosition({5, 0, 1}, 0);  // stays there rather than walking back
    StepSeconds(2);
    EXPECT_TRUE(aura->gameObject()->activeSelf()) << "a loop lives until stopped";
    EXPECT_FALSE(aura->IsStopped());
    EXPECT_NEAR(aura->transform().position().x, 5.0f, 1e-4f);

    // The host dies: the aura keeps following while its remaining life runs out.
    host->Suicide();
    Step(2);
    EXPECT_TRUE(aura->IsStopped());
    // After the stop, what is left is at most the longest particle, with the 0.1 s floor, plus
    // 0.05 s for frame rounding.
    EXPECT_LE(LifeOf(aura), std::max(0.1f, aura->MaxPsDuration()) + 0.05);

    // A host recycled by its pool for the other side is lost, not followed.
    Step(1);
    Troop* second = SpawnUnit(Stats(100), 1);
    VisualFXBehaviour* aura2 = fxManager->SpawnVisualFX("SelectionBuffAura", second->gameObject(), {},
                                                        engine::Quaternion::identity);
    ASSERT_NE(aura2, nullptr);
    // Deactivating the troop gives it back to its pool, which makes the next spawn return the same
    // object.
    second->SetActive(false);
    Step(1);
    Troop* reused = SpawnUnit(Stats(100), 2, {9, 0, 0});
    // The case rests on this: the aura's old target pointer is still valid but now belongs to side
    // 2, so a null check could not reveal the loss.
    ASSERT_EQ(reused, second);
    Step(1);
    EXPECT_TRUE(aura2->IsStopped());
    EXPECT_EQ(aura2->TargetObject(), nullptr);
    // Had the aura followed the recycled troop, x would be 9.
    EXPECT_NEAR(aura2->transform().position().x, 0.0f, 1e-4f) << "it stays where it was";
}

TEST_F(VisualFXTest, ALoopFlagSetByAManualDurationIsTakenFromTheParticlesAgainOnTheNextUse) {
    // The duration of 5 makes this non-looping effect report itself as looping, which is the state
    // that must not survive into the next use.
    VisualFXBehaviour* fx = fxManager->SpawnVisualFX("BloodExplosion", nullptr, {}, engine::Quaternion::identity, 5);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->IsLoop());
    fx->gameObject()->SetActive(false);
    Step(1);
    VisualFXBehaviour* again = fxManager->SpawnVisualFX("BloodExplosion", nullptr, {}, engine::Quaternion::identity);
    // Only the same instance can show a leftover flag; with the flag still set, LifeOf would run
    // to its limit of 10 instead of 0.6.
    ASSERT_EQ(again, fx);
    EXPECT_FALSE(again->IsLoop());
    EXPECT_NEAR(LifeOf(again), 0.6, 0.04) << "it ends instead of staying for good";
}

TEST_F(VisualFXTest, PauseFreezesLifeAndParticlesMuteSilencesOnlyEffects) {
    VisualFXBehaviour* fx = fxManager->SpawnVisualFX("BloodExplosion", nullptr, {}, engine::Quaternion::identity);
    ASSERT_NE(fx, nullptr);
    // A few frames run first, so the life saved below is already partly used.
    Step(6);
    const float life = fx->LifeRemain();
    fxManager->SetPause(true);
    EXPECT_TRUE(fxManager->Pause());
    StepSeconds(2);
    // Compared without a frame's tolerance, because two paused seconds may not take even one frame
    // off the life.
    EXPECT_FLOAT_EQ(fx->LifeRemain(), life);
    auto* ps = fx->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPaused());
    fxManager->SetPause(false);
    Step(1);
    EXPECT_FALSE(ps->isPaused());
    EXPECT_LT(fx->LifeRemain(), life);

    fxManager->SetIsMute(true);
    // While muted, a plain effect yields null, but a projectile and a coin are still created, so
    // callers must expect null only from the first.
    EXPECT_EQ(fxManager->SpawnVisualFX("BloodExplosion", nullptr, {}, engine::Quaternion::identity), nullptr);
    EXPECT_NE(fxManager->SpawnProjectile("LinearArrow", {}, engine::Quaternion::identity, nullptr, {}), nullptr);
    CollectableCoinObject* coin = fxManager->SpawnCollectableCoin({1, 0, 0});
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    fxManager->SetIsMute(false);

    hellas::test::LogCapture log;
    // Lowered to Info so that the message about the unknown name is not filtered out before it can
    // be counted.
    engine::Debug::SetMinimumLevel(engine::LogLevel::Info);
    EXPECT_EQ(fxManager->SpawnVisualFX("NoSuchEffect", nullptr, {}, engine::Quaternion::identity), nullptr);
    EXPECT_EQ(log.Count("NoSuchEffect"), 1u);
    EXPECT_EQ(fxManager->SpawnProjectile("BloodExplosion", {3, 0, 0}, engine::Quaternion::identity, nullptr, {}),
              nullptr)
        << "not a projectile, yet shown";
}

class ProjectileTest : public BattleFixture {
protected:
    ProjectileFXBehaviour* Shoot(const std::string& name, engine::Vector3 from, engine::GameObject* target,
                                 int* reached, engine::Vector3 facing = {1, 0, 0}) {
        // The callback keeps the raw pointer, so the caller's counter must outlive the flight. It
        // counts rather than sets a flag, so a second arrival would show as 2.
        return fxManager->SpawnProjectile(name, from, engine::Quaternion::LookRotation(facing), target,
                                          [reached](const engine::Vector3&) { ++*reached; });
    }
};

TEST_F(ProjectileTest, AStraightShotArrivesOnceAndLingersOnlyItsRemainingLife) {
    int reached = 0;
    ProjectileFXBehaviour* p = Shoot("IceTornado", {0, 0.5f, 0}, nullptr, &reached);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsLinear());
    // With no target object the destination is set by hand after the launch, before the first
    // step.
    p->TargetPosition = {3, 0.5f, 0};  // 3 units at speed 6: half a second
    double t = 0;
    while (reached == 0 && t < 3) {
        Step(1);
        t += fixedDt;
    }
    EXPECT_EQ(reached, 1);
    // Arrival counts from 0.1 units short of the target: 2.9 units at speed 6 take about 0.483 s.
    EXPECT_NEAR(t, (3 - 0.1) / 6.0, 0.04);
    EXPECT_TRUE(p->IsStopped());
    EXPECT_LT(p->LastDeltaPos().x, 0.0f) << "the impact faces back where it came from";
    // Long enough for the remaining life to run out, and for a repeated arrival to show in the
    // counter.
    StepSeconds(3);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, AnArchedShotRisesOverItsPathAndSticksToAMovingTarget) {
    Troop* target = SpawnUnit(Stats(100), 2, {8, 0, 0});
    int reached = 0;
    ProjectileFXBehaviour* p = Shoot("LinearArrow", {0, 0, 0}, target->gameObject(), &reached);
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->IsLinear());
    float highest = 0;
    for (int i = 0; i < 120 && !reached; ++i) {
        Step(1);
        highest = std::max(highest, p->transform().position().y);
    }
    ASSERT_EQ(reached, 1) << p->transform().position().x << "," << p->transform().position().y << " stopped "
                          << p->IsStopped() << " target " << p->TargetPosition.x;
    // Over 8 units the peak is 0.96, launched from height 0.
    EXPECT_NEAR(highest, 0.12f * 8, 0.05f) << "the template's arch peaks at 0.12 of the distance";
    // Taken at the moment of arrival, since the shot need not sit exactly on the troop's position;
    // sticking means this offset stays the same.
    const engine::Vector3 offset = p->transform().position() - target->Position();
    for (int i = 0; i < 4; ++i) {  // the target walks on at 3 units a second, within the shot's last life
        target->transform().SetPosition(target->Position() + engine::Vector3(0, 0, 0.05f));
        Step(1);
    }
    const engine::Vector3 now = p->transform().position() - target->Position();
    EXPECT_NEAR((now - offset).magnitude(), 0.0f, 1e-3f) << "stuck to the target as it walks";
    EXPECT_EQ(reached, 1);
}

TEST_F(ProjectileTest, AShotWhoseTargetDiesOrIsRecycledInFlightReportsNoArrival) {
    for (bool recycle : {false, true}) {
        SCOPED_TRACE(recycle ? "recycled" : "died");
        Troop* target = SpawnUnit(Stats(100), 2, {10, 0, 0});
        int reached = 0;
        ProjectileFXBehaviour* p = Shoot("LinearArrow", {0, 0, 0}, target->gameObject(), &reached);
        ASSERT_NE(p, nullptr);
        // Ten frames put the shot in flight, still short of the target 10 units away, when the
        // target is lost.
        Step(10);
        if (recycle) {
            target->SetActive(false);
            Step(1);
            ASSERT_EQ(SpawnUnit(Stats(100), 1, {10, 0, 0}), target) << "same instance, next life";
        } else {
            target->Suicide();
        }
        StepSeconds(2);
        EXPECT_EQ(reached, 0);
        EXPECT_FALSE(p->gameObject()->activeSelf());
        // In both passes this puts the troop back in its pool, so the next pass starts without it
        // on the field.
        target->SetActive(false);
        Step(1);
    }
}

TEST_F(ProjectileTest, ALaunchOntoTheGroundOrAtItsOwnPointNeverBreaksTheFlight) {
    // Pointing down onto open ground: the ray finds the ground.
    int reached = 0;
    // The direction has length 1 and falls 0.8 per unit, so from height 4 it meets the ground
    // after 5 units, at x = 0.6 * 5 = 3.
    ProjectileFXBehaviour* p = Shoot("LinearArrow", {0, 4, 0}, nullptr, &reached, {0.6f, -0.8f, 0});
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->TargetPosition.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p->TargetPosition.x, 3.0f, 1e-2f);
    // A target standing on the launch point: no arch to divide by, no turn toward nothing.
    Troop* here = SpawnUnit(Stats(100), 2, {20, 0, 0});
    int hereReached = 0;
    ProjectileFXBehaviour* q = Shoot("LinearArrow", {20, 0, 0}, here->gameObject(), &hereReached);
    ASSERT_NE(q, nullptr);
    Step(2);
    EXPECT_EQ(hereReached, 1);
    const engine::Vector3 pos = q->transform().position();
    // A division by the zero distance would leave NaN or infinity in the position, which an
    // arrival count alone would not reveal.
    EXPECT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
    StepSeconds(2);
    // Reused, the shot starts with no callbacks and faces its own launch.
    ProjectileFXBehaviour* r = fxManager->SpawnProjectile("LinearArrow", {0, 1, 0},
                                                          engine::Quaternion::LookRotation({0, 0, 1}), nullptr, {});
    ASSERT_NE(r, nullptr);
    // An empty callback was passed, so anything found here would come from an earlier shot and
    // would report to the wrong caller.
    EXPECT_FALSE(static_cast<bool>(r->CbOnReachTarget));
    // Before any movement the last step is the launch direction, here +z, so code that reads it
    // has a usable facing from the start.
    EXPECT_NEAR(r->LastDeltaPos().z, 1.0f, 1e-4f);
}

}  // namespace
