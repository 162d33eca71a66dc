#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/OverlayPanel.h"
#include "game/battle/SlingCamera.h"
#include "game/ui/PanelController.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitManager.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {
namespace {

// The game's own battle scene, with a ground of its own put under it and no stage built: a
// mode that builds nothing, and the loading panel it leaves up taken away.
class BattleSceneSteeringTest : public EngineFixture {
protected:
    static constexpr int kModeThatBuildsNothing = 99;
    void SetUp() override {
        EngineFixture::SetUp();
        BattlefieldController::ModeIndex = kModeThatBuildsNothing;
        ASSERT_TRUE(LoadScene("Battle"));
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetActive(false);
        ground->isStatic = true;
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 40};
        ground->SetActive(true);
        engine::Physics::SyncTransforms();
        input = std::make_unique<InputScript>(world(), fixedDt);
        Step(2);
        if (PanelController* panels = PanelController::Instance()) panels->HideLoading();
        Step();
    }
    void TearDown() override {
        BattlefieldController::ModeIndex = -1;
        EngineFixture::TearDown();
    }
    engine::Vector2 ScreenOf(const engine::Vector3& p) const {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    std::unique_ptr<InputScript> input;
};

TEST_F(BattleSceneSteeringTest, TheSceneWiresTheTapTheSteeringAndTheOrders) {
    TroopInputController* controller = TroopInputController::Instance();
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(sling, nullptr);
    EXPECT_EQ(controller->slingCamera.Get(), sling);
    EXPECT_EQ(engine::Camera::main()->gameObject(), sling->gameObject());
    EXPECT_FALSE(Find("BattleUI/Steering")->activeSelf()) << "no troop is steered yet";

    BattlefieldController* battle = BattlefieldController::Instance();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->UiController(), nullptr);
    CommandButtonGroup* group = battle->UiController()->commandGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->strategyButtons.size(), 3u);
    EXPECT_EQ(group->teamIndex, 1);

    // Over the battlefield the overlay is on top; over a button it is not.
    input->MoveMouse({960, 540});
    Step();
    ASSERT_NE(sling->OnTopUIPanel(), nullptr);
    EXPECT_NE(sling->OnTopUIPanel()->GetComponent<OverlayPanel>(), nullptr);
    input->MoveMouse(*engine::EventSystem::ScreenPointOf(*Find("BattleUI/CommandGroup/Attack")));
    Step();
    ASSERT_NE(sling->OnTopUIPanel(), nullptr);
    EXPECT_EQ(sling->OnTopUIPanel()->GetComponent<OverlayPanel>(), nullptr);

    UnitBattleStats stats;
    stats.hitPoint = 100;
    stats.attackDamage = 10;
    stats.baseAttackTime = 1;
    stats.attackRange = 1.5f;
    stats.sightRange = 8;
    stats.movementSpeed = 3;
    Troop* troop = UnitManager::Instance()->SpawnTroop("SwordMan", 1, {-30, 0, 0}, engine::Quaternion::identity,
                                                       stats, {}, -1, {}, 0.0f, false, false, false);
    ASSERT_NE(troop, nullptr);
    Step(5);
    input->Tap(ScreenOf(troop->Position() + engine::Vector3{0, 1, 0}));
    ASSERT_EQ(controller->SelectedTroop(), troop);
    EXPECT_EQ(sling->FocusingTroop(), troop);
    EXPECT_TRUE(Find("BattleUI/Steering")->activeSelf());

    const float x = troop->Position().x;
    input->PressKey(engine::KeyCode::D, 60);
    EXPECT_GT(troop->Position().x - x, 1.0f);
    ASSERT_TRUE(input->Click("BattleUI/Steering/Release"));
    EXPECT_EQ(controller->SelectedTroop(), nullptr);
    EXPECT_FALSE(Find("BattleUI/Steering")->activeSelf());
}

}  // namespace
}  // namespace hellas::test
