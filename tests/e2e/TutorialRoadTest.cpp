#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/Tutorial.h"
#include "game/ui/Cinematic.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kFight = "HomeCanvas/PanelHome/Button - Fight";
const std::string kCampaignCard = "ModesCanvas/PanelModeSelection/Button - Campaign";
const std::string kMapContent = "Canvas/PanelMapView/Scroll View/Viewport/Content/";
const std::string kUnitView = "CharViewCanvas/PanelCharView";
const std::string kUnitViewBack = kUnitView + "/Button - Back";
const std::string kJoystick = "BattleUI/Steering/Joystick";
const std::string kVictoryContinue = "BattleUI/Results/PopupVictory/Box/Button - Continue";
const std::string kDefeatAgain = "BattleUI/Results/PopupDefeat/Box/Button - Again";

engine::Rect ScreenRectOf(const engine::Handle<engine::RectTransform>& h) {
    engine::RectTransform* r = h.Get();
    return r ? r->ScreenRect() : engine::Rect{};
}

// The tutorial as a new player meets it: headless, over a fresh data folder, answering each step
// only where its frame points (or as its words ask, for a swipe, the joystick or a tap anywhere).
class TutorialRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    bool PlaysTutorial() const override { return true; }
    void SetUp() override {
        PlayerRoadFixture::SetUp();
        Cinematic::isShowedFirstTime = false;
        data = BaseData::Instance().GetDataFromResources<TutorialScriptableObject>(
            PathObjectConstants::GetTutorialData(), true);
        ASSERT_TRUE(data && data->steps.size() == 23u);
    }
    void TearDown() override {
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        Cinematic::isShowedFirstTime = false;
        PlayerRoadFixture::TearDown();
    }

    int Checkpoint() { return DataUtility::RoammingData().tutorialCheckpoint; }

    // The step whose words the speech body shows while a step is on screen; -1 with none.
    int ShownStep() {
        Tutorial* runner = Tutorial::Instance();
        if (!runner || !Tutorial::IsDoing()) return -1;
        engine::RectTransform* body = runner->bodyPart.Get();
        engine::Text* text = runner->textBody.Get();
        if (!body || !body->gameObject()->activeInHierarchy() || !text) return -1;
        for (int i = 0; i < static_cast<int>(data->steps.size()); ++i)
            if (text->text == GameLocalize::GetText("TUT_STEP_" + std::to_string(i + 1))) return i;
        return -1;
    }

    // Waits for step `i` to show, playing `meanwhile` every half second while no step holds the
    // screen; then lets the frame and body finish appearing, as a player reads before tapping.
    bool AwaitStep(int i, double seconds, const std::function<void()>& meanwhile = {}) {
        int frame = 0;
        const bool shown = Until([&] {
            if (ShownStep() == i) return true;
            if (meanwhile && !Tutorial::IsDoing() && ++frame % 30 == 0) meanwhile();
            return false;
        }, seconds);
        if (shown) input->Frames(45);
        return shown;
    }

    // Whatever the step points at is there, framed, and not hidden behind the speech body.
    void CheckPlacement(int i) {
        const TutorialStep& step = data->steps[static_cast<std::size_t>(i)];
        Tutorial* runner = Tutorial::Instance();
        ASSERT_NE(runner, nullptr);
        if (step.targetButton.find('/') == std::string::npos) return;
        engine::GameObject* target = Find(step.targetButton);
        ASSERT_NE(target, nullptr) << "step " << i << " finds no " << step.targetButton;
        ASSERT_TRUE(target->activeInHierarchy()) << "step " << i << " points at the hidden " << step.targetButton;
        auto* rect = target->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << step.targetButton;
        const engine::Rect control = rect->ScreenRect();
        const engine::Rect frame = ScreenRectOf(runner->background);
        EXPECT_TRUE(frame.Contains(control.center()) && frame.width >= control.width && frame.height >= control.height)
            << "step " << i << ": the frame (" << frame.x << ", " << frame.y << ", " << frame.width << " x "
            << frame.height << ") sits on " << step.targetButton << " (" << control.x << ", " << control.y << ", "
            << control.width << " x " << control.height << ")";
        EXPECT_FALSE(ScreenRectOf(runner->bodyPart).Contains(control.center()))
            << "step " << i << ": the speech body covers " << step.targetButton;
        const engine::Vector2 arrow = ScreenRectOf(runner->arrow).center();
        EXPECT_FALSE(control.Contains(arrow)) << "step " << i << ": the arrow stands beside the control, not on it";
        EXPECT_TRUE(engine::Rect(0, 0, engine::Screen::width(), engine::Screen::height()).Contains(arrow))
            << "step " << i << ": the arrow is on screen";
    }

    // Answers the step as its words ask: a tap on the frame, a swipe, the joystick, a tap anywhere.
    void Answer(int i) {
        const TutorialStep& step = data->steps[static_cast<std::size_t>(i)];
        const engine::Vector2 screen = engine::Screen::size();
        if (step.targetButton == "ANYWHERE") {
            input->Tap(screen * 0.5f);
        } else if (step.targetButton == "SWIPE_SCREEN_SIDEWAYS") {
            input->Drag({screen.x * 0.7f, screen.y * 0.55f}, {screen.x * 0.3f, screen.y * 0.55f});
        } else if (step.targetButton == "MOVE_GAMEPAD_JOYSTICK") {
            engine::GameObject* pad = Find(kJoystick);
            ASSERT_TRUE(pad && pad->activeInHierarchy()) << "the joystick shows";
            const engine::Vector2 at = pad->GetComponent<engine::RectTransform>()->ScreenRect().center();
            input->Drag(at, at + engine::Vector2{120.0f, 0.0f}, 120);
        } else {
            input->Tap(ScreenRectOf(Tutorial::Instance()->background).center());
        }
    }

    // One step of the road: awaited, checked, answered, done.
    void PlayStep(int i, double seconds, const std::function<void()>& meanwhile = {}) {
        ASSERT_TRUE(AwaitStep(i, seconds, meanwhile))
            << "step " << i << " (" << data->steps[static_cast<std::size_t>(i)].description << ") never shows; "
            << "checkpoint " << Checkpoint() << ", shown " << ShownStep();
        ASSERT_NO_FATAL_FAILURE(CheckPlacement(i));
        ASSERT_NO_FATAL_FAILURE(Answer(i));
        ASSERT_TRUE(Until([&] { return ShownStep() != i; }, 5.0)) << "step " << i << " ends with its answer";
    }

    // Escape while a step shows: the screen under it stays as it is.
    void EscapeClosesNothing(const std::string& panel) {
        ASSERT_TRUE(Shown(panel));
        input->PressKey(engine::KeyCode::Escape);
        input->Frames(30);
        EXPECT_TRUE(Shown(panel)) << "Escape closed " << panel << " under a step";
        EXPECT_TRUE(Tutorial::IsDoing());
    }

    void OpenTheMenu() {
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        input->Frames(2);
        ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 3.0)) << "the menu's loading panel closes";
        ASSERT_NO_FATAL_FAILURE(SkipTheIntroVideo());
    }

    Castle* PlayerCastle() {
        BattlefieldController* battle = BattlefieldController::Instance();
        TeamManager* own = battle ? battle->PlayerTeamManager.Get() : nullptr;
        return own ? own->MainCastle() : nullptr;
    }
    // Between lessons: two hunters for food and a few swordsmen in the field, as the lessons ask.
    void KeepTheArmy() {
        Castle* castle = PlayerCastle();
        if (!castle || castle->QueuedOrders() > 0) return;
        std::string path;
        if (castle->CountTroopsByName(AllTroopName::Hunter, true) < 2) path = SpawnButtonPath("Hunter");
        if (path.empty() && castle->CountTroopsByName(AllTroopName::SwordMan, true) < 3)
            path = SpawnButtonPath("SwordMan");
        if (!path.empty()) input->Click(path);
    }

    // A new player from the first menu to `last` (not answered): home, stage 1 and the battle's
    // lessons before it.
    void PlayFirstBattleTo(int last) {
        ASSERT_NO_FATAL_FAILURE(OpenTheMenu());
        ASSERT_NO_FATAL_FAILURE(PlayStep(0, 5.0));
        ASSERT_TRUE(AwaitStep(1, 3.0)) << "the map's stage 1 step";
        ASSERT_NO_FATAL_FAILURE(EscapeClosesNothing(kMapContent + "Stage 1"));
        ASSERT_NO_FATAL_FAILURE(CheckPlacement(1));
        ASSERT_NO_FATAL_FAILURE(Answer(1));
        ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 2.0)) << "stage 1 plays at once";
        EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::NORMAL));
        ASSERT_NO_FATAL_FAILURE(PassTheIntro());
        for (int i = 2; i < last; ++i) {
            const std::function<void()> meanwhile = (i == 7 || i >= 11) ? std::function<void()>([this] { KeepTheArmy(); })
                                                            : std::function<void()>();
            ASSERT_NO_FATAL_FAILURE(PlayStep(i, 90.0, meanwhile));
        }
        ASSERT_TRUE(AwaitStep(last, 90.0)) << "step " << last << " shows";
    }

    void WinTheBattle() {
        bool won = false;
        for (int decision = 0; decision < 500 && !won; ++decision) {
            PlayOneDecision();
            input->Frames(30);
            won = Shown(kVictoryContinue);
            ASSERT_FALSE(Shown(kDefeatAgain)) << "lost the battle at decision " << decision;
        }
        ASSERT_TRUE(won) << "the victory popup shows";
        ASSERT_TRUE(input->Click(kVictoryContinue));
        ASSERT_TRUE(Until([&] { return ActiveScene() == "Menu"; }, 5.0)) << "continue leads back to the menu";
        input->Frames(2);
        ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 3.0));
    }

    int AnalyticsCount(const std::string& event) {
        std::ifstream file(dataDir() + "/" + GameAnalytics::kLogFileName);
        int n = 0;
        for (std::string line; std::getline(file, line);)
            if (line.find("\"" + event + "\"") != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<TutorialScriptableObject> data;
};

TEST_F(TutorialRoadTest, ANewPlayerIsLedFromHomeThroughTheFirstTwoBattlesToTheBookLesson) {
    ASSERT_NO_FATAL_FAILURE(PlayFirstBattleTo(12));
    ASSERT_NO_FATAL_FAILURE(PlayStep(12, 5.0));
    EXPECT_TRUE(Until([&] { return Checkpoint() == 13; }, 1.0)) << "the first battle's lessons are done";
    ASSERT_NO_FATAL_FAILURE(WinTheBattle());

    // Home again: the freed bowman opens on his skills, one is raised.
    EXPECT_EQ(Checkpoint(), 13);
    ASSERT_NO_FATAL_FAILURE(PlayStep(13, 10.0));
    ASSERT_TRUE(AwaitStep(14, 5.0)) << "the skill step";
    ASSERT_NO_FATAL_FAILURE(EscapeClosesNothing(kUnitView));
    ASSERT_NO_FATAL_FAILURE(CheckPlacement(14));
    const std::int64_t exp = DataUtility::RoammingData().Exp();
    ASSERT_NO_FATAL_FAILURE(Answer(14));
    ASSERT_TRUE(Until([&] { return Checkpoint() == 15; }, 3.0)) << "the skill upgrade stores 15";
    EXPECT_TRUE(Until([&] { return DataUtility::RoammingData().Exp() < exp; }, 1.0)) << "the upgrade is paid";

    // BACK, as the words say; then Fight opens the map, whose stage 2 still plays at once.
    input->Frames(30);
    ASSERT_TRUE(input->Click(kUnitViewBack));
    ASSERT_NO_FATAL_FAILURE(PlayStep(15, 5.0));
    ASSERT_NO_FATAL_FAILURE(PlayStep(16, 5.0));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 2.0)) << "stage 2 plays at once";
    EXPECT_EQ(BattlefieldController::StageIndex, 2);

    // The second battle: swordsmen early, two of them fall, then the book lesson.
    ASSERT_NO_FATAL_FAILURE(PlayStep(17, 30.0));
    EXPECT_TRUE(Until([&] { return Checkpoint() == 18; }, 1.0)) << "from here a stage opens its popup";
    ASSERT_NO_FATAL_FAILURE(PlayStep(18, 120.0, [this] { KeepTheArmy(); }));
    ASSERT_NO_FATAL_FAILURE(PlayStep(19, 5.0));
    EXPECT_GE(DataUtility::RoammingData().GetMagicBookQuantity(MagicBookType::DeerhornsArtemis), 1)
        << "a book to learn with";
    ASSERT_NO_FATAL_FAILURE(PlayStep(20, 5.0));
    EXPECT_TRUE(Until([&] { return Checkpoint() == 21; }, 1.0)) << "the book lesson is done";

    DataUtility::FinishWrites();
    EXPECT_EQ(AnalyticsCount(GameAnalytics::kTutorialBegin), 1);
    EXPECT_EQ(AnalyticsCount(GameAnalytics::kTutorialComplete), 0) << "two steps are left for stage 5";
}

// A player who quits the first battle in the middle of its lessons finds no lesson on the menu;
// the next battle takes the lessons up again where the last checkpoint left them.
class TutorialQuitTest : public TutorialRoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialQuitTest, AFirstBattleLeftMidLessonShowsNoLessonOnTheMenuButInTheNextBattle) {
    const int quitAt = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayFirstBattleTo(quitAt));
    const int checkpoint = Checkpoint();
    ASSERT_GE(checkpoint, 2);
    ASSERT_LE(checkpoint, quitAt);

    NewRun();
    Cinematic::isShowedFirstTime = false;  // a new process
    ASSERT_NO_FATAL_FAILURE(OpenTheMenu());
    EXPECT_EQ(Checkpoint(), checkpoint);
    const bool lessonOnTheMenu = Until([&] { return Tutorial::IsDoing() || ShownStep() >= 0; }, 6.0);
    EXPECT_FALSE(lessonOnTheMenu) << "step " << ShownStep() << " shows on the menu";
    ASSERT_TRUE(Shown(kFight));

    // Nothing holds the menu: Fight opens the mode choice as for any player.
    ASSERT_TRUE(input->Click(kFight));
    ASSERT_TRUE(Until([&] { return Shown(kCampaignCard); }, 2.0)) << "the mode choice opens";
    ASSERT_TRUE(input->Click(kCampaignCard));
    ASSERT_TRUE(Until([&] { return Shown(kMapContent + "Stage 1"); }, 2.0));
    input->Frames(30);
    ASSERT_TRUE(input->Click(kMapContent + "Stage 1"));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 2.0)) << "stage 1 plays at once";
    ASSERT_NO_FATAL_FAILURE(PassTheIntro());
    EXPECT_TRUE(AwaitStep(checkpoint, 120.0, [this] { KeepTheArmy(); }))
        << "the battle takes the lessons up again at step " << checkpoint;
}

INSTANTIATE_TEST_SUITE_P(WhileItsStepWaits, TutorialQuitTest, ::testing::Values(3, 8, 11),
                         [](const ::testing::TestParamInfo<int>& p) { return "Step" + std::to_string(p.param); });

}  // namespace
