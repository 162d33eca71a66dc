#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/tween/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/VisualFXPool.h"
#include "game/data/DataUtility.h"
#include "game/panels/ITutorialRules.h"
#include "game/panels/Tutorial.h"
#include "game/units/TroopPool.h"
#include "game/units/UnitManager.h"
#include "harness/TutorialFixture.h"

namespace {

using hellas::test::LogCapture;

const char* kBegin = "[Analytics] Event tutorial_begin";
const char* kComplete = "[Analytics] Event tutorial_complete";

class TutorialTest : public hellas::test::TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        MakeRunner();
    }
    // Taps each step away as it comes, at most `steps` of them.
    void PlayThrough(int steps) {
        for (int s = 0; s < steps; ++s) {
            UntilShown();
            TapFrame();
            input->Frames(3);
        }
    }
    std::string BodyText() const { return runner->textBody->text; }
};

// A step blocks the screen, rings its target with the frame, points the arrow at it, says its
// text, and gives the target the counted tap; the parts go and the checkpoint is stored.
TEST_F(TutorialTest, AStepRingsItsTargetAndForwardsTheCountedTapToIt) {
    TutorialStep lesson = Lesson("Screen/Target");
    lesson.arrowAngle = 90;
    lesson.bodyPosition = {-200, 150};
    ServeSteps({lesson});
    StartAt(0);
    UntilShown();
    EXPECT_TRUE(Tutorial::IsDoing());
    for (const char* part : {"Tutorial/Overlay", "Tutorial/Frame", "Tutorial/Arrow", "Tutorial/Body"})
        EXPECT_TRUE(Shown(part)) << part;
    EXPECT_FALSE(Shown("Tutorial/Hand"));
    EXPECT_FALSE(Shown("Tutorial/Body/Hint 1"));
    EXPECT_FALSE(Shown("Tutorial/Body/Hint 2"));
    EXPECT_TRUE(Shown("Tutorial/Body/Text"));
    EXPECT_EQ(BodyText(), "Lesson 1");
    EXPECT_EQ(runner->bodyPart->GetComponent<engine::ClipPlayer>()->clipName(), "TutorialBody_AppearLeft");
    EXPECT_EQ(runner->arrow->GetComponent<engine::ClipPlayer>()->clipName(), "TutorialArrow_Default");

    // The frame sits on the target, 333 wide; the arrow stands 170 above its centre, turned.
    const engine::Vector3 frameAt = runner->background->transform().position();
    EXPECT_NEAR(frameAt.x, target->transform().position().x, 0.01f);
    EXPECT_NEAR(frameAt.y, target->transform().position().y, 0.01f);
    EXPECT_FLOAT_EQ(runner->background->sizeDelta.x, 333.0f);
    const engine::Vector3 arrowAt = runner->arrow->transform().localPosition();
    const engine::Vector3 frameLocal = runner->background->transform().localPosition();
    EXPECT_NEAR(arrowAt.x - frameLocal.x, 0.0f, 0.01f);
    EXPECT_NEAR(arrowAt.y - frameLocal.y, 170.0f, 0.01f);
    EXPECT_NEAR(runner->arrow->transform().localEulerAngles().z, 90.0f, 0.01f);
    EXPECT_TRUE(Tutorial::IsMouseOver(nullptr) == false);

    // The overlay swallows a tap beside the frame: nothing counts, the target hears nothing.
    input->Tap({20, 20});
    input->Frames(2);
    EXPECT_TRUE(Tutorial::IsDoing());
    EXPECT_EQ(targetClicks, 0);

    input->MoveMouse(FramePoint());
    input->Frames(1);
    EXPECT_TRUE(Tutorial::IsMouseOver(runner->background->gameObject()));
    EXPECT_TRUE(Tutorial::IsMouseOver(target)) << "any hit counts, covered or not";
    EXPECT_FALSE(Tutorial::IsMouseOver(runner->leftHandThumb.Get()));
    TapFrame();
    input->Frames(3);
    EXPECT_EQ(targetClicks, 1) << "the real button got the tap";
    EXPECT_FALSE(Tutorial::IsDoing());
    for (const char* part : {"Tutorial/Overlay", "Tutorial/Frame", "Tutorial/Arrow", "Tutorial/Body"})
        EXPECT_FALSE(Shown(part)) << part;
    EXPECT_EQ(Checkpoint(), 1);
    input->Frames(30);
    EXPECT_EQ(SavedCheckpoint(), 1);
}

// Where the player starts, what is shown and what analytics hears, by step list and checkpoint.
TEST_F(TutorialTest, TheCheckpointPicksTheFirstStepAndAnalyticsHearsBeginAndCompleteOnce) {
    struct Case {
        const char* name;
        int steps;
        int checkpoint;
        const char* firstText;  // none: nothing shows
        std::size_t begins;
        std::size_t completes;
        int finalCheckpoint;
    };
    const std::vector<Case> cases = {
        {"one step: begin only", 1, 0, "Lesson 1", 1, 0, 1},
        {"three steps from the start", 3, 0, "Lesson 1", 1, 1, 3},
        {"resumed later: no begin", 3, 1, "Lesson 2", 0, 1, 3},
        {"a damaged, negative checkpoint reads as 0", 2, -4, "Lesson 1", 1, 1, 2},
        {"at the count: nothing", 3, 3, nullptr, 0, 0, 3},
        {"past the count: nothing", 3, 7, nullptr, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ServeSteps(std::vector<TutorialStep>(static_cast<std::size_t>(c.steps), Lesson("ANYWHERE")));
        StartAt(c.checkpoint);
        if (c.firstText) {
            UntilShown();
            EXPECT_EQ(BodyText(), c.firstText);
            PlayThrough(c.steps - std::max(c.checkpoint, 0));
        } else {
            input->Frames(120);
            EXPECT_FALSE(Tutorial::IsDoing());
            EXPECT_FALSE(Shown("Tutorial/Body"));
        }
        EXPECT_FALSE(Tutorial::IsDoing());
        EXPECT_EQ(log.Count(kBegin), c.begins);
        EXPECT_EQ(log.Count(kComplete), c.completes);
        EXPECT_EQ(Checkpoint(), c.finalCheckpoint);
    }
}

// A step that stores no checkpoint is shown again after a reload; one that does is not.
TEST_F(TutorialTest, AStepWithoutACheckpointComesBackAfterAReload) {
    ServeSteps({Lesson("ANYWHERE", false), Lesson("ANYWHERE", true), Lesson("ANYWHERE", false)});
    StartAt(0);
    PlayThrough(1);
    EXPECT_EQ(Checkpoint(), 0);
    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 2");
    runner->ReloadTutorial();
    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 1") << "the first step again";
    PlayThrough(2);
    EXPECT_EQ(Checkpoint(), 2);
    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 3");
    runner->ReloadTutorial();
    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 3") << "past the stored checkpoint";
}

// How many counted taps end a step, and which taps are no taps.
TEST_F(TutorialTest, OnlyReleasesOverTheStillFrameCountTowardTheRequiredTaps) {
    TutorialStep none = Lesson("Screen/Target");
    none.requiredClickTarget = 0;
    TutorialStep twice = Lesson("Screen/Target");
    twice.requiredClickTarget = 2;
    ServeSteps({none, twice});
    StartAt(0);
    // No tap needed: gone in the first frame of its follow routine, with no click forwarded.
    int upFrames = 0;
    for (int i = 0; i < 120 && Checkpoint() == 0; ++i) {
        input->Frames(1);
        if (Tutorial::IsDoing()) ++upFrames;
    }
    EXPECT_EQ(Checkpoint(), 1);
    EXPECT_LE(upFrames, 2);
    EXPECT_EQ(targetClicks, 0);

    // The second step: a tap while the frame still pops in does not count.
    for (int i = 0; i < 120 && !Shown("Tutorial/Frame"); ++i) input->Frames(1);
    ASSERT_TRUE(runner->background->GetComponent<engine::ClipPlayer>()->isPlaying());
    TapFrame();
    input->Frames(1);
    EXPECT_EQ(targetClicks, 0);
    input->Frames(30);

    // A press and a release in one frame are a press only: the engine shows the release a frame
    // later, and only then is it a tap.
    engine::Input::InjectMousePosition(FramePoint());
    engine::Input::InjectMouseButton(0, true);
    engine::Input::InjectMouseButton(0, false);
    input->Frames(1);
    EXPECT_EQ(targetClicks, 0);
    input->Frames(1);
    EXPECT_EQ(targetClicks, 1);

    // Pressed on the frame, let go beside it: no tap.
    input->Drag(FramePoint(), {30, 30}, 4);
    input->Frames(1);
    EXPECT_EQ(targetClicks, 1);
    EXPECT_TRUE(Tutorial::IsDoing());
    TapFrame();
    input->Frames(2);
    EXPECT_EQ(targetClicks, 2);
    EXPECT_FALSE(Tutorial::IsDoing());
    EXPECT_EQ(Checkpoint(), 2);
}

// The frame rings the focused troop's screen point before anything else, then the target, and
// with neither the runner's own place; the offset and the size add on.
TEST_F(TutorialTest, TheFrameFollowsTheFocusedTroopElseTheTargetElseTheRunner) {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->AddComponent<engine::Camera>();
    eye->transform().SetPosition({0, 0, -10});
    engine::GameObject* troop = engine::GameObject::Create("Troop");
    troop->transform().SetPosition({2, 1, 0});
    auto* troopPart = troop->AddComponent<engine::Image>();

    TutorialStep onTarget = Lesson("Screen/Target");
    onTarget.backgroundOffset = {10, -20};
    onTarget.backgroundSizeAdd = {67, 17};
    TutorialStep onNothing = Lesson("Screen/No such button");
    ServeSteps({onTarget, onNothing});
    StartAt(0);
    UntilShown();
    auto frameAt = [&] { return runner->background->transform().position(); };
    EXPECT_NEAR(frameAt().x, target->transform().position().x + 10, 0.01f);
    EXPECT_NEAR(frameAt().y, target->transform().position().y - 20, 0.01f);
    EXPECT_FLOAT_EQ(runner->background->sizeDelta.x, 400.0f);
    EXPECT_FLOAT_EQ(runner->background->sizeDelta.y, 350.0f);

    runner->tempFocusingTroop.Reset(troopPart);
    input->Frames(1);
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(frameAt().x, screen.x + 10, 0.01f);
    EXPECT_NEAR(frameAt().y, screen.y - 20, 0.01f);
    troop->spawnGeneration++;  // the troop went back to its pool and came out as another
    input->Frames(1);
    EXPECT_NEAR(frameAt().x, target->transform().position().x + 10, 0.01f);

    TapFrame();
    input->Frames(2);
    UntilShown();
    EXPECT_NEAR(frameAt().x, runner->transform().position().x, 0.01f);
    EXPECT_NEAR(frameAt().y, runner->transform().position().y, 0.01f);
    TapFrame();  // a path that found nothing still counts a tap on the frame
    input->Frames(2);
    EXPECT_EQ(Checkpoint(), 2);
}

// A pausing step freezes the battle's units and effects from the end of its appear delay until it
// is done; a step cut short by a reload lets the battle go on.
TEST_F(TutorialTest, APausingStepFreezesUnitsAndEffectsWhileItIsShown) {
    engine::GameObject* units = engine::GameObject::Create("Units");
    units->SetActive(false);
    units->AddComponent<TroopPool>();
    auto* unitManager = units->AddComponent<UnitManager>();
    units->SetActive(true);
    engine::GameObject* effects = engine::GameObject::Create("Effects");
    effects->SetActive(false);
    effects->AddComponent<VisualFXPool>();
    auto* fxManager = effects->AddComponent<VisualFXManager>();
    effects->SetActive(true);

    TutorialStep pausing = Lesson("ANYWHERE");
    pausing.isPauseGame = true;
    pausing.delayedAppear = 1.0f;
    ServeSteps({pausing, pausing});
    StartAt(0);
    for (int i = 0; i < 120 && !Tutorial::IsDoing(); ++i) input->Frames(1);
    input->Frames(static_cast<int>(0.9f / fixedDt));
    EXPECT_FALSE(unitManager->Pause()) << "not during the appear delay";
    EXPECT_FALSE(fxManager->Pause());
    input->Frames(static_cast<int>(0.2f / fixedDt));
    EXPECT_TRUE(unitManager->Pause());
    EXPECT_TRUE(fxManager->Pause());
    UntilShown();
    TapFrame();
    input->Frames(2);
    EXPECT_FALSE(unitManager->Pause());
    EXPECT_FALSE(fxManager->Pause());

    UntilShown();
    input->Frames(static_cast<int>(1.0f / fixedDt));
    EXPECT_TRUE(unitManager->Pause());
    runner->ReloadTutorial();
    EXPECT_FALSE(unitManager->Pause()) << "no step holds the battle any more";
    EXPECT_FALSE(fxManager->Pause());
}

// Rules of the test's own stand in for the screens above: what the runner asks of them and when.
class ScriptedRules : public ITutorialRules {
public:
    engine::Routine AwaitCondition(Tutorial&, const TutorialStep& step) override {
        conditions.push_back(step.awakeCondition);
        std::function<bool()> met = [this] { return conditionMet; };
        co_await engine::WaitUntil(met);
    }
    bool ApplySpecialTarget(Tutorial&, const std::string& name, engine::Vector2 press, engine::Vector2 release) override {
        specials.push_back(name);
        lastPress = press;
        lastRelease = release;
        return countSpecial;
    }
    engine::Routine RunJoystickStep(Tutorial& runner, const TutorialStep&) override {
        runner.overlayImage->raycastTarget = false;
        ++joysticks;
        std::function<bool()> moved = [this] { return joystickMoved; };
        co_await engine::WaitUntil(moved);
        runner.overlayImage->raycastTarget = true;
        runner.overlay->SetActive(false);
    }
    engine::Routine MoveCameraToZone(Tutorial&, float zone) override {
        zones.push_back(zone);
        co_return;
    }
    bool InMenuScene() override { return inMenu; }
    bool MenuCovered() override { return covered; }

    std::vector<std::string> conditions;
    std::vector<std::string> specials;
    std::vector<float> zones;
    engine::Vector2 lastPress, lastRelease;
    bool conditionMet = false;
    bool countSpecial = false;
    bool inMenu = false;
    bool covered = false;
    bool joystickMoved = false;
    int joysticks = 0;
};

class TutorialRulesTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The game's own rules are installed for the whole process: put them back afterwards.
        installed = ITutorialRules::Current();
        ITutorialRules::Install(&rules);
    }
    void TearDown() override {
        ITutorialRules::Install(installed);
        TutorialTest::TearDown();
    }
    ITutorialRules* installed = nullptr;
    // Frames until `done`, at most two seconds.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 120 && !done(); ++i) input->Frames(1);
        return done();
    }
    ScriptedRules rules;
};

// The menu's cover, the awake condition and the priority object each hold a step back in turn.
TEST_F(TutorialRulesTest, AStepWaitsForTheMenuItsConditionAndItsPriorityObject) {
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    popup->SetActive(false);
    TutorialStep waiting = Lesson("ANYWHERE");
    waiting.awakeCondition = "SOME_CONDITION";
    waiting.waitPriorityObj = "Popup";
    ServeSteps({waiting});
    rules.inMenu = rules.covered = true;
    StartAt(0);
    input->Frames(60);
    EXPECT_TRUE(rules.conditions.empty()) << "the loading panel covers the menu";
    rules.covered = false;
    ASSERT_TRUE(Until([&] { return !rules.conditions.empty(); }));
    EXPECT_EQ(rules.conditions, std::vector<std::string>{"SOME_CONDITION"});
    input->Frames(30);
    EXPECT_FALSE(Tutorial::IsDoing());
    rules.conditionMet = true;
    input->Frames(30);
    EXPECT_FALSE(Tutorial::IsDoing()) << "the popup has not been seen yet";
    popup->SetActive(true);
    input->Frames(10);
    EXPECT_FALSE(Tutorial::IsDoing()) << "seen shown, not yet hidden";
    popup->SetActive(false);
    EXPECT_TRUE(Until([] { return Tutorial::IsDoing(); }));
}

// A special name asks the rules, with the press and the release, whether the tap counts.
TEST_F(TutorialRulesTest, ASpecialTargetCountsWhenTheRulesSaySo) {
    ServeSteps({Lesson("SWIPE_SCREEN_SIDEWAYS")});
    StartAt(0);
    UntilShown();
    EXPECT_FALSE(Shown("Tutorial/Frame")) << "no frame for a swipe";
    EXPECT_TRUE(Shown("Tutorial/Arrow"));
    EXPECT_EQ(runner->arrow->GetComponent<engine::ClipPlayer>()->clipName(), "TutorialArrow_Default");
    input->Drag({900, 500}, {700, 500}, 4);
    input->Frames(1);
    ASSERT_EQ(rules.specials, std::vector<std::string>{"SWIPE_SCREEN_SIDEWAYS"});
    EXPECT_FLOAT_EQ(rules.lastPress.x, 900.0f);
    EXPECT_FLOAT_EQ(rules.lastRelease.x, 700.0f);
    EXPECT_TRUE(Tutorial::IsDoing()) << "the rules said no";
    rules.countSpecial = true;
    input->Drag({900, 500}, {700, 500}, 4);
    input->Frames(2);
    EXPECT_FALSE(Tutorial::IsDoing());

    runner->MoveCameraToZone(0.35f);
    EXPECT_EQ(rules.zones, std::vector<float>{0.35f});
}

// A joystick step cut short leaves the overlay letting input through; the next start of the steps
// makes it block again.
TEST_F(TutorialRulesTest, AJoystickStepCutShortLeavesNoOverlayThatLetsInputThrough) {
    ServeSteps({Lesson("MOVE_GAMEPAD_JOYSTICK"), Lesson("ANYWHERE")});
    StartAt(0);
    ASSERT_TRUE(Until([&] { return rules.joysticks == 1; }));
    input->Frames(30);
    EXPECT_FALSE(Shown("Tutorial/Frame"));
    EXPECT_FALSE(Shown("Tutorial/Arrow"));
    EXPECT_TRUE(Shown("Tutorial/Body"));
    EXPECT_FALSE(runner->overlayImage->raycastTarget);
    runner->ReloadTutorial();
    EXPECT_TRUE(runner->overlayImage->raycastTarget);
    ASSERT_TRUE(Until([&] { return rules.joysticks == 2; }));
    rules.joystickMoved = true;
    ASSERT_TRUE(Until([&] { return Checkpoint() == 1; }));
    UntilShown();
    EXPECT_TRUE(runner->overlayImage->raycastTarget);
    input->Tap(TargetPoint());
    input->Frames(2);
    EXPECT_EQ(targetClicks, 0) << "the overlay blocks the screen again";
}

// Restart switches the runner off for a second, keeping whether a step was up, then starts over
// from the saved checkpoint.
TEST_F(TutorialTest, RestartStartsOverFromTheCheckpointASecondLater) {
    ServeSteps({Lesson("ANYWHERE", false), Lesson("ANYWHERE")});
    StartAt(0);
    PlayThrough(1);
    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 2");
    runner->Restart();
    EXPECT_FALSE(runner->gameObject()->activeSelf());
    EXPECT_TRUE(Tutorial::IsDoing()) << "the overlay keeps its own flag while the runner is off";
    runner->ReloadTutorial();  // the home screen starting meanwhile changes nothing
    input->Frames(static_cast<int>(0.9f / fixedDt));
    EXPECT_FALSE(runner->gameObject()->activeSelf());
    input->Frames(static_cast<int>(0.2f / fixedDt));
    EXPECT_TRUE(runner->gameObject()->activeSelf());
    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 1");
}

// One runner for the process: it outlives a scene load, a later one removes itself, and the
// checkpoint a tap stored just before the load is on disk.
TEST_F(TutorialTest, OneRunnerOutlivesSceneLoadsAndTheCheckpointBeforeALoadIsSaved) {
    ServeSteps({Lesson("Screen/Target"), Lesson("ANYWHERE")});
    target->GetComponent<engine::Button>()->onClick.AddListener([] { engine::SceneManager::LoadScene("Next"); });
    StartAt(0);
    UntilShown();
    TapFrame();
    input->Frames(3);
    EXPECT_EQ(Find("Screen"), nullptr) << "the next scene is up";
    EXPECT_EQ(Tutorial::Instance(), runner);

    engine::GameObject* copy = engine::GameObject::Create("Tutorial copy");
    copy->AddComponent<Tutorial>();
    input->Frames(1);
    EXPECT_EQ(Find("Tutorial copy"), nullptr);
    EXPECT_EQ(Tutorial::Instance(), runner);

    UntilShown();
    EXPECT_EQ(BodyText(), "Lesson 2") << "the steps go on in the next scene";
    input->Frames(30);
    EXPECT_EQ(SavedCheckpoint(), 1);
}

}  // namespace
