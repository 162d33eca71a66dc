/*
 * Changes two settings through the home screen's popup, then starts a second run inside the same
 * process and checks that both come back. The popup is worked by clicks and a drag at screen
 * positions, and the results are read from the controls as well as from the audio and graphics
 * code behind them. NewRun and the graphics reset have to come between the two halves, so that the
 * second one depends on what was saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"
#include "game/ui/GraphicUtility.h"
#include "game/ui/PopupSetting.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kSettingButton = "HomeCanvas/PanelHome/Top/Button - Setting";
const std::string kPopup = "SettingCanvas/PopupSetting";
const std::string kBox = kPopup + "/Box/";
const std::string kMusic = kBox + "Volumes/Slider - Music";
const std::string kLow = kBox + "Graphics/Low";

// A player turns the music down and the graphics to LOW, and finds both so in the next run.
class SettingsRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    void OpenSettings() {
        ASSERT_TRUE(input->Click(kSettingButton));
        ASSERT_TRUE(Until([&] { return Shown(kPopup); }, 1.0)) << "home's SETTINGS opens the popup";
        input->Frames(30);  // its opening animation
    }
    engine::Slider* Music() { return Find(kMusic)->GetComponent<engine::Slider>(); }
    // A share of 0 is the left edge and 1 the right, at mid height: on a control starting at x 100
    // and 200 wide, 0.25 gives 150.
    engine::Vector2 Along(const std::string& path, float share) {
        const engine::Rect r = Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.xMin() + share * r.width, r.center().y};
    }
    bool LowMarked() { return Shown(kLow + "/Selected"); }
};

TEST_F(SettingsRoadTest, TheVolumeAndTheGraphicsLevelLastIntoTheNextRun) {
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    SkipTheIntroVideo();
    OpenSettings();
    // Shows that LOW is not the starting level, so finding it marked later means something.
    EXPECT_FALSE(LowMarked());

    input->Drag(Along(kMusic, 0.97f), Along(kMusic, 0.25f));
    input->Frames(2);
    // The drag lands on a screen position, so the slider is allowed 0.02 either way. The audio
    // volume is compared with the slider itself and has to match almost exactly.
    EXPECT_NEAR(Music()->value(), 0.25f, 0.02f);
    EXPECT_NEAR(GameAudioManager::Current()->BgMusicVolume(), Music()->value(), 1e-6f);

    // The reloaded scene is called Menu too, so only the scene pointer can tell that the reload
    // has happened.
    engine::Scene* menu = engine::SceneManager::GetActiveScene();
    ASSERT_TRUE(input->Click(kLow));
    ASSERT_TRUE(Until([&] { return engine::SceneManager::GetActiveScene() != menu; }, 1.0)) << "the menu loads again";
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(GraphicUtility::QualityLevel(), 0);

    // The next run starts as a new process would, at the full level, and reads the saved one.
    NewRun();
    // Without this the level 0 set above would still stand, and the check below would pass with
    // nothing read back.
    GraphicUtility::Reset();
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(2);
    EXPECT_EQ(GraphicUtility::QualityLevel(), 0) << "the start-up applies the saved level";
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 3.0));
    OpenSettings();
    EXPECT_TRUE(LowMarked());
    EXPECT_NEAR(Music()->value(), 0.25f, 0.02f);
}

}  // namespace
