/*
 * Drives the input state through injected events and checks what a frame of game code would see.
 * Events queue up when injected and take effect at the next Step, which also ends the down and up
 * flags of the frame before. A second change of the same key or button waits one more frame, so no
 * press is lost. The tests cover keys, mouse buttons, the touch made from the mouse, smoothed
 * axes, key names and the stream of typed text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlKeyMap.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

#include <SDL_keycode.h>

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// What one frame shows of a key or button: down and up hold for a single frame, held from the
// press until the release.
struct KeyFrame {
    bool down, held, up;
};

class InputTest : public hellas::test::EngineFixture {
protected:
    KeyFrame Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
    KeyFrame Button(int b) { return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; }
    // Compares flag by flag, so a failure names both the flag and the frame.
    static void ExpectFrame(const KeyFrame& got, const KeyFrame& want, int frame) {
        EXPECT_EQ(got.down, want.down) << "down, frame " << frame;
        EXPECT_EQ(got.held, want.held) << "held, frame " << frame;
        EXPECT_EQ(got.up, want.up) << "up, frame " << frame;
    }
};

// Pressed before frame 0 and released before frame 3: down shows in frame 0, held in frames 0 to
// 2, up in frame 3, and frame 4 is empty.
TEST_F(InputTest, KeyDownHeldAndUpAcrossFrames) {
    Input::InjectKey(KeyCode::Escape, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "an injected key waits for the next frame";
    const std::vector<KeyFrame> want = {{true, true, false}, {false, true, false}, {false, true, false},
                                        {false, false, true}, {false, false, false}};
    for (int f = 0; f < static_cast<int>(want.size()); ++f) {
        // The release goes in before the Step of frame 3, so that very frame reports it.
        if (f == 3) Input::InjectKey(KeyCode::Escape, false);
        Step();
        ExpectFrame(Key(KeyCode::Escape), want[f], f);
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
}

// If both events were applied in one frame, the key would end up released and a reader of the held
// state would miss the tap. The release is therefore kept for the second frame, for keys and mouse
// buttons alike.
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsSeenOverTwoFrames) {
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectKey(KeyCode::Space, false);
    Input::InjectMouseButton(1, true);
    Input::InjectMouseButton(1, false);
    Step();
    ExpectFrame(Key(KeyCode::Space), {true, true, false}, 0);
    ExpectFrame(Button(1), {true, true, false}, 0);
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    ExpectFrame(Key(KeyCode::Space), {false, false, true}, 1);
    ExpectFrame(Button(1), {false, false, true}, 1);
    EXPECT_FALSE(Input::anyKeyDown());
    Step();
    ExpectFrame(Key(KeyCode::Space), {false, false, false}, 2);
}

TEST_F(InputTest, RepeatedDownWhileHeldIsNotANewPress) {
    Input::InjectKey(KeyCode::A, true);
    Step();
    Input::InjectKey(KeyCode::A, true);  // key repeat from the window system
    Step();
    ExpectFrame(Key(KeyCode::A), {false, true, false}, 1);
}

// The release counts as a real one: the up flags show in the next frame, so code that waits for a
// key to come up still gets its signal.
TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    Input::InjectKey(KeyCode::W, true);
    Input::InjectMouseButton(0, true);
    Step();
    Input::ReleaseAll();
    Step();
    ExpectFrame(Key(KeyCode::W), {false, false, true}, 1);
    ExpectFrame(Button(0), {false, false, true}, 1);
    EXPECT_FALSE(Input::anyKey());
}

// Follows the left button through a whole touch. The touch exists from the press up to and
// including the release frame, and its phase while held depends on whether the mouse moved since
// the last frame.
TEST_F(InputTest, MouseStandsInForTouchZero) {
    hellas::test::InputScript script(world());
    EXPECT_EQ(Input::touchCount(), 0);

    script.MoveMouse({100, 200});
    Input::InjectMouseButton(0, true);
    script.Frames();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));

    script.Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

    script.MoveMouse({130, 160});
    script.Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 160));
    // The change since the last frame: (130, 160) - (100, 200).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -40));

    Input::InjectMouseButton(0, false);
    script.Frames();
    ASSERT_EQ(Input::touchCount(), 1) << "the release frame still reports the touch";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    script.Frames();
    EXPECT_EQ(Input::touchCount(), 0);
    // The capture is set up before the bad call, whose message it has to catch. Asking for a touch
    // that is not there gives a Canceled one and a log line.
    hellas::test::LogCapture log;
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.Contains("no touch 0"));
}

// The touch follows the same rule as the button under it: the release waits a frame, so Began and
// Ended never fall together.
TEST_F(InputTest, TapWithinOneFrameStillBeginsBeforeItEnds) {
    Input::InjectMousePosition({5, 5});
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, ScriptedDragReportsEveryPhase) {
    // Reads the touch from within Update, as game code does, and adds up the movement. Frames
    // without a touch are skipped, so they add no phase.
    struct Recorder : engine::Component {
        std::vector<TouchPhase> phases;
        Vector2 travelled;
        void Update() override {
            if (Input::touchCount() == 0) return;
            engine::Touch t = Input::GetTouch(0);
            phases.push_back(t.phase);
            travelled += t.deltaPosition;
        }
    };
    auto* rec = engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
    hellas::test::InputScript script(world());
    script.Drag({10, 10}, {110, 60}, 4);
    // One press frame, four moves and one release frame make six phases. The movements must add up
    // to the whole way, (110, 60) - (10, 10) = (100, 50), with nothing counted twice at either
    // end.
    ASSERT_EQ(rec->phases.size(), 6u);
    EXPECT_EQ(rec->phases.front(), TouchPhase::Began);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(rec->phases[i], TouchPhase::Moved);
    EXPECT_EQ(rec->phases.back(), TouchPhase::Ended);
    EXPECT_FLOAT_EQ(rec->travelled.x, 100.0f);
    EXPECT_FLOAT_EQ(rec->travelled.y, 50.0f);
}

// The raw axis jumps between -1, 0 and 1, while the smoothed one moves toward it at 3 per second.
// The time scale is 0 here, so an axis that ran on game time would not move.
TEST_F(InputTest, AxesFromArrowsAndLettersOnRealTime) {
    engine::Time::SetTimeScale(0.0f);
    fixedDt = 0.1f;
    Input::InjectKey(KeyCode::D, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f) << "smoothing runs on real time";
    // At 0.3 a frame the value would pass 1 in the fourth frame, so after six it must have been
    // held at exactly 1.
    Step(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    Input::InjectKey(KeyCode::D, false);
    Input::InjectKey(KeyCode::LeftArrow, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Without the snap the axis would only have come down from 1.0 to 0.7 after this frame.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "reversing snaps through zero";

    Input::InjectKey(KeyCode::LeftArrow, false);
    Step();
    // With no key held it returns by the same 0.3 a frame, from -0.3 to 0.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);

    Input::InjectKey(KeyCode::UpArrow, true);
    Input::InjectKey(KeyCode::S, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "opposite keys cancel";
    Input::InjectKey(KeyCode::S, false);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

// The same unknown name is asked for through both calls, yet logged once, so a bad name read every
// frame does not flood the log.
TEST_F(InputTest, UnknownAxisReadsZeroWithOneError) {
    hellas::test::LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.Count("Unknown axis: Jump"), 1u);
}

// The mapping functions are called without a world, hence a plain TEST.
TEST(KeyCodeNames, RoundTripAndSdlMapping) {
    // Each value from 1 up to Count must have a name that no other key shares, or the way back
    // ends at the wrong key. A new key without a name fails here.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(engine::KeyCodeFromName(engine::KeyCodeName(k)), k) << engine::KeyCodeName(k);
    }
    EXPECT_EQ(engine::KeyCodeFromName("NoSuchKey"), KeyCode::None);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_ESCAPE), KeyCode::Escape);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_F12), KeyCode::F12);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_KP_0), KeyCode::Keypad0);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_KP_9), KeyCode::Keypad9);
    EXPECT_EQ(engine::KeyCodeFromSdl(SDLK_VOLUMEUP), KeyCode::None);
}

// Characters and the editing keys arrive in one stream in the order typed; a key that waits for
// the next frame keeps the text typed after it waiting too, so the order survives.
TEST_F(InputTest, TypedTextKeepsTheOrderOfCharactersAndEditingKeys) {
    Input::InjectText("ab");
    Input::InjectKey(KeyCode::Backspace, true);
    Input::InjectText("c");
    Input::InjectKey(KeyCode::KeypadEnter, true);
    Step();
    // Backspace joins the stream as \b and the keypad's Enter as \n, in between the letters.
    EXPECT_EQ(Input::inputString(), "ab\bc\n");
    Step();
    EXPECT_EQ(Input::inputString(), "") << "typed text lasts one frame";

    // Backspace up and down again before the frame: the second press waits, and "d" behind it
    Input::InjectKey(KeyCode::Backspace, false);
    Input::InjectKey(KeyCode::Backspace, true);
    Input::InjectText("d");
    Input::InjectKey(KeyCode::Delete, true);
    Step();
    // Backspace was still down from before, so the first frame takes its release, and the new
    // press with the "d" behind it comes a frame later. Delete has no earlier event to wait for.
    EXPECT_EQ(Input::inputString(), "\x7f");
    Step();
    EXPECT_EQ(Input::inputString(), "\bd");
}

// Begin and End are counted, so two fields may overlap: after two begins and one end, one field
// still asks.
TEST_F(InputTest, TextInputIsWantedWhileAnyFieldAsks) {
    EXPECT_FALSE(Input::textInputActive());
    Input::BeginTextInput();
    Input::BeginTextInput();
    Input::EndTextInput();
    EXPECT_TRUE(Input::textInputActive());
    Input::EndTextInput();
    Input::EndTextInput();  // one end too many does not go below none
    EXPECT_FALSE(Input::textInputActive());
    // Shows that the extra end left no debt: a count gone down to -1 would be back at 0 here, and
    // text input would stay off.
    Input::BeginTextInput();
    EXPECT_TRUE(Input::textInputActive());
    Input::EndTextInput();
}

}  // namespace
