#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/ProjectileFXBehaviour.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/units/Troop.h"
#include "harness/BattleFixture.h"

namespace {

// The battle's effect, shot, bar and text templates drawn side by side by the software renderer
// into "battle_gallery.png" (in the test's working folder), read back from the file and probed.
class BattleGalleryRenderTest : public hellas::test::BattleFixture {
protected:
    static constexpr int kW = 320, kH = 180;
    void SetUp() override {
        BattleFixture::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
        // Straight on: x in -5.33..5.33 and y in -3..3, 30 pixels a unit.
        camera->transform().SetLocalPosition({0, 0, -10});
        camera->transform().SetEulerAngles({0, 0, 0});
        camera->orthographic = true;
        camera->orthographicSize = 3.0f;
        camera->backgroundColor = engine::Color::black;
    }
    void TearDown() override {
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        BattleFixture::TearDown();
    }
    static int Px(float x) { return static_cast<int>((x + 3.0f * kW / kH) * 30.0f); }
    static int Py(float y) { return static_cast<int>((3.0f - y) * 30.0f); }
    std::array<int, 3> At(const engine::Texture& t, int x, int y) const {
        const std::uint8_t* p = t.data() + (static_cast<std::size_t>(y) * t.width() + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the box are bright.
    int Bright(const engine::Texture& t, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto c = At(t, x, y);
                if (std::max({c[0], c[1], c[2]}) > 200) ++n;
            }
        return n;
    }
    std::shared_ptr<engine::Texture> Shoot(const std::string& file) {
        Step(1);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(device->ReadPixels(pixels, w, h));
        auto shot = engine::Texture::Create(w, h);
        std::copy(pixels.begin(), pixels.end(), shot->data());
        std::string error;
        EXPECT_TRUE(shot->WritePng(file, &error)) << error;
        auto back = engine::Texture::Load(file, &error);
        EXPECT_NE(back, nullptr) << error;
        return back;
    }
    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(BattleGalleryRenderTest, ArrowBarAndNumberAreDrawnWhereTheyBelong) {
    // Top row: a few effects of their own look, frozen mid-life.
    const char* row[] = {"SelectionBuffAura", "SparkleBlue", "GroundSlamRed", "BeamupCylinderGreen",
                         "CollectableCoinObject_v2", "BloodExplosion"};
    for (int i = 0; i < 6; ++i) {
        const engine::Vector3 at{-4.0f + i * 1.6f, 2.2f, 0};
        if (std::string(row[i]) == "CollectableCoinObject_v2") {
            auto* coin = fxManager->SpawnCollectableCoin(at);
            ASSERT_NE(coin, nullptr);
            coin->transform().SetRotation(engine::Quaternion::identity);
        } else {
            ASSERT_NE(fxManager->SpawnVisualFX(row[i], nullptr, at, engine::Quaternion::identity, 30), nullptr) << row[i];
        }
    }
    Step(12);
    // An arrow flying right, held still.
    ProjectileFXBehaviour* arrow = fxManager->SpawnProjectile("LinearArrow", {-3, 1, 0},
                                                              engine::Quaternion::LookRotation({1, 0, 0}), nullptr, {});
    ASSERT_NE(arrow, nullptr);
    fxManager->SetPause(true);
    // A player's unit at half its hit points: its bar over its head at y = 0.
    Troop* unit = SpawnUnit(Stats(100), 1, {2, -2, 0});
    // Units stand on the ground once enabled; this one is put below it for the picture.
    unit->transform().SetPosition({2, -2, 0});
    unit->MoveDestination = unit->LastDestinationReached = {2, -2, 0};
    unit->TakeDamage(nullptr, 50, 0);
    // A floating number.
    ASSERT_TRUE(hud->SpawnTextNumber(BattleHUDManager::TextCriticalDamage, {-2, -1.5f, 0}, 123));

    auto first = Shoot("battle_gallery.png");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->width(), kW);

    // The arrow: wooden shaft in the middle, steel head in front (to the right), red fletching behind.
    auto shaft = At(*first, Px(-3.0f), Py(1.0f));
    EXPECT_NEAR(shaft[0], 153, 20);
    EXPECT_NEAR(shaft[1], 115, 20);
    EXPECT_NEAR(shaft[2], 64, 20);
    auto head = At(*first, Px(-2.45f), Py(1.0f));
    EXPECT_GT(head[2], 180) << "steel head at the front";
    auto fletch = At(*first, Px(-3.42f), Py(1.0f));
    EXPECT_GT(fletch[0], 150);
    EXPECT_LT(fletch[1], 80) << "red fletching at the back";
    EXPECT_LT(At(*first, Px(-3.0f), Py(1.3f))[0], 30) << "a thin shaft, nothing above it";

    // The bar: green fill over the left half, dark background over the right half.
    auto fill = At(*first, Px(1.75f), Py(0.0f));
    EXPECT_GT(fill[1], 140);
    EXPECT_LT(fill[0], 40);
    auto rest = At(*first, Px(2.3f), Py(0.0f));
    EXPECT_LT(rest[1], 40) << "the empty half";
    EXPECT_LT(At(*first, Px(2.0f), Py(0.3f))[1], 20) << "nothing above the bar";

    // The number: bright glyphs around its point, nothing far from it.
    const int before = Bright(*first, Px(-2.4f), Py(-1.25f), Px(-1.6f), Py(-1.75f));
    EXPECT_GT(before, 10);
    EXPECT_EQ(Bright(*first, Px(-2.4f), Py(-0.05f), Px(-1.6f), Py(-0.45f)), 0);

    // Half a second on, the number has risen.
    StepSeconds(0.5);
    auto later = Shoot("battle_gallery_later.png");
    ASSERT_NE(later, nullptr);
    EXPECT_LT(Bright(*later, Px(-2.4f), Py(-1.25f), Px(-1.6f), Py(-1.75f)), before);
    EXPECT_GT(Bright(*later, Px(-2.4f), Py(-0.5f), Px(-1.6f), Py(-1.2f)), 10);
}

}  // namespace
