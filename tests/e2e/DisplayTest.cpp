#include <gtest/gtest.h>

#include <string>

#include "e2e/RunGame.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::RunGame;

// Without a window system SDL would fall back to drawing into memory: a game nobody sees.
TEST(NoDisplayTest, WithoutADisplayTheGameSaysSoAndExits1) {
    hellas::test::TempDir data, config;
    const std::string args = "--frames 30 --data-dir '" + data.path() + "'";
    // the libraries SDL opens while it looks for a window system keep memory the leak checker counts
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" +
                                  config.path() + "' XDG_CONFIG_HOME='" + config.path() +
                                  "' ASAN_OPTIONS=detect_leaks=0";
    auto r = RunGame(args, noDisplay);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("hellas: no window could be opened (no display); use --headless"), std::string::npos)
        << r.output;

    // asked for on purpose, the memory-only driver is fine, and headless needs no display at all
    auto asked = RunGame(args, noDisplay + " SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(asked.status, 0) << asked.output;
    auto headless = RunGame("--headless " + args, noDisplay);
    EXPECT_EQ(headless.status, 0) << headless.output;
}

}  // namespace
