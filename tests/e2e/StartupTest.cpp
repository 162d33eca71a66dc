#include <gtest/gtest.h>

#include <string>

#include "e2e/RunGame.h"
#include "harness/EngineFixture.h"

namespace {

// Runs the built game with a configuration folder of the test's own.
hellas::test::RunResult RunGame(const std::string& configHome, const std::string& args) {
    return hellas::test::RunGame(args, "XDG_CONFIG_HOME='" + configHome + "'");
}

// The position of `text` in `output` after `from`, or npos.
std::size_t After(const std::string& output, const std::string& text, std::size_t from) {
    return from == std::string::npos ? std::string::npos : output.find(text, from);
}

TEST(StartupTest, MenuRunsTheStartupSequenceWithNoServer) {
    hellas::test::TempDir config, data;
    auto r = RunGame(config.path(), "--headless --frames 300 --log --data-dir '" + data.path() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    // These lines come in this order.
    std::size_t at = r.output.find("[Log] Set log: True");
    at = After(r.output, "[Time] Current time UTC: ", at);
    at = After(r.output, "[Time] Is sync time success: False", at);
    at = After(r.output, "get-game-config", at);
    at = After(r.output, "[Setup] Sync time server result: False", at);
    at = After(r.output, "get-event", at);
    // Logging is on, so analytics counts this as a test run and sends nothing.
    at = After(r.output, "[Analytics] Can log event: False", at);
    at = After(r.output, "[RemoteConfig] Init, service available: True", at);
    EXPECT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Sync time server result: True"), std::string::npos);
}

TEST(StartupTest, SettingsFileIsReadAndABadOneDoesNotStopTheGame) {
    hellas::test::TempDir config, data;
    config.Write("hellas/settings.json", R"({"serverUrlProductions": ["http://127.0.0.1:9/"], "clientKeys": 5})");
    auto r = RunGame(config.path(), "--headless --frames 30 --log --data-dir '" + data.path() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Url=http://127.0.0.1:9/get-game-config"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Member \"clientKeys\""), std::string::npos) << r.output;

    // A file named with --config replaces the default one and must exist.
    auto missing = RunGame(config.path(), "--headless --frames 10 --log --config '" + config.File("none.json") +
                                              "' --data-dir '" + data.path() + "'");
    EXPECT_EQ(missing.status, 0) << missing.output;
    EXPECT_NE(missing.output.find("[Setup] Settings file not found: " + config.File("none.json")), std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find("Url=http://127.0.0.1:8080/get-game-config"), std::string::npos);
}

// A battle opened on its own has a start-up object of its own, which runs the same sequence.
TEST(StartupTest, BattleSceneRunsItsOwnStartupSequence) {
    hellas::test::TempDir config, data;
    auto r = RunGame(config.path(), "--headless --frames 60 --log --scene Battle --data-dir '" + data.path() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    std::size_t at = r.output.find("[Log] Set log: True");
    at = After(r.output, "get-game-config", at);
    at = After(r.output, "[Setup] Sync time server result: False", at);
    EXPECT_NE(at, std::string::npos) << r.output;
}

}  // namespace
