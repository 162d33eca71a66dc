#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/FileWriter.h"
#include "game/data/DataUtility.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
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
        ASSERT_TRUE(input.Click(kRanking));
        StepSeconds(0.5);
    }
    std::string Row(int n, const char* part) const { return TextAt(kBox + "/Row " + std::to_string(n) + "/" + part); }
};

TEST_F(LeaderboardListTest, RankingShowsTheBestOfEachBoardForTheSignedInUser) {
    LocalGameServices& local = LocalGameServices::Shared();
    local.ReportScore(GameServicesWrapper::kEndlessBoard, 12);
    local.ReportScore(GameServicesWrapper::kChapter1Board, 1);
    local.ReportScore(GameServicesWrapper::kOlympusBoard, 250);
    OpenMenu();
    ASSERT_TRUE(GameServicesWrapper::IsInitialized()) << "the menu signs in by itself";
    ClickRanking();
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(TextAt(kBox + "/Text - Title"), "RANKING");
    EXPECT_NE(TextAt(kBox + "/Text - User").find(LocalGameServices::SystemUserName()), std::string::npos);
    const std::pair<std::string, std::string> rows[] = {
        {"Story Mode Chapter 1", "1 min"},
        {"Story Mode Chapter 2", "no score yet"},
        {"Challenge of Olympus", "250 coins"},
        {"Endless Nights Survived", "12 nights"},
    };
    for (int n = 1; n <= 4; ++n) {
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
    OpenMenu();
    EXPECT_FALSE(GameServicesWrapper::IsInitialized());
    const std::string before = Record().PlayerName();
    ClickRanking();
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(GameServicesWrapper::IsInitialized());
    EXPECT_EQ(Record().PlayerName(), LocalGameServices::SystemUserName());
    ClickRanking();
    EXPECT_TRUE(Shown(kPanel));
}

}  // namespace
}  // namespace hellas::test
