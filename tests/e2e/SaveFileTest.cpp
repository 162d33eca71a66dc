#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/reflect/TypeInfo.h"
#include "harness/EngineFixture.h"

namespace {

int RunGame(const std::string& args, std::string& output) {
    const std::string cmd = std::string("'") + HELLAS_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) output += buf.data();
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

engine::Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(engine::FileSystem::ReadAllText(dir + "/PlayerRoammingData.json", text));
    return engine::Json::parse(text);
}

TEST(SaveFileTest, ASecondRunLoadsTheFirstRunsFileUnchanged) {
    hellas::test::TempDir data;
    const std::string args = "--headless --frames 120 --data-dir '" + data.path() + "'";
    std::string output;
    ASSERT_EQ(RunGame(args, output), 0) << output;
    engine::Json first = ReadSave(data.path());
    EXPECT_EQ(first["playerName"], "玩家");
    EXPECT_EQ(first["money"], 100);
    EXPECT_EQ(first["units"].size(), 7u);
    EXPECT_FALSE(first.contains("01"));
    EXPECT_FALSE(engine::FileSystem::Exists(data.File("PlayerRoammingData.json.damaged")));

    output.clear();
    ASSERT_EQ(RunGame(args + " --log", output), 0) << output;
    EXPECT_NE(output.find("Loaded RoammingData path " + data.File("PlayerRoammingData.json")), std::string::npos) << output;
    EXPECT_EQ(output.find("The save file cannot be read"), std::string::npos) << output;
    engine::Json second = ReadSave(data.path());
    // Play time is the only value a run changes by itself.
    EXPECT_GE(second["totalTimePlayed"].get<double>(), first["totalTimePlayed"].get<double>());
    first.erase("totalTimePlayed");
    second.erase("totalTimePlayed");
    EXPECT_EQ(second.dump(), first.dump());
    EXPECT_TRUE(engine::FileSystem::Exists(data.File("PlayerRoammingData.json.bak")));
}

}  // namespace
