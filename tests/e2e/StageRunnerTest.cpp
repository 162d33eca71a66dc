#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/RunGame.h"

namespace {

using hellas::test::RunCommand;

hellas::test::RunResult Sim(const std::string& args) {
    return RunCommand(std::string("'") + HELLAS_SIM_BINARY + "' " + args);
}

// The value of a member of the runner's one-line JSON object, without its quotes.
std::string Field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    std::size_t at = json.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    if (at < json.size() && json[at] == '"') ++at;
    const std::size_t end = json.find_first_of(",\"}", at);
    return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(StageRunnerTest, BadCommandLinesSayWhyAndExitWithStatusTwo) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--difficulty normal", "--stage"},
        {"--stage 0 --difficulty normal", "--stage"},
        {"--stage 1 --difficulty brutal", "--difficulty"},
        {"--stage 1 --difficulty normal --player lazy", "--player"},
        {"--stage 1 --difficulty normal --speed 0", "--speed"},
        {"--stage 1", "--difficulty"},
        {"--mode olympus", "--stage"},
        {"--mode chaos", "--mode"},
    };
    for (const Case& c : cases) {
        const auto r = Sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A run of a fixed length prints every figure, and the same seed plays the same battle.
TEST(StageRunnerTest, TheSameSeedGivesTheSameHash) {
    const std::string args = "--stage 1 --difficulty normal --seed 7 --max-seconds 20 --json";
    const auto first = Sim(args);
    const auto second = Sim(args);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* f : {"outcome", "stars", "battleSeconds", "frames", "meanStepMs", "p99StepMs", "stateHash"})
        EXPECT_FALSE(Field(first.output, f).empty()) << f << " in " << first.output;
    EXPECT_EQ(Field(first.output, "stateHash"), Field(second.output, "stateHash"));
    EXPECT_EQ(Field(first.output, "frames"), Field(second.output, "frames"));
}

TEST(StageRunnerTest, TheScriptedPlayerWinsTheFirstStagesAndTheIdlePlayerLoses) {
    for (int stage = 1; stage <= 5; ++stage) {
        const std::string args = "--stage " + std::to_string(stage) + " --difficulty normal --seed 1 --json";
        const auto scripted = Sim(args);
        ASSERT_EQ(scripted.status, 0) << scripted.output;
        EXPECT_EQ(Field(scripted.output, "outcome"), "won") << scripted.output;
        const auto idle = Sim(args + " --player idle");
        ASSERT_EQ(idle.status, 0) << idle.output;
        EXPECT_EQ(Field(idle.output, "outcome"), "lost") << idle.output;
    }
    const auto again = Sim("--stage 1 --difficulty normal --seed 1 --json");
    const auto once = Sim("--stage 1 --difficulty normal --seed 1 --json");
    EXPECT_EQ(Field(again.output, "stateHash"), Field(once.output, "stateHash"));
}

// The other two battles: an endless run counts the nights its fortress holds (a run started at
// night 3 has two behind it), and an Olympus stage the coins its troops pick up.
TEST(StageRunnerTest, EndlessRunsCountNightsAndOlympusStagesCountCoins) {
    const auto idle = Sim("--mode hell --seed 1 --player idle --json");
    ASSERT_EQ(idle.status, 0) << idle.output;
    EXPECT_EQ(Field(idle.output, "mode"), "hell");
    EXPECT_EQ(Field(idle.output, "outcome"), "lost") << idle.output;
    EXPECT_EQ(Field(idle.output, "nights"), "0") << idle.output;
    const auto third = Sim("--mode hell --stage 3 --seed 1 --player idle");
    EXPECT_NE(third.output.find("hell seed 1: lost, 2 nights"), std::string::npos) << third.output;

    const auto olympus = Sim("--mode olympus --stage 1 --seed 1 --max-seconds 120 --json");
    ASSERT_EQ(olympus.status, 0) << olympus.output;
    EXPECT_EQ(Field(olympus.output, "mode"), "olympus");
    EXPECT_GT(std::stoi(Field(olympus.output, "coins")), 0) << olympus.output;
}

// A stage with no record is refused before any battle, naming it as the player sees it.
TEST(StageRunnerTest, AStageThatDoesNotExistIsRefusedAtOnce) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--stage 54 --difficulty normal", "campaign stage 54 (normal) does not exist"},
        {"--mode olympus --stage 4", "olympus stage 4 does not exist"},
    };
    for (const Case& c : cases) {
        const auto r = Sim(std::string(c.args) + " --json");
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(Field(r.output, "frames"), "0") << "no battle was played";
    }
}

// Runs leave no temporary folder behind; a data folder that is asked for keeps the record, and
// a second battle on it starts from what the first one paid.
TEST(StageRunnerTest, DataFoldersAreKeptOnlyWhenAskedFor) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path() / "hellas-sim-runs-test";
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp / "tmp");
    const std::string env = "TMPDIR='" + (temp / "tmp").string() + "' ";
    for (int i = 0; i < 3; ++i) {
        const auto r = RunCommand(env + "'" + HELLAS_SIM_BINARY + "' --stage 1 --difficulty easy --max-seconds 5");
        EXPECT_EQ(r.status, 0) << r.output;
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp / "tmp")) << "each run removes its own folder";

    const std::string kept = (temp / "profile").string();
    const auto first = Sim("--stage 1 --difficulty easy --seed 1 --json --data-dir '" + kept + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Field(first.output, "outcome"), "won") << first.output;
    EXPECT_EQ(Field(first.output, "reason"), "castle fallen") << first.output;
    EXPECT_GT(std::stoi(Field(first.output, "coinsPaid")), 0) << first.output;
    EXPECT_TRUE(std::filesystem::exists(temp / "profile" / "PlayerRoammingData.json"));
    const auto second = Sim("--stage 1 --difficulty easy --seed 1 --json --data-dir '" + kept + "'");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_GT(std::stoi(Field(second.output.substr(second.output.find("upgrades")), "coins")),
              std::stoi(Field(first.output.substr(first.output.find("upgrades")), "coins")))
        << "the second battle began with the first one's pay";
    std::filesystem::remove_all(temp);
}

}  // namespace
