#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/ui/Cinematic.h"
#include "game/ui/MenuUIController.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kHome = "HomeCanvas/PanelHome/";
const std::string kFight = kHome + "Button - Fight";
const std::string kCheckInDot = kHome + "Top/Button - SevenDayReward/Badge/Dot";
const std::string kCheckIn = "CheckInCanvas/PopupSevenDayCheckIn/";
const std::string kDayOne = kCheckIn + "Box/Days/Day 1";
const std::string kCheckInClose = kCheckIn + "Box/Button - Close";
const std::string kRewardClose = "PanelController/PopupMessage/Box/Button";
const std::string kCampaignCard = "ModesCanvas/PanelModeSelection/Button - Campaign";

// The menu as a player meets it, over a fresh data folder, with nothing but clicks on what the
// window shows.
class HomeRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    void SetUp() override {
        PlayerRoadFixture::SetUp();
        Cinematic::isShowedFirstTime = false;
    }
    void TearDown() override {
        Cinematic::isShowedFirstTime = false;
        PlayerRoadFixture::TearDown();
    }
    std::string Music() const {
        GameAudioManager* audio = GameAudioManager::Current();
        return audio && audio->musicAudioSource && audio->musicAudioSource->clip ? audio->musicAudioSource->clip->name : "";
    }
    bool AnIntroShown() const {
        Cinematic* intro = Cinematic::Current();
        return intro && intro->gameObject()->activeInHierarchy();
    }
    // The run ends: what it saved is all the next one has.
    void EndTheRun() {
        DataUtility::FinishWrites();
        DataUtility::Unload();
    }
};

// A new player's first run opens on the intro, which a click skips; the menu music waits for it,
// and home lies behind it with no popup of its own for a newcomer.
TEST_F(HomeRoadTest, TheFirstRunsIntroIsSkippedByAClickAndTheMusicFollowsIt) {
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(AnIntroShown()) << "a new player sees the intro";
    EXPECT_TRUE(Shown(kFight)) << "home waits behind it";
    input->Frames(60);
    ASSERT_TRUE(AnIntroShown()) << "it plays on by itself";
    EXPECT_EQ(Music(), "");
    input->Tap({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    bool quietWhileShown = true;
    ASSERT_TRUE(Until([&] {
        if (!AnIntroShown()) return true;
        quietWhileShown = quietWhileShown && Music().empty();
        return false;
    }, 3.5)) << "the click skips it: a fade out and back, well before the clip would end";
    EXPECT_TRUE(quietWhileShown) << "no menu music while the intro is up";
    ASSERT_TRUE(Until([&] { return Music() == MenuUIController::MenuMusic; }, 0.2)) << "the menu music follows";
    input->Frames(90);
    EXPECT_FALSE(Shown(kCheckIn)) << "a newcomer's check-in waits for stage 2";
    EXPECT_TRUE(Shown(kFight));
}

// A player who has won stage 2 and finished the tutorial comes back: a second after home shows,
// the check-in opens by itself; day 1 is paid by a click and its badge goes; Fight leads on.
TEST_F(HomeRoadTest, ABackPlayerIsOfferedTheCheckInClaimsDayOneAndFightsOn) {
    {
        PlayerRoammingData& record = DataUtility::RoammingData();
        record.MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 2);
        record.SetCompleteTutorial(23);
        record.totalTimePlayed = 600.0;
        ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    }
    EndTheRun();

    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(Shown(kFight)) << "the menu opens on home";
    EXPECT_TRUE(LoadingShown()) << "behind its short loading panel";
    const std::int32_t money = DataUtility::RoammingData().Money();
    input->Frames(50);  // 0.85 s
    EXPECT_FALSE(Shown(kCheckIn)) << "not before a second has passed";
    ASSERT_TRUE(Until([&] { return Shown(kCheckIn); }, 0.3)) << "the check-in opens by itself";
    EXPECT_TRUE(Shown(kCheckInDot)) << "a day can be claimed";
    input->Frames(30);  // its opening animation

    ASSERT_TRUE(input->Click(kDayOne));
    ASSERT_TRUE(Until([&] { return Shown(kRewardClose); }, 1.0)) << "the reward popup names what was paid";
    EXPECT_EQ(DataUtility::RoammingData().SevenDayReward().dayReceived, 1);
    EXPECT_GT(DataUtility::RoammingData().Money(), money);
    EXPECT_FALSE(Shown(kCheckInDot)) << "nothing left to claim today";
    input->Frames(30);
    ASSERT_TRUE(input->Click(kRewardClose));
    input->Frames(30);
    ASSERT_TRUE(input->Click(kCheckInClose));
    ASSERT_TRUE(Until([&] { return !Shown(kCheckIn); }, 1.0));

    ASSERT_TRUE(input->Click(kFight));
    EXPECT_TRUE(Until([&] { return Shown(kCampaignCard); }, 1.0)) << "Fight opens the mode choice";

    // The claim is on disk for the next run.
    EndTheRun();
    EXPECT_EQ(DataUtility::RoammingData().SevenDayReward().dayReceived, 1);
}

}  // namespace
