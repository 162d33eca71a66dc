#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/RunGame.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::RunCommand;

hellas::test::RunResult Sim(const std::string& args) {
    return RunCommand(std::string("'") + HELLAS_SIM_BINARY + "' " + args);
}

// The output of a run that is expected to play to an end (status 0).
std::string Played(const std::string& args) {
    const auto r = Sim(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    return r.output;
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
        {"--stage 1 --difficulty normal --last-stage 2", "--last-stage needs --campaign"},
        {"--campaign --last-stage 0", "--last-stage"},
        // Numbers no clock can count against: each would hang the run or end it at once.
        {"--stage 1 --difficulty normal --speed nan", "--speed: needs a finite number"},
        {"--stage 1 --difficulty normal --speed inf", "--speed"},
        {"--stage 1 --difficulty normal --speed -1", "--speed"},
        {"--stage 1 --difficulty normal --max-seconds nan", "--max-seconds: needs a finite number"},
        {"--stage 1 --difficulty normal --max-seconds inf", "--max-seconds: needs a finite number"},
        {"--stage 1 --difficulty normal --max-seconds -5", "--max-seconds"},
        {"--stage 1 --difficulty normal --max-seconds 0", "--max-seconds"},
        {"--stage 1 --difficulty normal --screenshot-at nan", "--screenshot-at: needs a finite number"},
        {"--stage 1 --difficulty normal --screenshot-at -1", "--screenshot-at"},
    };
    for (const Case& c : cases) {
        const auto r = Sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A picture that cannot be written fails the run, whether the disk is full or the folder missing.
TEST(StageRunnerTest, AScreenshotThatCannotBeWrittenExitsWithStatusOne) {
    for (const char* file : {"/dev/full", "/no/such/folder/shot.png"}) {
        const auto r = Sim(std::string("--stage 1 --difficulty normal --max-seconds 2 --screenshot-at 1 --screenshot ") +
                           file);
        EXPECT_EQ(r.status, 1) << file << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("the picture ") + file + " could not be written"), std::string::npos)
            << file << "\n" << r.output;
    }
}

// A run of a fixed length prints every figure, and the same seed plays the same battle.
TEST(StageRunnerTest, TheSameSeedGivesTheSameHash) {
    const std::string args = "--stage 1 --difficulty normal --seed 7 --max-seconds 20 --json";
    const std::string first = Played(args), second = Played(args);
    for (const char* f : {"outcome", "stars", "battleSeconds", "frames", "meanStepMs", "p99StepMs", "stateHash"})
        EXPECT_FALSE(Field(first, f).empty()) << f << " in " << first;
    EXPECT_EQ(Field(first, "stateHash"), Field(second, "stateHash"));
    EXPECT_EQ(Field(first, "frames"), Field(second, "frames"));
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

// How near the fortress came to falling: none of it lost when nothing reached it, part of it while
// the idle player's fortress stands under attack, all of it once it fell, whatever the battle's
// length.
TEST(StageRunnerTest, FortressLostIsTheMostOfItsHitPointsThePlayerLost) {
    struct Case {
        const char* args;
        const char* outcome;
        double least, most;
    } cases[] = {
        {"--stage 1 --difficulty easy --seed 1", "won", 0.0, 0.0},
        {"--stage 3 --difficulty hard --seed 1 --player idle --max-seconds 60", "timeout", 0.05, 0.95},
        {"--stage 3 --difficulty hard --seed 1 --player idle", "lost", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        const std::string line = Played(std::string(c.args) + " --json");
        EXPECT_EQ(Field(line, "outcome"), c.outcome) << c.args << "\n" << line;
        const std::string lost = Field(line, "fortressLost");
        ASSERT_FALSE(lost.empty()) << c.args << "\n" << line;
        EXPECT_GE(std::stod(lost), c.least) << c.args << "\n" << line;
        EXPECT_LE(std::stod(lost), c.most) << c.args << "\n" << line;
    }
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

    const auto olympus = Sim("--mode olympus --stage 1 --seed 1 --max-seconds 240 --json");
    ASSERT_EQ(olympus.status, 0) << olympus.output;
    EXPECT_EQ(Field(olympus.output, "mode"), "olympus");
    EXPECT_GT(std::stoi(Field(olympus.output, "coins")), 0) << olympus.output;
}

// On this stage and seed a golden troop and the troop fighting it once stood at the edge of the
// field for good, each walking to a point beside the other that lay off the walkable ground:
// the wave never ended and the coins stopped at 21. They keep coming now.
TEST(StageRunnerTest, AnOlympusWaveIsNeverHeldUpByTroopsAtTheEdgeOfTheField) {
    const auto run = Sim("--mode olympus --stage 3 --seed 1 --unlock-all --max-seconds 600 --json");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GE(std::stoi(Field(run.output, "coins")), 50) << run.output;
}

// The end of an Olympus battle reaches the analytics log once, with its stage, and the coins the
// result line gives as its score. (With --log the run counts as a test and sends no analytics.)
TEST(StageRunnerTest, AnOlympusRunReportsItsEnd) {
    const hellas::test::TempDir data;
    const std::filesystem::path dir = data.path();
    const auto r = Sim("--mode olympus --stage 1 --seed 1 --data-dir '" + dir.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string ended = "olympus stage 1 seed 1: ended, ";
    const std::size_t at = r.output.find(ended);
    ASSERT_NE(at, std::string::npos) << r.output;
    const int coins = std::stoi(r.output.substr(at + ended.size()));
    std::ifstream file(dir / "analytics.jsonl");
    ASSERT_TRUE(file) << "no analytics log in " << dir;
    int starts = 0, ends = 0;
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || !event.contains("event")) continue;
        if (event["event"] == "olympus_start") ++starts;
        if (event["event"] != "olympus_end") continue;
        ++ends;
        EXPECT_EQ(event["params"]["level_name"], "0") << line;
        EXPECT_EQ(event["params"]["score"], coins) << line;
        EXPECT_GT(event["params"]["time"].get<double>(), 0.0) << line;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1) << "reported once";
}

// Each Olympus stage pays at most the budget its card shows ("MAX REWARD: n", the full budget
// of a fresh record), whatever the battle's draws: a table over the stages and seeds.
struct GameData : hellas::test::EngineFixture {
    using EngineFixture::GameResources;
};

TEST(StageRunnerTest, AnOlympusStageNeverPaysMoreThanItsBudget) {
    std::ifstream file(GameData::GameResources() + "/OlympusLevelsData.asset");
    ASSERT_TRUE(file);
    const nlohmann::json data = nlohmann::json::parse(file);
    const auto& stages = data.at("stages");
    ASSERT_EQ(stages.size(), 3u);
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        const int budget = stages[stage].at("coinPerDay").get<int>();
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE("stage " + std::to_string(stage + 1) + " seed " + std::to_string(seed));
            const auto run = Sim("--mode olympus --stage " + std::to_string(stage + 1) + " --seed " + std::to_string(seed) +
                                 " --speed 4 --max-seconds 900 --unlock-all --json");
            ASSERT_EQ(run.status, 0) << run.output;
            const int coins = std::stoi(Field(run.output, "coins"));
            EXPECT_LE(coins, budget) << run.output;
        }
    }
}

// The coins lie where the golden troops fell: the scripted player walks a troop over them with the
// joystick and so collects the whole budget, which ends the battle; the idle player none.
TEST(StageRunnerTest, TheScriptedPlayerPicksUpEveryOlympusCoinAndTheIdleOneNone) {
    std::ifstream file(GameData::GameResources() + "/OlympusLevelsData.asset");
    ASSERT_TRUE(file);
    const int budget = nlohmann::json::parse(file).at("stages").at(0).at("coinPerDay").get<int>();
    struct Case {
        const char* player;
        int coins;
        const char* reason;
    } cases[] = {{"scripted", budget, "budget collected"}, {"idle", 0, "fortress fallen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        const std::string out = Played(std::string("--mode olympus --stage 1 --seed 4 --json --player ") + c.player);
        EXPECT_EQ(Field(out, "coins"), std::to_string(c.coins)) << out;
        EXPECT_EQ(Field(out, "reason"), c.reason) << out;
    }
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
    const hellas::test::TempDir scratch;
    const std::filesystem::path temp = scratch.path();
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
}

// The lines of a campaign played in order, one JSON object each.
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') lines.push_back(line);
    return lines;
}

// A campaign's battle owes nothing to the battles played before it in the same process: two
// campaigns agree line for line, and a stage replayed alone, with the seed its line names, on the
// profile the stage before it left, plays the same battle.
TEST(StageRunnerTest, ACampaignStageReplaysAloneFromItsProfileAndSeed) {
    const std::string args = "--campaign --difficulty easy --seed 1 --json --last-stage 2";
    const std::vector<std::string> a = Lines(Played(args)), b = Lines(Played(args));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const char* f : {"stage", "seed", "outcome", "battleSeconds", "frames", "stateHash", "coinsPaid"})
            EXPECT_EQ(Field(a[i], f), Field(b[i], f)) << f << "\n" << a[i] << "\n" << b[i];

    const hellas::test::TempDir scratch;
    const std::string kept = "'" + (std::filesystem::path(scratch.path()) / "profile").string() + "'";
    const std::vector<std::string> opening =
        Lines(Played("--campaign --difficulty easy --seed 1 --json --last-stage 1 --data-dir " + kept));
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(Field(opening[0], "stateHash"), Field(a[0], "stateHash"));
    const std::string alone = Played("--stage 2 --difficulty easy --json --seed " + Field(a[1], "seed") + " --data-dir " + kept);
    for (const char* f : {"outcome", "battleSeconds", "frames", "stateHash"})
        EXPECT_EQ(Field(alone, f), Field(a[1], f)) << f << "\n" << alone << "\n" << a[1];
}

// Across a campaign played in order the record's play time only grows, by at least each
// battle's length, though every battle's world starts its clock again; and the food line follows
// the profile: the first win unlocks the bowman, the dearest troop of the second battle.
TEST(StageRunnerTest, ACampaignCountsPlayTimeForwardAndPricesFoodByTheProfile) {
    const std::vector<std::string> lines = Lines(Played("--campaign --difficulty easy --seed 1 --json --last-stage 3"));
    ASSERT_EQ(lines.size(), 3u);
    double before = 0.0;
    for (const std::string& line : lines) {
        const double played = std::stod(Field(line, "totalTimePlayed"));
        EXPECT_GE(played - before, std::stod(Field(line, "battleSeconds")) - 0.5) << line;
        before = played;
        const int median = std::stoi(Field(line, "foodBankedMedian")), worst = std::stoi(Field(line, "foodBankedWorst"));
        EXPECT_GE(median, 0) << line;
        EXPECT_GE(worst, median) << line;
    }
    EXPECT_EQ(Field(lines[0], "tenDearest"), "600") << "a new player's swordsman, 60 food";
    EXPECT_EQ(Field(lines[1], "tenDearest"), "800") << "the bowman the first stage gave, 80 food";
}

// A campaign's player shops after each battle with what the battle paid, never going into debt;
// one told to save buys nothing. Both play the same first battle: nothing is bought before it.
// What it buys first is what does most for the least: a talent level (100 experience) before the
// ten skill steps of a skill level (200), and never a step short of a whole level, which would
// change nothing in battle.
TEST(StageRunnerTest, ASpendingCampaignBuysBetweenBattlesAndASavingOneKeepsItsPay) {
    const std::string args = "--campaign --difficulty normal --seed 1 --json --last-stage 4";
    const std::vector<std::string> spending = Lines(Played(args)), saving = Lines(Played(args + " --no-spending"));
    ASSERT_EQ(spending.size(), 4u);
    ASSERT_EQ(saving.size(), 4u);
    EXPECT_EQ(Field(spending[0], "stateHash"), Field(saving[0], "stateHash"));
    EXPECT_EQ(Field(spending[0], "spends"), "true");
    EXPECT_EQ(Field(saving[0], "spends"), "false");
    auto upgrade = [](const std::string& line, const char* name) {
        return std::stoi(Field(line.substr(line.find("\"upgrades\"")), name));
    };
    for (const std::string& line : spending) {
        EXPECT_GE(upgrade(line, "exp"), 0) << line;
        EXPECT_GE(upgrade(line, "coins"), 0) << line;
    }
    EXPECT_GT(upgrade(spending[3], "talentLevels"), 0) << "a talent level is the cheapest whole upgrade";
    for (const std::string& line : spending) EXPECT_EQ(upgrade(line, "skillLevels") % 10, 0) << line;
    EXPECT_EQ(upgrade(saving[3], "talentLevels"), 0);
    EXPECT_EQ(upgrade(saving[3], "skillLevels"), 0);
    EXPECT_EQ(upgrade(saving[3], "costumes"), 0);
}

// A capped profile has every talent at the top and every troop kind; a fresh one neither.
TEST(StageRunnerTest, TalentsAtCapRaiseEveryTalent) {
    struct Case {
        const char* args;
        bool capped;
    } cases[] = {{"", false}, {" --unlock-all --talents-at-cap", true}};
    for (const Case& c : cases) {
        const std::string out = Played(std::string("--stage 1 --difficulty easy --max-seconds 5 --json") + c.args);
        const std::string upgrades = out.substr(out.find("\"upgrades\""));
        EXPECT_EQ(Field(out, "talentsAtCap"), c.capped ? "true" : "false") << out;
        EXPECT_EQ(std::stoi(Field(upgrades, "talentLevels")) > 0, c.capped) << out;
        EXPECT_EQ(Field(upgrades, "unlockedKinds"), c.capped ? "7" : "3") << out;
    }
}

}  // namespace
