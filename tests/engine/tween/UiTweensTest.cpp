/*
 * Checks tweens on UI graphics, canvas groups, lights and audio volume, up to their end or until
 * they are killed. Each test makes its components, starts tweens on them, moves the clock with
 * Step and then reads the components' own fields. The tests share a step of 1/16 s, so durations
 * turn into step counts: 0.25 s is four steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

class UiTweensTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // 1/16 is exact in binary, so summed steps land on times such as 0.25 s without rounding
        // drift.
        fixedDt = 1.0f / 16.0f;
    }
    template <class T>
    T* Make(const char* name) {
        return GameObject::Create(name)->AddComponent<T>();
    }
};

TEST_F(UiTweensTest, PanelOverlayFadesOnGameTimeWhileItsPopRunsOnRealTime) {
    auto* overlay = Make<Image>("Overlay");
    overlay->color = Color(0, 0, 0, 0);
    auto* content = GameObject::Create("Content");
    content->transform().SetLocalScale(Vector3(0.6f, 0.6f, 0.6f));
    UiTweens::Fade(*overlay, 0.4f, 0.25f).SetEase(Ease::Linear);
    Sequence pop = Tweens::NewSequence();
    pop.Append(Tweens::Scale(content->transform(), 1.1f, 0.125f)).Append(Tweens::Scale(content->transform(), 1.0f, 0.125f));
    // SetUpdate(true) puts the whole sequence on unscaled time; the overlay's fade lacks it and so
    // waits while the time scale is zero.
    pop.SetEase(Ease::OutQuad).SetUpdate(true);
    Time::SetTimeScale(0.0f);  // the popup opens over a paused battle
    Step(4);
    EXPECT_EQ(content->transform().localScale(), Vector3::one);
    EXPECT_EQ(overlay->color.a, 0.0f) << "the dimming stays frozen";
    Time::SetTimeScale(1.0f);
    // Two steps are 0.125 s, half of the linear 0.25 s fade, so the alpha is half of 0.4.
    Step(2);
    EXPECT_FLOAT_EQ(overlay->color.a, 0.2f);
    EXPECT_EQ(overlay->color.r, 0.0f) << "a fade changes the alpha alone";
}

TEST_F(UiTweensTest, ColoursGroupsFillsLightsAndVolumesReachTheirEnds) {
    auto* text = Make<Text>("Label");
    auto* group = Make<CanvasGroup>("Group");
    auto* fill = Make<Image>("Fill");
    auto* music = Make<AudioSource>("Music");
    auto* sun = Make<Light>("Sun");
    fill->fillAmount = 0.0f;
    music->volume = 0.0f;
    int filled = 0;
    UiTweens::ToColor(*text, Color(1, 0, 0, 0.5f), 0.25f);
    // a god's coming darkens the scene's lights
    UiTweens::Intensity(*sun, 0.2f, 0.25f);
    UiTweens::Fade(*group, 0.0f, 0.25f);
    // an overshooting ease still keeps the fill in 0..1
    UiTweens::FillAmount(*fill, 1.5f, 0.25f).SetEase(Ease::OutBack).OnComplete([&] { ++filled; });
    float loudest = 0.0f;
    // This fade takes 1 s: the loop's 4 steps plus the 12 below. OnUpdate samples the volume on
    // the way, to catch a peak above 1 that the end value would hide.
    AudioTweens::Fade(*music, 1.0f, 1.0f).OnUpdate([&] { loudest = std::max(loudest, music->volume); });
    float widest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Step();
        widest = std::max(widest, fill->fillAmount);
    }
    EXPECT_EQ(text->color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(sun->intensity, 0.2f);
    EXPECT_EQ(fill->fillAmount, 1.0f);
    EXPECT_LE(widest, 1.0f);
    EXPECT_EQ(filled, 1);
    Step(12);
    EXPECT_EQ(music->volume, 1.0f);
    EXPECT_LE(loudest, 1.0f);
}

TEST_F(UiTweensTest, KillByTheGraphicAndDestroyedGraphicsStopTheirTweens) {
    auto* countdown = Make<Text>("Countdown");
    auto* badge = Make<Image>("Badge");
    int done = 0;
    // the countdown's pulse: after 0.3 s to 0.7 in 0.4 s, then back to 1 in 0.3 s
    UiTweens::Fade(*countdown, 0.7f, 0.4f).SetDelay(0.3f).OnComplete([&] {
        UiTweens::Fade(*countdown, 1.0f, 0.3f).OnComplete([&] { ++done; });
    });
    UiTweens::Fade(*badge, 0.0f, 1.0f).OnComplete([&] { ++done; });
    // Eight steps are 0.5 s: the 0.3 s delay has passed and the fade is 0.2 s into its 0.4 s, so
    // the kill comes midway.
    Step(8);
    EXPECT_LT(countdown->color.a, 1.0f);
    EXPECT_EQ(Tweens::Kill(countdown), 1u);
    EXPECT_EQ(Tweens::Kill(countdown->gameObject()), 0u) << "the tween's target is the text itself";
    const float frozen = countdown->color.a;
    GameObject::Destroy(badge->gameObject());
    // 1.25 s is longer than either tween had left, so a survivor would have moved the alpha or
    // raised done.
    Step(20);
    EXPECT_EQ(countdown->color.a, frozen);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
