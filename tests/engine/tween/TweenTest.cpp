/*
 * Tests the tween engine from single ease curves up to nested sequences. Tweens::To and its
 * helpers register a tween, the frames of Step() advance it, and a Tween or Sequence handle
 * pauses, completes or kills it later. Times and end values are mostly picked so that a frame
 * falls exactly on the moment being checked. Tweens write into local variables through references,
 * so those variables have to live as long as frames are stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// Frames of 1/16 s keep the arithmetic exact.
class TweenTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fixedDt = 1.0f / 16.0f;
    }
    // Turns seconds into whole frames at sixteen per second, so Seconds(0.375f) is Step(6). It
    // does not look at fixedDt, so a test that changes the frame length has to call Step() itself.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 16.0f))); }
    // Both lambdas hold a reference to v, which must outlive the tween. The end value is absolute;
    // the start value is read through the getter.
    static Tween FloatTween(float& v, float end, float d) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, d);
    }
};

TEST(EaseCurves, EndsAreExactAndInOutMirror) {
    // The order matters: after Linear come groups of three, In, Out and InOut of one family. The
    // loop below starts at 1 and strides by 3, so a new curve has to be added as a full group in
    // the same order.
    const Ease all[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
                        Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
                        Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
                        Ease::InOutQuint, Ease::InExpo,   Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
                        Ease::OutCirc,   Ease::InOutCirc, Ease::InBack,     Ease::OutBack,    Ease::InOutBack,
                        Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
                        Ease::InOutBounce};
    for (Ease e : all) {
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
    // each In curve is its Out curve turned round; each InOut is point-symmetric about the middle
    // and is the In curve squeezed into the first half, except the in-out back curve, which by
    // convention swings 1.525 times further than the in and out ones
    for (std::size_t i = 1; i + 2 < std::size(all); i += 3) {
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            EXPECT_NEAR(EvaluateEase(all[i], t), 1.0f - EvaluateEase(all[i + 1], 1.0f - t), 1e-4f) << i << " at " << t;
            EXPECT_NEAR(EvaluateEase(all[i + 2], t), 1.0f - EvaluateEase(all[i + 2], 1.0f - t), 1e-4f) << i << " at " << t;
            if (all[i + 2] != Ease::InOutBack) {
                // For the quadratic curves at t = 0.5, InOut(0.25) is 0.125 and half of In(0.5) is
                // 0.5 * 0.25, the same value.
                EXPECT_NEAR(EvaluateEase(all[i + 2], t * 0.5f), 0.5f * EvaluateEase(all[i], t), 2e-3f) << i << " at " << t;
            }
        }
    }
    struct Case {
        Ease e;
        float t, want;
    };
    // Fixed points catch a curve that is symmetric but has the wrong shape. OutQuad at 0.5 is 1 -
    // 0.5 * 0.5 = 0.75, and InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875. OutBack is already
    // above 1 at half time because it overshoots before it settles.
    for (const Case& c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f},
                          Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
                          Case{Ease::InOutQuad, 0.75f, 0.875f}, Case{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
                          Case{Ease::OutBack, 0.5f, 1.0876975f}})
        EXPECT_NEAR(EvaluateEase(c.e, c.t), c.want, 1e-5f) << static_cast<int>(c.e);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndIsExact) {
    float v = 0.1f;
    FloatTween(v, 0.7f, 1.0f);
    Seconds(0.5f);
    // Halfway in time, the out-quad curve has covered 0.75 of the way from 0.1 to 0.7, which is
    // 0.55. A linear default would give 0.4.
    EXPECT_NEAR(v, 0.1f + 0.6f * 0.75f, 1e-6f);
    Seconds(0.5f);
    // Compared without tolerance: start plus difference can round to a neighbour of 0.7, so the
    // end value itself has to arrive.
    EXPECT_EQ(v, 0.7f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u) << "a finished tween kills itself";
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
    float game = 0.0f, real = 0.0f;
    FloatTween(game, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) is what puts this tween on real time; the other one follows the time scale.
    FloatTween(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    // At double speed 0.25 s of real time adds 0.5 to the game tween, 0.25 + 0.5 = 0.75, while the
    // real one gains 0.25 and ends.
    Time::SetTimeScale(2.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(game, 0.75f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenItStarts) {
    float v = 0.0f;
    int starts = 0;
    FloatTween(v, 10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Seconds(0.25f);
    v = 4.0f;  // changed by someone else during the delay
    Seconds(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(v, 4.0f);
    // Half of the way from 4 to 10 is 7. Had the start been read at creation, the value would be
    // 5.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(v, 7.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    float restart = 0.0f, yoyo = 0.0f, step = 1.0f;
    auto* box = GameObject::Create("Box");
    // Each incremental loop adds the same distance again: 1 to 2, 2 to 3, 3 to 4. At 0.75 s the
    // second loop is half done, hence 2.5 below, and the third ends at 4.
    FloatTween(step, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    float instant = 0.0f;
    // With no duration at all both loops are over at once, and the way back of the yoyo decides
    // the final value.
    FloatTween(instant, 1.0f, 0.0f).SetLoops(2, LoopType::Yoyo);
    Tweens::PunchScale(box->transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 1).SetLoops(2, LoopType::Incremental);
    int steps = 0, done = 0;
    FloatTween(restart, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnStepComplete([&] {
        ++steps;
    });
    FloatTween(yoyo, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(yoyo, 0.5f) << "on its way back";
    EXPECT_FLOAT_EQ(step, 2.5f) << "the second loop carries on from 2";
    EXPECT_EQ(instant, 0.0f) << "an instant yoyo of two loops is back at its start";
    EXPECT_GT(box->transform().localScale().x, 1.0f) << "a punch cannot carry on, so it plays again";
    // Only the first of the three loops has ended at 0.75 s. A step is counted at the end of a
    // loop, the last one included, which makes 3 at 1.5 s.
    EXPECT_EQ(steps, 1);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.0f) << "an even yoyo ends on its start";
    EXPECT_EQ(done, 1);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    EXPECT_FLOAT_EQ(step, 4.0f);
    EXPECT_EQ(box->transform().localScale(), Vector3::one);
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenTest, EndlessLoopCompletesAtTheEndOfItsLoop) {
    float v = 0.0f;
    Tween t = FloatTween(v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    // At 1.5 s the yoyo is on its way back, so the end of the loop in progress is 0 and not the
    // tween's end value of 1. Completing also ends the endless looping, and the tween is gone.
    t.Complete();
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithoutCompletingRunsNoCompletion) {
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> calls;
    Tween ta = FloatTween(a, 1.0f, 1.0f).OnComplete([&] { calls.push_back("a complete"); }).OnKill([&] {
        calls.push_back("a kill");
    });
    Tween tb = FloatTween(b, 1.0f, 1.0f).OnComplete([&] { calls.push_back("b complete"); }).OnKill([&] {
        calls.push_back("b kill");
    });
    Seconds(0.25f);
    float frozen = a;
    // Kill() leaves the value where it is and runs the kill callback alone. Kill(true) first jumps
    // to the end value and runs the completion, then the kill callback. The second of frames that
    // follows would expose a tween that still runs.
    ta.Kill();
    tb.Kill(true);
    Seconds(1.0f);
    EXPECT_EQ(a, frozen);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    EXPECT_FALSE(ta.IsActive());
    ta.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(a, frozen);
}

TEST_F(TweenTest, KillByTargetReachesItsTweensAndSequences) {
    auto* go = GameObject::Create("Box");
    auto* other = GameObject::Create("Other");
    int completions = 0;
    Tweens::Scale(go->transform(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(go->transform(), {1, 0, 0}, 1.0f)).OnComplete([&] { ++completions; });
    Tweens::Scale(other->transform(), 3.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(s.target(), go) << "a sequence takes its first tween's target";
    // The two are the scale tween and the sequence; the move inside the sequence is not counted by
    // itself. No frame has run yet, so scale and position must still hold their start values a
    // second later.
    EXPECT_EQ(Tweens::Kill(go), 2u);
    EXPECT_FALSE(Tweens::IsTweening(go));
    Seconds(1.0f);
    EXPECT_EQ(go->transform().localScale(), Vector3::one);
    EXPECT_EQ(go->transform().localPosition(), Vector3::zero);
    EXPECT_EQ(other->transform().localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillAllStopsEveryTweenAndCompletesOnlyWhenAsked) {
    float a = 0.0f, b = 0.0f;
    int completions = 0;
    FloatTween(a, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTween(b, 1.0f, 1.0f)).OnComplete([&] { ++completions; });
    Seconds(0.25f);
    // The member of a sequence has no life of its own: b has to stop with s although no handle to
    // its tween was kept.
    EXPECT_EQ(Tweens::KillAll(), 2u) << "a sequence counts once, its member with it";
    const float frozenA = a, frozenB = b;
    Seconds(1.0f);
    EXPECT_EQ(a, frozenA);
    EXPECT_EQ(b, frozenB);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 0u);

    FloatTween(a, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(Tweens::KillAll(true), 1u);
    EXPECT_EQ(a, 5.0f) << "completing jumps to the end";
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOnADestroyedTargetStops) {
    struct Light : Component {
        float intensity = 1.0f;
    };
    auto* go = GameObject::Create("Light");
    auto* light = go->AddComponent<Light>();
    int writes = 0, callbacks = 0;
    // The getter and setter hold a bare pointer to the component. SetTarget is what ties the tween
    // to its life, so that neither lambda is called once the component is gone.
    Tween t = Tweens::To([light] { return light->intensity; },
                         [light, &writes](float v) {
                             light->intensity = v;
                             ++writes;
                         },
                         0.0f, 1.0f)
                  .SetTarget(light)
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    Seconds(0.25f);
    // A quarter of a second is four frames, with one write in each.
    EXPECT_EQ(writes, 4);
    GameObject::Destroy(go);
    Step();  // the destroy happens at the end of this frame; the tween still steps once
    int before = writes;
    Seconds(1.0f);
    EXPECT_EQ(writes, before);
    // Losing the target is neither a completion nor a kill in the sense of the callbacks, so both
    // stay silent.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PunchEndsExactlyAtItsStartValue) {
    auto* go = GameObject::Create("Chest");
    // Values such as 0.3 and 0.7 have no exact float form, so adding and taking away an offset
    // could leave a small error. The exact comparisons below need the start value to be restored
    // as it was.
    go->transform().SetLocalScale(Vector3(0.3f, 0.7f, 1.1f));
    go->transform().SetLocalPosition(Vector3(1.25f, -3.5f, 0.1f));
    const Vector3 scale0 = go->transform().localScale(), pos0 = go->transform().localPosition();
    float maxSwing = 0.0f, minSwing = 0.0f;
    Tweens::PunchScale(go->transform(), {0.2f, 0.2f, 0.2f}, 0.5f, 3, 1.0f).OnUpdate([&] {
        float d = go->transform().localScale().y - scale0.y;
        maxSwing = std::max(maxSwing, d);
        minSwing = std::min(minSwing, d);
    });
    Tweens::PunchPosition(go->transform(), {0.01f, 0.0f, 0.0f}, 0.75f, 5, 0.5f);
    Seconds(0.25f);
    EXPECT_NE(go->transform().localScale(), scale0);
    // Brings the total to 0.75 s, the length of the longer punch; the scale punch has ended at 0.5
    // s.
    Seconds(0.5f);
    EXPECT_EQ(go->transform().localScale(), scale0);
    EXPECT_EQ(go->transform().localPosition(), pos0);
    EXPECT_GT(maxSwing, 0.1f);
    EXPECT_LT(minSwing, -0.02f) << "it swings back beyond the start";
    // The swing never goes further than the punch itself, here 0.2, apart from rounding.
    EXPECT_LE(maxSwing, 0.2f + 1e-6f);
}

TEST_F(TweenTest, ShakeFadesOutAndEndsAtItsStart) {
    auto* cam = GameObject::Create("Camera");
    cam->transform().SetLocalPosition(Vector3(5, 2, -10));
    cam->transform().SetLocalRotation(Quaternion::Euler(10, 20, 0));
    const Vector3 p0 = cam->transform().localPosition();
    const Quaternion r0 = cam->transform().localRotation();
    std::vector<float> offsets;
    // Shorter frames give more samples of the shake. Seconds() would count wrongly with this
    // length, so the test steps 64 frames for its one second.
    fixedDt = 1.0f / 64.0f;
    Tweens::ShakePosition(cam->transform(), 1.0f, 0.5f, 10, 45.0f).SetEase(Ease::Linear).OnUpdate([&] {
        offsets.push_back(Vector3::Distance(cam->transform().localPosition(), p0));
    });
    Tweens::ShakeRotation(cam->transform(), 0.5f, {0, 0, 20}, 10);
    Step(64);
    EXPECT_EQ(cam->transform().localPosition(), p0);
    EXPECT_EQ(cam->transform().localRotation(), r0);
    ASSERT_EQ(offsets.size(), 64u);
    // Compares the widest offset of the first quarter with that of the last, since single frames
    // of a shake may be close to the start at any time.
    float early = *std::max_element(offsets.begin(), offsets.begin() + 16);
    float late = *std::max_element(offsets.begin() + 48, offsets.end());
    EXPECT_GT(early, 0.1f);
    // Each axis can be off by at most 0.5, so the distance over three axes is at most 0.5 *
    // sqrt(3), about 0.866.
    EXPECT_LE(early, 0.5f * std::sqrt(3.0f) + 1e-4f);
    EXPECT_LT(late, early * 0.5f) << "the shake fades out";
}

TEST_F(TweenTest, RelativeLocalRotationAddsToTheCurrentOrientation) {
    auto* lid = GameObject::Create("Lid");
    lid->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    Tweens::LocalRotateBy(lid->transform(), {-120, 0, 0}, 0.25f);
    Seconds(0.25f);
    // The added turn stands on the right of the product, so it is applied about the lid's own axes
    // as they are after the 90 degrees. In the other order it would turn about the parent's axes.
    Quaternion want = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(-120, 0, 0);
    // Measures the angle between the two, because a quaternion and its negative are the same
    // rotation and comparing components could fail for equal turns.
    EXPECT_LT(Quaternion::Angle(lid->transform().localRotation(), want), 0.01f);

    auto* wheel = GameObject::Create("Wheel");
    Tweens::LocalRotate(wheel->transform(), {0, 0, 90}, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 45.0f, 0.01f);
}

TEST_F(TweenTest, SequenceIsEasedAsAWhole) {
    float v = 0.0f;
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTween(v, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Append(FloatTween(v, 2.0f, 0.5f).SetEase(Ease::Linear));
    s.SetEase(Ease::InQuad);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f) << "half the time is a quarter of the timeline";
    // At 0.75 s InQuad gives 0.5625 of the timeline. That is 0.0625 s into the second tween of 0.5
    // s, an eighth of the way from 1 to 2, so 1.125.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(v, 1.125f);
    Seconds(0.25f);
    EXPECT_EQ(v, 2.0f);
}

TEST_F(TweenTest, PanelPopSequenceOnRealTime) {
    auto* content = GameObject::Create("Content");
    content->transform().SetLocalScale(Vector3(0.6f, 0.6f, 0.6f));
    int done = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(content->transform(), 1.1f, 0.25f));
    s.Append(Tweens::Scale(content->transform(), 1.0f, 0.125f));
    // Real time is set on the sequence alone and has to hold for its members too, as the time
    // scale is 0 while they run.
    s.SetEase(Ease::OutQuad).SetUpdate(true).OnComplete([&] { ++done; });
    Time::SetTimeScale(0.0f);
    float peak = 0.0f;
    // Six frames are the 0.375 s of the whole sequence. Eased with OutQuad, the second frame
    // stands at about 0.208 s and the third at about 0.281 s of the timeline, so none lands on the
    // peak at 0.25 s, and the bound below is a little under 1.1.
    for (int i = 0; i < 6; ++i) {
        Step();
        peak = std::max(peak, content->transform().localScale().x);
    }
    EXPECT_EQ(content->transform().localScale(), Vector3::one);
    EXPECT_EQ(done, 1);
    EXPECT_GT(peak, 1.05f) << "the second step starts from where the first ended";
}

TEST_F(TweenTest, SequenceJoinInsertIntervalsAndCallbacks) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { log.push_back("start"); });
    s.Append(FloatTween(a, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Join(FloatTween(b, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b done"); }));
    s.AppendInterval(0.25f);
    s.AppendCallback([&] { log.push_back("after interval"); });
    s.Insert(0.25f, FloatTween(c, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f));
    // Shifts all that was placed before by 0.125 s. Then a runs from 0.125 to 0.625, b from 0.125
    // to 0.375 and c, after its own delay, from 0.625 to 0.875, where the last callback also sits.
    // The first callback moves from 0 to 0.125.
    s.PrependInterval(0.125f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.875f);
    Seconds(0.125f);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_EQ(a, 0.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f) << "inserted at 0.375 with its own delay of 0.25";
    Seconds(0.375f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "b done"}));
    Seconds(0.125f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "b done", "after interval"}));
    // The callback at the very end of the timeline has to run before the sequence is dropped.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RestartingSequenceLoopsRewindItsTweens) {
    float v = 0.0f;
    int marks = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTween(v, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Append(FloatTween(v, 3.0f, 0.5f).SetEase(Ease::Linear));
    // Placed at time 0, so it runs again at the start of the second loop.
    s.InsertCallback(0.0f, [&] { ++marks; });
    s.SetLoops(2, LoopType::Restart);
    Seconds(1.25f);
    EXPECT_FLOAT_EQ(v, 0.5f) << "the second loop starts from the first tween's start value";
    EXPECT_EQ(marks, 2);
    Seconds(0.75f);
    EXPECT_EQ(v, 3.0f);

    float y = 0.0f;
    Sequence yoyo = Tweens::NewSequence();
    yoyo.Append(FloatTween(y, 1.0f, 0.5f).SetEase(Ease::Linear));
    yoyo.Append(FloatTween(y, 3.0f, 0.5f).SetEase(Ease::Linear));
    yoyo.SetLoops(2, LoopType::Yoyo);
    // A quarter of a second into the way back the timeline stands at 0.75 s, halfway through the
    // second tween from 1 to 3, hence 2. At 1.75 s it stands at 0.25 s, halfway through the first
    // tween.
    Seconds(1.25f);
    EXPECT_FLOAT_EQ(y, 2.0f) << "on the way back through the second tween";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Seconds(0.25f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(TweenTest, PauseAndPlay) {
    float v = 0.0f;
    Tween t = FloatTween(v, 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    // The half second of the pause does not count: 0.25 s before and 0.25 s after give 0.5.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Tweens::PlayingCount(), 1u);
}

TEST_F(TweenTest, KeptTweenRestartsFromItsFirstStart) {
    float v = 0.0f;
    // Without auto-kill the tween stays active after its end; otherwise the handle would be dead
    // and Restart() would have nothing to start.
    Tween t = FloatTween(v, 1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    Seconds(0.5f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    t.Restart();
    // The start value is written back by Restart() itself, before any frame. Reading the start
    // anew would have given 1, and the tween would not move.
    EXPECT_EQ(v, 0.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, StaleHandleNeverReachesATweenInTheReusedSlot) {
    float a = 0.0f, b = 0.0f;
    // Lasts a single frame, so its place is free for the next tween after Step(2).
    Tween old = FloatTween(a, 1.0f, 0.0625f);
    Step(2);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = FloatTween(b, 1.0f, 1.0f);
    // The dead handle must tell its own tween from a later one in the same place; fresh has to go
    // on to its end.
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    Seconds(1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween tb = FloatTween(b, 1.0f, 1.0f);
    Tween tc;
    FloatTween(a, 1.0f, 0.25f).OnUpdate([&] {
        // OutQuad gives 0.4375 after the first of four frames and 0.75 after the second, so tb is
        // killed in the second frame, while the tweens are being updated. The completion below
        // likewise adds a tween during an update.
        if (a > 0.5f && tb.IsActive()) tb.Kill();
    }).OnComplete([&] { tc = FloatTween(c, 1.0f, 0.25f).SetEase(Ease::Linear); });
    Seconds(0.25f);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(c, 0.0f) << "a tween made in a callback starts in the next frame";
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(TweenTest, SequenceRefusesRunningTweensAndLateAdditions) {
    hellas::test::LogCapture log;
    float v = 0.0f;
    Tween running = FloatTween(v, 1.0f, 1.0f);
    // This frame starts the tween, which is why the sequence refuses it below. Its duration stays
    // at 1, that of the one tween it took.
    Step();
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTween(v, 0.5f, 1.0f));
    s.Append(running);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step();
    // The frame before has started the sequence, so this addition is refused as well, which makes
    // the second message.
    s.Append(FloatTween(v, 2.0f, 1.0f));
    EXPECT_EQ(log.Count("[Tween]"), 2u);
}

TEST_F(TweenTest, WorldTeardownRunsNoCallbacks) {
    int calls = 0;
    {
        World w;
        // Declared after the world and so destroyed before it. The tween still refers to v, so
        // tearing down the world must not read or write it any more.
        float v = 0.0f;
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).OnKill([&] { ++calls; });
        // One frame of a tenth of a second leaves the one-second tween still running when the
        // world goes.
        w.Step(0.1f);
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
