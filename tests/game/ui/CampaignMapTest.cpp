/*
 * Loads the real menu scene over a player record and checks what the campaign map draws, how it
 * scrolls and how a stage starts a battle. A test fills the record first and then calls OpenMenu,
 * because the map is drawn from the record when it opens. OpenMenu goes through the mode choice
 * and leaves the map in a field that the other helpers read. The chosen stage, mode and difficulty
 * are static values that outlive a scene, so TearDown resets them for the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/Log.h"
#include "game/ui/MenuUIController.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelMapView.h"
#include "game/ui/PanelModeSelection.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kContent = "Canvas/PanelMapView/Scroll View/Viewport/Content/";

// A missing image or sprite gives an empty name, so the comparison fails with a readable message
// instead of a null access.
std::string SpriteOf(const MapButtonUI* b) { return b->img && b->img->sprite ? b->img->sprite->name : ""; }

// The menu scene as the game ships it, over a record that a test fills before the scene loads.
class CampaignMapTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        // Unloading drops the record held in memory, so the test does not go on with the one an
        // earlier test filled.
        DataUtility::Unload();
        Log::isShowLog = false;
    }
    void TearDown() override {
        // -1 stands for no selection. The click test relies on it to tell that a locked stage
        // started nothing.
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        MenuUIController::OpenOlympusOnAwake = false;
        DataUtility::Unload();
        Log::isShowLog = true;
        hellas::test::ForgetTutorialSteps();
        EngineFixture::TearDown();
    }
    // Returns a reference into the live data, so a win recorded here is what the map reads the
    // next time it opens.
    MapUserRomaingData& Record() { return DataUtility::RoammingData().MapUserRomaingData(); }
    void OpenMenu() {
        // A player back for more: the first-run intro would cover the map.
        DataUtility::RoammingData().totalTimePlayed = 60.0;
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        Step();
        MenuUIController* menu = MenuUIController::Instance();
        map = menu ? menu->panelMapView.Get() : nullptr;
        ASSERT_NE(map, nullptr);
        // The map is behind the campaign card of the mode choice, which home's Fight opens.
        ASSERT_TRUE(menu->panelModeSelection);
        menu->panelModeSelection->OpenCampaign();
        ASSERT_TRUE(map->gameObject()->activeInHierarchy());
        // 53 stages are joined by 52 segments, so the segment at index i runs from stage i + 1 to
        // stage i + 2.
        ASSERT_EQ(map->maps.size(), 53u);
        ASSERT_EQ(map->mapLines.size(), 52u);
    }
    // Stages count from 1 and the list from 0, so the valid range is 1 to 53. The index is not
    // checked here.
    MapButtonUI* Button(int stage) const { return map->maps[static_cast<std::size_t>(stage - 1)].Get(); }
    engine::ScrollRect* Scroll() const { return map->GetComponentInChildren<engine::ScrollRect>(true); }
    std::string ActiveScene() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }

    PanelMapView* map = nullptr;
};

struct Drawn {
    int stage;
    std::string sprite;
    int stars;
    bool playable;
};

// Compares one button with its expected look. Being playable decides three things together:
// CanPlay, the level object and the holders of the stars. The stars that are lit are counted
// separately.
void ExpectDrawn(const MapButtonUI* b, const Drawn& want) {
    SCOPED_TRACE("stage " + std::to_string(want.stage));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Stage(), want.stage);
    EXPECT_EQ(SpriteOf(b), want.sprite);
    EXPECT_EQ(b->CanPlay(), want.playable);
    EXPECT_EQ(b->stageLevelGo->activeSelf(), want.playable);
    int stars = 0;
    for (const auto& s : b->stars) {
        // The holder follows playable and not the star itself: a new player's stage 1 has its
        // holders on with 0 stars lit.
        EXPECT_EQ(s->parent()->activeSelf(), want.playable);
        // Counted by visibility in the scene, so a star under a switched-off holder adds nothing,
        // whatever its own flag says.
        stars += s->activeInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(stars, want.stars);
    EXPECT_EQ(b->stageLb->text, "STAGE " + std::to_string(want.stage));
}

}  // namespace

TEST_F(CampaignMapTest, ANewPlayerHasOnlyStageOneOpenAndEveryPathLocked) {
    OpenMenu();
    ExpectDrawn(Button(1), {1, "MapStage_Current", 0, true});
    // Samples the stages right after the open one, one from the middle and the last.
    for (int stage : {2, 3, 27, 53}) ExpectDrawn(Button(stage), {stage, "MapStage_Locked", 0, false});
    for (const MapLine& line : map->mapLines)
        for (const auto& dot : line.lines) EXPECT_EQ(dot->color, map->lockColor);
    EXPECT_FLOAT_EQ(Scroll()->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(CampaignMapTest, WonStagesShowTheirHighestDifficultyAndTheNextStageOpens) {
    // UnlockMapTo wins every stage up to the given one, while UnlockMap wins a single stage.
    // Stages 1 to 5 are therefore won on easy, 1 to 3 also on normal, and 2 and 9 on hard.
    Record().UnlockMapTo(DifficultyType::EASY, 5);
    Record().UnlockMapTo(DifficultyType::NORMAL, 3);
    Record().UnlockMap(DifficultyType::HARD, 2);
    Record().UnlockMap(DifficultyType::HARD, 9);  // won on hard alone, past the others
    OpenMenu();
    // The highest difficulty won picks the sprite and the stars: easy 1, normal 2, hard 3. Stage 8
    // is open without a win because it lies below stage 9, the highest one won. Stage 10 is open
    // as the one after it, and from 11 on the stages are locked.
    const std::vector<Drawn> table = {
        {1, "MapStage_Normal", 2, true}, {2, "MapStage_Hard", 3, true},   {3, "MapStage_Normal", 2, true},
        {4, "MapStage_Easy", 1, true},   {5, "MapStage_Easy", 1, true},   {6, "MapStage_Current", 0, true},
        {8, "MapStage_Current", 0, true}, {9, "MapStage_Hard", 3, true},  {10, "MapStage_Current", 0, true},
        {11, "MapStage_Locked", 0, false}, {53, "MapStage_Locked", 0, false},
    };
    for (const Drawn& want : table) ExpectDrawn(Button(want.stage), want);
    // This is the highest stage won and not the number of wins: six stages are won here, yet the
    // value is 9.
    EXPECT_EQ(map->UnlockedLevels(), 9);
    // The segments at index 0 to 8 take the unlocked colour. The last of them leads from stage 9
    // to stage 10, the furthest open stage.
    for (std::size_t i = 0; i < map->mapLines.size(); ++i)
        EXPECT_EQ(map->mapLines[i].lines.front()->color, i < 9 ? map->unlockColor : map->lockColor) << "segment " << i;
    // The position is the highest stage won divided by the number of segments.
    EXPECT_FLOAT_EQ(Scroll()->horizontalNormalizedPosition(), 9.0f / 52.0f);
}

TEST_F(CampaignMapTest, WithEveryStageWonTheScrollStopsAtTheEnd) {
    Record().UnlockMapTo(DifficultyType::NORMAL, 53);
    OpenMenu();
    // 53 / 52 would lie beyond the end, so the position is held at 1.
    EXPECT_FLOAT_EQ(Scroll()->horizontalNormalizedPosition(), 1.0f);
    ExpectDrawn(Button(53), {53, "MapStage_Normal", 2, true});
}

TEST_F(CampaignMapTest, TheMenuOpensBehindAShortLoadingPanel) {
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    Step();
    PanelController* panels = PanelController::Instance();
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->IsLoadingShown());
    // The panel is still up after 0.45 seconds and gone by about 1.05. The 1.1 second waits in the
    // other tests rest on this.
    StepSeconds(0.45);
    EXPECT_TRUE(panels->IsLoadingShown());
    StepSeconds(0.6);
    EXPECT_FALSE(panels->IsLoadingShown());
}

TEST_F(CampaignMapTest, BackFromOlympusTheFlagIsTakenAndNoLoadingShows) {
    // Set before the scene loads, because the menu takes the flag while it starts and clears it.
    MenuUIController::OpenOlympusOnAwake = true;
    OpenMenu();
    EXPECT_FALSE(MenuUIController::OpenOlympusOnAwake);
    EXPECT_FALSE(PanelController::Instance()->IsLoadingShown());
}

TEST_F(CampaignMapTest, CampaignAndOlympusStartsSetTheSelectionAndLoadTheBattle) {
    struct Case {
        bool olympus;
        int stage, difficulty, mode;
    };
    // A campaign start uses mode 0 with the difficulty given. An Olympus start uses mode 1 and has
    // no difficulty, so -1 is expected.
    for (Case c : {Case{false, 12, 2, 0}, Case{false, 1, 0, 0}, Case{true, 3, -1, 1}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // The menu is loaded again for each case, since the one before ended in the battle scene.
        OpenMenu();
        StepSeconds(1.1);  // the menu's own loading panel has hidden itself
        MenuUIController* menu = MenuUIController::Instance();
        if (c.olympus)
            menu->PlayOlympus(c.stage);
        else
            menu->PlayGame(c.stage, static_cast<DifficultyType>(c.difficulty));
        EXPECT_EQ(BattlefieldController::StageIndex, c.stage);
        EXPECT_EQ(BattlefieldController::ModeIndex, c.mode);
        EXPECT_EQ(BattlefieldController::DifficultyIndex, c.difficulty);
        // It stays up until the scene changes.
        EXPECT_TRUE(PanelController::Instance()->IsLoadingShown());
        // The scene changes in this step and not inside the start call, which is why the loading
        // panel could still be checked above.
        Step();
        EXPECT_EQ(ActiveScene(), "Battle");
    }
}

TEST_F(CampaignMapTest, ClickingStageOneStartsItOnNormalAndALockedStageDoesNothing) {
    OpenMenu();
    StepSeconds(1.1);  // the loading panel has gone
    hellas::test::InputScript input(world(), fixedDt);
    // The assertion makes sure that the click reached the button, so the checks below prove a
    // refusal and not a missed press.
    ASSERT_TRUE(input.Click(kContent + "Stage 2"));
    input.Frames(2);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(BattlefieldController::StageIndex, -1);

    ASSERT_TRUE(input.Click(kContent + "Stage 1"));
    input.Frames(2);
    EXPECT_EQ(ActiveScene(), "Battle");
    EXPECT_EQ(BattlefieldController::StageIndex, 1);
    EXPECT_EQ(BattlefieldController::ModeIndex, 0);
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::NORMAL));
}

TEST_F(CampaignMapTest, TheMapScrollsByDragAndByTheWheel) {
    OpenMenu();
    StepSeconds(1.1);
    engine::ScrollRect* scroll = Scroll();
    hellas::test::InputScript input(world(), fixedDt);
    // Dragging 600 pixels to the left pulls later stages into view, which raises the normalized
    // position.
    input.Drag({900, 500}, {300, 500});
    // Thirty frames let movement left over from the drag run on before the position is taken as
    // the base for the wheel.
    input.Frames(30);
    const float dragged = scroll->horizontalNormalizedPosition();
    EXPECT_GT(dragged, 0.02f);

    // The pointer is placed over the map first, because the wheel acts on what lies under it.
    input.MoveMouse({700, 400});
    engine::Input::InjectScroll({0, -3});
    input.Frames(2);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), dragged);
}

TEST_F(CampaignMapTest, ReopeningWithoutProgressKeepsTheButtonsAsDrawn) {
    Record().UnlockMapTo(DifficultyType::NORMAL, 2);
    OpenMenu();
    map->Close();
    // Stage 1 won on hard leaves the highest won stage at 2: the map is not drawn again.
    Record().UnlockMap(DifficultyType::HARD, 1);
    map->Open();
    EXPECT_EQ(SpriteOf(Button(1)), "MapStage_Normal");
    map->Close();
    // A win on stage 3 raises the highest stage from 2 to 3, so the map is drawn again. Only now
    // does the earlier hard win on stage 1 appear, and stage 4 opens.
    Record().UnlockMap(DifficultyType::NORMAL, 3);
    map->Open();
    EXPECT_EQ(SpriteOf(Button(1)), "MapStage_Hard");
    EXPECT_EQ(SpriteOf(Button(4)), "MapStage_Current");
}

TEST_F(CampaignMapTest, TheMenuMusicStartsInTheFirstFrame) {
    // OpenMenu steps a single frame after the load, so the music has to be set by the end of that
    // frame.
    OpenMenu();
    GameAudioManager* audio = GameAudioManager::Current();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->musicAudioSource && audio->musicAudioSource->clip);
    EXPECT_EQ(audio->musicAudioSource->clip->name, MenuUIController::MenuMusic);
}

// The map fills any window: stage 1 and the stages after it stay on screen, above the bottom
// and below the top edge, at every shape of window.
TEST_F(CampaignMapTest, AtAnyWindowSizeTheFirstStagesAreOnScreenAndStageOneCanBeClicked) {
    struct Size {
        int w, h;
    };
    // The shapes run from nearly square through very wide to portrait.
    for (Size size : {Size{800, 600}, Size{1280, 720}, Size{2560, 1080}, Size{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // Set before the menu loads, so that the scene is laid out at this size from its first
        // frame.
        engine::Screen::SetResolution(size.w, size.h, false);
        OpenMenu();
        StepSeconds(1.1);
        for (int stage : {1, 2, 3}) {
            auto at = engine::EventSystem::ScreenPointOf(*Button(stage)->gameObject());
            ASSERT_TRUE(at.has_value()) << "stage " << stage;
            EXPECT_GT(at->x, 0.0f);
            EXPECT_LT(at->x, static_cast<float>(size.w));
            // The stages must keep clear of the edges by a share of the height: at 800x600, y has
            // to lie between 30 and 540.
            EXPECT_GT(at->y, 0.05f * static_cast<float>(size.h));
            EXPECT_LT(at->y, 0.9f * static_cast<float>(size.h));
        }
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kContent + "Stage 1"));
        input.Frames(2);
        EXPECT_EQ(ActiveScene(), "Battle");
        // Cleared so that the next size does not begin with the stage chosen here.
        BattlefieldController::StageIndex = -1;
    }
    // The resolution outlives the scene, so it is set back for the tests that follow.
    engine::Screen::SetResolution(1920, 1080, false);
}
