/*
 * Runs particle systems on simulated engine time and checks their play states, particle counts,
 * storage and loading from templates. Make builds a system with known timing, the tests step the
 * engine by frames or seconds, and the results are read through the counters or copied out with
 * GetParticles. Expected counts follow from rate times elapsed time while no particle has expired,
 * and from rate times lifetime once births and deaths balance. Tolerances allow for emission
 * falling on whole frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public hellas::test::EngineFixture {
protected:
    ParticleSystem* Make(bool loop, float duration, float lifetime, float rate, bool playOnAwake = false) {
        auto* go = GameObject::Create("Glow");
        // The object stays inactive until every setting is in place, so a system with playOnAwake
        // starts on activation with its final values.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.loop = loop;
        ps->main.duration = duration;
        ps->main.startLifetime = lifetime;
        ps->main.playOnAwake = playOnAwake;
        ps->emission.rateOverTime = rate;
        // One fixed seed for every system made here, which the repeat test at the end relies on.
        ps->randomSeed = 7;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, PlayPauseStopStates) {
    auto* ps = Make(true, 1.0f, 2.0f, 30.0f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    StepSeconds(0.5);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    const int emitted = ps->particleCount();
    // 30 per second for 0.5 s gives 15, and none has reached its lifetime of 2 s.
    EXPECT_NEAR(emitted, 15, 2);

    // paused counts as playing and keeps every particle as it was
    ps->Pause();
    std::vector<Particle> before(ps->particleCount());
    ps->GetParticles(before.data(), static_cast<int>(before.size()));
    StepSeconds(1.0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isEmitting());
    ASSERT_EQ(ps->particleCount(), emitted);
    std::vector<Particle> after(before.size());
    ps->GetParticles(after.data(), static_cast<int>(after.size()));
    EXPECT_EQ(after[0].position, before[0].position);
    EXPECT_EQ(after[0].remainingLifetime, before[0].remainingLifetime);

    // Play resumes where it was
    ps->Play();
    EXPECT_FALSE(ps->isPaused());
    // Adds about 6 particles; the oldest is only 0.7 s old in played time, so none has died to
    // hide the growth.
    StepSeconds(0.2);
    EXPECT_GT(ps->particleCount(), emitted);

    // Stop is at once; StopEmitting lets the live ones finish
    ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    // After an explicit stop isPlaying is false even with particles alive, unlike a one-shot that
    // has merely run past its duration.
    EXPECT_FALSE(ps->isPlaying());
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    StepSeconds(0.1);
    EXPECT_LE(ps->particleCount(), alive);
    // With the 0.1 s above this makes 2.6 s since the stop, longer than the 2 s lifetime, so the
    // last particle is gone.
    StepSeconds(2.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    StepSeconds(0.3);
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), 0) << "the default stop clears";
}

TEST_F(ParticleSystemTest, OneShotPlaysForItsDurationPlusLifetimeAndLoopingNeverEnds) {
    auto* once = Make(false, 1.0f, 0.5f, 20.0f);
    auto* loop = Make(true, 1.0f, 0.5f, 20.0f);
    once->Play();
    loop->Play();
    // Emission ends at 1.0 s and the last particles die near 1.5 s, so 1.2 s falls between the two
    // and 1.7 s, reached below, is past both.
    StepSeconds(1.2);
    EXPECT_TRUE(once->isPlaying()) << "its last particles still live";
    EXPECT_FALSE(once->isEmitting());
    // A one-shot's clock stops at its duration, while a looping one wraps and stays below it.
    EXPECT_FLOAT_EQ(once->time(), 1.0f);
    StepSeconds(0.5);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->particleCount(), 0);
    StepSeconds(5.0);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_GT(loop->particleCount(), 0);
    EXPECT_LT(loop->time(), 1.0f);
    // a one-shot emits its duration's worth, not more
    auto* counted = Make(false, 1.0f, 10.0f, 20.0f);
    // The lifetime of 10 s outlasts the 3 s run, so the live count equals everything emitted: 20
    // per second for 1 s.
    counted->Play();
    StepSeconds(3.0);
    EXPECT_NEAR(counted->particleCount(), 20, 1);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnEnableAndDisableStops) {
    auto* ps = Make(true, 1.0f, 1.0f, 10.0f, true);
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(0.5);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    // Disabling clears the live particles as well as stopping, and enabling again starts afresh
    // because playOnAwake is still set.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, GameTimeDrivesItHeadlessAndTimeScaleZeroFreezesIt) {
    // A rate of zero leaves the particle from Emit as the only one, so index 0 is sure to be it.
    auto* ps = Make(true, 1.0f, 5.0f, 0.0f);
    ps->main.startSpeed = 2.0f;
    ps->shape.enabled = false;  // straight along +z
    ps->Emit(1);
    EXPECT_FALSE(ps->isPlaying()) << "Emit does not start playing";
    StepSeconds(1.0);
    Particle p;
    ASSERT_EQ(ps->GetParticles(&p, 1), 1);
    // 2 units per second for 1 s. The particle moves although the system is not playing.
    EXPECT_NEAR(p.position.z, 2.0f, 0.05f);
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0);
    ps->GetParticles(&p, 1);
    EXPECT_NEAR(p.position.z, 2.0f, 0.05f);
    // The time scale belongs to the engine's clock and not to this system, so it is put back.
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, AtMostAThousandLiveParticles) {
    auto* ps = Make(true, 1.0f, 10.0f, 100000.0f);
    ps->Emit(5000);
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    ps->Play();
    // The rate asks for about 20000 particles here, but the system is already full and must stay
    // at the limit.
    StepSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    // capacity() holds maxParticles between 0 and kMaxParticles, so a huge value gives the limit
    // and a negative one gives 0.
    ps->main.maxParticles = 1 << 20;
    EXPECT_EQ(ps->capacity(), ParticleSystem::kMaxParticles);
    ps->main.maxParticles = -5;
    EXPECT_EQ(ps->capacity(), 0);
    // Cleared first, so the zero count below shows that Emit added nothing at capacity 0.
    ps->Clear();
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 0);
}

// Every effect copy in a pool keeps its storage: a dust puff must not hold room for a thousand.
TEST_F(ParticleSystemTest, RoomFollowsWhatTheEmissionKeepsAliveAndGrowsForBursts) {
    auto* ps = Make(true, 1.0f, 1.0f, 10.0f);
    ps->Play();
    StepSeconds(3.0);
    EXPECT_GT(ps->particleCount(), 5);
    EXPECT_LE(ps->particleCount(), ps->reserved());
    // 10 per second living 1 s keeps about 10 alive, so a small reserve is enough.
    EXPECT_LE(ps->reserved(), 32);
    const int steady = ps->reserved();
    StepSeconds(3.0);
    EXPECT_EQ(ps->reserved(), steady) << "a warm system grows no more";

    const int before = ps->particleCount();
    ps->Emit(300);
    // A burst is not cut to the present reserve; the storage grows to take all 300.
    EXPECT_EQ(ps->particleCount(), before + 300);
    EXPECT_GE(ps->reserved(), before + 300);
    EXPECT_LE(ps->reserved(), ParticleSystem::kMaxParticles);
    StepSeconds(2.0);  // the burst lives out its second and the steady stream goes on
    EXPECT_GT(ps->particleCount(), 5);
    EXPECT_LE(ps->particleCount(), 12);

    // Rate times lifetime would call for 1000, but maxParticles bounds both the burst of 50 and
    // the room held for it.
    auto* capped = Make(true, 1.0f, 10.0f, 100.0f);
    capped->main.maxParticles = 20;
    capped->Emit(50);
    EXPECT_EQ(capped->particleCount(), 20);
    EXPECT_EQ(capped->reserved(), 20);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeRewritten) {
    auto* ps = Make(true, 1.0f, 5.0f, 0.0f);
    // Position and lifetime are set together with their apply flags; the other values are left to
    // the system's own settings.
    ParticleSystem::EmitParams glow;
    glow.applyPosition = true;
    glow.position = {1, 2, 3};
    glow.applyStartLifetime = true;
    glow.startLifetime = 0.25f;
    ps->Emit(glow, 4);
    std::vector<Particle> buf(ParticleSystem::kMaxParticles);
    int n = ps->GetParticles(buf.data(), static_cast<int>(buf.size()));
    ASSERT_EQ(n, 4);
    EXPECT_EQ(buf[0].position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(buf[0].remainingLifetime, 0.25f);
    // a homing effect moves them and ends one by zeroing its lifetime
    for (int i = 0; i < n; ++i) buf[i].position = {0, 0, 0};
    buf[1].remainingLifetime = 0.0f;
    ps->SetParticles(buf.data(), n);
    Step(1);
    // The particle with zero lifetime is removed by the next step, leaving 3 of 4. All were moved
    // to the origin, so it does not matter which one is now first.
    ASSERT_EQ(ps->GetParticles(buf.data(), 8), 3);
    EXPECT_NEAR(buf[0].position.x, 0.0f, 0.1f);
    // more than the capacity is cut to it
    ps->SetParticles(buf.data(), static_cast<int>(buf.size()));
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    EXPECT_EQ(ps->GetParticles(nullptr, 5), 0);
}

TEST_F(ParticleSystemTest, ChildrenFollowAndTheSameSeedRepeats) {
    auto* parent = Make(true, 1.0f, 1.0f, 10.0f);
    auto* childGo = GameObject::Create("Sparks", parent->gameObject());
    auto* child = childGo->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Passing false stops the parent alone. The later Stop() still reaches the child although the
    // parent has already stopped.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());

    // Both have the same seed and a rate of zero, so three emitted particles must match pair by
    // pair.
    auto* a = Make(true, 1.0f, 1.0f, 0.0f);
    auto* b = Make(true, 1.0f, 1.0f, 0.0f);
    a->Emit(3);
    b->Emit(3);
    Particle pa[3], pb[3];
    a->GetParticles(pa, 3);
    b->GetParticles(pb, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pa[i].position, pb[i].position);
}

TEST_F(ParticleSystemTest, ReadsFromATemplateFile) {
    hellas::test::TempDir res;
    // A pair of numbers is read as minimum and maximum, a single number as a constant. The three
    // numbers in the second file fit neither, so that template fails to load and the log names the
    // field.
    res.Write("Effects/Glow.prefab", R"({"name": "Glow", "components": [{"$type": "ParticleSystem",
        "main": {"duration": 2, "loop": false, "startLifetime": [0.5, 1.5], "startSize": 0.2},
        "emission": {"rateOverTime": 4}}]})");
    res.Write("Effects/Bad.prefab", R"({"name": "Bad", "components": [{"$type": "ParticleSystem",
        "main": {"startLifetime": [1, 2, 3]}}]})");
    UseResources(res.path());
    GameObject* t = Resources::LoadTemplate("Effects/Glow");
    ASSERT_NE(t, nullptr);
    auto* ps = t->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->main.loop);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constantMax, 1.5f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constantMin, 0.5f);
    EXPECT_FLOAT_EQ(ps->main.startSize.constant(), 0.2f);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 4.0f);
    hellas::test::LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Effects/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("startLifetime"));
}

}  // namespace
