/*
 * Checks two static string classifiers against tables of names, then drives full-screen switching
 * on a real SDL window. The window tests feed key events into SDL's queue and read the outcome
 * from engine::Screen and from the window's size. A pushed key does nothing until PumpEvents runs,
 * so each press is followed by a pump before the state is checked.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/app/SdlDisplay.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

namespace {

using engine::SdlDisplay;

// The requested string is a comma-separated list matched by whole entries and without regard to
// case: "OFFSCREEN" asks for offscreen, but "dummyx" does not ask for dummy.
TEST(SdlDisplayTest, ADriverThatShowsNothingCountsOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool unseen;
    };
    for (const Case& c : {Case{"x11", "", false}, Case{"wayland", "", false}, Case{"KMSDRM", "", false},
                          Case{"offscreen", "", true}, Case{"dummy", "", true}, Case{"offscreen", "x11", true},
                          Case{"dummy", "dummy", false}, Case{"offscreen", "OFFSCREEN", false},
                          Case{"offscreen", "wayland,offscreen", false}, Case{"dummy", "dummyx", true}})
        EXPECT_EQ(SdlDisplay::DrawsUnseen(c.driver, c.requested), c.unseen) << c.driver << " / " << c.requested;
}

// The word LLVM alone proves nothing: the Radeon name holds "LLVM 15.0.6" just as the llvmpipe
// name does, yet it must count as hardware. An empty name counts as hardware too.
TEST(SdlDisplayTest, OpenGlDrawnByTheProcessorIsToldFromAGraphicsCard) {
    struct Case {
        const char* renderer;
        bool software;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Mesa DRI swrast", true}, Case{"Software Rasterizer", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"", false}})
        EXPECT_EQ(SdlDisplay::IsSoftwareGl(c.renderer), c.software) << c.renderer;
}

void PressKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment; dummy is only the
        // fallback.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        display = SdlDisplay::Open(options);
        // A skip in SetUp also skips the test body, so the tests may use display without a null
        // check.
        if (!display) GTEST_SKIP() << "no SDL video driver here";
    }
    void TearDown() override { display.reset(); }
    std::pair<int, int> WindowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(display->window(), &w, &h);
        return {w, h};
    }

    engine::AppOptions options;
    std::unique_ptr<SdlDisplay> display;
};

TEST_F(SdlWindowTest, F11AndAltEnterSwitchFullScreenAndTheWindowKeepsItsSize) {
    SDL_SetWindowSize(display->window(), 900, 500);
    ASSERT_FALSE(engine::Screen::fullScreen());
    PressKey(SDLK_F11);
    display->PumpEvents();
    EXPECT_TRUE(engine::Screen::fullScreen());
    PressKey(SDLK_RETURN, KMOD_LALT);
    display->PumpEvents();
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_EQ(WindowSize(), std::make_pair(900, 500));

    // Enter alone is the game's key
    PressKey(SDLK_RETURN);
    display->PumpEvents();
    EXPECT_FALSE(engine::Screen::fullScreen());
    PressKey(SDLK_RETURN, KMOD_RALT);
    display->PumpEvents();
    EXPECT_TRUE(engine::Screen::fullScreen());
    PressKey(SDLK_F11);
    display->PumpEvents();
    EXPECT_EQ(WindowSize(), std::make_pair(900, 500));
}

TEST_F(SdlWindowTest, TheCommandLineChoosesTheStartingMode) {
    // SetUp has already opened a windowed display; it is closed first so that the second Open
    // starts afresh with the changed options.
    display.reset();
    options.fullScreen = true;
    display = SdlDisplay::Open(options);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(engine::Screen::fullScreen());
    PressKey(SDLK_F11);
    display->PumpEvents();
    EXPECT_FALSE(engine::Screen::fullScreen());
    // This display never was windowed before, so leaving full screen has to fall back on a size of
    // its own.
    EXPECT_EQ(WindowSize(), std::make_pair(1280, 720));
}

}  // namespace
