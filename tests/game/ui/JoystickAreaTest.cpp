/*
 * Drives the battle joystick with injected mouse and key input, a fixed frame at a time, and
 * checks the value it reports and where its ring and knob stand. Hold and Release are the two
 * halves of a drag: Hold leaves the button down, so a test can look at the value, stop time or
 * hide the stick before it calls Release. Injected input counts only once a frame has run, which
 * is why both helpers end with one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/battle/SlingCamera.h"
#include "game/panels/JoystickArea.h"
#include "harness/BattleHudFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {
namespace {

// The joystick of the fixture's steering controls, shown as a troop is being steered.
class JoystickAreaTest : public BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        input = std::make_unique<InputScript>(world(), fixedDt);
        path = AddInputPath(true);
        Step();
        path.sling->miscLayer->SetActive(true);
        path.joystick->gameObject()->SetActive(true);
        Step();
        // Read only after the layer and the joystick are active and a step has run, since every
        // drag is measured from this point.
        centre = *engine::EventSystem::ScreenPointOf(*path.joystick->gameObject());
    }
    void TearDown() override {
        // The time scale is static and outlives the fixture, so a pause must not reach the next
        // test.
        engine::Time::SetTimeScale(1.0f);
        BattleHudFixture::TearDown();
    }
    // Presses at the centre and moves `by` in five steps, keeping the button held.
    void Hold(engine::Vector2 by) {
        engine::Input::InjectMousePosition(centre);
        engine::Input::InjectMouseButton(0, true);
        // The press gets a frame of its own at the centre, so the drag begins there and not at the
        // first moved position.
        input->Frames(1);
        for (int i = 1; i <= 5; ++i) {
            // For a drag of {50, 0} the pointer stands 10, 20, 30, 40 and then 50 to the right of
            // the centre.
            engine::Input::InjectMousePosition(centre + by * (static_cast<float>(i) / 5.0f));
            input->Frames(1);
        }
    }
    void Release() {
        engine::Input::InjectMouseButton(0, false);
        input->Frames(1);
    }
    engine::Vector2 WorldXY(const engine::Handle<engine::Image>& image) const {
        const engine::Vector3 p = image->transform().position();
        return {p.x, p.y};
    }
    float Length() const { return path.joystick->Value().magnitude(); }

    std::unique_ptr<InputScript> input;
    InputPath path;
    engine::Vector2 centre;
};

TEST_F(JoystickAreaTest, TheValueIsTheDragOverTheRadiusAndTheKnobStopsAtIt) {
    // The radius is 100: a drag of 50 gives 50/100 = 0.5 and one of 80 gives 0.8. The last two,
    // 250 and about 212 long, go past it, so the value stops at 1 and the knob at 100.
    struct Case {
        engine::Vector2 by;
        float length;
        float knob;
    } cases[] = {{{50, 0}, 0.5f, 50}, {{0, -80}, 0.8f, 80}, {{250, 0}, 1.0f, 100}, {{-150, 150}, 1.0f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by.x);
        SCOPED_TRACE(c.by.y);
        Hold(c.by);
        EXPECT_NEAR(Length(), c.length, 1e-3f);
        const engine::Vector2 direction = c.by.normalized();
        // The dot product of two unit vectors is 1 only when they point the same way, so the limit
        // must shorten both axes alike.
        EXPECT_NEAR(engine::Vector2::Dot(path.joystick->Value().normalized(), direction), 1.0f, 1e-3f);
        const engine::Vector2 ring = WorldXY(path.joystick->joystickOuter);
        const engine::Vector2 knob = WorldXY(path.joystick->joystickInner);
        EXPECT_NEAR(engine::Vector2::Distance(ring, centre), 0.0f, 0.5f) << "the ring sits where the press began";
        EXPECT_NEAR(engine::Vector2::Distance(knob, ring), c.knob, 0.5f);
        Release();
        // Lets the value fall back to zero before the next case presses.
        input->Frames(30);
    }
}

TEST_F(JoystickAreaTest, AfterReleaseAFullValueReturnsInAFiftiethOfGameTimeAndWaitsWhilePaused) {
    Hold({250, 0});
    ASSERT_NEAR(Length(), 1.0f, 1e-4f);
    Release();
    // 20 a second at 1/60 s a frame: the release frame and two more make 0.05 s.
    EXPECT_NEAR(Length(), 2.0f / 3.0f, 1e-3f);
    // Each frame takes off 20/60, a third: 1, 2/3, 1/3, 0.
    input->Frames(2);
    EXPECT_NEAR(Length(), 0.0f, 1e-4f);

    Hold({250, 0});
    // Time stops before the button is let go, so even the release frame takes nothing off.
    engine::Time::SetTimeScale(0.0f);
    Release();
    input->Frames(10);
    EXPECT_NEAR(Length(), 1.0f, 1e-4f) << "a paused game keeps the deflection";
    engine::Time::SetTimeScale(1.0f);
    // Three frames this time, as the release frame passed with no game time.
    input->Frames(3);
    EXPECT_NEAR(Length(), 0.0f, 1e-4f);
}

TEST_F(JoystickAreaTest, ArrowKeysAndWasdSteerWithoutADragAndHidingZeroesIt) {
    struct Case {
        engine::KeyCode key;
        engine::Vector2 value;
    } cases[] = {{engine::KeyCode::RightArrow, {1, 0}}, {engine::KeyCode::LeftArrow, {-1, 0}},
                 {engine::KeyCode::UpArrow, {0, 1}},    {engine::KeyCode::DownArrow, {0, -1}},
                 {engine::KeyCode::D, {1, 0}},          {engine::KeyCode::A, {-1, 0}},
                 {engine::KeyCode::W, {0, 1}},          {engine::KeyCode::S, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        input->KeyDown(c.key);
        input->Frames(2);
        // The distance covers both axes at once, so a key that also moved the other axis would
        // fail.
        EXPECT_NEAR(engine::Vector2::Distance(path.joystick->Value(), c.value), 0.0f, 1e-4f);
        input->KeyUp(c.key);
        input->Frames(5);
        EXPECT_NEAR(Length(), 0.0f, 1e-4f);
    }
    // Two keys of length 1 would add up to about 1.41. Both stay down through the drag below.
    input->KeyDown(engine::KeyCode::RightArrow);
    input->KeyDown(engine::KeyCode::UpArrow);
    input->Frames(2);
    EXPECT_NEAR(Length(), 1.0f, 1e-4f) << "a diagonal is no longer than a straight push";

    // A drag wins over the keys while it lasts.
    Hold({0, -50});
    EXPECT_NEAR(path.joystick->Value().y, -0.5f, 1e-3f);
    EXPECT_NEAR(path.joystick->Value().x, 0.0f, 1e-3f);
    path.joystick->gameObject()->SetActive(false);
    // Read before another frame runs, so the hiding itself must zero the value, with button and
    // keys still held.
    EXPECT_EQ(path.joystick->Value(), engine::Vector2::zero);
    Release();
    input->KeyUp(engine::KeyCode::RightArrow);
    input->KeyUp(engine::KeyCode::UpArrow);
    input->Frames(1);
}

}  // namespace
}  // namespace hellas::test
