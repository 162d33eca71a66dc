#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/FileSystem.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/Log.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "harness/BattleSceneFixture.h"
#include "harness/ChildTest.h"

namespace hellas::test {
namespace {

namespace fs = std::filesystem;

// "<data folder>,<ack pipe>,<go pipe>" for the worker.
constexpr const char* kWorkerVariable = "HELLAS_BATTLE_END_KILL";
// Frames the worker plays after the last blow: past the save queue's tick, the popup and a
// second more.
constexpr int kFramesAfterBlow = 150;
constexpr int kReady = -1;

bool WriteAll(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size) == static_cast<ssize_t>(size);
}

// The shipped first stage, won as soon as the enemy castle falls.
StageScenarioScriptableObject KillStage(const StageScenarioScriptableObject& shipped) {
    StageScenarioScriptableObject stage = shipped;
    stage.introHeader.clear();
    stage.bosses.clear();
    stage.limitTimeBattleSeconds = 0;
    return stage;
}

// The storm's battle, started by the storm as a fresh process per kill: it opens the stage in
// the data folder it is given, fells the enemy castle and plays on frame by frame, each frame
// when the storm says so, until it is killed.
class BattleEndKillWorker : public BattleSceneFixture {};

TEST_F(BattleEndKillWorker, WinsAndPlaysOnUntilKilled) {
    const char* variable = std::getenv(kWorkerVariable);
    if (!variable) GTEST_SKIP() << "started by the kill storm only";
    std::string folder;
    int acks = -1, go = -1;
    {
        std::stringstream in(variable);
        std::getline(in, folder, ',');
        char comma = 0;
        in >> acks >> comma >> go;
    }
    ASSERT_GE(go, 0);
    engine::FileSystem::SetDataFolder(folder);
    DataUtility::Unload();
    Log::isShowLog = false;
    BattlefieldController* battle = OpenStage(KillStage(ShippedStage()), 1, DifficultyType::NORMAL);
    ASSERT_NE(battle, nullptr);
    for (int f = 0; f < 600 && !battle->BotTeamManager->MainCastle(); ++f) Step(1);
    Castle* castle = battle->BotTeamManager->MainCastle();
    ASSERT_NE(castle, nullptr);
    Step(30);
    DataUtility::FinishWrites();
    char byte = 0;
    ASSERT_TRUE(WriteAll(acks, &kReady, sizeof kReady));
    ASSERT_TRUE(ReadAll(go, &byte, 1));
    castle->TakeDamage(nullptr, 1.0e9f, 0.0f);
    for (int frame = 0; frame <= kFramesAfterBlow; ++frame) {
        Step(1);
        ASSERT_TRUE(WriteAll(acks, &frame, sizeof frame));
        ASSERT_TRUE(ReadAll(go, &byte, 1));
    }
    DataUtility::FinishWrites();
    const int done = kFramesAfterBlow + 1;
    ASSERT_TRUE(WriteAll(acks, &done, sizeof done));
    // Waits for the kill; a storm that went away ends it.
    while (ReadAll(go, &byte, 1)) {
    }
    _exit(0);
}

class BattleEndKillTest : public EngineFixture {
protected:
    void TearDown() override {
        DataUtility::Unload();
        engine::FileSystem::SetDataFolder(dataDir());
        EngineFixture::TearDown();
    }

    struct Worker {
        pid_t pid = -1;
        int acks = -1;
        int go = -1;
    };

    // This test program again, running only the worker, with its temporary folders under `root`.
    static Worker Start(const fs::path& root) {
        fs::create_directories(root / "data");
        fs::create_directories(root / "tmp");
        int acks[2], go[2];
        if (::pipe(acks) != 0 || ::pipe(go) != 0) return {};
        const std::string variable =
            (root / "data").string() + "," + std::to_string(acks[1]) + "," + std::to_string(go[0]);
        const pid_t pid = StartChildTest("BattleEndKillWorker.WinsAndPlaysOnUntilKilled",
                                         {{kWorkerVariable, variable}, {"TMPDIR", (root / "tmp").string()}},
                                         (root / "worker.log").string(), {acks[0], go[1]});
        ::close(acks[1]);
        ::close(go[0]);
        return {pid, acks[0], go[1]};
    }

    static std::string ReadLog(const fs::path& root) {
        std::ifstream in(root / "worker.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A game killed at any moment between the last blow of a won battle and well after its popup
// keeps either the battle unplayed or the win with its whole reward: the play, the stage won,
// the stars, the coins and the experience together.
TEST_F(BattleEndKillTest, AKillAroundTheEndOfAWonBattleKeepsTheWinAndItsRewardTogether) {
    PlayerRoammingData& fresh = DataUtility::RoammingData();
    const std::int32_t money = fresh.Money(), exp = fresh.Exp(), stars = fresh.TreasureChestStarPoint();
    const CampaignRewardData reward =
        fresh.MapUserRomaingData().GetCampaignReward(GameModeType::Campaign, DifficultyType::NORMAL, 1);
    ASSERT_GT(reward.Gold, 0);
    ASSERT_GT(reward.Exp, 0);
    DataUtility::Unload();

    // A worker that fails ends its pipe; the storm must hear that as a failed read, not die of it.
    struct IgnorePipeSignal {
        void (*before)(int) = ::signal(SIGPIPE, SIG_IGN);
        ~IgnorePipeSignal() { ::signal(SIGPIPE, before); }
    } ignorePipe;
    TempDir storm;
    std::mt19937 random(20261227);
    // The kill frames spread over the whole span, one round per stretch of it; the last round
    // kills only once everything has been written.
    constexpr int kRounds = 10;
    int unplayed = 0, won = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int stretch = (kFramesAfterBlow + 1) / (kRounds - 1);
        // Round 0 kills inside the frame of the blow itself, while its save is being written.
        const int target = round == 0             ? kReady
                           : round == kRounds - 1 ? kFramesAfterBlow + 1
                                                  : round * stretch + static_cast<int>(random() % stretch);
        const fs::path root = fs::path(storm.path()) / ("round-" + std::to_string(round));
        const Worker worker = Start(root);
        ASSERT_GT(worker.pid, 0);
        int frame = 0;
        const char go = 1;
        ASSERT_TRUE(ReadAll(worker.acks, &frame, sizeof frame)) << "the worker did not reach the battle's end\n"
                                                                << ReadLog(root);
        ASSERT_EQ(frame, kReady);
        if (target > kReady) {
            while (WriteAll(worker.go, &go, 1) && ReadAll(worker.acks, &frame, sizeof frame) && frame < target) {
            }
            ASSERT_GE(frame, target) << ReadLog(root);
        }
        // Somewhere inside the next frame, or after the last.
        ASSERT_TRUE(WriteAll(worker.go, &go, 1));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(worker.pid, SIGKILL);
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
        ::close(worker.acks);
        ::close(worker.go);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the worker ended by itself\n" << ReadLog(root);

        DataUtility::Unload();
        engine::FileSystem::SetDataFolder((root / "data").string());
        PlayerRoammingData& record = DataUtility::RoammingData();
        EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::None);
        const int plays =
            record.Analytics().CampaignStatics().GetNumberPlay(GameModeType::Campaign, DifficultyType::NORMAL, 1);
        const bool stageWon = record.MapUserRomaingData().IsUnlocked(DifficultyType::NORMAL, 1);
        SCOPED_TRACE("killed after frame " + std::to_string(frame) + ", plays " + std::to_string(plays));
        if (plays == 0) {
            ++unplayed;
            EXPECT_FALSE(stageWon);
            EXPECT_EQ(record.Money(), money);
            EXPECT_EQ(record.Exp(), exp);
            EXPECT_EQ(record.TreasureChestStarPoint(), stars);
        } else {
            ++won;
            EXPECT_EQ(plays, 1);
            EXPECT_TRUE(stageWon);
            EXPECT_EQ(record.Money(), money + reward.Gold);
            EXPECT_EQ(record.Exp(), exp + reward.Exp);
            EXPECT_EQ(record.TreasureChestStarPoint(), stars + reward.Star);
        }
        if (round == kRounds - 1) {
            EXPECT_EQ(plays, 1) << "the win was never written";
        }
        DataUtility::Unload();
        engine::FileSystem::SetDataFolder(dataDir());
    }
    // The save comes in the blow's own frame, so a kill before it is rare; the win must come.
    EXPECT_GT(won, 0);
    RecordProperty("unplayed", unplayed);
}

}  // namespace
}  // namespace hellas::test
