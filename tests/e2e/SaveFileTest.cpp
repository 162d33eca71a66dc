/*
 * Runs the built game as a separate process on a temporary data folder, then judges it by its exit
 * status, its printed output and the files it leaves. Each test first puts the folder in the state
 * it needs: empty, holding a broken save, or with the backup's place blocked. RunGame folds
 * standard error into the output, so errors and log lines are searched in the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileSystem.h"
#include "engine/reflect/TypeInfo.h"
#include "game/online/LocalGameServices.h"
#include "e2e/RunGame.h"
#include "harness/EngineFixture.h"

namespace {

// The read is checked with EXPECT because a function that returns a value cannot use ASSERT.
engine::Json ReadSave(const std::string& dir) {
    std::string text;
    EXPECT_TRUE(engine::FileSystem::ReadAllText(dir + "/PlayerRoammingData.json", text));
    return engine::Json::parse(text);
}

TEST(SaveFileTest, ASecondRunLoadsTheFirstRunsFileUnchanged) {
    hellas::test::TempDir data;
    const std::string args = "--headless --frames 120 --data-dir '" + data.path() + "'";
    const auto run1 = hellas::test::RunGame(args);
    ASSERT_EQ(run1.status, 0) << run1.output;
    engine::Json first = ReadSave(data.path());
    // The game services signed in as this computer's user, whose name the player took.
    EXPECT_EQ(first["playerName"], LocalGameServices::SystemUserName());
    // The folder was empty, so these are a new player's starting values. The last test relies on 5
    // being different from this 100.
    EXPECT_EQ(first["money"], 100);
    EXPECT_EQ(first["units"].size(), 7u);
    EXPECT_FALSE(first.contains("01"));
    EXPECT_FALSE(engine::FileSystem::Exists(data.File("PlayerRoammingData.json.damaged")));

    // The line about loading is printed only with --log, so this run needs the switch that the
    // first one did without.
    const auto run2 = hellas::test::RunGame(args + " --log");
    const std::string& output = run2.output;
    ASSERT_EQ(run2.status, 0) << output;
    EXPECT_NE(output.find("Loaded RoammingData path " + data.File("PlayerRoammingData.json")), std::string::npos) << output;
    EXPECT_EQ(output.find("The save file cannot be read"), std::string::npos) << output;
    engine::Json second = ReadSave(data.path());
    // Play time is the only value a run changes by itself.
    EXPECT_GE(second["totalTimePlayed"].get<double>(), first["totalTimePlayed"].get<double>());
    first.erase("totalTimePlayed");
    second.erase("totalTimePlayed");
    // The dumps cover the whole record, so a change in any member other than the play time fails
    // here.
    EXPECT_EQ(second.dump(), first.dump());
    EXPECT_TRUE(engine::FileSystem::Exists(data.File("PlayerRoammingData.json.bak")));
}

TEST(SaveFileTest, ATruncatedSaveIsSetAsideAndSaidOnStandardErrorWithoutTheLogSwitch) {
    hellas::test::TempDir data;
    // The closing brace is left out, so the text does not parse.
    data.Write("PlayerRoammingData.json", R"({"playerName":"Io","money":5)");
    const auto run = hellas::test::RunGame("--headless --frames 60 --data-dir '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[Data] The save file cannot be read: " + data.File("PlayerRoammingData.json")), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[Data] The unreadable save file is kept as " + data.File("PlayerRoammingData.json.damaged")),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Loaded RoammingData path"), std::string::npos) << "information needs --log";
    std::string kept;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(data.File("PlayerRoammingData.json.damaged"), kept));
    EXPECT_EQ(kept, R"({"playerName":"Io","money":5)");
    // The run went on with a new player's 100 coins and saved them; the 5 survives only in the
    // file set aside.
    EXPECT_EQ(ReadSave(data.path())["money"], 100);
}

TEST(SaveFileTest, AFailedLastSaveEndsTheRunWithStatusOne) {
    hellas::test::TempDir data;
    // This save is valid, so the failure comes from writing alone.
    data.Write("PlayerRoammingData.json", R"({"money":5})");
    // The backup step cannot replace a folder, so every save fails.
    data.Write("PlayerRoammingData.json.bak/in-the-way", "");
    const auto run = hellas::test::RunGame("--headless --frames 30 --data-dir '" + data.path() + "'");
    // RunCommand gives -1 for a process that did not exit normally, so a crash cannot pass for
    // this status.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("[Data] The save file cannot be written, will try again: the backup cannot be made"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("hellas: the last save failed"), std::string::npos) << run.output;
    // The failed save has left the earlier file whole, with its own 5 and not a new player's 100.
    EXPECT_EQ(ReadSave(data.path())["money"], 5);
}

}  // namespace
