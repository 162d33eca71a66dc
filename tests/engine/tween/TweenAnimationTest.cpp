/*
 * Tests TweenAnimation components that are set up by scene data: one that starts by itself, one
 * that waits for Play() and one of an unknown kind. A single test steps all three through the same
 * frames, so each Step() for one object also moves time on for the others, and the expected values
 * depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "harness/EngineFixture.h"

using namespace engine;
using hellas::test::TempDir;

namespace {

class TweenAnimationTest : public hellas::test::EngineFixture {
protected:
    TempDir res;
    void SetUp() override {
        EngineFixture::SetUp();
        fixedDt = 1.0f / 16.0f;
    }
};

TEST_F(TweenAnimationTest, TheChestIdleFromTheSceneBobsPausesAndPlaysOn) {
    // kind 1 local move, relative, ease 0 linear, endless yoyo (loop type 1)
    res.Write("Scenes/Chest.scene", R"({"objects": [
        {"name": "Chest", "position": [0, 2, 0], "components": [{"$type": "TweenAnimation", "kind": 1,
         "endValue": [0, 0.5, 0], "duration": 0.5, "ease": 0, "loops": -1, "loopType": 1, "isRelative": true}]},
        {"name": "Badge", "components": [{"$type": "Image", "color": [1, 1, 1, 1]},
         {"$type": "TweenAnimation", "kind": 8, "endAlpha": 0.25, "duration": 0.25, "ease": 0, "autoPlay": false}]},
        {"name": "Odd", "components": [{"$type": "TweenAnimation", "kind": 42}]}
    ]})");
    UseResources(res.path());
    // Has to be in place before the scene loads, so that the report about the odd kind is not
    // missed wherever it is made.
    hellas::test::LogCapture log;
    ASSERT_TRUE(LoadScene("Chest")) << SceneManager::LastError();
    GameObject* chest = Find("Chest");
    auto* idle = chest->GetComponent<TweenAnimation>();
    Step(4);  // started in the first frame and stepped from it on: 0.25 s
    EXPECT_FLOAT_EQ(chest->transform().localPosition().y, 2.25f);
    EXPECT_TRUE(idle->isPlaying());

    idle->Pause();  // the chest opens
    Step(8);
    EXPECT_FLOAT_EQ(chest->transform().localPosition().y, 2.25f);
    EXPECT_FALSE(idle->isPlaying());
    idle->Play();
    // With the 0.25 s before the pause this makes 0.625 s: 0.5 s up to 2.5, then 0.125 s back down
    // at one unit per second, which gives 2.375.
    Step(6);
    EXPECT_FLOAT_EQ(chest->transform().localPosition().y, 2.375f) << "up to 2.5, then on its way back";

    auto* badge = Find("Badge")->GetComponent<Image>();
    auto* fade = Find("Badge")->GetComponent<TweenAnimation>();
    // Twenty frames have passed by now, five times the length of the fade, so an automatic start
    // would have shown.
    Step(2);
    EXPECT_EQ(badge->color.a, 1.0f) << "no auto-play";
    fade->Play();
    Step(4);
    EXPECT_EQ(badge->color.a, 0.25f);
    EXPECT_FALSE(fade->tween().IsActive());
    fade->Restart();  // made again once it has ended, from where the alpha is now
    EXPECT_TRUE(fade->isPlaying());

    EXPECT_EQ(log.Count("unknown tween animation kind 42"), 1u);
    // The handle is copied out first, because the component that hands it out goes away with the
    // chest. The copy can still be asked afterwards.
    const Tween bob = idle->tween();
    GameObject::Destroy(chest);
    Step();
    EXPECT_FALSE(bob.IsActive()) << "its tween dies with it";
}

}  // namespace
