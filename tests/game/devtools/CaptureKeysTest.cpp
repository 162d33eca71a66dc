// The screenshot, the recorder key and the keyboard follow camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/devtools/BattleOperator.h"
#include "game/devtools/CameraController.h"
#include "game/devtools/CaptureScreen.h"
#include "game/devtools/ScreenRecorder.h"
#include "game/frame/TimeManager.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"
#include "harness/PixelDevice.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyCode;
using hellas::test::InputScript;
using hellas::test::LogCapture;
using hellas::test::PixelDevice;

// Loads an empty scene, so that the objects a test creates are the ones at work. The clock is
// replaced by a fixed local time, because the names of screenshots and recordings are built from
// it and the tests compare them in full.
class CaptureKeysTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        res_.Write("BuildSettings.json", R"({"scenes": ["Empty"]})");
        res_.Write("Scenes/Empty.scene", R"({"objects": []})");
        UseResources(res_.path());
        ASSERT_TRUE(LoadScene("Empty"));
    }
    void TearDown() override {
        // The time source is static and would outlive the test, so the replacement is taken out
        // before the engine goes down.
        TimeManager::SetTimeSource({});
        EngineFixture::TearDown();
    }
    hellas::test::TempDir res_;
    // Fixes the date, minute and second and leaves the hour open: LocalClock(13) gives 2026-03-15
    // 13:05:09, which a file name writes as 20260315130509.
    static void LocalClock(int hour) {
        TimeManager::SetTimeSource(
            {{}, {}, [hour] { return engine::DateTime(2026, 3, 15, hour, 5, 9, 0, engine::DateTimeKind::Local); }});
    }
};

TEST_F(CaptureKeysTest, AScreenshotTakesTheDrawnFrameCutToItsSizeUnderA24HourName) {
    PixelDevice screen(40, 30);
    auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureScreen>();
    // shotW and shotH are the smaller of the asked size and the 40 by 30 window. topRow is the
    // window row, counted from the top, that ends up as the first row of the picture: a shot 5
    // high taken from the bottom starts at row 30 - 5 = 25.
    const struct Case {
        int hour, width, height;
        const char* file;
        int shotW, shotH, topRow;
    } cases[] = {
        {13, 1920, 1080, "Capture20260315130509.png", 40, 30, 0},  // the window is smaller than asked
        {1, 10, 5, "Capture20260315010509.png", 10, 5, 25},        // from the bottom-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LocalClock(c.hour);
        capture->width = c.width;
        capture->height = c.height;
        capture->CaptureScreenShot();
        // The request itself must not touch the device, since the frame is not finished at this
        // point. The read happens during the Step that follows.
        EXPECT_EQ(screen.reads, 0) << "read at the end of the frame, once it is drawn";
        Step(1);
        const std::string file = engine::FileSystem::Combine(dataDir(), c.file);
        EXPECT_EQ(capture->LastFile(), file);
        std::string error;
        auto shot = engine::Texture::Load(file, &error);
        ASSERT_NE(shot, nullptr) << error;
        EXPECT_EQ(shot->width(), c.shotW);
        EXPECT_EQ(shot->height(), c.shotH);
        const engine::Color corner = shot->GetPixel(0, 0), last = shot->GetPixel(c.shotW - 1, c.shotH - 1);
        // The expected colours show that the test device paints red as the column, green as the
        // row from the top and blue as a constant 7. A pixel thus tells where it came from: in the
        // second case the corner has green 25 and the last pixel has red 9 and green 29, the
        // bottom row of the window.
        EXPECT_NEAR(corner.g * 255.0f, c.topRow, 0.01f);
        EXPECT_NEAR(corner.b * 255.0f, 7.0f, 0.01f);
        EXPECT_NEAR(last.r * 255.0f, c.shotW - 1, 0.01f);
        EXPECT_NEAR(last.g * 255.0f, 29.0f, 0.01f);
        // Back to zero, so that the next case can again see that nothing is read before the end of
        // its frame.
        screen.reads = 0;
    }
    EXPECT_TRUE(fs::exists(engine::FileSystem::Combine(dataDir(), "Capture20260315130509.png")))
        << "13:05 and 01:05 keep a file each";
}

TEST_F(CaptureKeysTest, TheControlItIsBoundToTakesAShot) {
    PixelDevice screen(8, 6);
    LocalClock(20);
    auto* button = engine::GameObject::Create("Shoot")->AddComponent<engine::Button>();
    auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureScreen>();
    // The test adds no listener of its own. The component has to connect itself to the button it
    // was given, and it gets one frame for that before the press.
    capture->button = button;
    Step(1);
    button->onClick.Invoke();
    Step(1);
    EXPECT_TRUE(fs::exists(engine::FileSystem::Combine(dataDir(), "Capture20260315200509.png")));
}

TEST_F(CaptureKeysTest, AScreenshotThatCannotBeTakenOrWrittenIsLogged) {
    auto* capture = engine::GameObject::Create("Capture")->AddComponent<CaptureScreen>();
    LocalClock(9);
    LogCapture log;
    capture->CaptureScreenShot();
    Step(2);
    // No PixelDevice exists yet at this point. It is created further down on purpose, so that the
    // second half gets past reading and fails at writing.
    EXPECT_TRUE(log.Contains("[Capture] No screenshot taken")) << "headless, there is no frame to read";

    PixelDevice screen(8, 6);
    // A folder where the file should go: the write must fail.
    fs::create_directories(engine::FileSystem::Combine(dataDir(), "Capture20260315090509.png"));
    // Drops the first message, so that the next check can be met by the write failure alone.
    log.Clear();
    capture->CaptureScreenShot();
    Step(2);
    EXPECT_TRUE(log.Contains("[Capture] Screenshot " + engine::FileSystem::Combine(dataDir(), "Capture20260315090509.png") +
                             " not written"));
    // LastFile names a file that was really written, so after two failed attempts it is still
    // empty.
    EXPECT_EQ(capture->LastFile(), "");
}

TEST_F(CaptureKeysTest, TheRecorderKeyStartsThenStopsAndFramesComeAtTheReducedRate) {
    PixelDevice screen(8, 6);
    LocalClock(14);
    engine::GameObject* go = engine::GameObject::Create("Operator");
    auto* recorder = go->AddComponent<ScreenRecorder>();
    auto* keys = go->AddComponent<BattleOperator>();
    InputScript input(world(), fixedDt);

    // The recorder field is still unset although both components sit on the same object: the key
    // component does not look for a neighbour by itself.
    input.PressKey(KeyCode::R);
    EXPECT_FALSE(recorder->IsRecording()) << "no recorder set: the key does nothing";
    keys->recorder = recorder;

    // While text input is open the same key press must be ignored. The recorder is already set
    // here, so text input is the one thing that can hold it back.
    engine::Input::BeginTextInput();
    input.PressKey(KeyCode::R);
    EXPECT_FALSE(recorder->IsRecording()) << "an R typed into a field is not for the recorder";
    engine::Input::EndTextInput();

    input.PressKey(KeyCode::R);
    ASSERT_TRUE(recorder->IsRecording());
    EXPECT_EQ(recorder->RecordingFolder(), engine::FileSystem::Combine(dataDir(), "Recordings/20260315140509"));
    input.Frames(60);
    // A tolerance of one leaves room for where in the interval the first frame falls.
    EXPECT_NEAR(recorder->FramesWritten(), 10, 1) << "about 10 frames in a second of 60";
    EXPECT_TRUE(fs::exists(recorder->RecordingFolder() + "/00001.png"));

    input.PressKey(KeyCode::R);
    EXPECT_FALSE(recorder->IsRecording());
    // The count is kept after stopping and must not move during the 30 frames that follow.
    const int written = recorder->FramesWritten();
    input.Frames(30);
    EXPECT_EQ(recorder->FramesWritten(), written);

    // The clock stands still, so the second recording would get the same folder name as the first.
    // The suffix -2 keeps the two apart.
    input.PressKey(KeyCode::R);
    EXPECT_EQ(recorder->RecordingFolder(), engine::FileSystem::Combine(dataDir(), "Recordings/20260315140509-2"))
        << "a second recording in the same second keeps the first";
    // The press before started a recording, so this one stops it before the fixture is taken down.
    input.PressKey(KeyCode::R);
}

// Loads a small scene with three objects in front of the camera. Sleeper has the right tag but is
// inactive, Other is active but has another tag, and Hero alone fits both conditions. Since
// Sleeper comes first, a search that ignored the active state would pick the wrong object.
class FollowCameraTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        res_.Write("BuildSettings.json", R"({"scenes": ["Follow"]})");
        res_.Write("Scenes/Follow.scene", R"({"objects": [
  {"name": "Sleeper", "active": false, "components": [{"$type": "Tag", "tag": "玩家"}]},
  {"name": "Other", "position": [-50, 0, 0], "components": [{"$type": "Tag", "tag": "Enemy"}]},
  {"name": "Hero", "position": [10, 0, 0], "components": [{"$type": "Tag", "tag": "玩家"}]},
  {"name": "Camera", "components": [{"$type": "CameraController", "rotateSpeed": 3, "offsetDistance": 10,
                                     "offsetHeight": 5, "smoothing": 6}]}
]})");
        UseResources(res_.path());
        ASSERT_TRUE(LoadScene("Follow"));
        // The test reads the target and the offset right after the set-up, without running a frame
        // of its own first.
        Step(1);
        camera = FindObject<CameraController>();
        ASSERT_NE(camera, nullptr);
    }
    static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    hellas::test::TempDir res_;
    CameraController* camera = nullptr;
};

TEST_F(FollowCameraTest, FollowsTheTaggedObjectAndHeldKeysTurnTheOffsetEachFrame) {
    ASSERT_EQ(camera->cameraTarget.Get(), Find("Hero")) << "the active object with the tag";
    // Built from the scene's values: offsetHeight 5 becomes y, and offsetDistance 10 becomes -10
    // on z, behind the target.
    const engine::Vector3 start(0, 5, -10);
    ExpectNear(camera->offset, start);
    InputScript input(world(), fixedDt);

    input.KeyDown(KeyCode::Q);
    input.Frames(4);
    // rotateSpeed is 3 degrees a frame, so four frames of Q turn the offset by -12 degrees about
    // the up axis.
    ExpectNear(camera->offset, engine::Quaternion::AngleAxis(-12.0f, engine::Vector3::up) * start);
    input.KeyUp(KeyCode::Q);
    input.KeyDown(KeyCode::E);
    input.Frames(2);
    // E turns the other way: two frames add 6 degrees, and -12 + 6 leaves -6 from the start.
    ExpectNear(camera->offset, engine::Quaternion::AngleAxis(-6.0f, engine::Vector3::up) * start);
    input.KeyUp(KeyCode::E);
    input.Frames(1);
    EXPECT_EQ(camera->rotate, 0.0f);

    engine::Input::BeginTextInput();
    // The offset is kept before any key goes down, so that the check after the typing compares
    // with the exact state and not with a computed angle.
    const engine::Vector3 typed = camera->offset;
    input.KeyDown(KeyCode::Q);
    input.Frames(3);
    input.KeyUp(KeyCode::Q);
    input.PressKey(KeyCode::F);
    engine::Input::EndTextInput();
    ExpectNear(camera->offset, typed);
    EXPECT_TRUE(camera->following) << "keys typed into a field are not the camera's";

    // Following closes in on the target; a stopped camera stays where it is.
    const engine::Vector3 goal = Find("Hero")->transform().position() + camera->offset;
    // Smoothing brings the camera closer bit by bit, so it gets 120 frames to come within the
    // thousandth that ExpectNear allows.
    input.Frames(120);
    ExpectNear(camera->transform().position(), goal);
    input.PressKey(KeyCode::F);
    ASSERT_FALSE(camera->following);
    const engine::Vector3 stopped = camera->transform().position();
    // The target jumps 20 units while following is off. Without this move a camera that still
    // followed would look the same as one that had stopped.
    Find("Hero")->transform().SetPosition({30, 0, 0});
    input.Frames(10);
    ExpectNear(camera->transform().position(), stopped);
    input.PressKey(KeyCode::F);
    input.Frames(120);
    // Switching back on picks up the target where it is now, with the offset the keys left behind.
    ExpectNear(camera->transform().position(), engine::Vector3(30, 0, 0) + camera->offset);
}

}  // namespace
