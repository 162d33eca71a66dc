/*
 * Runs the game as a separate process with various arguments and judges it by its exit status, its
 * output and the files it leaves. Status 0 is a good run, 2 a refused command line and 1 a
 * screenshot that could not be written. Runs that go past --version and --help get a temporary
 * data folder, so each test starts without a saved game.
 */
#include <gtest/gtest.h>

#include <filesystem>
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
    for (const char* opt : {"--data-dir", "--resources", "--headless", "--frames", "--fixed-dt", "--scene", "--seed", "--log",
                            "--fullscreen", "--windowed", "-1, the default, runs until the window is closed", "Exit status"})
        EXPECT_NE(h.output.find(opt), std::string::npos) << opt;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. Expecting
// exactly 1 therefore also asks that the message end its line.
std::size_t Lines(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(CommandLineTest, UsageErrorsExitWithStatus2AndOneLine) {
    hellas::test::TempDir data;
    struct Case {
        std::string args;
        std::string message;
    };
    const std::string step = "--fixed-dt: needs a positive number of seconds";
    // The step cases fail in different ways: nan and inf are read as numbers but are no length of
    // time, 1e-60 is positive as a double but 0 as a float, 1e300 is too large for a float, 3601
    // is finite but over the limit, and 0.02s has text after the number.
    for (const Case& c : {Case{"--fixed-dt nan", step}, Case{"--fixed-dt inf", step}, Case{"--fixed-dt -inf", step},
                          Case{"--fixed-dt -0.5", step}, Case{"--fixed-dt 0", step}, Case{"--fixed-dt 1e-60", step},
                          Case{"--fixed-dt 1e300", step}, Case{"--fixed-dt 3601", step}, Case{"--fixed-dt 0.02s", step},
                          Case{"--frames -2", "--frames"}, Case{"--frames many", "--frames"},
                          Case{"--no-such-option", "--no-such-option"},
                          Case{"--resources /no/such/folder", "the resources folder /no/such/folder does not exist"},
                          Case{"--fullscreen --windowed", "excludes"}}) {
        // The case's arguments come last, so "--frames -2" is refused even after a valid "--frames
        // 1". That first count also keeps a wrongly accepted case down to a single frame.
        auto r = RunGame("--headless --frames 1 --data-dir '" + data.path() + "' " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(Lines(r.output), 1u) << c.args << "\n" << r.output;
    }
}

TEST(CommandLineTest, AHeadlessScreenshotIsRefusedBeforeAnyFrameRuns) {
    hellas::test::TempDir data;
    // a frame count that would take far longer than the test's time-out
    auto r = RunGame("--headless --frames 100000000 --screenshot '" + data.File("shot.png") + "' --data-dir '" +
                     data.path() + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot needs a window"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(data.File("shot.png")));
    EXPECT_FALSE(std::filesystem::exists(data.File("PlayerRoammingData.json"))) << "no frame may run";
}

// The picture is the run's product: a write that fails, on a full disk too, fails the run.
TEST(CommandLineTest, AScreenshotThatCannotBeWrittenExitsWithStatus1) {
    hellas::test::TempDir data;
    // The two paths fail at different moments: /dev/full opens but refuses the data for lack of
    // space, while the missing folder already fails the opening. Checking only that the file opens
    // would miss the first.
    for (const std::string file : {"/dev/full", "/no/such/folder/shot.png"}) {
        // A screenshot is refused with --headless, so SDL's dummy driver provides a window without
        // a display. Leak detection is off because a leak report would change the exit status
        // under test.
        auto r = RunGame("--frames 5 --screenshot '" + file + "' --data-dir '" + data.path() + "'",
                         "SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
        EXPECT_EQ(r.status, 1) << file << "\n" << r.output;
        EXPECT_NE(r.output.find("the screenshot " + file + " could not be written"), std::string::npos)
            << file << "\n" << r.output;
    }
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
    // The first and last places where the name occurs are the same, so it occurs once; the check
    // above has already ruled out that it is absent.
    EXPECT_EQ(r.output.find("NoSuchPanel"), r.output.rfind("NoSuchPanel")) << "the reason is said once: " << r.output;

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
