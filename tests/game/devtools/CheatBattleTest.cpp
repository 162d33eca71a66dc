/*
 * Runs the cheats that act on a battle: killing troops, hitting the enemy castle, filling the food
 * store, and winning or losing at once. The kill tests use a small battlefield with spawned units,
 * and the end tests open battles of several modes and listen for how each one ends. The last test
 * uses the whole battle scene and presses the panel with scripted input instead of calling its
 * handlers. Battles are chosen through static indices on BattlefieldController, so these must be
 * set before a battle opens and reset after the test.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupVictory.h"
#include "game/data/BaseItem.h"
#include "game/data/DataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/devtools/CheatUI.h"
#include "game/frame/EventDispatcher.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/player/PlayerDataFixture.h"
#include "harness/BattleFixture.h"
#include "harness/BattleSceneFixture.h"
#include "harness/CheatPanel.h"
#include "harness/InputScript.h"
#include "harness/ResultPopupsBattle.h"

namespace {

using hellas::test::CheatPanel;
using hellas::test::LogCapture;

// Adds a bare panel, without its buttons, to the scene that is current, so the fixtures call it
// after building theirs. canCheat has to be on because handlers such as win, lose and meat do
// nothing without it.
CheatUI* AddPanel() {
    auto* cheat = engine::GameObject::Create("CheatCanvas")->AddComponent<CheatUI>();
    // no start-up object in these scenes: the panel keeps its own scene value
    cheat->canCheat = true;
    return cheat;
}

// Team 1 is the player's side and team 2 the enemy's. Kills are counted in troopKills, which the
// base fixture fills from the posted kill events.
class CheatKillTest : public hellas::test::BattleFixture {
protected:
    void SetUp() override {
        // Set ahead of the base set-up, so that the choice is in place when the battle is built.
        postTroopKills = true;
        BattleFixture::SetUp();
        AddBattlefield();
        cheat = AddPanel();
        Step();
    }
    CheatUI* cheat = nullptr;
};

TEST_F(CheatKillTest, KillAllCreditsEveryKillToAPlayerTroop) {
    Troop* mine = SpawnUnit(Stats(100), 1, {-10, 0, 0});
    std::vector<Troop*> enemies;
    // The enemies have 5000 hit points against the 100 of the player's troop, and stand at x 10,
    // 13 and 16. Ordinary fighting could not finish them in the two frames the test runs.
    for (int i = 0; i < 3; ++i) enemies.push_back(SpawnUnit(Stats(5000), 2, {10.0f + 3.0f * i, 0, 0}));
    Step();
    cheat->OnClickKillAll();
    Step();
    EXPECT_EQ(troopKills, 3);
    for (Troop* enemy : enemies) {
        EXPECT_FALSE(enemy->IsAlive());
        // The kills have to name a living player troop as the attacker, so that they count like
        // kills made in battle.
        EXPECT_EQ(enemy->LastAttackerEnemy(), mine);
    }
    EXPECT_TRUE(mine->IsAlive());
}

TEST_F(CheatKillTest, KillsWithNothingToHitOrNoOneToHitWithSayWhatIsMissing) {
    Troop* enemy = SpawnUnit(Stats(5000), 2, {10, 0, 0});
    Step();
    {
        LogCapture log;
        cheat->OnClickKillAll();
        cheat->OnClickKillCastle();
        // Both cheats need a player troop to act through. Without one, each logs the same line and
        // harms nobody, which makes two lines in all.
        EXPECT_EQ(log.Count("[Test] Need spawn unit"), 2u);
        EXPECT_FLOAT_EQ(Hp(enemy), 5000.0f);
    }
    SpawnUnit(Stats(100), 1, {-10, 0, 0});
    Step();
    {
        LogCapture log;
        // The attacker is there now but no castle is, so the complaint changes to the missing
        // target.
        cheat->OnClickKillCastle();
        EXPECT_TRUE(log.Contains("[Test] Need a castle"));
    }
    AddCastle(1, 5000, {-30, 0, 0});
    Castle* theirs = AddCastle(2, 5000, {30, 0, 0});
    Step();
    cheat->OnClickKillCastle();
    // One press takes 1000 from the castle: 5000 becomes 4000. The player's own castle stands in
    // the scene too, so the cheat has to pick by team.
    EXPECT_FLOAT_EQ(theirs->RuntimeBattleStats().hitPoint, 4000.0f);
    EXPECT_FLOAT_EQ(Hp(enemy), 5000.0f) << "the castle's cheat leaves the troops alone";
}

TEST_F(CheatKillTest, MeatFillsThePlayersCastle) {
    Castle* mine = AddCastle(1, 5000, {-30, 0, 0});
    mine->ManufacturedFoods = 7;
    // The food goes to the main castle of the player's side, so the castle has to be registered
    // there first.
    playerSide->SetMainCastle(mine);
    cheat->OnClickMeat();
    // The cheat adds 10000 to what is there, so the 7 from before must still show in the sum.
    EXPECT_EQ(mine->ManufacturedFoods, 10007);
}

// A battle ended by the panel, with a HUD holding the two result popups.
class CheatBattleEndTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        ends.Listen(*bus);
        cheat = AddPanel();
    }
    void TearDown() override {
        // These indices are static and would carry the last battle into the next test. -1 puts
        // them back to no choice.
        BattlefieldController::ModeIndex = -1;
        BattlefieldController::StageIndex = -1;
        BattlefieldController::DifficultyIndex = -1;
        PlayerDataFixture::TearDown();
    }

    // Replaces the running battle by a new one and points the members at its controller and
    // popups. The mode is written before Open, which takes just the difficulty and the stage. The
    // two result lists are emptied last, so that a test sees nothing but the ends of the battle it
    // just opened.
    void Battle(GameModeType mode, DifficultyType difficulty, int stage) {
        // the panel finds the battle by type: the last one must be gone first
        ends.Close();
        Step();
        BattlefieldController::ModeIndex = static_cast<int>(mode);
        controller = ends.Open(difficulty, stage);
        victory = ends.victory;
        defeat = ends.defeat;
        completeGames.clear();
        otherEnds.clear();
    }

    CheatUI* cheat = nullptr;
    hellas::test::ResultPopupsBattle ends;
    BattlefieldController* controller = nullptr;
    PopupVictory* victory = nullptr;
    PopupDefeat* defeat = nullptr;
    // References into ends, so ends must stay declared above them: members are initialised in the
    // order of their declaration.
    std::vector<bool>& completeGames = ends.completeGames;
    std::vector<EventParam>& otherEnds = ends.otherEnds;
};

TEST_F(CheatBattleEndTest, WinEndsEachKindOfBattleThroughItsOwnResultAndLoseIsADefeatAnywhere) {
    Battle(GameModeType::Campaign, DifficultyType::NORMAL, 1);
    cheat->OnClickWinBtn();
    EXPECT_EQ(completeGames, std::vector<bool>{true});
    EXPECT_TRUE(victory->gameObject()->activeSelf());

    Battle(GameModeType::Olympus, DifficultyType::NONE, 0);
    cheat->OnClickWinBtn();
    EXPECT_TRUE(completeGames.empty()) << "no campaign victory";
    ASSERT_EQ(otherEnds.size(), 1u);
    EXPECT_FALSE(otherEnds[0].has_value()) << "the Olympus end carries no parameter";
    EXPECT_FALSE(victory->gameObject()->activeSelf());

    Battle(GameModeType::Hell, DifficultyType::NORMAL, 1);
    // The night is set to 2 so that the value carried by the end event can be told from a default
    // of zero.
    controller->SetCurNight(2);
    cheat->OnClickWinBtn();
    EXPECT_TRUE(completeGames.empty());
    ASSERT_EQ(otherEnds.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(otherEnds[0]), 2) << "the endless end carries its nights";

    Battle(GameModeType::Olympus, DifficultyType::NONE, 0);
    cheat->OnClickLoseBtn();
    // Olympus has an end of its own for a win, but a loss goes through the same defeat as the
    // campaign: one false in completeGames and the defeat popup.
    EXPECT_EQ(completeGames, std::vector<bool>{false});
    EXPECT_TRUE(defeat->gameObject()->activeSelf());
}

// Tutorial checkpoint before and after the end of a battle. The result is the larger of before and
// 13: 5 and 12 rise to 13, while 13 and 20 stay.
struct CheckpointCase {
    int before;
    int after;
};

TEST_F(CheatBattleEndTest, AnEndBeforeTheFirstLessonsAreOverMovesTheCheckpointPastThem) {
    for (const CheckpointCase c : {CheckpointCase{5, 13}, CheckpointCase{12, 13}, CheckpointCase{13, 13},
                                   CheckpointCase{20, 20}}) {
        // Winning and losing must both move the checkpoint, so each starting value is run through
        // both, in a fresh battle.
        for (const bool win : {true, false}) {
            SCOPED_TRACE(std::to_string(c.before) + (win ? " win" : " lose"));
            Battle(GameModeType::Campaign, DifficultyType::NORMAL, 1);
            DataUtility::RoammingData().SetCompleteTutorial(c.before);
            win ? cheat->OnClickWinBtn() : cheat->OnClickLoseBtn();
            EXPECT_EQ(DataUtility::RoammingData().tutorialCheckpoint, c.after);
        }
    }
}

TEST_F(CheatBattleEndTest, OutsideABattleWinAndLoseEndNothing) {
    cheat->OnClickWinBtn();
    cheat->OnClickLoseBtn();
    EXPECT_TRUE(completeGames.empty());
    EXPECT_TRUE(otherEnds.empty());
    // An end inside a battle would have raised this to 13. It stays at 0, so the handlers stop
    // before they touch the record.
    EXPECT_EQ(DataUtility::RoammingData().tutorialCheckpoint, 0);
}

// The battle scene as shipped, with its panel granted as a gift code grants it.
class CheatBattleSceneTest : public hellas::test::BattleSceneFixture {};

TEST_F(CheatBattleSceneTest, InTheBattleThePanelLiesOverTheHudAndItsWinEndsTheStage) {
    StageScenarioScriptableObject stage = ShippedStage();
    stage.introHeader.clear();
    BattlefieldController* battle = OpenStage(stage, 1, DifficultyType::NORMAL);
    ASSERT_NE(battle, nullptr);
    Step(30);
    CheatUI* cheat = CheatUI::Instance();
    ASSERT_NE(cheat, nullptr);
    // The content starts hidden and must appear as soon as the grant arrives, with no frame run in
    // between.
    EXPECT_FALSE(cheat->contentGo->activeInHierarchy());
    DataUtility::AddData(BaseItem(ItemType::UnlockTest), std::nullopt, false);
    ASSERT_TRUE(cheat->contentGo->activeInHierarchy());
    EXPECT_TRUE(CheatPanel::OverEveryOtherCanvas(world()));

    hellas::test::InputScript input(world());
    ASSERT_TRUE(input.Click(CheatPanel::Open));
    ASSERT_TRUE(input.Click(CheatPanel::Row("Win")));
    // The battle is over as soon as the click has been handled. The list is given two more frames
    // before it is checked for being closed.
    EXPECT_TRUE(battle->IsEndGame());
    EXPECT_TRUE(battle->Result().won);
    input.Frames(2);
    EXPECT_FALSE(cheat->ListShown());
}

}  // namespace
