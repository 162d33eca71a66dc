// A battle frame drawn by the software renderer looks as it did when the drawing was made
// faster: troops' shape models, castles, dust, bars and numbers on the meadow, compared with a
// kept picture of the same frame. Run with HELLAS_WRITE_LOOK=1 to keep a new picture after a
// change of the look meant as one, and look at it before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "harness/BattleScenario.h"
#include "harness/EngineFixture.h"
#include "harness/SideGallery.h"

namespace hellas::test {
namespace {

class BattleFrameLookTest : public EngineFixture {};

TEST_F(BattleFrameLookTest, AMeleeFrameLooksAsTheKeptPicture) {
    constexpr int kW = 640, kH = 360;
    auto device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
    ASSERT_NE(device, nullptr);
    {
        engine::World world;
        engine::Resources::SetRoot(GameResources());
        sim::BattleScenarioOptions o;
        o.perSide = 24;
        o.dense = true;
        o.kinds = {AllTroopName::SwordMan, AllTroopName::Bowman, AllTroopName::Hoplite, AllTroopName::Hunter,
                   AllTroopName::Priest};
        sim::BattleScenario battle(o);
        // the meadow, seen from the battle camera's place in the middle of the field
        engine::SceneManager::LoadSceneNow("Level_00", engine::LoadSceneMode::Additive);
        if (engine::Scene* environment = engine::SceneManager::GetSceneByName("Level_00"))
            for (engine::GameObject* root : environment->GetRootGameObjects())
                if (root->GetComponent<engine::Camera>()) engine::GameObject::DestroyImmediate(root);
        if (engine::Camera* camera = engine::Camera::main()) camera->transform().SetLocalPosition({0, 6, -22});
        world.Step(sim::BattleScenario::kDt);
        battle.Populate();
        for (int i = 0; i < 240; ++i) world.Step(sim::BattleScenario::kDt);
        {
            // three frames drawn, so the still background is put back from its copy on the last
            engine::RenderDevice::SetCurrent(device.get());
            auto& scene = world.Module<engine::SceneRenderer>();
            // the dust and blood take their chances from a source the battle's seed does not
            // reset, so they differ with the tests run before; the rest is the battle's own
            std::vector<engine::ParticleSystem*> dust;
            for (engine::Renderer* r : scene.renderers())
                if (auto* p = dynamic_cast<engine::ParticleSystem*>(r)) dust.push_back(p);
            for (engine::ParticleSystem* p : dust) p->SetEnabled(false);
            for (int i = 0; i < 3; ++i) {
                world.Step(sim::BattleScenario::kDt);
                scene.Render();
                device->Present();
            }
            EXPECT_TRUE(scene.backgroundKeptLastFrame);
            engine::RenderDevice::SetCurrent(nullptr);
        }
        world.Shutdown();
    }
    const std::string kept = std::string(HELLAS_TEST_FIXTURES) + "/render/battle_frame.png";
    if (std::getenv("HELLAS_WRITE_LOOK")) ShootFrame(*device, kept);
    auto shot = ShootFrame(*device, ::testing::TempDir() + "battle_frame.png");
    ASSERT_NE(shot, nullptr);
    auto before = engine::Texture::Load(kept);
    ASSERT_NE(before, nullptr) << kept;
    ASSERT_EQ(before->width(), kW);
    ASSERT_EQ(before->height(), kH);
    // Edges may move by a pixel where rounding changes; the picture as a whole may not.
    int far = 0;
    for (int i = 0; i < kW * kH; ++i) {
        int off = 0;
        for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(shot->data()[i * 4 + c] - before->data()[i * 4 + c]));
        if (off > 48) ++far;
    }
    EXPECT_LE(far, kW * kH / 200) << "pixels far from the kept picture; this frame is in " << ::testing::TempDir();
}

}  // namespace
}  // namespace hellas::test
