#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "game/defs/TroopClothSets.h"
#include "game/units/Troop.h"
#include "game/units/TroopPool.h"
#include "harness/BattleFixture.h"
#include "harness/SideGallery.h"

namespace {

// The seven player troop kinds drawn in a row by the software renderer into
// "troop_gallery.png", the player's side facing right and one enemy facing left.
class TroopGalleryRenderTest : public hellas::test::FrontRow<hellas::test::BattleFixture> {
protected:
    // Pixels of the column around x (the troop's width) that are lit, and those of the side colour.
    void Column(const engine::Texture& t, float x, int& lit, int& blue, int& red) const {
        lit = blue = red = 0;
        for (int py = Py(4.5f); py <= Py(0.0f); ++py)
            for (int px = Px(x - 0.6f); px <= Px(x + 0.6f); ++px) {
                auto c = At(t, px, py);
                if (std::max({c[0], c[1], c[2]}) > 40) ++lit;
                if (c[2] > 120 && c[2] > c[0] + 60) ++blue;
                if (c[0] > 170 && c[0] > c[2] + 100 && c[1] < 80) ++red;
            }
    }
    Troop* Spawn(const std::string& name, std::uint8_t team, float x) {
        const engine::Vector3 facing = team == 1 ? engine::Vector3::right : engine::Vector3::left;
        return pool->Pool(name, {x, 0, 0}, engine::Quaternion::LookRotation(facing), {}, [&](Troop* t) {
            t->SetTeamIndex(team);
            t->SetBattleBaseStats(Stats(100));
            t->Init();
        });
    }
};

TEST_F(TroopGalleryRenderTest, EachKindIsDrawnAndShowsItsSide) {
    const char* kinds[] = {"Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops", "OstrelHorse"};
    float x = -7.0f;
    std::vector<float> xs;
    for (const char* k : kinds) {
        ASSERT_NE(Spawn(k, 1, x), nullptr) << k;
        xs.push_back(x);
        x += std::string(k) == "Cyclops" ? 2.4f : 1.9f;
    }
    ASSERT_NE(Spawn("SwordMan", 2, 7.0f), nullptr);
    Step(3);
    auto shot = Shoot("troop_gallery.png");
    ASSERT_TRUE(shot);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        int lit = 0, blue = 0, red = 0;
        Column(*shot, xs[i], lit, blue, red);
        EXPECT_GT(lit, 400) << "a figure stands there";
        EXPECT_GT(blue, 10) << "in the player's colour";
        EXPECT_EQ(red, 0);
    }
    int lit = 0, blue = 0, red = 0;
    Column(*shot, 7.0f, lit, blue, red);
    EXPECT_GT(red, 10) << "the enemy in its colour";
    EXPECT_EQ(blue, 0);
}

// A swordsman in each costume set and one turned to stone, side by side in
// "costume_gallery.png": each set shows its own crest and mantle in its own colours.
TEST_F(TroopGalleryRenderTest, EachCostumeSetChangesTheLook) {
    std::vector<float> xs;
    float x = -7.2f;
    for (int set = 0; set <= 10; ++set) {
        const TroopClothSets cs = static_cast<TroopClothSets>(set);
        Troop* t = pool->Pool("SwordMan", {x, 0, 0}, engine::Quaternion::LookRotation(engine::Vector3::right), {},
                                 [&](Troop* u) {
                                     u->SetTeamIndex(1);
                                     u->SetEquipmentClothSet(cs, true);
                                     u->SetBattleBaseStats(Stats(100));
                                     u->Init();
                                 });
        ASSERT_NE(t, nullptr);
        xs.push_back(x);
        x += 1.3f;
    }
    Troop* stone = Spawn("SwordMan", 2, x);
    ASSERT_TRUE(stone->TakeStatus(nullptr, TroopStatus::Stoned, 100));
    xs.push_back(x);
    Step(3);
    auto shot = Shoot("costume_gallery.png");
    ASSERT_TRUE(shot);
    // Each figure's column as a coarse colour signature; no two may match.
    std::vector<std::vector<int>> signatures;
    for (float cx : xs) {
        std::vector<int> sig;
        for (int py = Py(4.5f); py <= Py(0.0f); py += 3)
            for (int px = Px(cx - 0.6f); px <= Px(cx + 0.6f); px += 3)
                for (int c : At(*shot, px, py)) sig.push_back(c / 24);
        signatures.push_back(sig);
    }
    for (std::size_t i = 0; i < signatures.size(); ++i)
        for (std::size_t j = i + 1; j < signatures.size(); ++j) EXPECT_NE(signatures[i], signatures[j]) << i << " " << j;
}

}  // namespace

namespace {

// The battle camera's pitched view of both sides' kinds (in costumes, one of stone), drawn once with the device's own polygon fill and once as SDL's triangles:
// the fast path must look the same, but for a few pixels along the edges.
TEST_F(TroopGalleryRenderTest, OwnPolygonFillLooksAsSdlTriangles) {
    camera->orthographic = false;
    camera->fieldOfView = 40.0f;
    camera->transform().SetLocalPosition({0, 4, -16});
    camera->transform().SetEulerAngles({12, 0, 0});
    camera->backgroundColor = {0.35f, 0.5f, 0.3f, 1.0f};
    const char* kinds[] = {"Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops", "OstrelHorse"};
    float x = -7.0f;
    int i = 0;
    for (const char* k : kinds) {
        for (std::uint8_t team : {std::uint8_t{1}, std::uint8_t{2}}) {
            Troop* t = pool->Pool(k, {x, 0, team == 1 ? -1.5f : 1.5f},
                                  engine::Quaternion::LookRotation(team == 1 ? engine::Vector3::right : engine::Vector3::left),
                                  {}, [&](Troop* u) {
                                      u->SetTeamIndex(team);
                                      u->SetEquipmentClothSet(static_cast<TroopClothSets>(i % 11), true);
                                      u->SetBattleBaseStats(Stats(100));
                                      u->Init();
                                  });
            ASSERT_NE(t, nullptr) << k;
            if (i == 3) t->TakeStatus(nullptr, TroopStatus::Stoned, 100);
            ++i;
        }
        x += 2.1f;
    }
    Step(20);
    auto& scene = engine::World::Current().Module<engine::SceneRenderer>();
    auto drawWith = [&](bool direct, const std::string& file) {
        device->directPolygons = direct;
        scene.Render();
        return Shoot(file);
    };
    auto ours = drawWith(true, "polygons_own.png");
    auto sdl = drawWith(false, "polygons_sdl.png");
    ASSERT_TRUE(ours && sdl);
    int figure = 0, differ = 0;
    for (int py = 0; py < ours->height(); ++py)
        for (int px = 0; px < ours->width(); ++px) {
            const auto a = At(*ours, px, py), b = At(*sdl, px, py);
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            if (std::abs(b[0] - 89) + std::abs(b[1] - 128) + std::abs(b[2] - 77) > 12) ++figure;
            if (worst > 24) ++differ;
        }
    EXPECT_GT(figure, 3000) << "the troops are in view";
    EXPECT_LE(differ, figure / 20) << figure << " pixels of figures";
}

}  // namespace
