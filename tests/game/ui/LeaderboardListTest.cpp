/*
 * Checks the menu's ranking list, first by its texts and then by its drawn pixels. Scores and
 * settings are put in place before OpenMenu, because the menu signs in as it starts. A press on
 * the ranking button opens the list when a user is signed in; otherwise that press is spent on
 * signing in and the next one opens it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/platform/FileWriter.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ConfigConstants.h"
#include "game/data/DataUtility.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace hellas::test {
namespace {

const std::string kRanking = "HomeCanvas/PanelHome/Top/Button - Leaderboard";
const std::string kPanel = "LeaderboardCanvas/PanelLeaderboard";
const std::string kBox = kPanel + "/Box";

// The shipped menu, whose own game services are the desktop's.
class LeaderboardListTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ServeNoTutorial();
    }
    void ClickRanking() {
        InputScript input(world(), fixedDt);
        // A failed assertion here ends only this helper, so each test checks the panel itself
        // afterwards.
        ASSERT_TRUE(input.Click(kRanking));
        StepSeconds(0.5);
    }
    // Rows count from 1: Row(4, "Text - Value") reads "Row 4/Text - Value" inside the box.
    std::string Row(int n, const char* part) const { return TextAt(kBox + "/Row " + std::to_string(n) + "/" + part); }
};

TEST_F(LeaderboardListTest, RankingShowsTheBestOfEachBoardForTheSignedInUser) {
    LocalGameServices& local = LocalGameServices::Shared();
    // Three of the four boards get a score, in another order than the rows have. The second
    // chapter is left without one to bring out the "no score yet" text.
    local.ReportScore(GameServicesWrapper::kEndlessBoard, 12);
    local.ReportScore(GameServicesWrapper::kChapter1Board, 1);
    local.ReportScore(GameServicesWrapper::kOlympusBoard, 250);
    OpenMenu();
    ASSERT_TRUE(GameServicesWrapper::IsInitialized()) << "the menu signs in by itself";
    ClickRanking();
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(TextAt(kBox + "/Text - Title"), "RANKING");
    // The line may hold more than the name, so the name is searched for and not compared.
    EXPECT_NE(TextAt(kBox + "/Text - User").find(LocalGameServices::SystemUserName()), std::string::npos);
    const std::pair<std::string, std::string> rows[] = {
        {"Story Mode Chapter 1", "1 min"},
        {"Story Mode Chapter 2", "no score yet"},
        {"Challenge of Olympus", "250 coins"},
        {"Endless Nights Survived", "12 nights"},
    };
    for (int n = 1; n <= 4; ++n) {
        // Rows count from 1 and the array from 0.
        EXPECT_EQ(Row(n, "Text - Name"), rows[n - 1].first);
        EXPECT_EQ(Row(n, "Text - Value"), rows[n - 1].second);
    }
    InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kBox + "/Button - Close"));
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kPanel));
}

TEST_F(LeaderboardListTest, WithAutomaticSignInOffTheFirstPressSignsIn) {
    // The test's own settings file, which the menu's start-up object reads.
    std::ofstream(configDir() + "/settings.json") << R"({"signInAutomatically": false})";
    // The stream above is a temporary, closed at the end of its statement, so the settings are
    // fully written before the menu starts.
    OpenMenu();
    EXPECT_FALSE(GameServicesWrapper::IsInitialized());
    const std::string before = Record().PlayerName();
    ClickRanking();
    // The first press leaves the list shut but signs in and gives the record the system user's
    // name.
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(GameServicesWrapper::IsInitialized());
    EXPECT_EQ(Record().PlayerName(), LocalGameServices::SystemUserName());
    ClickRanking();
    EXPECT_TRUE(Shown(kPanel));
}

// Drawn by the software renderer: dark ink on the parchment rows, where the board names and the
// scores stand; "leaderboard.png" is left for a person to see.
TEST_F(LeaderboardListTest, TheListIsDrawnInAWindow) {
    OffscreenWindow window(1280, 720);
    ASSERT_NE(window.device, nullptr);
    engine::SdlRenderDevice* device = window.device.get();
    // every check-in day taken, so home opens no popup over its buttons
    Record().SevenDayReward().SetDayReceived(ConfigConstants::SevenDayRewardLimitDay);
    LocalGameServices::Shared().ReportScore(GameServicesWrapper::kEndlessBoard, 12);
    OpenMenu();
    ClickRanking();
    ASSERT_TRUE(Shown(kPanel));
    // The frame is cleared, drawn by Step, read back and only then presented, since SDL does not
    // promise that the back buffer keeps its contents after a present.
    device->Clear(engine::Color::black);
    Step();
    auto shot = ShootFrame(*device, dataDir() + "/leaderboard.png");
    device->Present();
    ASSERT_NE(shot, nullptr);
    // The darkest pixel across a text's box: its letters.
    auto darkest = [&](const std::string& path) {
        const engine::Rect r = Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
        // Channels run from 0 to 1, so 3 is pure white; a box with no pixels to scan would keep it
        // and fail the checks.
        float least = 3.0f;
        // The rectangle counts y from the bottom and the image from the top: in 720 rows, y = 700
        // is row 19. Only this middle row is scanned, which the letters cross.
        const int y = shot->height() - 1 - static_cast<int>(r.center().y);
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const engine::Color c = shot->GetPixel(x, y);
            least = std::min(least, c.r + c.g + c.b);
        }
        return least;
    };
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // A sum of 1.2 is an average of 0.4 a channel.
        EXPECT_LT(darkest(kBox + "/Row " + std::to_string(n) + "/Text - Name"), 1.2f) << "the board's name is inked";
    }
    // Row 4 is the endless board, the one that was given a score above.
    EXPECT_LT(darkest(kBox + "/Row 4/Text - Value"), 1.6f) << "the score is inked";
}

}  // namespace
}  // namespace hellas::test
