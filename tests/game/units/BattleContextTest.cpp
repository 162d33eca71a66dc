/*
 * Follows the one static battle context through a scene's life: null before a battlefield exists,
 * the controller itself while its object is active, null again once that object is disabled or
 * destroyed. The fixture supplies the controller and both side managers, and the team lookups are
 * checked against those. The camera is looked up separately and may be missing.
 */
#include <gtest/gtest.h>

#include "game/battle/BattlefieldController.h"
#include "game/battle/SlingCamera.h"
#include "game/units/IBattleCamera.h"
#include "game/units/IBattleContext.h"
#include "game/units/TeamManager.h"
#include "harness/BattleFixture.h"

namespace hellas::test {
namespace {

class BattleContextTest : public BattleFixture {};

TEST_F(BattleContextTest, TheEnabledBattleAnswersForItsSidesUntilItIsDisabledOrGone) {
    EXPECT_EQ(IBattleContext::Current(), nullptr) << "no battle, no context";
    BattlefieldController* first = AddBattlefield();
    TeamManager* firstPlayer = playerSide;
    ASSERT_EQ(IBattleContext::Current(), first);
    EXPECT_EQ(IBattleContext::Current()->GetTeamManager(IBattleContext::PLAYER_TEAM), firstPlayer);
    EXPECT_EQ(IBattleContext::Current()->GetTeamEnemyManager(IBattleContext::PLAYER_TEAM), botSide);
    EXPECT_EQ(IBattleContext::Current()->BattleCamera(), nullptr) << "a scene without the battle camera";

    first->gameObject()->SetActive(false);
    EXPECT_EQ(IBattleContext::Current(), nullptr) << "a disabled battle answers nothing";
    first->gameObject()->SetActive(true);
    EXPECT_EQ(IBattleContext::Current(), first);
    engine::GameObject::DestroyImmediate(first->gameObject());
    EXPECT_EQ(IBattleContext::Current(), nullptr) << "nothing dangling once it is gone";
}

TEST_F(BattleContextTest, TheCameraIsTheScenesBattleCamera) {
    // The battlefield comes first and the camera after it, so the context has to find a camera
    // that did not exist when the battle was set up.
    AddBattlefield();
    auto* sling = engine::GameObject::Create("Main Camera")->AddComponent<SlingCamera>();
    EXPECT_EQ(IBattleContext::Current()->BattleCamera(), static_cast<IBattleCamera*>(sling));
}

}  // namespace
}  // namespace hellas::test
