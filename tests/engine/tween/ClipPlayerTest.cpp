/*
 * Tests ClipPlayer on a scene written to a temporary folder and loaded like a game scene. Play()
 * looks up a clip by name, puts its tracks at their first values at once and lets the frames of
 * Step() carry them on together. The fixture holds the loaded player and the bubble it moves, and
 * the tests read positions, scale, rotation and alpha back from the objects.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/tween/ClipPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "harness/EngineFixture.h"

using namespace engine;
using hellas::test::TempDir;

namespace {

// A speech bubble with two clips and an arrow with an endless one, as a scene writes them.
class ClipPlayerTest : public hellas::test::EngineFixture {
protected:
    // Held by the fixture so that the folder outlives SetUp and lasts for the whole test.
    TempDir res;
    void SetUp() override {
        EngineFixture::SetUp();
        // A sixteenth of a second is exact in binary, so Step(4) is exactly 0.25 s and Step(8)
        // exactly 0.5 s. Set after the base SetUp, so that the base cannot overwrite it.
        fixedDt = 1.0f / 16.0f;
        // ease 0 linear; properties 0 position, 1 scale, 2 rotation, 3 alpha; loop type 1 yoyo
        res.Write("Scenes/Clips.scene", R"({"objects": [
            {"name": "Body", "components": [{"$type": "CanvasGroup"}, {"$type": "ClipPlayer", "clips": [
                {"name": "AppearLeft", "tracks": [
                    {"path": "Bubble", "property": 0, "from": [-100, 0, 0], "to": [0, 0, 0], "duration": 0.5, "ease": 0},
                    {"property": 3, "from": [0, 0, 0], "to": [1, 0, 0], "duration": 0.25, "ease": 0}]},
                {"name": "Pop", "tracks": [
                    {"property": 1, "from": [0, 0, 1], "to": [1, 1, 1], "delay": 0.25, "duration": 0.25, "ease": 0},
                    {"property": 2, "from": [0, 0, 0], "to": [0, 0, 90], "duration": 0.5, "ease": 0}]},
                {"name": "Broken", "tracks": [{"path": "Nowhere", "property": 1}]}]}],
             "children": [{"name": "Bubble", "position": [10, 20, 0], "components": [{"$type": "Image"}]}]},
            {"name": "Arrow", "components": [{"$type": "Image"}, {"$type": "ClipPlayer", "playOnEnable": "Bob", "clips": [
                {"name": "Bob", "tracks": [{"property": 0, "from": [0, 0, 0], "to": [30, 0, 0], "duration": 0.25,
                 "ease": 0, "loops": -1, "loopType": 1}]}]}]}
        ]})");
        UseResources(res.path());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // scene that did not load.
        ASSERT_TRUE(LoadScene("Clips")) << SceneManager::LastError();
        body = Find("Body")->GetComponent<ClipPlayer>();
        bubble = Find("Body/Bubble");
    }
    ClipPlayer* body = nullptr;
    GameObject* bubble = nullptr;
};

TEST_F(ClipPlayerTest, AClipStartsFromItsFirstValuesAtOnceAndPlaysItsTracksTogether) {
    auto* group = Find("Body")->GetComponent<CanvasGroup>();
    EXPECT_FALSE(body->isPlaying());
    ASSERT_TRUE(body->Play("AppearLeft"));
    EXPECT_TRUE(body->isPlaying());
    EXPECT_EQ(body->clipName(), "AppearLeft");
    // The bubble rests at x = 10 and the track starts at -100, which gives -90 before any frame
    // has run. After 0.25 of 0.5 s the offset is -50, so x is -40; at the end the offset is 0 and
    // x is back at 10.
    EXPECT_FLOAT_EQ(bubble->transform().localPosition().x, -90.0f) << "an offset from where the bubble rests";
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(bubble->transform().localPosition().x, -40.0f);
    EXPECT_TRUE(body->isPlaying()) << "the longest track still runs";
    Step(4);
    EXPECT_FLOAT_EQ(bubble->transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(bubble->transform().localPosition().y, 20.0f);
    EXPECT_FALSE(body->isPlaying());

    // Played again from a moved bubble: still an offset from where it first rested.
    bubble->transform().SetLocalPosition({500, 20, 0});
    // Taking the moved position as the base would give 500 - 100 = 400 here.
    body->Play("AppearLeft");
    EXPECT_FLOAT_EQ(bubble->transform().localPosition().x, -90.0f);
}

TEST_F(ClipPlayerTest, ADelayedTrackCountsAsPlayingAndAnotherClipStopsTheFirst) {
    body->Play("Pop");
    EXPECT_FLOAT_EQ(Find("Body")->transform().localScale().x, 0.0f) << "hidden during its delay";
    // After 0.125 s the scale track is still within its delay of 0.25 s, while the rotation is a
    // quarter of the way through.
    Step(2);
    EXPECT_TRUE(body->isPlaying());
    body->Play("AppearLeft");
    const float turned = Find("Body")->transform().localEulerAngles().z;
    // Half a second is the whole of AppearLeft and would also have been enough for Pop to finish,
    // so a track of Pop left running would show in the angle or the scale.
    Step(8);
    EXPECT_FLOAT_EQ(Find("Body")->transform().localEulerAngles().z, turned) << "the stopped clip moves nothing";
    EXPECT_FLOAT_EQ(Find("Body")->transform().localScale().x, 0.0f);
    EXPECT_FALSE(body->isPlaying());
}

TEST_F(ClipPlayerTest, AnEndlessClipPlaysUntilSwitchedOffAndAgainFromItsStartWhenSwitchedOn) {
    GameObject* arrow = Find("Arrow");
    auto* bob = arrow->GetComponent<ClipPlayer>();
    EXPECT_EQ(bob->clipName(), "Bob") << "played as the scene switched the arrow on";
    Step(6);  // out to 30 in 0.25 s, then on its way back
    EXPECT_FLOAT_EQ(arrow->transform().localPosition().x, 15.0f);
    EXPECT_TRUE(bob->isPlaying());
    arrow->SetActive(false);
    EXPECT_FALSE(bob->isPlaying());
    // The arrow was switched off at x = 15. It starts again at 0, without a frame in between, so
    // neither the old position nor the old progress is carried over.
    arrow->SetActive(true);
    EXPECT_TRUE(bob->isPlaying()) << "and again from its start at each switching on";
    EXPECT_FLOAT_EQ(arrow->transform().localPosition().x, 0.0f);
}

TEST_F(ClipPlayerTest, AnUnknownClipOrAMissingObjectIsSaidAndPlaysNothing) {
    // Created after SetUp has loaded the scene, so the messages found below come from Play() and
    // not from loading.
    hellas::test::LogCapture log;
    EXPECT_FALSE(body->Play("AppearUp"));
    EXPECT_FALSE(body->isPlaying());
    EXPECT_TRUE(log.Contains("Body has no clip \"AppearUp\""));
    // Play() returns true because the clip exists, but its one track has no object to move, so
    // nothing is playing afterwards.
    EXPECT_TRUE(body->Play("Broken"));
    EXPECT_FALSE(body->isPlaying());
    EXPECT_TRUE(log.Contains("clip \"Broken\" names no object \"Nowhere\""));
}

}  // namespace
