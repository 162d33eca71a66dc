#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "game/player/PlayerDataFixture.h"
#include "harness/ChildTest.h"

namespace {

namespace fs = std::filesystem;
using hellas::test::ReadAll;

constexpr const char* kPipesVariable = "HELLAS_SAVE_KILL_PIPES";

struct Pipes {
    int commands = -1;  // parent to server: a data folder per worker, or an empty line to end
    int results = -1;   // server to parent: the worker's id, then how it ended
    int acks = -1;      // worker to parent: each money value once its save has returned
};

// Saves money 1, 2, 3 … into `folder` until killed.
[[noreturn]] void SaveUntilKilled(const std::string& folder, int acks) {
    engine::FileSystem::SetDataFolder(folder);
    Log::isShowLog = false;
    PlayerRoammingData& record = DataUtility::RoammingData();
    for (std::int32_t money = 1;; ++money) {
        record.money = money;
        if (!DataUtility::SaveRoammingData(false)) _exit(3);
        DataUtility::FinishWrites();
        if (DataUtility::LastSaveFailed()) _exit(6);
        if (::write(acks, &money, sizeof money) != static_cast<ssize_t>(sizeof money)) _exit(4);
    }
}

// The storm's saving side, started once per storm as a fresh process: it forks one worker per
// kill, so that each worker starts without the threads or state of the test that asked for it.
class SaveKillServer : public hellas::test::PlayerDataFixture {};

TEST_F(SaveKillServer, ForksSavingWorkers) {
    const char* variable = std::getenv(kPipesVariable);
    if (!variable) GTEST_SKIP() << "started by the kill storm only";
    Pipes pipes;
    ASSERT_EQ(std::sscanf(variable, "%d,%d,%d", &pipes.commands, &pipes.results, &pipes.acks), 3);
    FILE* commands = fdopen(pipes.commands, "r");
    char line[4096];
    while (std::fgets(line, sizeof line, commands) && line[0] != '\n') {
        std::string folder(line);
        folder.pop_back();
        const pid_t worker = fork();
        if (worker == 0) SaveUntilKilled(folder, pipes.acks);
        if (::write(pipes.results, &worker, sizeof worker) < 0) break;
        int status = 0;
        ::waitpid(worker, &status, 0);
        if (::write(pipes.results, &status, sizeof status) < 0) break;
    }
    std::fclose(commands);
}

class SaveKillTest : public hellas::test::PlayerDataFixture {
protected:
    void TearDown() override {
        if (server_ > 0) {
            if (::write(toServer_, "\n", 1) < 0) ::kill(server_, SIGKILL);
            int status = 0;
            ::waitpid(server_, &status, 0);
        }
        for (int fd : {toServer_, fromServer_, acks_})
            if (fd >= 0) ::close(fd);
        PlayerDataFixture::TearDown();
    }

    // This test program again, running only the server.
    void StartServer() {
        int commands[2], results[2], acks[2];
        ASSERT_EQ(::pipe(commands), 0);
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(acks), 0);
        const std::string variable = std::to_string(commands[0]) + "," + std::to_string(results[1]) + "," + std::to_string(acks[1]);
        server_ = hellas::test::StartChildTest("SaveKillServer.ForksSavingWorkers", {{kPipesVariable, variable}},
                                               "/dev/null", {commands[1], results[0], acks[0]});
        ASSERT_GE(server_, 0);
        ::close(commands[0]);
        ::close(results[1]);
        ::close(acks[1]);
        toServer_ = commands[1];
        fromServer_ = results[0];
        acks_ = acks[0];
    }

    pid_t server_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
    int acks_ = -1;
};

// A kill at any moment of a save leaves a file that loads with the last record saved or the one
// being saved, a backup no older than the one before, and nothing else once the next run has
// started.
TEST_F(SaveKillTest, AKillAtAnyMomentOfASaveLosesNothing) {
    MakeScene();
    StartServer();
    std::mt19937 random(20260315);
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const auto& entry : fs::directory_iterator(dataDir())) fs::remove_all(entry.path());
        WriteSave(R"({"money":0})");
        const std::string command = dataDir() + "\n";
        ASSERT_EQ(::write(toServer_, command.data(), command.size()), static_cast<ssize_t>(command.size()));

        pid_t worker = 0;
        ASSERT_TRUE(ReadAll(fromServer_, &worker, sizeof worker));
        std::int32_t last = 0;
        // The first acknowledgement: the worker is loaded and saving.
        ASSERT_TRUE(ReadAll(acks_, &last, sizeof last)) << "the worker did not save";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        ::kill(worker, SIGKILL);
        int status = 0;
        ASSERT_TRUE(ReadAll(fromServer_, &status, sizeof status));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the worker ended by itself with " << WEXITSTATUS(status);
        const int flags = ::fcntl(acks_, F_GETFL);
        ::fcntl(acks_, F_SETFL, flags | O_NONBLOCK);
        for (std::int32_t n = 0; ::read(acks_, &n, sizeof n) == static_cast<ssize_t>(sizeof n);) last = n;
        ::fcntl(acks_, F_SETFL, flags);

        const engine::Json file = SavedJson();
        const std::int32_t saved = file["money"].get<std::int32_t>();
        EXPECT_TRUE(saved == last || saved == last + 1) << "acknowledged " << last << ", file " << saved;
        std::string backupText;
        if (engine::FileSystem::ReadAllText(SavePath() + ".bak", backupText)) {
            const std::int32_t backup = engine::Json::parse(backupText)["money"].get<std::int32_t>();
            EXPECT_TRUE(backup >= last - 1 && backup <= saved) << "backup " << backup << ", file " << saved;
        }

        DataUtility::Unload();
        EXPECT_EQ(DataUtility::RoammingData().Money(), saved);
        EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::None);
        for (const auto& entry : fs::directory_iterator(dataDir()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        queue->ClearStack();
        DataUtility::Unload();
    }
}

}  // namespace
