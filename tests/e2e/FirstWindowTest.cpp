#include <gtest/gtest.h>

#include <string>

#include "e2e/RunGame.h"
#include "engine/render/Texture.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::RunGame;

// The game as a player starts it again: past the short loading panel the window shows the mode
// choice, its three cards in their own colours: the campaign green, Olympus gold, Hell red.
TEST(FirstWindowTest, TheFirstWindowShowsTheModeChoice) {
    hellas::test::TempDir data;
    const std::string shot = data.File("modes.png");
    // The very first start plays the intro over the menu; this is the start after it.
    auto first = RunGame("--headless --frames 5 --data-dir '" + data.path() + "'", "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(first.status, 0) << first.output;
    auto r = RunGame("--frames 150 --screenshot '" + shot + "' --data-dir '" + data.path() + "'",
                     "SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    auto png = engine::Texture::Load(shot);
    ASSERT_TRUE(png);
    const float w = static_cast<float>(png->width()), h = static_cast<float>(png->height());
    ASSERT_NEAR(w / h, 16.0f / 9.0f, 0.01f) << "the card positions below are for a 16:9 window";
    auto at = [&](float xShare) { return png->GetPixel(static_cast<int>(w * xShare), static_cast<int>(h * 0.42f)); };
    const engine::Color campaign = at(0.2f), olympus = at(0.5f), hell = at(0.8f);
    EXPECT_GT(campaign.g, campaign.r + 0.05f);
    EXPECT_GT(campaign.g, campaign.b + 0.1f);
    EXPECT_GT(olympus.r, 0.6f);
    EXPECT_GT(olympus.g, olympus.b + 0.2f);
    EXPECT_GT(hell.r, hell.g + 0.2f);
    EXPECT_LT(hell.g, 0.25f);
}

}  // namespace
