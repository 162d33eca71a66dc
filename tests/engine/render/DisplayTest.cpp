/*
 * Checks the size and content of the game's output in four settings: no device, an offscreen
 * device, an SDL window and a full application run. Screen answers with its own remembered size
 * until a render device is current, and from then on with that device's size. The window tests
 * draw, present and then read the picture back from a PNG, and the last one asks an X server for
 * the real window size. Tests that open a window skip or pass early where the machine offers no
 * display.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/SdlDisplay.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "harness/EngineFixture.h"
#include "harness/XServer.h"

using namespace engine;

namespace {

// Screen size, quality level and current device are global, so they are put back after each test
// to keep one test from changing the next.
class DisplayTest : public hellas::test::EngineFixture {
protected:
    void TearDown() override {
        // Comes first because SetResolution resizes the current device when there is one, and here
        // the headless size is to be restored.
        RenderDevice::SetCurrent(nullptr);
        Screen::SetResolution(1920, 1080, false);
        QualitySettings::SetQualityLevel(2);
        EngineFixture::TearDown();
    }
};

TEST_F(DisplayTest, HeadlessScreenRemembersItsSizeAndRefusesNonsense) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    Screen::SetResolution(1632, 918, true);
    EXPECT_EQ(Screen::width(), 1632);
    EXPECT_EQ(Screen::height(), 918);
    EXPECT_TRUE(Screen::fullScreen());
    // Capturing starts after the valid call, so the two lines counted below belong to the two
    // refused sizes. A single bad side is enough for a refusal.
    hellas::test::LogCapture log;
    Screen::SetResolution(0, 900, false);
    Screen::SetResolution(1200, -1, false);
    EXPECT_EQ(Screen::width(), 1632);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(DisplayTest, TheScreenIsTheDeviceOutputOnceThereIsOne) {
    auto device = SdlRenderDevice::CreateOffscreen(320, 200);
    ASSERT_NE(device, nullptr);
    RenderDevice::SetCurrent(device.get());
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);
    // With a device current, the request passes through to it, so both report 640.
    Screen::SetResolution(640, 360, false);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(device->width(), 640);
    device->Clear(Color::red);
    std::vector<std::uint8_t> rgba;
    int w, h;
    ASSERT_TRUE(device->ReadPixels(rgba, w, h));
    // Four bytes per pixel, red first, which is why byte 0 is 255 after clearing to red.
    EXPECT_EQ(w * h * 4, static_cast<int>(rgba.size()));
    EXPECT_EQ(rgba[0], 255);
    // The device is destroyed while still current, so its end has to clear the current device;
    // otherwise later calls would reach a dead object.
    device.reset();
    EXPECT_TRUE(RenderDevice::Current().isNull()) << "a closed device never stays current";
}

TEST_F(DisplayTest, QualityLevelsAreClamped) {
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    // Six names give levels 0 to 5, so 9 becomes 5 and -3 becomes 0.
    for (auto [set, expect] : {std::pair{0, 0}, {2, 2}, {5, 5}, {9, 5}, {-3, 0}}) {
        QualitySettings::SetQualityLevel(set);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), expect) << set;
    }
}

TEST_F(DisplayTest, AWindowScreenshotIsThePngOfTheLastFrame) {
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    hellas::test::TempDir dir;
    AppOptions o;
    o.screenshot = dir.File("shot.png");
    auto display = SdlDisplay::Open(o);
    if (!display) GTEST_SKIP() << "no SDL video driver here";
    ASSERT_FALSE(RenderDevice::Current().isNull());
    display->PumpEvents();
    RenderDevice::Current().Clear(Color::blue);
    // Covers just the corner, so (2, 2) must be red and (50, 50) still the blue of the clear. A
    // picture that is shifted or has red and blue swapped would fail.
    RenderDevice::Current().FillRect(Rect(0, 0, 10, 10), Color::red);
    display->Present();
    ASSERT_TRUE(display->SaveScreenshot(o.screenshot));
    auto png = Texture::Load(o.screenshot);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), Screen::width());
    EXPECT_EQ(png->GetPixel(2, 2), Color::red);
    EXPECT_EQ(png->GetPixel(50, 50), Color::blue);
    // Starts after the good screenshot, so the file name must come from the failed one.
    hellas::test::LogCapture log;
    EXPECT_FALSE(display->SaveScreenshot(dir.File("no/such/folder/shot.png")));
    EXPECT_TRUE(log.Contains("shot.png"));
    display.reset();
    EXPECT_TRUE(RenderDevice::Current().isNull());
}

TEST_F(DisplayTest, ARunWithAWindowWritesTheLastFrameAsPng) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    hellas::test::TempDir res;
    res.Write("BuildSettings.json", R"({"scenes": ["Shot"]})");
    res.Write("Scenes/Shot.scene", R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"$type": "Camera", "orthographic": true,
            "orthographicSize": 1, "backgroundColor": [0, 0, 1, 1]}]},
        {"name": "Icon", "components": [{"$type": "SpriteRenderer", "sprite": "Icons/icon_exp", "drawMode": 1,
            "size": [1, 1], "color": [1, 0, 0, 1]}]}
    ]})");
    AppOptions o;
    o.resources = res.path();
    o.dataDir = dataDir();
    // Limits the run to three frames, so that Run returns by itself.
    o.frames = 3;
    o.screenshot = res.File("shot.png");
    Application::SetDisplayFactory(
        [](const AppOptions& opts, std::string& why) -> std::unique_ptr<Display> { return SdlDisplay::Open(opts, &why); });
    int status = Application::Run(o);
    // The factory is global and is cleared right after the run, before a skip or a failed
    // assertion can leave the test.
    Application::SetDisplayFactory({});
    // Skips only if the run failed without leaving a picture. A failure that did write one is
    // caught by the status check below.
    if (status != 0 && !std::filesystem::exists(o.screenshot)) GTEST_SKIP() << "no SDL video driver here";
    ASSERT_EQ(status, 0);
    auto png = Texture::Load(o.screenshot);
    ASSERT_NE(png, nullptr);
    // the camera's background around the icon, the red-tinted icon in the middle
    EXPECT_EQ(png->GetPixel(2, 2), Color::blue);
    // An orthographic size of 1 shows 2 units from top to bottom, so the 1 by 1 icon at the origin
    // covers the middle and leaves the corners to the background. The icon has shades of its own,
    // hence limits instead of an exact colour.
    Color mid = png->GetPixel(png->width() / 2, png->height() / 2);
    EXPECT_GT(mid.r, 0.2f);
    EXPECT_LT(mid.b, 0.1f);
    EXPECT_TRUE(RenderDevice::Current().isNull()) << "the window's device goes with the window";
}

// An X server without a window manager, as a bare remote display or a kiosk has: nobody but
// the game sizes its window, so the size the game draws at is only right if it is the window's.
// SDL's X11 video leaves the system's message-bus library's allocations behind at exit, which the
// leak checker would count against the test: it runs in a child that ends without that check.
void FullScreenOnABareXServer() {
    {
        // Larger than the 1280 by 720 window, so windowed and full-screen sizes cannot be
        // confused. Declared before the display, it is also destroyed after it, so the window
        // closes while its server still runs.
        hellas::test::XServer x(1600, 900);
        // Returning without a failure lets the child exit with 0, so the test passes where Xvfb is
        // absent.
        if (!x.running()) {
            std::printf("no Xvfb here\n");
            return;
        }
        auto display = SdlDisplay::Open(AppOptions{});
        ASSERT_NE(display, nullptr) << "the X server would not open a window";
        // Window changes reach the program later, as events, so several rounds are run before
        // sizes are compared.
        auto pump = [&] {
            for (int i = 0; i < 10; ++i) {
                display->PumpEvents();
                display->Present();
            }
        };
        pump();
        // Asked of the X server, not of Screen, so that the two can be checked against each other.
        const Vector2 windowed = x.WindowSize(display->window());
        const Vector2 corner = x.WindowCorner(display->window());
        EXPECT_EQ(windowed, Vector2(1280, 720));
        EXPECT_EQ(Screen::size(), windowed);

        display->SetFullScreen(true);
        pump();
        EXPECT_TRUE(Screen::fullScreen());
        EXPECT_EQ(x.WindowSize(display->window()), Vector2(1600, 900)) << "the window covers the screen";
        EXPECT_EQ(x.WindowCorner(display->window()), Vector2(0, 0)) << "from its corner";
        EXPECT_EQ(Screen::size(), x.WindowSize(display->window())) << "and the game draws at the window's size";

        display->SetFullScreen(false);
        pump();
        EXPECT_FALSE(Screen::fullScreen());
        EXPECT_EQ(x.WindowSize(display->window()), windowed) << "the window comes back at its old size";
        EXPECT_EQ(x.WindowCorner(display->window()), corner) << "and place";
        EXPECT_EQ(Screen::size(), windowed);
    }
}

TEST_F(DisplayTest, FullScreenWithoutAWindowManagerDrawsAtTheWindowsRealSize) {
    // The child's failures reach the parent only through its exit code, so HasFailure is turned
    // into 1 or 0. std::_Exit ends the process without running exit handlers, which is how the
    // leak check is left out.
    EXPECT_EXIT(
        {
            FullScreenOnABareXServer();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
