#include <gtest/gtest.h>

#include <string>

#include "e2e/RunGame.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::RunGame;

TEST(CommandLineTest, VersionAndHelp) {
    auto v = RunGame("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.output.find("hellas "), std::string::npos);
    auto h = RunGame("--help");
    EXPECT_EQ(h.status, 0);
    for (const char* opt : {"--data-dir", "--resources", "--headless", "--frames", "--fixed-dt", "--scene", "--seed", "--log"})
        EXPECT_NE(h.output.find(opt), std::string::npos) << opt;
}

TEST(CommandLineTest, AFirstSceneThatCannotLoadExitsNonZeroWithTheReason) {
    hellas::test::TempDir res, data;
    res.Write("BuildSettings.json", R"({"scenes": ["Start"]})");
    res.Write("Scenes/Start.scene", R"({"objects": [{"name": "Hud", "components": [{"$type": "NoSuchPanel"}]}]})");
    auto r = RunGame("--headless --frames 5 --data-dir '" + data.path() + "' --resources '" + res.path() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Start.scene"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Hud"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("unknown component type \"NoSuchPanel\""), std::string::npos) << r.output;

    auto missing = RunGame("--headless --frames 5 --data-dir '" + data.path() + "' --resources '" + res.path() + "' --scene Nowhere");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("Nowhere"), std::string::npos);
}

TEST(CommandLineTest, HeadlessRunOfTheGameExitsCleanly) {
    hellas::test::TempDir data;
    auto r = RunGame("--headless --frames 60 --seed 3 --data-dir '" + data.path() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
