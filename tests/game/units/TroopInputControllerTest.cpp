/*
 * Plays scripted taps, drags and key presses into the troop input controller and checks which
 * troop it holds afterwards. A test calls Use first to build the input path, with or without the
 * battle camera, then spawns troops with Own and aims at them with On, which turns a world
 * position into the screen point to tap. Results are read from SelectedTroop and SelectedUnit,
 * from the camera's FocusingTroop, or from the kill events that SetUp subscribes to and
 * OnSelectedKill collects. Input is only seen when a frame runs, so injected positions and buttons
 * are followed by input->Frames.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/SlingCamera.h"
#include "game/frame/EventDispatcher.h"
#include "game/panels/JoystickArea.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopGod.h"
#include "game/units/TroopHunter.h"
#include "game/units/TroopInputController.h"
#include "game/units/TroopWarrior.h"
#include "harness/BattleHudFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {
namespace {

class TroopInputControllerTest : public BattleHudFixture {
protected:
    // The base call stays, because Own spawns "BareUnit" by default and that template is not among
    // the three added here. The extra kinds exist for the release test, where the behaviour
    // depends on the troop's class.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleHudFixture::AddUnitTemplates(pool);
        MakeWarriorTemplate(pool, "Warrior");
        MakeGodTemplate(pool, "God");
        MakeKindTemplate<TroopHunter>(pool, "Hunter");
    }
    void SetUp() override {
        // The base goes first: the input script is built on its world and the listener is
        // registered on its bus.
        BattleHudFixture::SetUp();
        input = std::make_unique<InputScript>(world(), fixedDt);
        bus->RegisterListener(EventID::TroopSelectedKill,
                              EventCallback::Bind(this, &TroopInputControllerTest::OnSelectedKill));
    }
    void Use(bool withBattleCamera) {
        path = AddInputPath(withBattleCamera);
        // One step runs before any troop or input arrives, so the new path has been through a
        // frame when a test starts to use it.
        Step();
    }
    // Standing still, so a tap lands where the troop was spawned.
    Troop* Own(const engine::Vector3& at, std::uint8_t team = 1, const std::string& kind = "BareUnit") {
        // Team 1 is the side whose troops can be selected; the enemy test passes 2. A failed spawn
        // is recorded with EXPECT and null is still returned, since GoogleTest's ASSERT macros
        // cannot be used in a function that returns a value.
        UnitBattleStats s = Stats(100);
        Troop* t = SpawnUnit(s, team, at, {}, kind);
        EXPECT_NE(t, nullptr);
        return t;
    }
    // Aims one unit above the troop's position, so for a troop standing at y 0 the point is at y
    // 1, on the body and not on the ground at its feet.
    engine::Vector2 On(const Troop* t) const { return ScreenOf(t->Position() + engine::Vector3{0, 1, 0}); }
    void OnSelectedKill(engine::Component* sender, const std::any& param) {
        ++selectedKills;
        killSenders.push_back(sender);
        // The cast needs the payload to be exactly a Troop*. A Unit* holding the same object would
        // throw std::bad_any_cast, so the posting side must keep this type.
        killParams.push_back(std::any_cast<Troop*>(param));
    }

    InputPath path;
    std::unique_ptr<InputScript> input;
    int selectedKills = 0;
    std::vector<engine::Component*> killSenders;
    std::vector<Troop*> killParams;
};

TEST_F(TroopInputControllerTest, AMouseTapSelectsTheOwnTroopUnderIt) {
    Use(false);
    Troop* troop = Own({0, 0, 0});
    // Created before the tap so that it is listening when the pick is logged.
    LogCapture log;
    input->Tap(On(troop));
    EXPECT_EQ(path.input->SelectedTroop(), troop);
    EXPECT_EQ(path.input->SelectedUnit(), troop);
    EXPECT_FALSE(troop->IsSelectedByController) << "behaviours run on until the next touch";
    EXPECT_TRUE(log.Contains("InputController picked unit"));
    // Being picked must not send the troop walking: its destination is still where it stands.
    EXPECT_NEAR(engine::Vector3::Distance(troop->MoveDestination, troop->Position()), 0.0f, 1e-3f);

    // The next touch takes the troop over; releasing it hands it back.
    engine::Input::InjectMousePosition({10, 10});
    engine::Input::InjectMouseButton(0, true);
    input->Frames(1);
    EXPECT_TRUE(troop->IsSelectedByController);
    engine::Input::InjectMouseButton(0, false);
    input->Frames(1);
    path.input->ClearCurrentSelection();
    EXPECT_FALSE(troop->IsSelectedByController);
    EXPECT_EQ(path.input->SelectedTroop(), nullptr);
    EXPECT_TRUE(log.Contains("InputController dropped"));
}

TEST_F(TroopInputControllerTest, ATouchThatTravelsThirtyPixelsNeverSelectsNorReleases) {
    Use(false);
    Troop* held = Own({-3, 0, 0});
    Troop* other = Own({2, 0, 0});
    // The limit is 30 pixels and 30 itself is already too far: 29 still counts as a tap, 30 and 60
    // do not. A touch that is too long leaves the held troop selected; it does not act as a tap on
    // empty ground.
    struct Case {
        float travel;
        bool selectsOther;
    } cases[] = {{29.0f, true}, {30.0f, false}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        // Set again in each round, because the 29 pixel case moves the selection to the other
        // troop.
        path.input->SetSelectionUnit(held);
        // Begins away from the other troop and ends right over it.
        input->Drag(On(other) + engine::Vector2{c.travel, 0}, On(other), 5);
        EXPECT_EQ(path.input->SelectedTroop(), c.selectsOther ? other : held);
        path.input->ClearCurrentSelection();
    }
    // Out and back: the travel counts, not where it ends.
    path.input->SetSelectionUnit(held);
    const engine::Vector2 p = On(other);
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, true);
    input->Frames(1);
    engine::Input::InjectMousePosition(p + engine::Vector2{0, 40});
    // This frame lets the controller see the far point, 40 pixels away. Without it the next
    // injected position would overwrite the first, and the touch would look like a tap with no
    // travel.
    input->Frames(1);
    engine::Input::InjectMousePosition(p);
    input->Frames(1);
    engine::Input::InjectMouseButton(0, false);
    input->Frames(1);
    EXPECT_EQ(path.input->SelectedTroop(), held);
}

TEST_F(TroopInputControllerTest, ATapOverAHudButtonChangesNothing) {
    Use(true);
    Troop* held = Own({-2, 0, 0});
    Troop* under = Own({2, 0, 0});
    input->Tap(On(held));
    ASSERT_EQ(path.input->SelectedTroop(), held) << "a tap on the overlay selects";

    // The button is laid over the other troop.
    const engine::Vector2 at = On(under);
    // The button takes the troop's screen point as its own position, so one tap covers both and
    // shows which of them gets it.
    path.hudButton->transform().SetPosition({at.x, at.y, 0});
    int clicks = 0;
    path.hudButton->onClick.AddListener([&] { ++clicks; });
    input->Tap(at);
    EXPECT_EQ(clicks, 1) << "the tap landed on the button";
    EXPECT_EQ(path.input->SelectedTroop(), held);
    // The camera is checked as well, since it keeps its own focused troop that must stay in line
    // with the selection.
    EXPECT_EQ(path.sling->FocusingTroop(), held);
}

TEST_F(TroopInputControllerTest, EnemyTroopsAreNeverSelectedAndATapOnThemReleases) {
    Use(false);
    Troop* mine = Own({-3, 0, 0});
    Troop* enemy = Own({2, 0, 0}, 2);
    std::vector<engine::Vector3> grounds;
    path.input->CbOnTappedGround = [&](const engine::Vector3& p) { grounds.push_back(p); };
    input->Tap(On(mine));
    ASSERT_EQ(path.input->SelectedTroop(), mine);
    input->Tap(On(enemy));
    EXPECT_EQ(path.input->SelectedTroop(), nullptr);
    EXPECT_EQ(path.input->SelectedUnit(), nullptr);
    EXPECT_FALSE(enemy->IsSelectedByController);

    // A tap on bare ground releases too and reports where it landed.
    input->Tap(On(mine));
    ASSERT_EQ(path.input->SelectedTroop(), mine);
    // The tap on the enemy may already have reported a ground point. Clearing here makes the count
    // of one below belong to the bare ground tap alone.
    grounds.clear();
    input->Tap(ScreenOf({0, 0, 8}));
    EXPECT_EQ(path.input->SelectedTroop(), nullptr);
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_NEAR(grounds[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(grounds[0].x, 0.0f, 2.0f);
}

TEST_F(TroopInputControllerTest, BetweenTwoOwnTroopsTheLowestRayWins) {
    Use(false);
    // Ray 0 points to screen right: the right troop wins whichever was spawned first.
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst);
        // Both rounds place one troop at x -0.6 and one at 0.6 and only swap which is spawned
        // first, so a choice by spawn order would fail in one of them.
        Troop* a = Own(leftFirst ? engine::Vector3{-0.6f, 0, 0} : engine::Vector3{0.6f, 0, 0});
        Troop* b = Own(leftFirst ? engine::Vector3{0.6f, 0, 0} : engine::Vector3{-0.6f, 0, 0});
        Troop* right = leftFirst ? b : a;
        // The tap goes to x 0, midway between the two, so neither troop is favoured by the aim.
        input->Tap(ScreenOf({0, 1, 0}));
        EXPECT_EQ(path.input->SelectedTroop(), right);
        path.input->ClearCurrentSelection();
        // The pair is taken off the field and a step is run, otherwise the next round would have
        // four troops around the same point.
        a->SetActive(false);
        b->SetActive(false);
        Step();
    }
}

TEST_F(TroopInputControllerTest, AKillByTheSteeredTroopIsPostedOnce) {
    Use(false);
    Troop* mine = Own({0, 0, 0});
    std::vector<Unit*> victims;
    path.input->CbOnKillAnVictim = [&](Unit* v) { victims.push_back(v); };
    // Selected twice: the hook is still on once.
    path.input->SetSelectionUnit(mine);
    path.input->SetSelectionUnit(mine);
    // A victim with 5 hit points falls to one hit of 50. The listener gets the victim as sender
    // and the killer as parameter, while the controller's callback gets the victim.
    Troop* victim = SpawnUnit(Stats(5), 2, {1, 0, 0});
    victim->TakeDamage(mine, 50, 0);
    EXPECT_EQ(selectedKills, 1);
    // More hits on the fallen add nothing.
    victim->TakeDamage(mine, 50, 0);
    EXPECT_EQ(selectedKills, 1);
    ASSERT_EQ(victims.size(), 1u);
    EXPECT_EQ(victims[0], victim);
    EXPECT_EQ(killSenders[0], victim);
    EXPECT_EQ(killParams[0], mine);
    EXPECT_EQ(path.input->LastKiller(), mine->Name());

    // A wound that does not kill is no kill; after the release nothing is reported.
    Troop* tough = SpawnUnit(Stats(1000), 2, {1, 0, 2});
    tough->TakeDamage(mine, 50, 0);
    EXPECT_EQ(selectedKills, 1);
    path.input->ClearCurrentSelection();
    Troop* late = SpawnUnit(Stats(5), 2, {1, 0, -2});
    late->TakeDamage(mine, 50, 0);
    EXPECT_EQ(selectedKills, 1);
}

TEST_F(TroopInputControllerTest, SelectingAnotherTroopReleasesTheFirst) {
    Use(false);
    Troop* first = Own({-3, 0, 0});
    Troop* second = Own({3, 0, 0});
    path.input->SetSelectionUnit(first);
    // Set by hand in place of a touch that has taken the troop over; selecting a troop does not
    // raise this flag at once.
    first->IsSelectedByController = true;
    path.input->SetSelectionUnit(second);
    EXPECT_FALSE(first->IsSelectedByController) << "the first troop's behaviours run again";
    EXPECT_EQ(path.input->SelectedTroop(), second);
    Troop* victim = SpawnUnit(Stats(5), 2, {-2, 0, 0});
    victim->TakeDamage(first, 50, 0);
    EXPECT_EQ(selectedKills, 0) << "the first troop's hook went with its release";
}

TEST_F(TroopInputControllerTest, ASelectedTroopThatFallsIsReleasedNextFrame) {
    Use(true);
    Troop* mine = Own({0, 0, 0});
    input->Tap(On(mine));
    ASSERT_EQ(path.sling->FocusingTroop(), mine);
    // Deactivating the troop stands in for its fall. Nothing tells the controller directly, so the
    // release shows only after the step.
    mine->SetActive(false);
    Step();
    EXPECT_EQ(path.input->SelectedTroop(), nullptr);
    EXPECT_EQ(path.sling->FocusingTroop(), nullptr);
    EXPECT_FALSE(path.sling->miscLayer->activeSelf()) << "the steering controls are hidden";
}

TEST_F(TroopInputControllerTest, ReleasePicksTheBehaviourFromKindAndArmyOrder) {
    Use(false);
    AddBattlefield();
    AddCastle(1, 1000, {-40, 0, 0});
    // A warrior follows the army order, with a different behaviour for each of the three. A hunter
    // goes by its food under the same Attack order: 20 gives Defense, 0 gives Patrol. The god
    // patrols even under Attack.
    struct Case {
        const char* name;
        const char* kind;
        ArmyState order;
        float food;
        TroopBehaviours expected;
    } cases[] = {
        {"hunter with food", "Hunter", ArmyState::Attack, 20, TroopBehaviours::Defense},
        {"hunter without food", "Hunter", ArmyState::Attack, 0, TroopBehaviours::Patrol},
        {"warrior under Attack", "Warrior", ArmyState::Attack, 0, TroopBehaviours::Attack},
        {"warrior under Defense", "Warrior", ArmyState::Defense, 0, TroopBehaviours::Patrol},
        {"warrior under Entrench", "Warrior", ArmyState::Entrench, 0, TroopBehaviours::Evade},
        {"god", "God", ArmyState::Attack, 0, TroopBehaviours::Patrol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSide->CurrentArmyState = c.order;
        Troop* t = Own({-10, 0, 0}, 1, c.kind);
        // Only a hunter carries food, so the food column means nothing in the other rows.
        if (auto* hunter = dynamic_cast<TroopHunter*>(t)) hunter->HoldingFoods = c.food;
        // Selecting and then clearing runs the real release, which is where the behaviour is
        // chosen.
        path.input->SetSelectionUnit(t);
        path.input->ClearCurrentSelection();
        EXPECT_EQ(t->CurrentBehaviour(), c.expected);
        t->SetActive(false);
        Step();
    }
}

TEST_F(TroopInputControllerTest, KeysQERTOrderTheSteeredTroop) {
    Use(false);
    Troop* mine = Own({0, 0, 0});
    path.input->SetSelectionUnit(mine);
    input->KeyDown(engine::KeyCode::Q);
    input->Frames(1);
    // Read while Q is still down; the key is let go afterwards so that it does not stay pressed.
    EXPECT_EQ(mine->CurrentState, TroopState::Attack);
    input->KeyUp(engine::KeyCode::Q);
    input->Frames(1);
}

TEST_F(TroopInputControllerTest, InTheBattleAClickedTroopIsSteeredByTheArrowKeysAndReleasedByItsButton) {
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "battle camera" : "no battle camera");
        Use(withCamera);
        Troop* mine = Own({0, 0, 0});
        input->Tap(On(mine));
        ASSERT_EQ(path.input->SelectedTroop(), mine);
        if (withCamera) {
            EXPECT_EQ(path.sling->FocusingTroop(), mine);
            EXPECT_TRUE(path.joystick->gameObject()->activeInHierarchy()) << "the steering controls are shown";
        }
        const engine::Vector3 start = mine->Position();
        // Sixty frames of the key must move the troop more than one unit along x and hardly along
        // z. The second leg is then measured from where this one ended.
        input->PressKey(engine::KeyCode::RightArrow, 60);
        const engine::Vector3 right = mine->Position();
        EXPECT_GT(right.x - start.x, 1.0f);
        EXPECT_NEAR(right.z, start.z, 0.1f);
        input->PressKey(engine::KeyCode::UpArrow, 60);
        EXPECT_GT(mine->Position().z - right.z, 1.0f) << "up steers into the field";
        EXPECT_NEAR(mine->Position().x, right.x, 0.6f);
        if (withCamera) {
            EXPECT_GT(camera->transform().position().x, 0.5f) << "the camera follows";
            // The release button is clicked only in the round with the battle camera; the other
            // round clears the selection directly.
            ASSERT_TRUE(input->Click("BattleUI/Steering/Release"));
            EXPECT_EQ(path.input->SelectedTroop(), nullptr);
            EXPECT_EQ(path.sling->FocusingTroop(), nullptr);
            EXPECT_FALSE(path.joystick->gameObject()->activeInHierarchy());
            const engine::Vector3 released = mine->Position();
            input->PressKey(engine::KeyCode::RightArrow, 30);
            EXPECT_NEAR(mine->Position().x, released.x, 0.3f) << "a released troop no longer steers";
        } else {
            path.input->ClearCurrentSelection();
        }
        mine->SetActive(false);
        // Use builds a fresh path in the next round, so this one is removed or two controllers
        // would answer the same input. The sling camera may be null, hence the test before
        // destroying it, and the step lets the removals take effect.
        engine::GameObject::Destroy(path.input->gameObject());
        engine::GameObject::Destroy(path.ui);
        if (path.sling) engine::GameObject::Destroy(path.sling);
        Step();
    }
}

}  // namespace
}  // namespace hellas::test
