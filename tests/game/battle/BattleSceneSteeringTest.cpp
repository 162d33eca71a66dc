/*
 * Checks that the battle scene is wired together: tapping a troop steers it, the camera follows
 * the strip, skill buttons show the steered troop's abilities, and the book popup covers the HUD.
 * The tests work through screen points, so a world position is first projected by the main camera
 * and then tapped, and frames are stepped between an input and its check. A point goes stale once
 * the camera or the troop moves, so it is worked out just before use. The battle mode and the
 * screen size are static state and are put back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/abilities/Ability.h"
#include "game/units/VisualFXBehaviour.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/OverlayPanel.h"
#include "game/battle/SlingCamera.h"
#include "game/panels/PanelController.h"
#include "game/ui/PopupMagicBook.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitManager.h"
#include "harness/TroopTemplates.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {
namespace {

// The game's own battle scene, with a ground of its own put under it and no stage built: a
// mode that builds nothing, and the loading panel it leaves up taken away.
class BattleSceneSteeringTest : public EngineFixture {
protected:
    static constexpr int kModeThatBuildsNothing = 99;
    // The mode is set before the load, since the scene reads it as it starts. Two frames pass
    // before the loading panel is hidden, so the scene has had its start by then, and one more
    // lets the HUD settle without it.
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
    // Drops the depth and keeps the pixels. The result holds for the camera's present place only,
    // so it is taken again for each tap.
    engine::Vector2 ScreenOf(const engine::Vector3& p) const {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Spawns on side 1, the side that the command buttons are set to, with the same plain stats
    // for each troop.
    Troop* Spawn(const char* name, const engine::Vector3& at) {
        const UnitBattleStats stats = hellas::test::TroopTemplates::Stats(100);
        return UnitManager::Instance()->SpawnTroop(name, 1, at, engine::Quaternion::identity, stats, {}, -1, {}, 0.0f,
                                                   false, false, false);
    }
    std::unique_ptr<InputScript> input;
};

TEST_F(BattleSceneSteeringTest, TheSceneWiresTheTapTheSteeringAndTheOrders) {
    TroopInputController* controller = TroopInputController::Instance();
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(sling, nullptr);
    EXPECT_EQ(controller->slingCamera.Get(), sling);
    // The camera that draws the battle and the one that slides along the strip are one object, so
    // moving the strip moves what is seen and tapped.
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

    Troop* troop = Spawn("SwordMan", {-30, 0, 0});
    ASSERT_NE(troop, nullptr);
    Step(5);
    // Aims one unit above the troop's position, at the body, since the position itself is on the
    // ground.
    input->Tap(ScreenOf(troop->Position() + engine::Vector3{0, 1, 0}));
    ASSERT_EQ(controller->SelectedTroop(), troop);
    EXPECT_EQ(sling->FocusingTroop(), troop);
    EXPECT_TRUE(Find("BattleUI/Steering")->activeSelf());

    const float x = troop->Position().x;
    // The key is held for 60 frames; a change of more than one unit shows real walking and not
    // just settling on the ground.
    input->PressKey(engine::KeyCode::D, 60);
    EXPECT_GT(troop->Position().x - x, 1.0f);
    ASSERT_TRUE(input->Click("BattleUI/Steering/Release"));
    EXPECT_EQ(controller->SelectedTroop(), nullptr);
    EXPECT_FALSE(Find("BattleUI/Steering")->activeSelf());
}

TEST_F(BattleSceneSteeringTest, ADragOnTheScrollStripMovesTheView) {
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(sling, nullptr);
    engine::GameObject* strip = Find("BattleUI/TopBar/ScrollStrip");
    ASSERT_NE(strip, nullptr);
    // Both drags start from this point. Dragging moves the strip's content and not the strip, so
    // the centre stays valid for the way back.
    const engine::Vector2 centre = *engine::EventSystem::ScreenPointOf(*strip);
    Step(2);
    const float x0 = sling->transform().position().x;
    const float p0 = sling->GetNormalizedPosition();
    // Dragging the strip to the left pulls its content along and shows more of the right.
    input->Drag(centre, centre + engine::Vector2{-300, 0}, 20);
    Step(2);
    EXPECT_GT(sling->GetNormalizedPosition(), p0 + 0.05f);
    EXPECT_GT(sling->transform().position().x, x0 + 2.0f) << "the camera follows the strip";
    // The way back is measured from where the first drag ended, so a camera that had stayed there
    // would fail.
    const float x1 = sling->transform().position().x;
    input->Drag(centre, centre + engine::Vector2{300, 0}, 20);
    Step(2);
    EXPECT_LT(sling->transform().position().x, x1 - 2.0f) << "and back";
}

TEST_F(BattleSceneSteeringTest, AClickNearAWalkingTroopSelectsItAndItsAuraShows) {
    TroopInputController* controller = TroopInputController::Instance();
    ASSERT_NE(controller, nullptr);
    SlingCamera* sling = SlingCamera::Instance();
    // A line of walking soldiers in the middle of the view.
    const float x = sling->transform().position().x;
    std::vector<Troop*> troops;
    for (int i = 0; i < 4; ++i) {
        // The soldiers stand at x - 6, x - 2, x + 2 and x + 6, with depths of -1, 1, -1 and 1. The
        // gaps of 4 units keep a tap beside one troop from falling on its neighbour.
        Troop* t = Spawn("SwordMan", {x - 6.0f + 4.0f * static_cast<float>(i), 0, static_cast<float>(i % 2) * 2.0f - 1.0f});
        ASSERT_NE(t, nullptr);
        troops.push_back(t);
    }
    Step(5);
    // Each troop gets a goal 3 units further on, so the taps below have to hit targets that walk.
    for (Troop* t : troops) t->MoveToPosition(t->Position() + engine::Vector3{3, 0, 0}, 0.1f);
    // Beside the body, over its head, at its feet: each within a finger's width.
    const engine::Vector2 offsets[] = {{-12, 0}, {12, 10}, {0, -18}, {-8, 25}};
    for (std::size_t i = 0; i < troops.size(); ++i) {
        Step(10);
        Troop* t = troops[i];
        // The aim is taken after the ten frames, from where the troop is now; a point kept from
        // before the loop would lag behind its walk.
        input->Tap(ScreenOf(t->Position() + engine::Vector3{0, 1, 0}) + offsets[i]);
        EXPECT_EQ(controller->SelectedTroop(), t) << "click " << i << " missed";
        VisualFXBehaviour* aura = controller->SelectionFx();
        ASSERT_NE(aura, nullptr) << "no aura on the selected troop";
        EXPECT_TRUE(aura->gameObject()->activeInHierarchy());
        Step(20);
        // Only the distance along the ground counts, as the aura may sit at another height. Twenty
        // frames after the tap, an aura left where it first appeared would have fallen behind a
        // walking troop.
        const engine::Vector3 d = aura->transform().position() - t->Position();
        EXPECT_LT(std::abs(d.x) + std::abs(d.z), 0.3f) << "the aura follows its troop";
        input->Tap({960, 1000});  // empty ground releases it
    }
}

TEST_F(BattleSceneSteeringTest, TheSteeredTroopsSkillButtonsShowIconsADialAndTheirNames) {
    TroopInputController* controller = TroopInputController::Instance();
    SlingCamera* sling = SlingCamera::Instance();
    Troop* troop = Spawn("SwordMan", {sling->transform().position().x, 0, 0});
    ASSERT_NE(troop, nullptr);
    Step(5);
    // The troop is selected directly and not by a tap, so this test does not depend on where the
    // troop appears on the screen.
    controller->SetSelectionUnit(troop);
    Step(2);
    ASSERT_GE(troop->Abilities().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        Ability* ability = troop->Abilities()[static_cast<std::size_t>(i)];
        const std::string button = "BattleUI/Steering/Spell" + std::to_string(i);
        ASSERT_TRUE(Find(button)->activeInHierarchy()) << button;
        auto* icon = Find(button + "/Icon")->GetComponent<engine::Image>();
        ASSERT_NE(ability->IconHUD(), nullptr) << ability->Name() << " has no icon";
        EXPECT_EQ(icon->sprite, ability->IconHUD()) << button;
        auto* fill = Find(button + "/Fill")->GetComponent<engine::Image>();
        EXPECT_EQ(fill->fillMethod, engine::Image::FillMethod::Radial360) << "the cooldown is a dial";
        EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f) << "ready";
        EXPECT_FALSE(Find(button + "/Tooltip")->activeSelf()) << "the name shows only on hover";
    }
    // The cooldown runs the dial back.
    Ability* first = troop->Abilities()[0];
    // Three quarters of the cooldown are left, so the dial shows 1 - 0.75 = 0.25. The tolerance
    // covers the little that runs off in the one frame before the check.
    first->SetCooldownCounterdown(first->Cooldown() * 0.75f);
    Step();
    EXPECT_NEAR(Find("BattleUI/Steering/Spell0/Fill")->GetComponent<engine::Image>()->fillAmount, 0.25f, 0.02f);

    input->MoveMouse(*engine::EventSystem::ScreenPointOf(*Find("BattleUI/Steering/Spell1")));
    Step(2);
    EXPECT_FALSE(Find("BattleUI/Steering/Spell0/Tooltip")->activeSelf());
    ASSERT_TRUE(Find("BattleUI/Steering/Spell1/Tooltip")->activeSelf());
    EXPECT_EQ(Find("BattleUI/Steering/Spell1/Tooltip/Text - Name")->GetComponent<engine::Text>()->text,
              troop->Abilities()[1]->DisplayName());
    // The label is compared with the ability above; the plain words here make sure that both are a
    // readable name, as two equal but wrong texts would pass the first check.
    EXPECT_EQ(troop->Abilities()[1]->DisplayName(), "Crippling Strikes");
    input->MoveMouse({960, 540});
    Step(2);
    EXPECT_FALSE(Find("BattleUI/Steering/Spell1/Tooltip")->activeSelf());
}

// The book popup, once open, is above the whole HUD: over the scroll strip, the spawn bar and
// the artifact medallion the topmost thing under the pointer is the popup, and it is drawn so.
TEST_F(BattleSceneSteeringTest, TheBookPopupIsAboveTheHud) {
    auto* popup = Find("BattleUI/MagicBook/PopupMagicBook")->GetComponent<PopupMagicBook>();
    ASSERT_NE(popup, nullptr);
    popup->Open();
    Step(30);
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    // A hit is often a child of the popup, such as a picture or a button, so the search climbs the
    // parents until it meets the popup or runs out.
    auto insidePopup = [&](engine::GameObject* g) {
        for (; g; g = g->parent())
            if (g == popup->gameObject()) return true;
        return false;
    };
    for (const char* hud : {"BattleUI/TopBar/ScrollStrip", "BattleUI/SpawnBar", "BattleUI/CommandGroup/Attack"}) {
        engine::GameObject* g = Find(hud);
        ASSERT_NE(g, nullptr) << hud;
        const auto at = engine::EventSystem::ScreenPointOf(*g);
        ASSERT_TRUE(at.has_value()) << hud;
        const auto hits = engine::EventSystem::Current().RaycastAll(*at);
        // The hits come with the topmost first, so only the front one is checked; the HUD may well
        // be hit too, further back.
        ASSERT_FALSE(hits.empty()) << hud;
        EXPECT_TRUE(insidePopup(hits.front().gameObject)) << hud << " is drawn over the popup: " << hits.front().gameObject->name();
    }
}

// At the player's end of the strip the whole fortress is in the view, whatever the window's
// shape, and it stays there when the window changes size.
TEST_F(BattleSceneSteeringTest, TheFortressIsInViewAtAnyAspectRatio) {
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(sling, nullptr);
    engine::Camera* cam = engine::Camera::main();
    struct Size {
        int w, h;
    };
    // The shapes run from nearly square, 800 / 700 = 1.14, to very wide, 1280 / 400 = 3.2. The
    // camera is not made anew in between, so each size also tests the change from the one before.
    for (const Size size : {Size{1920, 1080}, Size{1280, 720}, Size{800, 700}, Size{1280, 400}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        engine::Screen::SetResolution(size.w, size.h, false);
        Step(2);
        // The limits depend on the width of the view, so two frames pass after the new size before
        // the strip is sent to its start, and two more before the camera is measured.
        sling->SetNormalizedPosition(0.0f);
        Step(2);
        // The horse stands at x = -30 and reaches about 5 units to either side and 6 up.
        for (const engine::Vector3 p : {engine::Vector3{-35, 0, 0}, engine::Vector3{-25, 0, 0}, engine::Vector3{-35, 6, 0},
                                        engine::Vector3{-25, 6, 0}}) {
            // Screen points are in pixels of the current size, so the bounds are that size itself.
            // The four points are the corners of the fortress, and all of them have to be inside.
            const engine::Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_GE(s.x, 0.0f) << p.x << "," << p.y;
            EXPECT_LE(s.x, static_cast<float>(size.w)) << p.x << "," << p.y;
            EXPECT_GE(s.y, 0.0f) << p.x << "," << p.y;
            EXPECT_LE(s.y, static_cast<float>(size.h)) << p.x << "," << p.y;
        }
        std::printf("%dx%d: camera x %.2f, left limit %.2f\n", size.w, size.h, sling->transform().position().x,
                    sling->LeftLimit());
    }
    // The screen size outlasts the scene, and other tests point at fixed places such as 960, 540
    // as the middle of the view.
    engine::Screen::SetResolution(1920, 1080, false);
}

}  // namespace
}  // namespace hellas::test
