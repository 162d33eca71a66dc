#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataSaveConstants.h"
#include "game/data/DataUtility.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"
#include "harness/PlayerRoadFixture.h"

namespace hellas::test {
namespace {

const std::string kCheckIn = "CheckInCanvas/PopupSevenDayCheckIn/";
const std::string kDayOne = kCheckIn + "Box/Days/Day 1";
const std::string kRewardClose = "PanelController/PopupMessage/Box/Button";

// Two computers of one player: two data folders whose settings name one cloud folder.
class CloudCopyRoadTest : public PlayerRoadFixture {
protected:
    void SetUp() override {
        PlayerRoadFixture::SetUp();
        std::ofstream(configDir() + "/settings.json") << R"({"cloudDir": ")" + cloud.path() + R"("})";
    }
    void TearDown() override {
        engine::FileSystem::SetDataFolder(dataDir());
        engine::PlayerPrefs::Reload();
        PlayerRoadFixture::TearDown();
    }
    // The other computer: the game starts there on its own data folder.
    void MoveTo(const std::string& folder) {
        NewRun();
        engine::FileSystem::SetDataFolder(folder);
        engine::PlayerPrefs::Reload();
    }
    bool Answer(void (*operation)(std::function<void(bool)>)) {
        std::optional<bool> answer;
        operation([&](bool ok) { answer = ok; });
        // The copy is written by the writer thread: real time must pass, not only frames.
        EXPECT_TRUE(UntilAnswered([&] { return answer.has_value(); }, 10.0)) << "an answer comes";
        return answer.value_or(false);
    }

    TempDir cloud;
    TempDir second;
};

TEST_F(CloudCopyRoadTest, ABackupOnOneComputerIsRestoredOnTheOtherAndTheMenuReloads) {
    // The second computer has a player of its own, who has played longer.
    MoveTo(second.path());
    DataUtility::RoammingData().totalTimePlayed = 9000.0;
    DataUtility::RoammingData().SetMoney(42);
    DataUtility::RoammingData().SetCompleteTutorial(25);
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));

    // The first: a player back after stage 2 claims the first day's gift, then backs up.
    MoveTo(dataDir());
    DataUtility::RoammingData().MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 2);
    DataUtility::RoammingData().SetCompleteTutorial(23);
    DataUtility::RoammingData().totalTimePlayed = 600.0;
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    MoveTo(dataDir());
    ASSERT_TRUE(LoadScene("Menu"));
    ASSERT_TRUE(Until([&] { return Shown(kCheckIn); }, 3.0)) << "the check-in opens by itself";
    input->Frames(30);
    ASSERT_TRUE(input->Click(kDayOne));
    ASSERT_TRUE(Until([&] { return Shown(kRewardClose); }, 1.0));
    ASSERT_TRUE(input->Click(kRewardClose));
    const std::int64_t coins = DataUtility::RoammingData().Money();
    ASSERT_NE(coins, 42);
    ASSERT_TRUE(GameServicesWrapper::IsInitialized()) << "signed in by itself";
    EXPECT_TRUE(Answer(&GameServicesWrapper::Backup));
    EXPECT_TRUE(engine::FileSystem::Exists(cloud.File(DataSaveConstants::MySavedGame)));

    // The second computer signs in only when asked (its menu's own first saves then write no
    // cloud copy over the backup), from home's RANKING, and keeps its longer-played record.
    std::ofstream(configDir() + "/settings.json")
        << R"({"signInAutomatically": false, "cloudDir": ")" + cloud.path() + R"("})";
    MoveTo(second.path());
    ASSERT_TRUE(LoadScene("Menu"));
    input->Frames(90);
    ASSERT_FALSE(GameServicesWrapper::IsInitialized());
    ASSERT_TRUE(input->Click("HomeCanvas/PanelHome/Top/Button - Leaderboard"));
    ASSERT_TRUE(Until([] { return GameServicesWrapper::IsInitialized(); }, 2.0));
    input->Frames(10);
    EXPECT_EQ(DataUtility::RoammingData().Money(), 42);
    engine::Scene* menu = engine::SceneManager::GetActiveScene();

    // Restore brings the first computer's record over and starts the menu again on it.
    EXPECT_TRUE(Answer(&GameServicesWrapper::Restore));
    ASSERT_TRUE(Until([&] { return engine::SceneManager::GetActiveScene() != menu; }, 2.0)) << "the menu reloads";
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(DataUtility::RoammingData().Money(), coins);
    EXPECT_EQ(DataUtility::RoammingData().SevenDayReward().dayReceived, 1);
    // And it is this computer's record from now on.
    DataUtility::FinishWrites();
    input->Frames(30);
    DataUtility::FinishWrites();
    MoveTo(second.path());
    EXPECT_EQ(DataUtility::RoammingData().Money(), coins);
}

}  // namespace
}  // namespace hellas::test
