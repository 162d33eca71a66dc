/*
 * Drives the tutorial's step rules, reached through ITutorialRules::Current(), in a built battle
 * and in the shipped menu. A Tutorial runner hosts their coroutines: the tests start a wait, a
 * camera glide or the joystick lesson on it, step game time, and read from the routine handle
 * whether it has ended. The runner's tempFocusingTroop links two halves of a lesson, since a wait
 * stores the troop it found and a later special target selects or opens that troop and clears the
 * field. The table of wait cases runs through one parameterized test, while rules with stages or
 * side effects have tests of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/SlingCamera.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/defs/MagicBookType.h"
#include "game/panels/ITutorialRules.h"
#include "game/panels/Tutorial.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelCharView.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/BattleHudFixture.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"

namespace hellas::test {
namespace {

// A runner with only what the rules reach: an overlay whose image catches input, a speech body
// and a hand hint, all hidden. The scene's own runner when one is loaded.
Tutorial* BareRunner() {
    if (Tutorial* scene = Tutorial::Instance()) return scene;
    auto* go = engine::GameObject::Create("Tutorial");
    // The object stays inactive while its parts are wired and is switched on last, so the runner
    // is first active with its references in place.
    go->SetActive(false);
    auto* runner = go->AddComponent<Tutorial>();
    auto* overlay = engine::GameObject::Create("Overlay", go);
    // Hidden on its own account, so it stays hidden when the parent is activated below.
    overlay->SetActive(false);
    runner->overlay.Reset(overlay);
    runner->overlayImage.Reset(overlay->AddComponent<engine::Image>());
    runner->bodyPart.Reset(engine::GameObject::Create("Body", go)->AddComponent<engine::RectTransform>());
    runner->leftHandThumb.Reset(engine::GameObject::Create("LeftHandThumb", go));
    runner->leftHandThumb->SetActive(false);
    go->SetActive(true);
    return runner;
}

// Starts a wait for the named condition on the runner. If the returned handle is already not
// running, the condition let the step through without waiting a frame.
engine::RoutineHandle Await(Tutorial* runner, const std::string& condition) {
    TutorialStep step;
    step.awakeCondition = condition;
    return runner->StartCoroutine(ITutorialRules::Current()->AwaitCondition(*runner, step));
}

// The installed step rules over the battle fixture, with a bare runner: its overlay (an image
// that catches input), speech body and hand hint, and a record past every step, so the runner's
// own routine shows nothing.
class TutorialGameRulesTest : public BattleHudFixture {
public:
    void SetUp() override {
        // Set ahead of the base SetUp, so the choice is in place while the battle is built.
        gameTroopKinds = true;
        BattleHudFixture::SetUp();
        DataUtility::Unload();
        // Written before the runner is made, because its own routine goes by this record.
        DataUtility::RoammingData().SetCompleteTutorial(1000);
        runner = BareRunner();
        Step();
        ASSERT_NE(Rules(), nullptr) << "the menus install the rules";
    }
    void TearDown() override {
        BattleHudFixture::TearDown();
        DataUtility::Unload();
    }

    static ITutorialRules* Rules() { return ITutorialRules::Current(); }
    // The qualifier is needed: inside the class the bare name finds this one-argument member and
    // hides the free function.
    engine::RoutineHandle Await(const std::string& condition) { return test::Await(runner, condition); }
    bool Overlay() const { return runner->overlay->activeSelf(); }

    // One of the game's troop kinds from the unit manager's own pool, where its searches look.
    // It stands and strikes no one, so only the test moves or hurts it.
    Troop* Kind(const std::string& name, std::uint8_t team, const engine::Vector3& at = {}, float hitPoint = 1000) {
        UnitBattleStats stats = Stats(hitPoint, 0.0f);
        stats.movementSpeed = 0.0f;
        // Team, talents and stats are set in the callback ahead of Init(), so the troop is
        // initialised with the test's values and not those of its kind.
        Troop* troop = troopPool->Pool(name, at, engine::Quaternion::identity, {}, [&](Troop* t) {
            t->SetTeamIndex(team);
            t->SetTalentsLevel({});
            t->SetBattleBaseStats(stats);
            t->Init();
        });
        EXPECT_NE(troop, nullptr) << name;
        // Its destination is where it already stands, so it has nowhere to walk. After a failed
        // pool request the result is null and the test is already marked as failed.
        if (troop) troop->MoveDestination = troop->Position();
        return troop;
    }
    // A battle whose player castle stands at x = -40.
    Castle* Battle(std::int32_t food = 0) {
        AddBattlefield();
        // Player troops and this castle are team 1, enemies team 2. Tests write positions as -40 +
        // d, which puts a troop d units from the castle.
        Castle* castle = AddCastle(1, 5000, {-40, 0, 0});
        castle->ManufacturedFoods = food;
        playerSide->SetMainCastle(castle);
        return castle;
    }
    static float SwordManHitPoint() {
        // Read from the character's config, so the thresholds built on it follow that file.
        return GameDataUtility::LoadCharactersConfig("SwordMan").battleStats.hitPoint;
    }
    static std::int32_t SwordManFood() { return GameDataUtility::LoadCharactersConfig("SwordMan").hudStats.foodCost; }

    // -1 means there is no camera; real positions here run from 0 to 1.
    float Camera() const { return sling ? sling->GetNormalizedPosition() : -1.0f; }

    Tutorial* runner = nullptr;
    SlingCamera* sling = nullptr;  // standing at 0.5 once AddInputPath(true) made it
    // The lambdas of a wait case capture nothing, so these members carry what `before` built over
    // to `meet` and `after`.
    std::vector<Troop*> troops;
    Castle* castle = nullptr;
};

// A condition that waits: not met in the world `before` builds, met once `meet` has run, and
// what it leaves behind checked by `after`.
struct WaitCase {
    const char* condition;
    double phase;  // seconds of game time each half is given
    std::function<void(TutorialGameRulesTest&)> before;
    std::function<void(TutorialGameRulesTest&)> meet;
    std::function<void(TutorialGameRulesTest&)> after;
};

using T = TutorialGameRulesTest;

const std::vector<WaitCase>& WaitCases() {
    // Built on first use, because the suite asks for the number of cases before a test runs.
    // Config is read inside the lambdas, so building the table loads nothing.
    static const std::vector<WaitCase> cases = {
        // Damage over several troops counts together: 0.6 and 1.3 of a swordsman, then the rest.
        {"TWO_SWORDMAN_DEAD", 0.5,
         [](T& t) {
             const float hp = T::SwordManHitPoint();
             t.Battle();
             for (float x : {0.0f, 2.0f}) {
                 t.troops.push_back(t.Kind("SwordMan", 1, {x, 0, 0}));
                 // Registered with the side, whose AllTroopsDamageTaken() is the running total
                 // that `meet` reads.
                 t.playerSide->RegisterTroop(t.troops.back());
             }
             // If a swordsman had 100 hit points, this would deal 60 and then 130. That is 190,
             // short of the 200 two of them have, and `meet` adds exactly the missing 10.
             t.troops[0]->TakeDamage(nullptr, 0.6f * hp, 0);
             t.troops[1]->TakeDamage(nullptr, 1.3f * hp, 0);
         },
         [](T& t) {
             t.troops[0]->TakeDamage(nullptr, 2.0f * T::SwordManHitPoint() - t.playerSide->AllTroopsDamageTaken(), 0);
         },
         {}},
        {"BUYABLE_1_SWORDMAN", 0.5, [](T& t) { t.castle = t.Battle(T::SwordManFood() - 1); },
         [](T& t) { t.castle->ManufacturedFoods = T::SwordManFood(); }, {}},
        // Exactly twice the cost is enough.
        {"BUYABLE_2_SWORDMAN", 0.5, [](T& t) { t.castle = t.Battle(2 * T::SwordManFood() - 1); },
         [](T& t) { t.castle->ManufacturedFoods = 2 * T::SwordManFood(); }, {}},
        {"IN_BATTLE_STAGE_5", 1.5,
         [](T& t) {
             t.Battle();
             // The index is static, so it is set here instead of relying on what an earlier test
             // left.
             BattlefieldController::StageIndex = 4;
         },
         [](T&) { BattlefieldController::StageIndex = 5; }, {}},
        {"AVAILABLE_TWO_SWORDMAN", 0.5,
         [](T& t) {
             t.castle = t.Battle();
             // One swordsman is registered with the castle, which is one too few; `meet` brings
             // the second.
             t.castle->RegisterTroop(t.Kind("SwordMan", 1, {0, 0, 0}));
         },
         [](T& t) { t.castle->RegisterTroop(t.Kind("SwordMan", 1, {2, 0, 0})); }, {}},
        // With no battle, the menu: a statue in its line-up is no bowman yet.
        {"BOWMAN_IS_UNLOCKED", 1.0,
         [](T& t) {
             t.troops.push_back(t.Kind("Bowman", 1));
             // The endless duration keeps the statue from waking by itself during the first phase;
             // `meet` clears the status by hand.
             t.troops[0]->TakeStatus(nullptr, TroopStatus::Stoned, std::numeric_limits<float>::infinity());
         },
         [](T& t) { t.troops[0]->TakenStatus = TroopStatus::None; },
         [](T& t) { EXPECT_EQ(t.runner->tempFocusingTroop.Get(), t.troops[0]); }},
        // The enemy's hoplite is not the player's; the player's is focused and the camera comes home.
        {"PLAYER_HOPLITE_IS_AVAILABLE", 1.0,
         [](T& t) {
             t.sling = t.AddInputPath(true).sling;
             // An enemy of the right kind is present from the start, so a search that ignored
             // teams would end too soon.
             t.Kind("Hoplite", 2, {10, 0, 0});
         },
         [](T& t) { t.troops.push_back(t.Kind("Hoplite", 1, {5, 0, 0})); },
         [](T& t) {
             EXPECT_EQ(t.runner->tempFocusingTroop.Get(), t.troops[0]);
             // The camera starts at 0.5, so anything under 0.45 shows that the glide toward 0 is
             // under way.
             EXPECT_LT(t.Camera(), 0.45f) << "the camera glides toward the player's side";
         }},
        {"PLAYER_HUNTER_IS_AVAILABLE", 1.0, [](T& t) { t.sling = t.AddInputPath(true).sling; },
         [](T& t) { t.troops.push_back(t.Kind("Hunter", 1, {5, 0, 0})); },
         [](T& t) {
             EXPECT_EQ(t.runner->tempFocusingTroop.Get(), t.troops[0]);
             EXPECT_LT(t.Camera(), 0.45f);
         }},
        // 26 units from the player's castle: one enemy a step inside starts the camera toward 0.35.
        {"WAIT_FOR_BOT_ATTACK", 0.5,
         [](T& t) {
             t.sling = t.AddInputPath(true).sling;
             t.Battle();
             // 27 units away is one step outside the range; `meet` moves the same troop to 25.
             t.troops.push_back(t.Kind("SwordMan", 2, {-40 + 27, 0, 0}));
             // A player troop well inside the range, which must not count as the attack.
             t.Kind("SwordMan", 1, {-40 + 3, 0, 0});
         },
         [](T& t) { t.troops[0]->transform().SetPosition({-40 + 25, 0, 0}); },
         [](T& t) { EXPECT_NEAR(t.Camera(), 0.35f, 0.05f); }},
    };
    return cases;
}

// The parameter is an index into WaitCases(), not the case itself.
class TutorialWaitTest : public TutorialGameRulesTest, public ::testing::WithParamInterface<std::size_t> {};

// Runs one case in two halves of equal length: the wait has to survive the first, in the world
// `before` built, and end within the second, after `meet`.
TEST_P(TutorialWaitTest, HoldsUntilItsMomentAndNotBefore) {
    const WaitCase& c = WaitCases()[GetParam()];
    // Zero stats would make thresholds such as twice the hit points come out as 0, and the wait
    // would then fail for a misleading reason.
    ASSERT_GT(SwordManHitPoint(), 0.0f) << "the swordsman's stats file is read";
    ASSERT_GT(SwordManFood(), 0);
    c.before(*this);
    engine::RoutineHandle wait = Await(c.condition);
    StepSeconds(c.phase);
    EXPECT_TRUE(wait.IsRunning()) << "met too soon";
    c.meet(*this);
    StepSeconds(c.phase);
    EXPECT_FALSE(wait.IsRunning()) << "never met";
    if (c.after) c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(Conditions, TutorialWaitTest, ::testing::Range<std::size_t>(0, WaitCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // Underscores are removed because GoogleTest reserves them in test
                             // names: TWO_SWORDMAN_DEAD becomes TWOSWORDMANDEAD.
                             std::string name = WaitCases()[info.param].condition;
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(TutorialGameRulesTest, TheBookIsGivenOnlyWhenNoneIsHeldAndNothingIsAwaited) {
    // Entry 0 of the stock is the book in question and entry 1 another kind. {0, 4} therefore
    // holds none of it and gets one, while {2, 0} keeps its two. `saves` is 1 just where a book
    // was given.
    struct Row {
        std::optional<std::vector<std::int32_t>> stock;
        std::int32_t expected;
        std::size_t saves;
    };
    auto* queue = engine::GameObject::Create("AutoSaveData")->AddComponent<AutoSaveData>();
    const std::vector<Row> rows = {
        {std::nullopt, 1, 1},           // a record that never held a book
        {std::vector<std::int32_t>{0, 4}, 1, 1},
        {std::vector<std::int32_t>{1}, 1, 0},
        {std::vector<std::int32_t>{2, 0}, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // Emptied for each row, so the pending count belongs to this row's call.
        queue->ClearStack();
        PlayerRoammingData& record = DataUtility::RoammingData();
        record.magicBookQtt = row.stock;
        EXPECT_FALSE(Await("GIVE_1_BOOK_IF_NEEDED").IsRunning()) << "no wait, not even a frame";
        EXPECT_EQ(record.GetMagicBookQuantity(MagicBookType::DeerhornsArtemis), row.expected);
        EXPECT_EQ(queue->PendingCount(), row.saves);
        // Skips the rows that have no second entry to compare.
        if (row.stock && row.stock->size() > 1) {
            EXPECT_EQ((*record.magicBookQtt)[1], (*row.stock)[1]) << "other books are left alone";
        }
    }
    EXPECT_FALSE(Await("NO_SUCH_CONDITION").IsRunning()) << "an unknown name waits for nothing";
}

TEST_F(TutorialGameRulesTest, OnlyTheHunterSearchRaisesTheOverlayBeforeItsTroopExists) {
    for (const auto& [condition, raises] : {std::pair{"PLAYER_HUNTER_IS_AVAILABLE", true},
                                            std::pair{"PLAYER_HOPLITE_IS_AVAILABLE", false}}) {
        SCOPED_TRACE(condition);
        // The hunter pass leaves the overlay up, so it is lowered before each search.
        runner->overlay->SetActive(false);
        engine::RoutineHandle wait = Await(condition);
        EXPECT_EQ(Overlay(), raises) << "at once";
        StepSeconds(0.6);
        EXPECT_TRUE(wait.IsRunning());
        EXPECT_EQ(Overlay(), raises);
        // The troop never appears, so the wait would otherwise run on into the next pass.
        runner->StopAllCoroutines();
    }
}

// Follows the wait through its two stages by its log messages, because the handle alone looks the
// same in both. An enemy at 11 units leaves it in the first stage, one at 9 moves it to the
// second, and that enemy's death ends it.
TEST_F(TutorialGameRulesTest, TheBotDeadWaitNeedsAnEnemyToComeNearAndThenToGo) {
    sling = AddInputPath(true).sling;
    Battle();
    Troop* bot = Kind("SwordMan", 2, {-40 + 11, 0, 0});
    // Opened before the wait starts, since the first message is logged at once, before a frame has
    // passed.
    LogCapture log;
    engine::RoutineHandle wait = Await("WAIT_FOR_BOT_DEAD");
    EXPECT_TRUE(log.Contains("Waiting for bot approach"));
    StepSeconds(1.2);
    EXPECT_TRUE(wait.IsRunning()) << "11 units away is not near";
    EXPECT_FALSE(log.Contains("Waiting for bot dead"));

    bot->transform().SetPosition({-40 + 9, 0, 0});
    StepSeconds(1.2);
    EXPECT_TRUE(log.Contains("Waiting for bot dead"));
    EXPECT_TRUE(wait.IsRunning()) << "it still stands near the castle";
    EXPECT_FLOAT_EQ(Camera(), 0.5f) << "the camera waits for the end";

    // Well above the 1000 hit points Kind() gives by default, so one blow kills.
    bot->TakeDamage(nullptr, 5000, 0);
    StepSeconds(1.2);
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_LT(Camera(), 0.45f) << "then it glides back toward 0";
}

TEST_F(TutorialGameRulesTest, ASideSwipeCountsOnlyPast150PixelsLeftAndMovesTheCameraTowardTheEnemy) {
    sling = AddInputPath(true).sling;
    struct Row {
        float releaseX;
        bool counts;
    };
    const engine::Vector2 press{1000, 500};
    // The counted swipe last: its glide goes on after the step.
    for (const Row& row : {Row{1000 - 150, false}, Row{1000 + 400, false}, Row{1000, false}, Row{1000 - 151, true}}) {
        SCOPED_TRACE(row.releaseX);
        // Each row starts from the middle, so movement is measured from 0.5.
        sling->SetNormalizedPosition(0.5f);
        // The release is also 20 pixels off in height, which makes no difference to the result.
        EXPECT_EQ(Rules()->ApplySpecialTarget(*runner, "SWIPE_SCREEN_SIDEWAYS", press, {row.releaseX, 480}),
                  row.counts);
        Step(10);
        if (row.counts) {
            EXPECT_GT(Camera(), 0.6f);
        } else {
            EXPECT_FLOAT_EQ(Camera(), 0.5f);
        }
    }
}

TEST_F(TutorialGameRulesTest, TheCameraGlideSlowsIntoItsTargetAndStopsShortOfIt) {
    sling = AddInputPath(true).sling;
    sling->SetNormalizedPosition(0.0f);
    engine::RoutineHandle glide = runner->StartCoroutine(Rules()->MoveCameraToZone(*runner, 1.0f));
    Step();
    const float first = Camera();
    // Each frame closes frame time x 5 of the distance left.
    EXPECT_NEAR(first, 1.0f - std::pow(1.0f - fixedDt * 5.0f, 2.0f), 1e-3f) << "one step at the start, one a frame";
    StepSeconds(3.0);
    EXPECT_FALSE(glide.IsRunning());
    // The remaining distance shrinks by a share each frame and so never reaches 0 by itself; the
    // glide ends once it is within 0.01.
    EXPECT_LE(std::fabs(Camera() - 1.0f), 0.01f);
    EXPECT_LT(Camera(), 1.0f) << "the exact target is never set";

    // Paused, the glide waits with the battle.
    sling->SetNormalizedPosition(0.0f);
    engine::Time::SetTimeScale(0.0f);
    // One frame has to pass at scale 0 first. The glide takes a step as soon as it starts, and
    // with the previous frame's time it would still move the camera.
    Step();
    glide = runner->StartCoroutine(Rules()->MoveCameraToZone(*runner, 1.0f));
    Step(10);
    EXPECT_FLOAT_EQ(Camera(), 0.0f);
    EXPECT_TRUE(glide.IsRunning());
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TutorialGameRulesTest, WithNoBattleCameraTheGlideEndsAtOnceAndWithNoMenuNothingCoversIt) {
    // This test adds no input path, so there is no sling camera and the routine finishes without
    // waiting a frame.
    EXPECT_FALSE(runner->StartCoroutine(Rules()->MoveCameraToZone(*runner, 1.0f)).IsRunning());
    EXPECT_FALSE(Rules()->InMenuScene());
    EXPECT_FALSE(Rules()->MenuCovered());
}

// Without a controller a troop target still reports success, so the step can go on, but the focus
// is kept. With one, the hunter and hoplite targets select the focused troop and then clear the
// focus.
TEST_F(TutorialGameRulesTest, TroopTargetsSteerTheFocusedTroopWhenThereIsAControllerAndOnlyCountWithout) {
    Troop* hunter = Kind("Hunter", 1, {0, 0, 0});
    for (const char* target : {"PLAYER_HUNTER", "PLAYER_HOPLITE", "CLEAR_SELECTED_TROOP", "ANYWHERE", "Canvas/Gone"}) {
        SCOPED_TRACE(target);
        runner->tempFocusingTroop.Reset(hunter);
        EXPECT_TRUE(Rules()->ApplySpecialTarget(*runner, target, {}, {}));
        EXPECT_EQ(runner->tempFocusingTroop.Get(), hunter) << "with no controller nothing is touched";
    }

    // Added after the first loop, which depends on there being no controller.
    InputPath path = AddInputPath(true);
    Step();
    for (const char* target : {"PLAYER_HUNTER", "PLAYER_HOPLITE"}) {
        SCOPED_TRACE(target);
        // Cleared for each target, so a selection left by the previous one cannot satisfy the
        // check.
        path.input->ClearCurrentSelection();
        runner->tempFocusingTroop.Reset(hunter);
        EXPECT_TRUE(Rules()->ApplySpecialTarget(*runner, target, {}, {}));
        EXPECT_EQ(path.input->SelectedTroop(), hunter);
        EXPECT_FALSE(runner->tempFocusingTroop) << "the target used it";
        // Without a focus there is nothing to select.
        path.input->ClearCurrentSelection();
        // Still true with an empty focus: the step counts as done although nothing gets selected.
        EXPECT_TRUE(Rules()->ApplySpecialTarget(*runner, target, {}, {}));
        EXPECT_EQ(path.input->SelectedTroop(), nullptr);
    }
    path.input->SetSelectionUnit(hunter);
    EXPECT_TRUE(Rules()->ApplySpecialTarget(*runner, "CLEAR_SELECTED_TROOP", {}, {}));
    EXPECT_EQ(path.input->SelectedTroop(), nullptr);
}

// The joystick lesson over the steering path, the player's own troop selected.
class TutorialJoystickTest : public TutorialGameRulesTest {
protected:
    void SetUp() override {
        TutorialGameRulesTest::SetUp();
        path = AddInputPath(true);
        // Both troops belong to the player, so either is a valid pick and the lesson has to tell
        // them apart by which was selected first.
        steered = Kind("SwordMan", 1, {0, 0, 0});
        other = Kind("SwordMan", 1, {4, 0, 0});
        Step();
    }
    engine::RoutineHandle Start() {
        // Raised before the lesson starts, so the check that the overlay is gone at the end has
        // something to prove.
        runner->overlay->SetActive(true);
        TutorialStep step;
        step.targetButton = "MOVE_GAMEPAD_JOYSTICK";
        step.bodyPosition = {-300, 120};
        return runner->StartCoroutine(Rules()->RunJoystickStep(*runner, step));
    }
    // The overlay can be visible and still let the pointer through; this flag decides whether its
    // image takes the input.
    bool Catches() const { return runner->overlayImage->raycastTarget; }

    InputPath path;
    Troop* steered = nullptr;
    Troop* other = nullptr;
};

// Takes the lesson from start to end: it waits for a selection, places the speech body and the
// hand, holds on to the chosen troop, and finishes when that troop is one unit from where it
// stood. The overlay stays visible until then but does not catch input.
TEST_F(TutorialJoystickTest, TheLessonWaitsForASelectionKeepsItAndEndsOnceTheTroopWalkedOneUnit) {
    engine::RoutineHandle lesson = Start();
    EXPECT_FALSE(Catches()) << "the joystick under the overlay takes the pointer";
    Step(5);
    EXPECT_TRUE(lesson.IsRunning()) << "nothing is selected yet";
    path.input->SetSelectionUnit(steered);
    Step();
    EXPECT_TRUE(runner->leftHandThumb->activeSelf()) << "the hand shows while no finger is down";
    // The x and y come from the step's bodyPosition, with z at 0.
    EXPECT_EQ(runner->bodyPart->transform().localPosition(), (engine::Vector3{-300, 120, 0}));

    path.input->SetSelectionUnit(other);
    Step();
    EXPECT_EQ(path.input->SelectedTroop(), steered) << "another selection is undone the next frame";

    engine::Input::InjectMouseButton(0, true);
    Step();
    EXPECT_FALSE(runner->leftHandThumb->activeSelf()) << "a finger on the screen hides the hand";
    engine::Input::InjectMouseButton(0, false);
    Step(2);
    EXPECT_TRUE(runner->leftHandThumb->activeSelf());

    // The troop started at x = 0, so 0.99 falls just short, and exactly 1.0 is enough.
    steered->transform().SetPosition({0.99f, 0, 0});
    Step();
    EXPECT_TRUE(lesson.IsRunning());
    EXPECT_TRUE(Overlay());
    steered->transform().SetPosition({1.0f, 0, 0});
    Step();
    EXPECT_FALSE(lesson.IsRunning());
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(Catches()) << "later steps block the screen again";
}

// A death must neither end the lesson nor leave it holding on to the dead troop: it goes back to
// waiting and adopts the next selection.
TEST_F(TutorialJoystickTest, ASteeredTroopThatDiesGivesWayToThePlayersNextPick) {
    engine::RoutineHandle lesson = Start();
    path.input->SetSelectionUnit(steered);
    Step();
    steered->TakeDamage(nullptr, 1e6f, 0);
    Step(3);
    EXPECT_TRUE(lesson.IsRunning());
    EXPECT_EQ(path.input->SelectedTroop(), nullptr) << "the dead troop is never selected again";

    path.input->SetSelectionUnit(other);
    Step(2);
    EXPECT_EQ(path.input->SelectedTroop(), other) << "the new pick is kept";
    // The distance is counted from where the new pick stood, x = 4, so 5 is one unit.
    other->transform().SetPosition({5.0f, 0, 0});
    Step();
    EXPECT_FALSE(lesson.IsRunning()) << "and its walk ends the lesson";
    EXPECT_TRUE(Catches());
}

// The shipped menu with a runner of the rules' own beside it.
class TutorialMenuRulesTest : public MenuFixture {
protected:
    void OpenMenuWithRunner() {
        // The menu is loaded first, because BareRunner() takes over a runner the scene brings and
        // builds one only if there is none.
        OpenMenu();
        runner = BareRunner();
        Step();
        menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
    }
    // Places count from 0; the bowman test uses place 3. The reference points into the record, so
    // writing through it changes the player's data.
    UnitRoammingData& Unit(int place) { return *(*Record().units)[static_cast<std::size_t>(place)]; }
    Tutorial* runner = nullptr;
    MenuUIController* menu = nullptr;
};

TEST_F(TutorialMenuRulesTest, TheMenuIsCoveredWhileItsLoadingPanelOrTheFirstIntroShows) {
    ITutorialRules* rules = ITutorialRules::Current();
    EXPECT_FALSE(rules->InMenuScene()) << "no menu before it loads";
    for (const bool newPlayer : {false, true}) {
        SCOPED_TRACE(newPlayer ? "new player" : "returning player");
        // The tutorial progress is the same in both passes, so the time played is what sets a new
        // player apart.
        Record().SetCompleteTutorial(25);
        Record().totalTimePlayed = newPlayer ? 0.0 : 60.0;
        // The scene is loaded directly and stepped a single frame, which leaves the loading panel
        // still up for the next checks.
        ASSERT_TRUE(LoadScene("Menu"));
        Step();
        EXPECT_TRUE(rules->InMenuScene());
        EXPECT_TRUE(rules->MenuCovered()) << "the loading panel";
        // By now the loading panel is gone, so whatever still covers the menu is the intro, which
        // a time played of 0 brings up.
        StepSeconds(1.1);
        EXPECT_EQ(rules->MenuCovered(), newPlayer) << "only the intro is left";
    }
}

TEST_F(TutorialMenuRulesTest, TheHomeConditionWaitsWhileAnotherScreenTakesHomesPlace) {
    OpenMenuWithRunner();
    // Home is already shown, so the wait ends as it starts, without a frame.
    EXPECT_FALSE(Await(runner, "PANEL_HOME_IS_ACTIVE").IsRunning()) << "home is shown";
    // Opening a unit's talent tab puts another screen in home's place, which the wait started
    // below has to sit out.
    menu->SelectUnitIndex(1, PanelHome::CharViewTab::Talent);
    Step();
    engine::RoutineHandle wait = Await(runner, "PANEL_HOME_IS_ACTIVE");
    StepSeconds(0.5);
    EXPECT_TRUE(wait.IsRunning());
    menu->panelCharView->Close();
    StepSeconds(1.0);
    EXPECT_FALSE(wait.IsRunning()) << "home is back";
}

TEST_F(TutorialMenuRulesTest, ALockedBowmanIsAStatueNoLessonWaitsOnAndAnUnlockedOneOpensOnItsSkills) {
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        // Written before the menu opens, so the line-up is built with the bowman in the wanted
        // state.
        Unit(3).isUnlocked = unlocked;
        OpenMenuWithRunner();
        engine::RoutineHandle wait = Await(runner, "BOWMAN_IS_UNLOCKED");
        StepSeconds(1.0);
        EXPECT_EQ(wait.IsRunning(), !unlocked);
        // The cast of an empty focus gives null, which is what the locked pass expects.
        auto* bowman = dynamic_cast<Troop*>(runner->tempFocusingTroop.Get());
        if (!unlocked) {
            std::vector<Troop*> lineUp;
            // Looks for the statue itself, so the wait is known to ignore a bowman who is there
            // and not merely to find none.
            UnitManager::FindTroopsAll(1, lineUp);
            const bool statue = std::ranges::any_of(
                lineUp, [](Troop* t) { return t->Name() == "Bowman" && t->TakenStatus == TroopStatus::Stoned; });
            EXPECT_TRUE(statue) << "the line-up shows the locked bowman as a statue";
            EXPECT_EQ(bowman, nullptr) << "a statue is not focused";
            continue;
        }
        ASSERT_NE(bowman, nullptr);
        EXPECT_EQ(bowman->Name(), "Bowman");
        // Uses the focus the wait stored, so the two calls have to come in this order.
        EXPECT_TRUE(ITutorialRules::Current()->ApplySpecialTarget(*runner, "PLAYER_BOWMAN", {}, {}));
        StepSeconds(1.0);
        EXPECT_FALSE(menu->IsHomeMenuActive()) << "home makes way";
        auto* view = dynamic_cast<PanelCharView*>(menu->panelCharView.Get());
        ASSERT_NE(view, nullptr);
        // The page shown is Skill, although the step names nothing but the troop.
        EXPECT_TRUE(Shown("CharViewCanvas/PanelCharView/Form/Page - Skill"));
        ASSERT_NE(view->selectedTroop.Get(), nullptr);
        EXPECT_EQ(view->selectedTroop->Name(), "Bowman");
        EXPECT_EQ(runner->tempFocusingTroop.Get(), nullptr) << "the lesson used the focus";
    }
}

}  // namespace
}  // namespace hellas::test
