#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupStageIntro.h"
#include "game/battle/PopupVictory.h"
#include "game/battle/SpawnButton.h"
#include "game/data/DataUtility.h"
#include "game/devtools/KelvaranMiscMenu.h"
#include "game/frame/Log.h"
#include "game/ui/Cinematic.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/MenuUIController.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelMapView.h"
#include "game/ui/PanelOlympus.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kFight = "HomeCanvas/PanelHome/Button - Fight";
const std::string kCampaignCard = "ModesCanvas/PanelModeSelection/Button - Campaign";
const std::string kMapContent = "Canvas/PanelMapView/Scroll View/Viewport/Content/";
const std::string kVictoryContinue = "BattleUI/Results/PopupVictory/Box/Button - Continue";
const std::string kDefeatAgain = "BattleUI/Results/PopupDefeat/Box/Button - Again";
const std::string kOlympusCard = "ModesCanvas/PanelModeSelection/Button - Olympus";
const std::string kOlympusEntry = "ModesCanvas/PanelOlympus/Entries/Entry 1";
const std::string kOlympusContinue = "BattleUI/Results/PopupOlympusResult/Box/Button - Continue";

// The whole road a player takes, with nothing but clicks on what the window shows: the menu,
// a stage of the map, the battle's spawn bar and army orders, the result, and back.
class MainRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    void TearDown() override {
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        PlayerRoadFixture::TearDown();
    }

    // The menu opens on home; Fight opens the mode choice, whose campaign card opens the map.
    void OpenTheModeChoice() {
        ASSERT_TRUE(input->Click(kFight));
        ASSERT_TRUE(Until([&] { return Shown(kCampaignCard); }, 2.0)) << "the mode choice opens";
    }
    void OpenTheMap() {
        OpenTheModeChoice();
        ASSERT_TRUE(input->Click(kCampaignCard));
        ASSERT_TRUE(Until([&] { return Shown(kMapContent + "Stage 1"); }, 2.0)) << "the map opens";
        input->Frames(30);  // its opening animation
    }

    void OpenMenuAndPickStageOne() {
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        input->Frames(2);  // the menu opens its loading panel as it starts
        ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0)) << "the menu's loading panel closes";
        SkipTheIntroVideo();
        OpenTheMap();
        ASSERT_TRUE(input->Click(kMapContent + "Stage 1"));
        ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 1.0));
        EXPECT_EQ(BattlefieldController::StageIndex, 1);
        EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::NORMAL));
    }

};

TEST_F(MainRoadTest, StageOneIsWonWithClicksAndTheMapOpensTheNextStage) {
    OpenMenuAndPickStageOne();
    PassTheIntro();
    const std::int64_t moneyBefore = DataUtility::RoammingData().Money();

    bool won = false;
    for (int decision = 0; decision < 400 && !won; ++decision) {  // 200 s of battle at most
        PlayOneDecision();
        input->Frames(30);
        won = Shown(kVictoryContinue);
        ASSERT_FALSE(Shown(kDefeatAgain)) << "lost the battle at decision " << decision;
    }
    ASSERT_TRUE(won) << "the victory popup shows";
    // Won by fighting: the enemy castle stood for a while.
    EXPECT_GT(BattlefieldController::Instance()->TimeElapsed(), 30.0f);
    RecordProperty("battleSeconds", std::to_string(BattlefieldController::Instance()->TimeElapsed()));
    PopupVictory* victory = BattlefieldController::Instance()->UiController()->popupVictory.Get();
    ASSERT_NE(victory, nullptr);
    const int bonus = victory->BonusCoin();
    EXPECT_GT(bonus, 0);

    ASSERT_TRUE(input->Click(kVictoryContinue));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Menu"; }, 5.0)) << "continue leads back to the menu";
    PlayerRoammingData& record = DataUtility::RoammingData();
    EXPECT_EQ(record.Money() - moneyBefore, bonus) << "paid once";
    EXPECT_TRUE(record.MapUserRomaingData().IsUnlocked(DifficultyType::NORMAL, 1));

    // The record on disk says so too.
    DataUtility::FinishWrites();
    std::ifstream file(DataUtility::RoammingDataPath());
    ASSERT_TRUE(file) << DataUtility::RoammingDataPath();
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"money\":" + std::to_string(record.Money())), std::string::npos);

    // The menu opens on its first screen, home, not on the map.
    input->Frames(2);
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0));
    EXPECT_TRUE(Shown(kFight)) << "home is the menu's first screen";
    EXPECT_FALSE(Shown(kCampaignCard));
    EXPECT_FALSE(Shown(kMapContent + "Stage 1")) << "the map is not reopened by itself";
    // Stage 1 freed the bowman: its statue breaks while an overlay holds every click, 3 s in all.
    HighlightingCamera* lineUp = HighlightingCamera::Instance();
    ASSERT_TRUE(lineUp && lineUp->invisibleOverlay);
    EXPECT_TRUE(lineUp->invisibleOverlay->activeSelf());
    ASSERT_TRUE(Until([&] { return !lineUp->invisibleOverlay->activeSelf(); }, 3.0));
    EXPECT_TRUE(DataUtility::RoammingData().lastUnitsReleased->empty());
    // The map draws stage 1 won and stage 2 as the one to play, and a click starts it.
    OpenTheMap();
    PanelMapView* map = MenuUIController::Instance()->panelMapView.Get();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->maps[0]->CanPlay());
    EXPECT_TRUE(map->maps[1]->CanPlay());
    EXPECT_FALSE(map->maps[2]->CanPlay());
    ASSERT_TRUE(input->Click(kMapContent + "Stage 2"));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 1.0));
    EXPECT_EQ(BattlefieldController::StageIndex, 2);
}

// A test build with the imbalance switch on: in a battle started from the menu every order costs
// 1 food and is ready in a tenth of a second.
TEST_F(MainRoadTest, TheImbalanceSwitchHoldsInABattleStartedFromTheMenu) {
    std::ofstream(configDir() + "/settings.json") << R"({"isTest": true})";
    struct SwitchedOn {
        SwitchedOn() { KelvaranMiscMenu::SetIsImbalanceEnable(true); }
        ~SwitchedOn() { KelvaranMiscMenu::SetIsImbalanceEnable(false); }
    } imbalance;
    OpenMenuAndPickStageOne();
    PassTheIntro();
    EXPECT_TRUE(KelvaranMiscMenu::IsImbalanceEnable());
    Castle* castle = BattlefieldController::Instance()->PlayerTeamManager->MainCastle();
    ASSERT_NE(castle, nullptr);
    const std::string hunter = SpawnButtonPath("Hunter");
    ASSERT_FALSE(hunter.empty());
    const std::int32_t food = castle->ManufacturedFoods;
    ASSERT_TRUE(input->Click(hunter));
    EXPECT_EQ(food - castle->ManufacturedFoods, 1) << "the order cost 1 food";
    EXPECT_TRUE(Until([&] { return castle->QueuedOrders() == 0; }, 0.3)) << "the order was ready at once";
}

TEST_F(MainRoadTest, AnUndefendedFortressFallsAndAgainPlaysTheStageOnceMore) {
    OpenMenuAndPickStageOne();
    PassTheIntro();
    ASSERT_TRUE(Until([&] { return Shown(kDefeatAgain); }, 300.0)) << "the defeat popup shows";
    EXPECT_FALSE(DataUtility::RoammingData().MapUserRomaingData().IsUnlocked(DifficultyType::NORMAL, 1));
    engine::Handle<engine::GameObject> oldBattle(BattlefieldController::Instance()->gameObject());

    ASSERT_TRUE(input->Click(kDefeatAgain));
    ASSERT_TRUE(Until([&] { return !oldBattle && BattlefieldController::Instance(); }, 5.0))
        << "a new battle scene";
    EXPECT_EQ(ActiveScene(), "Battle");
    EXPECT_EQ(BattlefieldController::StageIndex, 1);
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::NORMAL));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    PassTheIntro();
}

TEST_F(MainRoadTest, AnOlympusStageIsPlayedToItsResultAndContinueLeadsBackToMountOlympus) {
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(2);
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0));
    SkipTheIntroVideo();
    // Most of the stage's coins were won earlier in this window: a short hunt is left.
    PanelOlympus::SetMaxCoinDrop(0, 8);
    const int budget = PanelOlympus::GetMaxCoinDrop(0);
    ASSERT_EQ(budget, 8);
    OpenTheModeChoice();
    ASSERT_TRUE(input->Click(kOlympusCard));
    ASSERT_TRUE(Until([&] { return Shown(kOlympusEntry); }, 2.0)) << "Mount Olympus opens";
    input->Frames(30);
    ASSERT_TRUE(input->Click(kOlympusEntry));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 2.0));
    EXPECT_EQ(BattlefieldController::ModeIndex, static_cast<int>(GameModeType::Olympus));
    EXPECT_EQ(BattlefieldController::StageIndex, 0);
    // The Olympus stages open with their god's intro.
    PassTheIntro();

    bool ended = false;
    for (int decision = 0; decision < 600 && !ended; ++decision) {  // 300 s of battle at most
        PlayOneDecision();
        input->Frames(30);
        ended = Shown(kOlympusContinue);
    }
    ASSERT_TRUE(ended) << "the Olympus result shows; battle time " << BattlefieldController::Instance()->TimeElapsed();
    const int coins = BattlefieldController::Instance()->CollectedCoin();
    EXPECT_GT(coins, 0) << "the player's troops picked coins up";
    EXPECT_LE(coins, budget) << "never more than the card promised";
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), std::max(0, budget - coins)) << "the won coins leave the budget";

    input->Frames(30);
    ASSERT_TRUE(input->Click(kOlympusContinue));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Menu"; }, 5.0));
    input->Frames(2);
    if (budget - coins > 0)
        EXPECT_TRUE(Until([&] { return Shown(kOlympusEntry); }, 2.0)) << "back on Mount Olympus";
    else
        EXPECT_TRUE(Until([&] { return Shown(kFight); }, 2.0)) << "back home";
}

}  // namespace
