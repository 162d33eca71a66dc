/*
 * Runs the message popup and the loading panel inside two loaded scenes, with an offscreen device
 * swapped in for each window size. The test opens a yes/no question, lets it settle, measures its
 * rectangles, reads a drawn pixel back and then answers through scripted input. Once both sizes
 * are done it opens the loading panel through the same controller. The render device, screen
 * resolution, player data and log flag are shared by the whole process, so set-up and tear-down
 * put them back around each scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "harness/EngineFixture.h"
#include "harness/SideGallery.h"
#include "harness/InputScript.h"
#include "harness/TutorialFixture.h"

namespace {

// The shared panels as both scenes lay them out, drawn by the software renderer.
class PanelSceneTest : public hellas::test::EngineFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Set before the base set-up so that a later SDL video start sees it. The final 0 keeps a
        // driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        EngineFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        DataUtility::Unload();
    }
    void TearDown() override {
        // The current device is a borrowed pointer, so it is cleared before the owner frees the
        // device.
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        engine::Screen::SetResolution(1920, 1080, false);
        DataUtility::Unload();
        Log::isShowLog = true;
        hellas::test::ForgetTutorialSteps();
        EngineFixture::TearDown();
    }
    // Returns void because ASSERT_NE needs that. The old device is deselected first, since the
    // assignment to the owner destroys it.
    void UseWindow(int w, int h) {
        engine::RenderDevice::SetCurrent(nullptr);
        device = engine::SdlRenderDevice::CreateOffscreen(w, h);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
        engine::Screen::SetResolution(w, h, false);
    }
    engine::Rect RectOf(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    }
    // The colour drawn at a screen point of a fresh frame.
    std::vector<int> PixelAt(float x, float y, const std::string& png) {
        // Advances the scene by one frame. The shot comes before Present because SDL does not keep
        // the back buffer's content after presenting.
        device->Clear(engine::Color::black);
        Step();
        auto shot = hellas::test::ShootFrame(*device, dataDir() + "/" + png);
        device->Present();
        if (!shot) return {0, 0, 0};
        const int w = shot->width(), h = shot->height();
        const std::uint8_t* px = shot->data();
        // Screen y grows upwards while image rows run downwards, at four bytes a pixel. In
        // 1280x720 the point (640, 700) is row 19, so the index is (19 * 1280 + 640) * 4 = 99840.
        // The point must lie inside the window.
        const std::size_t i = (static_cast<std::size_t>(h - 1 - static_cast<int>(y)) * w + static_cast<int>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
               inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_P(PanelSceneTest, TheQuestionIsDrawnInsideAnyWindowAndItsButtonsTakeAClick) {
    const std::string scene = GetParam();
    DataUtility::RoammingData().totalTimePlayed = 60.0;  // a player back for more: no first-run intro
    ASSERT_TRUE(LoadScene(scene)) << engine::SceneManager::LastError();
    Step(2);
    PanelController* panels = PanelController::Instance();
    ASSERT_NE(panels, nullptr);
    // The menu opens behind a short loading panel, which is drawn over every popup.
    StepSeconds(1.1);
    ASSERT_FALSE(panels->IsLoadingShown());
    PopupMessage* popup = panels->PopupMessage();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->multiButtons.size(), 2u);
    ASSERT_EQ(popup->itemsUI.size(), 5u);

    const std::string box = "PanelController/PopupMessage/Box";
    // One wide and one tall window, so the box has to fit both ways.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {800, 1000}}) {
        UseWindow(w, h);
        std::vector<std::string> answers;
        popup->OpenYesNo("Leave the battle?", "Your troops stay where they are.", "", [&] { answers.push_back("yes"); },
                         "", [&] { answers.push_back("no"); });
        StepSeconds(0.5);
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
        const engine::Rect boxRect = RectOf(box);
        EXPECT_TRUE(Inside(boxRect, screen)) << scene << " " << w << "x" << h;
        EXPECT_NEAR(boxRect.center().x, w / 2.0f, 1.0f);
        const engine::Rect yes = RectOf(box + "/Button - Yes");
        const engine::Rect no = RectOf(box + "/Button - No");
        EXPECT_TRUE(Inside(yes, boxRect) && Inside(no, boxRect));
        EXPECT_LE(yes.xMax(), no.xMin()) << "side by side, apart";
        EXPECT_GT(yes.height, 20.0f) << "big enough to hit";
        // The box is drawn in its parchment colour over the dimmed field.
        const std::vector<int> parchment = PixelAt(boxRect.center().x, boxRect.yMax() - 30.0f,
                                                   "message_" + scene + "_" + std::to_string(w) + ".png");
        // Both checks also reject the black that PixelAt returns when no shot could be taken.
        EXPECT_GT(parchment[0], 180) << scene;
        EXPECT_GT(parchment[0], parchment[2]);

        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(box + "/Button - No"));
        input.Frames(30);
        EXPECT_EQ(answers, (std::vector<std::string>{"no"})) << scene << " " << w << "x" << h;
        EXPECT_FALSE(popup->gameObject()->activeSelf());
    }

    // The loading panel covers the window with its status line.
    ::PanelLoading* loading = panels->PanelLoading();
    ASSERT_NE(loading, nullptr);
    loading->Open(0.0f);
    loading->SetProgressValue(0.125f);
    // 12.5 percent shows as 12. Opened with 0, the panel has no countdown and is still up a second
    // later.
    EXPECT_EQ(loading->StatusText(), "LOADING 12%");
    StepSeconds(1.0);
    EXPECT_TRUE(panels->IsLoadingShown());
    panels->HideLoading();
    EXPECT_FALSE(panels->IsLoadingShown());
}

INSTANTIATE_TEST_SUITE_P(BothScenes, PanelSceneTest, ::testing::Values("Menu", "Battle"));

}  // namespace
