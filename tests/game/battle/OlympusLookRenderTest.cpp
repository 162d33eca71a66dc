// What an Olympus battle shows in the window: gilded enemies beside plain ones, and the coins
// they drop, drawn by the software renderer into "olympus_look.png" for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/defs/TroopClothSets.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "game/units/TroopPool.h"
#include "game/defs/UnitEnums.h"
#include "harness/BattleFixture.h"
#include "harness/SideGallery.h"

namespace {

class OlympusLookRenderTest : public hellas::test::FrontRow<hellas::test::BattleFixture> {
protected:
    // Yellow gold, not the orange or brown of a plain costume.
    static bool Gold(const std::array<int, 3>& c) {
        return c[0] > 170 && c[1] * 100 > c[0] * 72 && c[2] * 100 < c[1] * 55;
    }
    // Gold pixels in the box x0..x1, y0..y1 (world units).
    static int GoldIn(const engine::Texture& t, float x0, float x1, float y0, float y1) {
        int n = 0;
        for (int py = Py(y1); py <= Py(y0); ++py)
            for (int px = Px(x0); px <= Px(x1); ++px) n += Gold(At(t, px, py));
        return n;
    }
    // An enemy in the Ares costume, gilded or not, as the Olympus battle spawns it.
    Troop* Enemy(const std::string& name, float x, bool gilded) {
        return pool->Pool(name, {x, 0, 0}, engine::Quaternion::LookRotation(engine::Vector3::left), {},
                           [&](Troop* t) {
                               t->SetTeamIndex(2);
                               t->SetEquipmentClothSet(TroopClothSets::Ares, true);
                               t->SetBattleBaseStats(Stats(100));
                               if (gilded) t->ClothSetInstance()->RefreshOwnerLooking(TroopEnamelStyle::Golded, true);
                               t->Init();
                           });
    }
};

TEST_F(OlympusLookRenderTest, GildedTroopsAndCoinsReadAsGold) {
    const char* names[] = {"SwordMan", "Hoplite", "Cyclops"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Enemy(names[i], -6.5f + 2.2f * static_cast<float>(i), false), nullptr) << names[i];
        ASSERT_NE(Enemy(names[i], 0.5f + 2.2f * static_cast<float>(i), true), nullptr) << names[i];
    }
    CollectableCoinObject* coins[3];
    for (int i = 0; i < 3; ++i) {
        coins[i] = fxManager->SpawnCollectableCoin({-6.0f + 2.5f * static_cast<float>(i), 4.0f, 0});
        ASSERT_NE(coins[i], nullptr);
    }
    fxManager->SetPause(true);
    Step(2);
    // Held face on in the air for the picture.
    for (int i = 0; i < 3; ++i) {
        coins[i]->transform().SetPositionAndRotation({-6.0f + 2.5f * static_cast<float>(i), 4.0f, 0},
                                                     engine::Quaternion::identity);
        if (auto* body = coins[i]->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    }
    Step(1);
    auto shot = hellas::test::ShootFrame(*device, "olympus_look.png");
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 3; ++i) {
        const float plain = -6.5f + 2.2f * static_cast<float>(i), gilded = 0.5f + 2.2f * static_cast<float>(i);
        const int plainGold = GoldIn(*shot, plain - 0.7f, plain + 0.7f, 0.0f, 3.0f);
        const int gildedGold = GoldIn(*shot, gilded - 0.7f, gilded + 0.7f, 0.0f, 3.0f);
        EXPECT_GT(gildedGold, 150) << names[i] << " is not drawn gold";
        EXPECT_GT(gildedGold, 4 * plainGold + 50) << names[i] << " gilded looks like its plain self";
    }
    for (int i = 0; i < 3; ++i) {
        const float x = -6.0f + 2.5f * static_cast<float>(i);
        EXPECT_GT(GoldIn(*shot, x - 0.35f, x + 0.35f, 3.95f, 4.65f), 120) << "coin " << i;
    }
}

}  // namespace
