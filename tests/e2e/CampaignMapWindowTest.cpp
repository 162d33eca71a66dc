#include <gtest/gtest.h>

#include <string>

#include "e2e/RunGame.h"
#include "engine/render/Texture.h"
#include "harness/EngineFixture.h"

namespace {

using hellas::test::RunGame;

// The game as a player starts it: the window shows the campaign map, stage 1 lit as the next
// stage to play and stage 2 greyed.
TEST(CampaignMapWindowTest, TheFirstWindowShowsTheMapWithStageOneOpen) {
    hellas::test::TempDir data;
    const std::string shot = data.File("map.png");
    auto r = RunGame("--frames 60 --screenshot '" + shot + "' --data-dir '" + data.path() + "'",
                     "SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    auto png = engine::Texture::Load(shot);
    ASSERT_TRUE(png);
    const float w = static_cast<float>(png->width()), h = static_cast<float>(png->height());
    // Just above each medallion's label, where the layout puts the stages at this window's shape.
    const float scale = h / 1080.0f;
    auto at = [&](float x, float yShare) {
        return png->GetPixel(static_cast<int>(x * scale), static_cast<int>(h * (1.0f - yShare) - 45.0f * scale));
    };
    ASSERT_NEAR(w / h, 16.0f / 9.0f, 0.01f) << "the stage positions below are for a 16:9 window";
    const engine::Color open = at(240.0f, 0.45f);
    EXPECT_GT(open.r, 0.9f);
    EXPECT_GT(open.g, 0.8f);
    EXPECT_LT(open.b, open.r - 0.05f);
    const engine::Color locked = at(500.0f, 0.638f);
    EXPECT_LT(locked.r, 0.75f);
    EXPECT_NEAR(locked.r, locked.b, 0.05f);
}

}  // namespace
