/*
 * Exercises the steering part of the battle HUD through real scene objects: the camera that glides
 * along the battlefield, the spell buttons of the selected troop and the three army order buttons.
 * Both fixtures build on the HUD fixture and create their click script only after its set-up,
 * since the script needs the world and the fixed time step. A test changes the state, through a
 * selection, a click or a direct call, and then steps the world wherever the result needs a frame
 * to appear. The static zone and cooldown formulas are checked directly with numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/abilities/Ability.h"
#include "game/abilities/Bulwark.h"
#include "game/abilities/ChainsOfLight.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/SlingCamera.h"
#include "game/panels/JoystickArea.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "harness/BattleHudFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {
namespace {

// "Caster": a troop with two abilities, the first without a cooldown, the second passive.
class SlingCameraTest : public BattleHudFixture {
protected:
    // The base templates go in first and "Caster" joins them in the same pool, which is how a test
    // can later ask SpawnUnit for that name.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleHudFixture::AddUnitTemplates(pool);
        engine::GameObject* caster = MakeUnitTemplate(pool, "Caster");
        caster->AddComponent<Bulwark>()->SetCooldown(0);
        caster->AddComponent<ChainsOfLight>()->SetPassive(true);
    }
    void SetUp() override {
        BattleHudFixture::SetUp();
        input = std::make_unique<InputScript>(world(), fixedDt);
    }
    std::unique_ptr<InputScript> input;
};

// Without two castles the zone is (x + 30) / 60 clamped to 0..1, so 15 gives 45 / 60 = 0.75. With
// castles at -40 and 40 the span is 80 and the distance from the player's castle counts: 20 gives
// 60 / 80 = 0.75, and -50, ten units behind it, gives 10 / 80 = 0.125.
TEST_F(SlingCameraTest, TheZoneOfAPointRunsFromThePlayersCastleToTheEnemys) {
    struct Case {
        float x;
        float zone;
    } withoutCastles[] = {{-30, 0}, {0, 0.5f}, {15, 0.75f}, {-15, 0.25f}, {-60, 0}, {45, 1}, {-90, 0}},
      withCastles[] = {{-40, 0}, {0, 0.5f}, {40, 1}, {20, 0.75f}, {-50, 0.125f}, {60, 1}};
    for (const Case& c : withoutCastles) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(SlingCamera::ZoneOf({c.x, 0, 0}), c.zone, 1e-5f);
    }
    AddCastle(1, 1000, {-40, 0, 0});
    EXPECT_NEAR(SlingCamera::ZoneOf({0, 0, 0}), 0.5f, 1e-5f) << "one castle is not enough";
    AddCastle(2, 1000, {40, 0, 0});
    for (const Case& c : withCastles) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(SlingCamera::ZoneOf({c.x, 0, 0}), c.zone, 1e-5f);
    }
}

// The tolerance of 0.011 lets the glide stop just short of its target. The camera's x must follow
// the normalized position over the same -30 to 30 range, so zone 0.75 puts it near x = 15.
TEST_F(SlingCameraTest, MoveCameraToZoneGlidesThereAndThenCallsBack) {
    InputPath path = AddInputPath(true);
    Step();
    int arrived = 0;
    path.sling->MoveCameraToZone({15, 0, 0}, [&] { ++arrived; });
    Step();
    EXPECT_EQ(arrived, 0) << "a glide, not a jump";
    StepSeconds(2.0);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(path.sling->NormalizedPosition, 0.75f, 0.011f);
    EXPECT_NEAR(camera->transform().position().x, -30.0f + 60.0f * path.sling->NormalizedPosition, 1e-3f);
    // Without a callback it just glides.
    path.sling->MoveCameraToZone({-60, 0, 0});
    StepSeconds(2.0);
    EXPECT_NEAR(path.sling->NormalizedPosition, 0.0f, 0.011f);
    // The count stays at 1 because the second glide must not call the first one's callback again.
    EXPECT_EQ(arrived, 1);
}

TEST_F(SlingCameraTest, SpellButtonsShowTheActiveAbilitiesWithAFillThatIsNeverNaN) {
    // The fill is the share of the cooldown already served, 1 - remaining / cooldown, so 5 of 10
    // left gives 0.5. A zero cooldown has to be answered before the division, otherwise 0 / 0
    // would give NaN.
    EXPECT_EQ(SlingCamera::CooldownFill(0, 0), 1.0f) << "no cooldown: always full";
    EXPECT_EQ(SlingCamera::CooldownFill(3, 0), 1.0f);
    EXPECT_NEAR(SlingCamera::CooldownFill(5, 10), 0.5f, 1e-6f);
    EXPECT_EQ(SlingCamera::CooldownFill(10, 10), 0.0f);
    EXPECT_EQ(SlingCamera::CooldownFill(0, 10), 1.0f);

    InputPath path = AddInputPath(true);
    Step();
    for (const auto& b : path.sling->buttonCastSpell) EXPECT_FALSE(b->gameObject()->activeInHierarchy());
    Troop* troop = SpawnUnit(Stats(100), 1, {0, 0, 0});
    path.input->SetSelectionUnit(troop);
    Step();
    EXPECT_TRUE(path.sling->buttonAttack->gameObject()->activeInHierarchy());
    EXPECT_TRUE(path.sling->buttonDropSelection->gameObject()->activeInHierarchy());
    for (const auto& b : path.sling->buttonCastSpell)
        EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << "a troop without abilities has no spell button";

    // The attack button makes the troop attack; afterwards the player steers it.
    ASSERT_TRUE(input->Click("BattleUI/Steering/Attack"));
    EXPECT_TRUE(troop->IsSelectedByController);

    Troop* caster = SpawnUnit(Stats(100), 1, {2, 0, 0}, {}, "Caster");
    ASSERT_EQ(caster->Abilities().size(), 2u);
    // Selecting another troop replaces the button set at the next step. Button 0 belongs to the
    // castable ability, button 1 to the passive one and stays hidden, and button 2 has no ability
    // behind it.
    path.input->SetSelectionUnit(caster);
    Step();
    EXPECT_TRUE(path.sling->buttonCastSpell[0]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(path.sling->buttonCastSpell[1]->gameObject()->activeInHierarchy()) << "a passive ability";
    EXPECT_FALSE(path.sling->buttonCastSpell[2]->gameObject()->activeInHierarchy());
    // The fill image is found by position, as the button's second child, so reordering the
    // button's children breaks this lookup. It reads 1 because the ability's cooldown was set to
    // 0.
    auto* fill = path.sling->buttonCastSpell[0]->gameObject()->GetChild(1)->GetComponent<engine::Image>();
    EXPECT_EQ(fill->fillAmount, 1.0f);
    path.input->ClearCurrentSelection();
    Step();
    EXPECT_FALSE(path.sling->buttonCastSpell[0]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(path.sling->miscLayer->activeSelf());
}

class CommandButtonGroupTest : public BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        input = std::make_unique<InputScript>(world(), fixedDt);
        AddBattlefield();
        InputPath path = AddInputPath(false);
        auto* go = engine::GameObject::Create("CommandGroup", path.ui);
        go->AddComponent<engine::RectTransform>();
        // The object stays inactive while the group receives its buttons and team, so whatever the
        // group does on activation finds them in place.
        go->SetActive(false);
        group = go->AddComponent<CommandButtonGroup>();
        // The list order matters: the tests expect index 0 to give Entrench, 1 Defense and 2
        // Attack.
        const char* names[] = {"Entrench", "Defend", "Attack"};
        for (int i = 0; i < 3; ++i) {
            auto* b = engine::GameObject::Create(names[i], go);
            auto* rt = b->AddComponent<engine::RectTransform>();
            rt->sizeDelta = {150, 150};
            // The centres lie at x = -200, 0 and 200 and each button is 150 wide, which leaves
            // gaps of 50, so a click on one cannot land on its neighbour.
            rt->SetAnchoredPosition({-200.0f + 200.0f * static_cast<float>(i), 400});
            b->AddComponent<engine::Image>();
            group->strategyButtons.emplace_back(b->AddComponent<engine::Button>());
        }
        group->teamIndex = 1;
        go->SetActive(true);
        Step();
    }
    std::unique_ptr<InputScript> input;
    CommandButtonGroup* group = nullptr;
};

// The side starts on Defense, so Attack comes first and Defense last: each click then has to
// change the order, and a dead button cannot pass by luck.
TEST_F(CommandButtonGroupTest, EachButtonSetsThePlayersArmyOrder) {
    struct Case {
        const char* button;
        ArmyState order;
    } cases[] = {{"Attack", ArmyState::Attack}, {"Entrench", ArmyState::Entrench}, {"Defend", ArmyState::Defense}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(input->Click(std::string("BattleUI/CommandGroup/") + c.button));
        EXPECT_EQ(playerSide->CurrentArmyState, c.order);
        EXPECT_EQ(botSide->CurrentArmyState, ArmyState::Defense) << "the other side keeps its order";
    }
}

TEST_F(CommandButtonGroupTest, OnClickAttackBtnOrdersTheAttackOnlyWithASide) {
    ASSERT_EQ(playerSide->CurrentArmyState, ArmyState::Defense);
    // Team 0 has no side here, so the handler must return without touching any order. The same
    // call with team 1 then shows that only the missing side held it back.
    group->teamIndex = 0;
    group->OnClickAttackBtn();
    EXPECT_EQ(playerSide->CurrentArmyState, ArmyState::Defense);
    group->teamIndex = 1;
    group->OnClickAttackBtn();
    EXPECT_EQ(playerSide->CurrentArmyState, ArmyState::Attack);
}

}  // namespace
}  // namespace hellas::test
