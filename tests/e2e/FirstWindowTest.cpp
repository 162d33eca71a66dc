#include <gtest/gtest.h>

#include <string>

#include "e2e/RunGame.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Texture.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::RunGame;

// The game as a player starts it again: past the short loading panel the window shows the mode
// choice, its three cards in their own colours: the campaign green, Olympus gold, Hell red.
TEST(FirstWindowTest, TheFirstWindowShowsHomeOverTheLineUp) {
    hellas::test::TempDir data;
    const std::string shot = data.File("home.png");
    // The very first start plays the intro over the menu; this is the start after it.
    auto first = RunGame("--headless --frames 5 --data-dir '" + data.path() + "'", "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(first.status, 0) << first.output;
    // ... by a player past the lessons, whose first step would lie over home.
    const std::string save = data.File("PlayerRoammingData.json");
    std::string text;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(save, text));
    engine::Json record = engine::Json::parse(text);
    record["tutorialCheckpoint"] = 23;
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(save, record.dump(1)));
    auto r = RunGame("--frames 150 --screenshot '" + shot + "' --data-dir '" + data.path() + "'",
                     "SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    auto png = engine::Texture::Load(shot);
    ASSERT_TRUE(png);
    const float w = static_cast<float>(png->width()), h = static_cast<float>(png->height());
    ASSERT_NEAR(w / h, 16.0f / 9.0f, 0.01f) << "the places below are for a 16:9 window";
    auto at = [&](float x, float y) { return png->GetPixel(static_cast<int>(w * x), static_cast<int>(h * y)); };
    // FIGHT, red beside its caption, at the bottom right; SETTINGS, blue, at the top right; the line-up's meadow
    // showing through the clear middle.
    const engine::Color fight = at(0.745f, 0.82f), settings = at(0.914f, 0.071f), meadow = at(0.5f, 0.76f);
    EXPECT_GT(fight.r, fight.g + 0.3f);
    EXPECT_GT(fight.r, fight.b + 0.3f);
    EXPECT_GT(settings.b, settings.r + 0.1f);
    EXPECT_GT(meadow.g, meadow.r + 0.1f);
    EXPECT_GT(meadow.g, meadow.b + 0.1f);
}

}  // namespace
