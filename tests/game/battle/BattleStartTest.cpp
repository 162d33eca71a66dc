/*
 * Runs the battle's opening from stage records and checks the state that the battlefield
 * controller reaches. A test takes the shipped record or an altered copy, opens the battle scene
 * with it, steps the world by hand and then reads the controller, its two team managers, the deer
 * and the panels. The controller picks its stage from static indices, so a scene can also be
 * loaded directly after setting them. Nothing advances between steps, which lets a test look at a
 * half-finished set-up, such as the one the intro holds back.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/panels/Tutorial.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupStageIntro.h"
#include "game/data/DataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/SettingUserRoammingData.h"
#include "game/frame/PathObjectConstants.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/panels/UIEffectContextRenderer.h"
#include "game/units/Castle.h"
#include "game/units/DeadDeer.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"
#include "harness/BattleSceneFixture.h"

namespace hellas::test {
namespace {

class BattleStartTest : public BattleSceneFixture {
protected:
    // The shipped first stage without its intro, so the whole set-up runs at once.
    static StageScenarioScriptableObject Stage() {
        // A local object, so clearing the header does not touch what other tests get. The empty
        // header alone is enough to leave the intro out.
        StageScenarioScriptableObject s = ShippedStage();
        s.introHeader.clear();
        return s;
    }
    // Sorted from left to right, because the order in which the world finds objects is not
    // something to compare against.
    std::vector<float> DeerX() {
        std::vector<float> xs;
        for (DeadDeer* d : world().FindObjectsOfType<DeadDeer>()) xs.push_back(d->transform().position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // Food is the deer's hit points. Each value is paired with its x before sorting, so entry i
    // here belongs to entry i of DeerX; deer at the same x are ordered by their food.
    std::vector<float> DeerFood() {
        std::vector<std::pair<float, float>> deer;
        for (DeadDeer* d : world().FindObjectsOfType<DeadDeer>())
            deer.emplace_back(d->transform().position().x, d->RuntimeBattleStats().hitPoint);
        std::sort(deer.begin(), deer.end());
        std::vector<float> food;
        for (auto& [x, hp] : deer) food.push_back(hp);
        return food;
    }
    PopupStageIntro* Intro() { return FindObject<PopupStageIntro>(true); }
    // The popup can exist while hidden, so finding it is not enough: it must also be active,
    // parents included.
    bool IntroUp() { return Intro() && Intro()->gameObject()->activeInHierarchy(); }
};

TEST_F(BattleStartTest, BothSidesAreBuiltInTheFixedOrderAndTheSelectionIsKept) {
    BattlefieldController* battle = OpenStage(ShippedStage(), 5);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(StepUntilIntro());
    // The intro holds the rest of the set-up and the troops.
    EXPECT_EQ(battle->SetupSteps().back(), "intro");
    // "bot castle" comes after "intro" in the fixed order, so the enemy has no castle yet while
    // the player's side is already built.
    EXPECT_EQ(battle->BotTeamManager->MainCastle(), nullptr);
    EXPECT_TRUE(UnitManager::Instance()->Pause());
    // Closing the popup is what lets the held steps run; the two steps after it give them time to
    // finish.
    Intro()->buttonClose->onClick.Invoke();
    Step(2);
    EXPECT_FALSE(UnitManager::Instance()->Pause());
    // Compared as a whole, so a step that is missing, doubled, added or moved fails. The intro is
    // eighth of fifteen: seven steps run before it and seven wait for it to close.
    const std::vector<std::string> order = {
        "stage record", "dead deer", "player castle", "army-order buttons", "player troops",
        "spawn bar", "castle-less defeat hooks", "intro", "guardian", "bot records", "bot castle",
        "bot troops", "opponent", "castle hooks", "battle bosses"};
    EXPECT_EQ(battle->SetupSteps(), order);
    EXPECT_NE(battle->PlayerTeamManager->MainCastle(), nullptr);
    EXPECT_NE(battle->BotTeamManager->MainCastle(), nullptr);
    // The record is fetched afresh for the comparison, so the controller's troops and castle are
    // checked against the source and not against themselves.
    EXPECT_EQ(battle->DefaultTroops().size(), ShippedStage().playerDefaultTroops.size());
    EXPECT_EQ(battle->StageData()->castleTemplate, ShippedStage().castleTemplate);
    EXPECT_EQ(BattlefieldController::Stage(), 5);
    EXPECT_EQ(BattlefieldController::GameModeType(), GameModeType::Campaign);
    ASSERT_NE(battle->Mode(), nullptr) << "the opening picks the kind of battle";
    EXPECT_EQ(battle->Mode()->Mode(), GameModeType::Campaign);
    // Three deer on each side of the middle, since both sides have a castle here.
    EXPECT_EQ(DeerX().size(), 6u);
}

TEST_F(BattleStartTest, TheIntroShowsTheStageAndClosesWithEscape) {
    // The tutorial runner comes along from the menu; escape-closing needs it.
    auto* runner = engine::GameObject::Create("Tutorial");
    runner->AddComponent<Tutorial>();
    ASSERT_NE(OpenStage(ShippedStage(), 1), nullptr);
    ASSERT_TRUE(StepUntilIntro());
    PanelController* panels = PanelController::Instance();
    EXPECT_FALSE(panels->IsLoadingShown());  // the intro waits for the loading panel
    EXPECT_EQ(Intro()->textTitle->text, "STAGE 1");
    EXPECT_EQ(Intro()->textHeader->text, "The Road to Ostrelon");
    EXPECT_NE(Intro()->textBody->text.find("Ostrelon"), std::string::npos);
    // The key is held for one whole step and then released, so the press is seen by a frame and
    // does not stay down for later ones.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Step(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Step(2);
    EXPECT_FALSE(IntroUp());
    EXPECT_FALSE(UnitManager::Instance()->Pause());
}

// Effects the menu left on the interface overlay stop when the battle opens, and the battle's
// own stop when its controller goes.
TEST_F(BattleStartTest, TheOverlayEffectsStopWhenTheBattleOpensAndWhenItIsDisabled) {
    // Loaded without stepping, so the firework can be started before the controller has had its
    // first frame. It then stands for an effect left over from the menu.
    ASSERT_TRUE(LoadScene("Battle"));
    UIEffectContextRenderer* effects = UIEffectContextRenderer::Current();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(effects->pfxFirework);
    effects->ShowFirework();
    ASSERT_TRUE(effects->pfxFirework->isPlaying());
    Step(1);
    EXPECT_FALSE(effects->pfxFirework->isPlaying());

    // Started again once the battle is open, it must survive a step: the stop belongs to the
    // opening and is not repeated each frame.
    effects->ShowFirework();
    Step(1);
    ASSERT_TRUE(effects->pfxFirework->isPlaying());
    // No step follows, so the effect has to stop within the disabling call itself.
    BattlefieldController::Instance()->SetEnabled(false);
    EXPECT_FALSE(effects->pfxFirework->isPlaying());
}

TEST_F(BattleStartTest, AStageWithoutIntroBuildsTheEnemyAtOnce) {
    BattlefieldController* battle = OpenStage(Stage());
    ASSERT_NE(battle, nullptr);
    Step(1);
    // A stage without an intro does not record the step at all, so the list runs straight on to
    // "battle bosses".
    EXPECT_EQ(std::count(battle->SetupSteps().begin(), battle->SetupSteps().end(), "intro"), 0);
    EXPECT_EQ(battle->SetupSteps().back(), "battle bosses");
    EXPECT_NE(battle->BotTeamManager->MainCastle(), nullptr);
    // The step sits in the loop's increment, so the popup is checked before each of the 240 steps
    // and the first appearance ends the test.
    for (int i = 0; i < 240; ++i, Step(1)) ASSERT_FALSE(IntroUp());
}

TEST_F(BattleStartTest, ACastleLessPlayerHasNoFortressAndNoDeerOnItsSide) {
    StageScenarioScriptableObject stage = Stage();
    // Apart from the food and the troop list, the record is the same as in the tests where the
    // player does get a castle.
    stage.playerDefaultFoods = -1;
    stage.playerDefaultTroops = {AllTroopName::SwordMan, AllTroopName::Hunter};
    BattlefieldController* battle = OpenStage(stage);
    ASSERT_NE(battle, nullptr);
    Step(1);
    EXPECT_EQ(battle->PlayerTeamManager->MainCastle(), nullptr);
    EXPECT_NE(battle->BotTeamManager->MainCastle(), nullptr);
    EXPECT_EQ(battle->DefaultTroops().size(), 2u);
    // The player's side is the negative half of the field, so the deer left over must all stand at
    // a positive x. The count below keeps this loop from passing on an empty list.
    for (float x : DeerX()) EXPECT_GT(x, 0.0f);
    EXPECT_EQ(DeerX().size(), 3u);
}

TEST_F(BattleStartTest, AStageWithoutEnemyCastleHasNoCastleNoDeerOnThatSideAndNoBattleBosses) {
    StageScenarioScriptableObject stage = Stage();
    // An empty template means no enemy castle. The default troops are cleared too, so any unit
    // found on that team later could only be the boss.
    stage.castleTemplate.clear();
    stage.botDefaultTroops.clear();
    LateGameBoss boss;
    boss.troopName = AllTroopName::SwordMan;
    boss.delayedSpawnTime = 1.0f;
    stage.battleBosses = {boss};
    BattlefieldController* battle = OpenStage(stage);
    ASSERT_NE(battle, nullptr);
    Step(1);
    EXPECT_EQ(battle->BotTeamManager->MainCastle(), nullptr);
    // The enemy's formation grid exists even when its castle does not.
    EXPECT_NE(battle->GetFormationGrid(BattlefieldController::BOT_TEAM), nullptr);
    for (float x : DeerX()) EXPECT_LT(x, 0.0f);
    // Three seconds is well past the boss's one-second delay, so an empty team means the boss was
    // held back, not that it is still due.
    StepSeconds(3);
    EXPECT_TRUE(battle->BotTeamManager->ManagedTroops().empty());
}

TEST_F(BattleStartTest, DeerMoveTowardTheMiddleWithinTheCameraEnds) {
    // Expected values are listed from left to right, matching the sorted output of DeerX and
    // DeerFood.
    struct Case {
        float change;
        std::int32_t limitMeat;
        std::vector<float> xs;
        std::vector<float> food;
    };
    const float full = 1000000.0f;
    // Each side moves toward the other: with 5, -24 becomes -19 and 24 becomes 19. The limit of
    // 300 reaches just the three deer on the player's side, and 0 means no limit. With 60 the
    // sides cross: -24 lands on 36, while -18 and -12 would reach 42 and 48 and are held at 40.
    // The other side mirrors this, so -36 is the deer that began at 24.
    const std::vector<Case> cases = {
        {0.0f, 0, {-24, -18, -12, 12, 18, 24}, {full, full, full, full, full, full}},
        {5.0f, 300, {-19, -13, -7, 7, 13, 19}, {300, 300, 300, full, full, full}},
        // Moved past the other end of the strip: held at the camera's ends.
        {60.0f, 0, {-40, -40, -36, 36, 40, 40}, {full, full, full, full, full, full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StageScenarioScriptableObject stage = Stage();
        stage.meatPositionChange = c.change;
        stage.limitMeatBattle = c.limitMeat;
        ASSERT_NE(OpenStage(stage), nullptr);
        Step(1);
        std::vector<float> xs = DeerX();
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-4f);
        EXPECT_EQ(DeerFood(), c.food);
    }
}

TEST_F(BattleStartTest, TheEnvironmentSceneOfTheStyleLoadsBesideTheBattleAndIsCleaned) {
    StageScenarioScriptableObject stage = Stage();
    stage.environmentStyle = EnvironmentStyle::Style2;
    BattlefieldController* battle = OpenStage(stage);
    ASSERT_NE(battle, nullptr);
    Step(1);
    // The scene's name is settled after one step, while the loading panel is still up and the
    // level itself may not be there yet.
    EXPECT_EQ(battle->EnvironmentScene(), "Level_02");
    PanelController* panels = PanelController::Instance();
    ASSERT_TRUE(panels->IsLoadingShown());
    ASSERT_NE(panels->PanelLoading(), nullptr);
    // Kept now so that the same object can be checked once loading is over.
    engine::GameObject* loadingPanel = panels->PanelLoading()->gameObject();
    EXPECT_TRUE(loadingPanel->activeInHierarchy());
    bool shownPercent = false;
    // Bounded, so a load that never ends fails the check after the loop instead of hanging the
    // run.
    for (int i = 0; i < 600 && panels->IsLoadingShown(); ++i) {
        Step(1);
        const std::string& text = panels->PanelLoading()->textProgress->text;
        // rfind with position 0 tests for a prefix. It also guards back(), which must not be
        // called on an empty string.
        if (text.rfind("LOADING ", 0) == 0 && text.back() == '%') shownPercent = true;
    }
    EXPECT_TRUE(shownPercent);
    EXPECT_FALSE(panels->IsLoadingShown());
    EXPECT_FALSE(loadingPanel->activeInHierarchy());
    Step(2);
    engine::Scene* level = engine::SceneManager::GetSceneByName("Level_02");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), level);
    std::vector<std::string> roots;
    for (engine::GameObject* root : level->GetRootGameObjects()) {
        roots.push_back(root->name());
        EXPECT_EQ(root->GetComponent<engine::Collider>(), nullptr) << root->name();
    }
    // An exact list in order: any other root left in the level would fail it, as would a collider
    // left on one of these two.
    EXPECT_EQ(roots, (std::vector<std::string>{"EnvRock", "EnvDecor"}));
    // The battle keeps its own scene objects.
    EXPECT_NE(BattlefieldController::Instance(), nullptr);
}

TEST_F(BattleStartTest, TheTimeLimitCountsOnlyUnpausedGameTime) {
    StageScenarioScriptableObject none = Stage();
    // Zero seconds means that the stage has no limit, so the countdown does not start.
    none.limitTimeBattleSeconds = 0;
    BattlefieldController* battle = OpenStage(none);
    ASSERT_NE(battle, nullptr);
    Step(2);
    EXPECT_FALSE(battle->TimeLimitRunning());

    StageScenarioScriptableObject limited = ShippedStage();  // with its intro
    limited.limitTimeBattleSeconds = 90;
    battle = OpenStage(limited);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(StepUntilIntro());
    // The countdown counts as running behind the intro, although no time is taken from it.
    EXPECT_TRUE(battle->TimeLimitRunning());
    const float beforeIntro = battle->TimeLimitLeft();
    StepSeconds(20);  // the intro holds the units: nothing counted
    EXPECT_FLOAT_EQ(battle->TimeLimitLeft(), beforeIntro);
    Intro()->buttonClose->onClick.Invoke();
    Step(1);
    const float afterIntro = battle->TimeLimitLeft();
    engine::Time::SetTimeScale(0.0f);  // the game itself paused
    StepSeconds(20);
    EXPECT_FLOAT_EQ(battle->TimeLimitLeft(), afterIntro);
    // The time scale is global, so it has to be put back before the countdown can go on.
    engine::Time::SetTimeScale(1.0f);
    // Had either 20-second pause been counted, 88 more seconds would pass the limit of 90 and the
    // countdown would be over. Here a little is left, and the next 2.5 seconds use it up.
    StepSeconds(88.0);
    EXPECT_TRUE(battle->TimeLimitRunning());
    EXPECT_GT(battle->TimeLimitLeft(), 0.0f);
    StepSeconds(2.5);
    EXPECT_FALSE(battle->TimeLimitRunning());
    // Compared exactly: the time left stops at zero and does not go below it.
    EXPECT_EQ(battle->TimeLimitLeft(), 0.0f);
}

// The limit's end is the loss; its body belongs to the end of battle.
TEST_F(BattleStartTest, TheTimeLimitLosesTheBattle) {
    StageScenarioScriptableObject limited = Stage();
    limited.limitTimeBattleSeconds = 90;
    BattlefieldController* battle = OpenStage(limited);
    ASSERT_NE(battle, nullptr);
    // One second short of the limit the battle still goes on; two more seconds bring it to 91,
    // past the end.
    StepSeconds(89);
    EXPECT_FALSE(battle->IsEndGame());
    StepSeconds(2);
    EXPECT_TRUE(battle->IsEndGame());
}

TEST_F(BattleStartTest, TheSpeedToggleUnlocksOnceStageTwentyIsWon) {
    for (int won : {19, 20}) {
        SCOPED_TRACE(won);
        PlayerRoammingData& record = DataUtility::RoammingData();
        // Cleared in each round, so a true value can come just from opening the battle and not
        // from the round before.
        record.Setting().SetCanSpeedUpBattle(false);
        record.MapUserRomaingData().UnlockMap(DifficultyType::HARD, won);
        ASSERT_NE(OpenStage(Stage()), nullptr);
        // Stage 19 won leaves the toggle locked and 20 unlocks it. The record is fetched again to
        // read what the opening left there.
        EXPECT_EQ(DataUtility::RoammingData().Setting().CanSpeedUpBattle(), won >= 20);
    }
}

TEST_F(BattleStartTest, LookupsAnswerOnlyForTheTwoSides) {
    BattlefieldController* battle = OpenStage(Stage());
    ASSERT_NE(battle, nullptr);
    Step(1);
    // The values just outside the valid teams 1 and 2; each lookup answers null for them.
    for (std::uint8_t team : {0, 3}) {
        EXPECT_EQ(battle->GetTeamManager(team), nullptr);
        EXPECT_EQ(battle->GetTeamEnemyManager(team), nullptr);
        EXPECT_EQ(battle->GetFormationGrid(team), nullptr);
    }
    EXPECT_EQ(battle->GetTeamManager(1), battle->PlayerTeamManager.Get());
    EXPECT_EQ(battle->GetTeamEnemyManager(1), battle->BotTeamManager.Get());
    EXPECT_NE(battle->GetFormationGrid(1), nullptr);
    EXPECT_NE(battle->GetFormationGrid(2), nullptr);
    // Unlike the lookups, the direction has an answer for team 0: the same +x that leads from the
    // player's end toward the enemy.
    EXPECT_EQ(BattlefieldController::TeamDirection(0), engine::Vector3(1, 0, 0));
    EXPECT_EQ(BattlefieldController::TeamDirection(2), engine::Vector3(-1, 0, 0));
    // The scene's sides stand at the ends, facing each other.
    EXPECT_FLOAT_EQ(battle->PlayerTeamManager->transform().position().x, -30.0f);
    EXPECT_FLOAT_EQ(battle->BotTeamManager->transform().position().x, 30.0f);
    EXPECT_NEAR(battle->PlayerTeamManager->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(battle->BotTeamManager->transform().forward().x, -1.0f, 1e-4f);
}

TEST_F(BattleStartTest, AStageThatCannotBePlayedLeadsBackToTheMenu) {
    // Neither index has a Normal campaign record, which the logged path confirms for each.
    for (int index : {0, 54}) {
        SCOPED_TRACE(index);
        LogCapture log;
        // The static indices are set by hand and must be in place before the scene loads, since
        // the opening reads its stage from them.
        BattlefieldController::ModeIndex = 0;
        BattlefieldController::StageIndex = index;
        BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::NORMAL);
        ASSERT_TRUE(LoadScene("Battle"));
        Step(2);
        const std::string path = PathObjectConstants::GetCampaignStage(DifficultyType::NORMAL, index);
        EXPECT_TRUE(log.Contains("[Battle] stage record missing: " + path));
        // All three indices are reset to -1, so the failed request does not linger for the next
        // opening.
        EXPECT_EQ(BattlefieldController::ModeIndex, -1);
        EXPECT_EQ(BattlefieldController::StageIndex, -1);
        EXPECT_EQ(BattlefieldController::DifficultyIndex, -1);
        ::PopupMessage* popup = PanelController::Instance()->PopupMessage();
        ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
        EXPECT_FALSE(PanelController::Instance()->IsLoadingShown());
        // The set-up stops at the missing record, before any troops are spawned.
        EXPECT_TRUE(world().FindObjectsOfType<Troop>().empty());
        popup->ClickButton();
        StepSeconds(0.5);  // the box shrinks away before its answer runs
        EXPECT_NE(engine::SceneManager::GetSceneByName("Menu"), nullptr);
        // Leaving for the menu also clears the controller's instance, so the next round starts
        // without one.
        EXPECT_EQ(BattlefieldController::Instance(), nullptr);
    }
}

}  // namespace
}  // namespace hellas::test
