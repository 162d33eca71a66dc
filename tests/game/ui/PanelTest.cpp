/*
 * Tests panels on objects built by hand, without loading a scene. The fixture puts up an event bus
 * and a panel controller, and each test adds hidden panels, wires the parts it needs and drives
 * them through Open, Close, button presses or a posted escape event. Frames are stepped by hand,
 * so delays and animations advance only when a test says so. Time scale and the log flag are
 * global and are reset in tear-down; the tutorial runner and the game set-up are added only by
 * tests that depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "engine/tween/Tweens.h"
#include "game/panels/BasicItemUI.h"
#include "game/panels/Panel.h"
#include "game/panels/PanelLoading.h"
#include "game/ui/PopupGuide.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/panels/Tutorial.h"
#include "game/panels/UIEffectContextRenderer.h"
#include "game/ui/UISmallIcon.h"
#include "game/units/DynamicUnit.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "harness/EngineFixture.h"

namespace {

class PanelTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = false;
        // The bus has to exist before the step below, because that is when the controller starts
        // listening on it.
        engine::GameObject::Create("Bus")->AddComponent<EventDispatcher>();
        controller = engine::GameObject::Create("Panels")->AddComponent<PanelController>();
        Step();  // the controller starts listening in its first frame
    }
    void TearDown() override {
        // Several tests leave the time scale at 0 or 1.75, which would otherwise carry over into
        // the next test.
        engine::Time::SetTimeScale(1.0f);
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }
    template <class P = Panel>
    P* MakePanel(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Switched off before the component is added, so the panel starts hidden and Open is what
        // brings it up. The returned pointer is borrowed from the engine.
        go->SetActive(false);
        return go->AddComponent<P>();
    }
    // The tests check results right after this call without a step, so they rely on the event
    // being handled before PostEvent returns.
    void Escape() { EventDispatcher::Instance()->PostEvent(EventDispatcher::Instance(), EventID::InputKeyCodeEscape); }

    PanelController* controller = nullptr;
};

TEST_F(PanelTest, EscapeClosesOnlyTheTopmostEscapeClosablePanel) {
    // Escape closes panels only while a tutorial runner exists, so this object is part of the
    // set-up even though the test never touches it again.
    engine::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    Panel* older = MakePanel("Older");
    Panel* newer = MakePanel("Newer");
    Panel* fixed = MakePanel("Fixed");
    older->canEscapeKeyClose = newer->canEscapeKeyClose = true;
    std::vector<std::string> closed;
    older->CbOnClose = [&] { closed.push_back("older"); };
    newer->CbOnClose = [&] { closed.push_back("newer"); };
    older->Open();
    newer->Open();
    fixed->Open();  // not escape-closable: never on the stack
    EXPECT_TRUE(controller->IsPanelLastStack(newer));

    Escape();
    EXPECT_EQ(closed, (std::vector<std::string>{"newer"}));
    EXPECT_TRUE(controller->IsPanelLastStack(older));
    Escape();
    EXPECT_EQ(closed, (std::vector<std::string>{"newer", "older"}));
    EXPECT_FALSE(older->gameObject()->activeSelf());
    EXPECT_TRUE(fixed->gameObject()->activeSelf());
    // An empty stack has every panel on top.
    EXPECT_TRUE(controller->IsPanelLastStack(fixed));

    // Reopened, a panel goes back on top.
    older->Open();
    newer->Open();
    // The stack follows activation and not just Open. Switching older off takes it out from under
    // newer, and switching it on puts it back on top.
    older->SetActive(false);
    older->SetActive(true);
    EXPECT_TRUE(controller->IsPanelLastStack(older));
}

TEST_F(PanelTest, WithoutATutorialRunnerNoPanelClosesOnEscape) {
    Panel* panel = MakePanel("P");
    panel->canEscapeKeyClose = true;
    panel->Open();
    // The panel's own flag is set, yet the answer is no: the method also takes the missing runner
    // into account.
    EXPECT_FALSE(panel->CanEscapeKeyClose());
    hellas::test::LogCapture log;
    Log::isShowLog = true;
    Escape();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(PanelTest, APanelClosedAfterTheTutorialRunnerWentAwayNoLongerHearsEscape) {
    engine::GameObject* tutorial = engine::GameObject::Create("Tutorial");
    tutorial->AddComponent<Tutorial>();
    Panel* panel = MakePanel("P");
    panel->canEscapeKeyClose = true;
    int closes = 0;
    panel->CbOnClose = [&] { ++closes; };
    panel->Open();
    engine::GameObject::Destroy(tutorial);
    // The step lets the destruction take effect, so that Instance() gives null before the panel
    // closes.
    Step();
    ASSERT_EQ(Tutorial::Instance(), nullptr);
    // The panel opened while a runner existed and closes without one. Closing must still run its
    // callback once and end its listening, or the key press below could count a second close.
    panel->Close();
    EXPECT_EQ(closes, 1);
    Escape();
    EXPECT_EQ(closes, 1);
}

TEST_F(PanelTest, PausingPanelsPauseAfterTheirDelayAndAlwaysRelease) {
    auto* setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    ASSERT_EQ(GameSetup::Instance(), setup);
    Panel* pause = MakePanel("Pause");
    pause->isPauseGame = true;
    pause->delayPause = 0.5f;

    // A scale other than 1 shows two things: that the delay counts game time, and that closing
    // restores the earlier scale rather than a plain 1.
    setup->SetTimeScale(1.75f);
    pause->Open();
    StepSeconds(0.2);  // 0.35 s of game time
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);
    // In total 0.3 s have now been stepped, which is 0.3 * 1.75 = 0.525 s of game time and just
    // past the delay of 0.5. Counted in real time, the pause would not have come yet.
    StepSeconds(0.1);
    EXPECT_TRUE(setup->IsPause());
    pause->Close();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);

    // Closed before the delay ran out: no pause ever comes, and the release still runs.
    pause->Open();
    StepSeconds(0.2);
    pause->Close();
    // This runs 1.75 s of game time, far beyond the delay, so a pause left pending by the closed
    // panel would show up here.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);

    // No delay: no pause; the default time scale comes back instead when the panel asks for it.
    Panel* quick = MakePanel("Quick");
    quick->isPauseGame = true;
    quick->setDefaultTimeScale = true;
    // The scale is still 1.75 at this point, so reading 1.0 below proves that the panel changed
    // it.
    quick->Open();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PanelTest, OpenAndCloseRunTheirStepsInOrder) {
    // Show and Hide do not call the base versions, so the trace shows what Open and Close do
    // around them. The trace pointer must be set before the first opening.
    struct Traced : Panel {
        std::vector<std::string>* trace = nullptr;
        // The cast needs the exact type that was passed in. That is why Open gets a std::string
        // below; a bare literal would be stored as a char pointer and make the cast throw.
        void SetData(const std::any& data) override { trace->push_back("data " + std::any_cast<std::string>(data)); }
        void Show() override { trace->push_back(std::string("show ") + (gameObject()->activeSelf() ? "on" : "off")); }
        void Hide() override { trace->push_back(std::string("hide ") + (gameObject()->activeSelf() ? "on" : "off")); }
    };
    std::vector<std::string> trace;
    auto* p = MakePanel<Traced>("Traced");
    p->trace = &trace;
    p->CbOnDisable = [&] { trace.push_back("disable"); };
    p->CbOnClose = [&] { trace.push_back("close"); };
    p->Open(std::string("x"));
    p->Close([&] { trace.push_back("callback"); });
    // Data arrives before the panel is shown, and the object is already active when Show runs. On
    // closing it is switched off first, then CbOnClose runs, then Hide, and the caller's callback
    // comes last.
    EXPECT_EQ(trace, (std::vector<std::string>{"data x", "show on", "disable", "close", "hide off", "callback"}));
}

TEST_F(PanelTest, MessagePopupTextCaptionAndOneCallbackPerOpening) {
    EXPECT_EQ(PopupMessage::TitleText("Notice", ""), "<b>Notice</b>");
    // The body goes on a second line, and its {0} stays as typed because nothing is filled in. An
    // empty body adds no line break.
    EXPECT_EQ(PopupMessage::TitleText("Notice", "Saved {0}"), "<b>Notice</b>\nSaved {0}");

    auto* popup = MakePanel<PopupMessage>("Popup");
    engine::GameObject* button = engine::GameObject::Create("Button", popup->gameObject());
    // Just the single button and the text are wired, so this opening has to work with the question
    // buttons and the gift slots unset.
    popup->singleButton.Reset(button->AddComponent<engine::Button>());
    popup->textMsg.Reset(engine::GameObject::Create("Text", popup->gameObject())->AddComponent<engine::Text>());

    int first = 0;
    int second = 0;
    popup->Open("Notice", "", "", [&] { ++first; });
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->textMsg->text, "<b>Notice</b>");
    // An empty caption falls back to this default, while a given one is shown in capitals, as
    // "play" is below.
    EXPECT_EQ(popup->ShownCaption(), "CLOSE");
    popup->singleButton->Press();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    popup->Open("Rewards", "Coins", "play", [&] { ++second; });
    EXPECT_EQ(popup->ShownCaption(), "PLAY");
    popup->singleButton->Press();
    // The first callback stays at 1 because the second opening replaced it rather than adding to
    // it.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PanelTest, CoinBurstSizeAndTheRendererOfTheScene) {
    // The values fit 256 particles per 5000 coins, rounded to the nearest and held between 8 and
    // 256. For 1084 that is 1084 * 256 / 5000 = 55.5, so 56, while 50 gives 2.56 and is raised to
    // 8.
    const std::vector<std::pair<int, int>> bursts = {{50, 8},   {0, 8},      {-300, 8},   {1000, 51},
                                                     {2500, 128}, {5000, 256}, {90000, 256}, {1084, 56}};
    for (const auto& [amount, particles] : bursts)
        EXPECT_EQ(UIEffectContextRenderer::CoinParticles(amount), particles) << amount;

    EXPECT_EQ(UIEffectContextRenderer::Current(), nullptr);
    engine::GameObject* go = engine::GameObject::Create("Effects");
    // The renderer has to be found while its object is switched off, and emitting is what switches
    // it on.
    go->SetActive(false);
    auto* renderer = go->AddComponent<UIEffectContextRenderer>();
    ASSERT_EQ(UIEffectContextRenderer::Current(), renderer);
    renderer->EmitCoinEarn(50);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FLOAT_EQ(renderer->orthographicSize, 5.0f);
    EXPECT_EQ(renderer->LastEmitted(), 8);
}

// ---- panels: animations, loading, the three message forms, item icons ----

// A panel with a scaled box and a dimming backdrop, as the scenes lay them out.
template <class P>
P* WithScaleAnimation(P* panel) {
    engine::GameObject* go = panel->gameObject();
    panel->animationType = static_cast<int>(PanelAnimationType::SCALE);
    // The box is a child while the backdrop image sits on the panel's own object, so scaling the
    // box leaves the backdrop at full size.
    panel->content.Reset(engine::GameObject::Create("Box", go));
    panel->overlay.Reset(go->AddComponent<engine::Image>());
    return panel;
}

float ScaleOf(const Panel* p) { return p->content->transform().localScale().x; }

TEST_F(PanelTest, TheScaleAnimationRunsOnRealTimeAndTheDimmingOnGameTime) {
    auto* panel = WithScaleAnimation(MakePanel("Popup"));
    int closes = 0;
    panel->CbOnClose = [&] { ++closes; };

    // Paused: the box still pops in at normal speed, the backdrop waits for time to run.
    engine::Time::SetTimeScale(0.0f);
    panel->Open();
    EXPECT_TRUE(panel->gameObject()->activeSelf());  // up from the first frame of the animation
    // The box starts at 0.6 of its size and not at zero. Closing shrinks it back to the same
    // value.
    EXPECT_FLOAT_EQ(ScaleOf(panel), 0.6f);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        // The highest scale is kept from frame to frame, because the overshoot is over by the time
        // the loop ends and the final scale is 1 again.
        peak = std::max(peak, ScaleOf(panel));
    }
    EXPECT_GT(peak, 1.05f);  // it overshoots before settling
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1.0f);
    // Thirty frames have passed, but no game time, so the fade has not begun. Once the scale is 1
    // it reaches 0.4 within 0.4 s.
    EXPECT_FLOAT_EQ(panel->overlay->alpha(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.4);
    EXPECT_NEAR(panel->overlay->alpha(), 0.4f, 1e-4f);

    // Closing at time scale 0 ends too; the backdrop fade stands still meanwhile.
    engine::Time::SetTimeScale(0.0f);
    panel->Close();
    Step(3);
    EXPECT_TRUE(panel->gameObject()->activeSelf());  // still shrinking
    // With an animation, CbOnClose waits for the shrink to end. Without one it runs inside Close
    // itself, as the escape test relies on.
    EXPECT_EQ(closes, 0);
    Step(15);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(closes, 1);
    EXPECT_FLOAT_EQ(ScaleOf(panel), 0.6f);
    EXPECT_NEAR(panel->overlay->alpha(), 0.4f, 1e-4f);

    // An open that cuts a close short wins: the panel stays up and at full size.
    engine::Time::SetTimeScale(1.0f);
    panel->Open();
    StepSeconds(0.5);
    panel->Close();
    Step(2);
    panel->Open();
    StepSeconds(0.5);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1.0f);
    // The interrupted close never reports: the count is still the 1 from the earlier close. A
    // shrink left running would pull the box down again later, hence the tween check below.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(engine::Tweens::IsTweening(panel->content.Get()));
}

TEST_F(PanelTest, AQuestionOverAPausingPanelKeepsTheGamePausedUntilTheLastGoes) {
    auto* setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    setup->SetTimeScale(1.75f);
    Panel* pause = MakePanel("Pause");
    Panel* question = MakePanel("Question");
    // Both panels ask for a pause, so releasing it has to depend on whether another panel still
    // holds it.
    for (Panel* p : {pause, question}) {
        p->isPauseGame = true;
        p->delayPause = 0.1f;
    }
    pause->Open();
    StepSeconds(0.2);
    ASSERT_TRUE(setup->IsPause());
    question->Open();
    // The game already stands still here, so a delay counted in game time makes no progress.
    // Closing the question must leave the pause alone all the same.
    StepSeconds(0.2);
    question->Close();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Panel::AnyPanelHoldsPause());
    pause->Close();
    // The scale from before the first pause comes back, not the 0 that was in force when the
    // question opened.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);
    EXPECT_FALSE(Panel::AnyPanelHoldsPause());
}

TEST_F(PanelTest, LoadingTextAndItsSelfClosingCountdown) {
    auto* loading = MakePanel<PanelLoading>("Loading");
    loading->textProgress.Reset(engine::GameObject::Create("Text", loading->gameObject())->AddComponent<engine::Text>());
    // Halves go to the even number: 12.5 becomes 12 and 37.5 becomes 38. Zero and below give an
    // empty line, but 0.004 still gives "LOADING 0%", so the test for empty looks at the value
    // before rounding.
    const std::vector<std::pair<float, std::string>> lines = {
        {0.125f, "LOADING 12%"}, {0.5f, "LOADING 50%"}, {0.375f, "LOADING 38%"}, {1.0f, "LOADING 100%"},
        {0.0f, ""},              {-0.2f, ""},           {0.004f, "LOADING 0%"}};
    for (const auto& [value, line] : lines) {
        loading->SetProgressValue(value);
        EXPECT_EQ(loading->textProgress->text, line) << value;
    }

    // The controller works through its own handles, which this test has to fill by hand.
    controller->panelLoading.Reset(loading);
    engine::GameObject* mini = engine::GameObject::Create("Mini");
    mini->SetActive(false);
    controller->miniLoading.Reset(mini);

    // Before a scene load: up at 0 % as an empty line, and gone after 0.15 s of game time.
    loading->SetProgressValue(0.7f);
    controller->OpenLoading(0.15f, false);
    EXPECT_TRUE(controller->IsLoadingShown());
    EXPECT_EQ(loading->StatusText(), "");
    // The first 0.1 s stay below the countdown of 0.15 and the next 0.1 s pass it.
    StepSeconds(0.1);
    EXPECT_TRUE(controller->IsLoadingShown());
    StepSeconds(0.1);
    EXPECT_FALSE(controller->IsLoadingShown());

    // The countdown follows the time scale.
    engine::Time::SetTimeScale(0.0f);
    loading->Open(0.15f);
    StepSeconds(1.0);
    EXPECT_TRUE(controller->IsLoadingShown());
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.2);
    EXPECT_FALSE(controller->IsLoadingShown());

    // The small indicator takes the full panel's place, and one hide clears both.
    loading->Open(0.0f);
    controller->OpenLoading(0.0f, true);
    EXPECT_TRUE(controller->IsMiniLoadingShown());
    EXPECT_FALSE(controller->IsLoadingShown());
    StepSeconds(2.0);
    EXPECT_TRUE(controller->IsMiniLoadingShown());
    controller->HideLoading();
    EXPECT_FALSE(controller->IsMiniLoadingShown());

    // A pending hide of the small indicator does not cut a later full loading panel short.
    controller->OpenLoading(0.5f, true);
    controller->OpenLoading(0.0f, false);
    // One second runs well past the 0.5 s after which the small indicator was due to hide.
    StepSeconds(1.0);
    EXPECT_TRUE(controller->IsLoadingShown());
    EXPECT_FALSE(controller->IsMiniLoadingShown());
}

// The message popup with its three forms wired as the scenes wire them.
class MessagePopupTest : public PanelTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the panels and the controller used below depend on
        // it.
        PanelTest::SetUp();
        popup = MakePanel<PopupMessage>("Popup");
        engine::GameObject* go = popup->gameObject();
        popup->textMsg.Reset(engine::GameObject::Create("Text", go)->AddComponent<engine::Text>());
        popup->singleButton.Reset(MakeButton("Button"));
        // The order matters: index 0 is the yes answer and index 1 the no answer throughout these
        // tests.
        popup->multiButtons = {engine::Handle<engine::Button>(MakeButton("Yes")),
                               engine::Handle<engine::Button>(MakeButton("No"))};
        engine::GameObject* gifts = engine::GameObject::Create("Gifts", go);
        popup->giftsGo.Reset(gifts);
        popup->giftsLb.Reset(engine::GameObject::Create("Title", gifts)->AddComponent<engine::Text>());
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Item", gifts);
            auto* item = slot->AddComponent<BasicItemUI>();
            item->icon.Reset(slot->AddComponent<engine::Image>());
            // The amount is a child of the slot, so it can be hidden without hiding the icon.
            item->quantityLb.Reset(engine::GameObject::Create("Quantity", slot)->AddComponent<engine::Text>());
            popup->itemsUI.emplace_back(item);
        }
        // OpenPopupNotEnought is called on the controller, which reaches this popup through the
        // handle.
        controller->popupMessage.Reset(popup);
    }
    engine::Button* MakeButton(const std::string& name) {
        engine::GameObject* b = engine::GameObject::Create(name, popup->gameObject());
        // This child is the text that caption() gives back in the tests.
        engine::GameObject::Create("Caption", b)->AddComponent<engine::Text>();
        return b->AddComponent<engine::Button>();
    }
    static std::string Caption(const engine::Handle<engine::Button>& b) { return b->caption()->text; }
    // Takes any handle whose target has a gameObject(). giftsGo holds an object directly, so the
    // tests ask it for activeSelf themselves.
    static bool Shown(const auto& h) { return h->gameObject()->activeSelf(); }

    PopupMessage* popup = nullptr;
};

TEST_F(MessagePopupTest, TheQuestionFormAnswersWithTheButtonPressed) {
    std::vector<std::string> answers;
    // Both captions are empty, so the defaults YES and NO appear.
    popup->OpenYesNo("Quit?", "", "", [&] { answers.push_back("yes"); }, "", [&] { answers.push_back("no"); });
    EXPECT_EQ(popup->textMsg->text, "<b>Quit?</b>");
    EXPECT_TRUE(Shown(popup->textMsg));
    EXPECT_FALSE(popup->giftsGo->activeSelf());
    EXPECT_FALSE(Shown(popup->singleButton));
    EXPECT_TRUE(Shown(popup->multiButtons[0]) && Shown(popup->multiButtons[1]));
    EXPECT_EQ(Caption(popup->multiButtons[0]), "YES");
    EXPECT_EQ(Caption(popup->multiButtons[1]), "NO");
    popup->multiButtons[1]->Press();
    EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    popup->OpenYesNo("Not enough", "Fight for more", "fight", [&] { answers.push_back("fight"); }, "later", {});
    EXPECT_EQ(popup->textMsg->text, "<b>Not enough</b>\nFight for more");
    EXPECT_EQ(Caption(popup->multiButtons[0]), "FIGHT");
    EXPECT_EQ(Caption(popup->multiButtons[1]), "LATER");
    popup->multiButtons[0]->Press();
    EXPECT_EQ(answers, (std::vector<std::string>{"no", "fight"}));

    // Missing experience asks the question with the battle as the answer; coins ask alone.
    int fights = 0;
    controller->onFightForExp = [&] { ++fights; };
    // One experience item in the list is enough to turn the first button into FIGHT and tie it to
    // onFightForExp, even with coins missing too.
    controller->OpenPopupNotEnought(ListBaseItem({BaseItem(50, ItemType::Exp), BaseItem(100, ItemType::Coin)}));
    EXPECT_EQ(Caption(popup->multiButtons[0]), "FIGHT");
    popup->multiButtons[0]->Press();
    EXPECT_EQ(fights, 1);
    controller->OpenPopupNotEnought(ListBaseItem({BaseItem(100, ItemType::Coin)}));
    EXPECT_EQ(Caption(popup->multiButtons[0]), "YES");
    popup->multiButtons[0]->Press();
    // The coins-only question must not run the battle callback, so the count stays at 1.
    EXPECT_EQ(fights, 1);
    // Nothing is missing, so nothing opens. The popup was already closed by the press above and
    // has to stay closed.
    controller->OpenPopupNotEnought(ListBaseItem());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(MessagePopupTest, TheRewardFormShowsOneIconPerRewardUpToItsSlots) {
    int closed = 0;
    popup->Open("Rewards", "", ListBaseItem({BaseItem(1200, ItemType::Coin), BaseItem(30, ItemType::Exp),
                                             BaseItem(0, 1, ItemType::MagicBook)}),
                "", [&] { ++closed; });
    EXPECT_TRUE(popup->giftsGo->activeSelf());
    EXPECT_FALSE(Shown(popup->textMsg));
    EXPECT_EQ(popup->giftsLb->text, "<b>Rewards</b>");
    EXPECT_TRUE(Shown(popup->singleButton));
    EXPECT_FALSE(Shown(popup->multiButtons[0]));
    std::vector<bool> shown;
    for (const auto& slot : popup->itemsUI) shown.push_back(slot->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(popup->itemsUI[0]->quantityLb->text, "1200");
    // With three arguments the first is the id and the second the amount, so the book shows "1"
    // and not "0".
    EXPECT_EQ(popup->itemsUI[2]->quantityLb->text, "1");
    popup->singleButton->Press();
    EXPECT_EQ(closed, 1);

    // Seven rewards in five slots: the first five show.
    std::vector<BaseItem> many(7, BaseItem(5, ItemType::Coin));
    popup->Open("More", "", ListBaseItem(many));
    for (const auto& slot : popup->itemsUI) EXPECT_TRUE(slot->gameObject()->activeSelf());
}

TEST_F(MessagePopupTest, EscapeClosesWithoutTheFormsCallbackAndOpeningsWaitTheirTurn) {
    engine::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    popup->canEscapeKeyClose = true;
    int closed = 0;
    popup->Open("Saved", "", "", [&] { ++closed; });
    // The close callback belongs to the button. Closing by key hides the popup and leaves the
    // count at 0.
    Escape();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(closed, 0);

    // A second opening while one is up comes after it, and one press answers one opening.
    std::vector<std::string> order;
    popup->Open("First", "", "", [&] { order.push_back("first"); });
    popup->Open("Second", "", "", [&] { order.push_back("second"); });
    EXPECT_EQ(popup->ShownText(), "<b>First</b>");
    EXPECT_EQ(popup->QueuedOpenings(), 1u);
    // A single press runs the first callback and brings up the queued message in the same call,
    // with no frame in between. The second callback must wait for its own press.
    popup->singleButton->Press();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->ShownText(), "<b>Second</b>");
    popup->singleButton->Press();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    // A callback that opens the popup again leaves it up with the new message.
    popup->Open("Bought", "", "", [&] { popup->Open("Thanks", ""); });
    popup->singleButton->Press();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->ShownText(), "<b>Thanks</b>");
}

TEST_F(MessagePopupTest, TroopInputIsOffWhileThePopupIsUpAndAnimatedPressesWaitForTheShrink) {
    // Created before the popup opens, so that the popup has an input component to switch off.
    auto* input = engine::GameObject::Create("TroopInput")->AddComponent<TroopInputController>();
    WithScaleAnimation(popup);
    int closed = 0;
    popup->Open("Wait", "", "", [&] { ++closed; });
    EXPECT_FALSE(input->enabled());
    StepSeconds(0.4);
    popup->singleButton->Press();
    // Both presses fall in the same frame, before the shrink is over. The callback runs once, when
    // the shrink ends, and troop input comes back with it.
    popup->singleButton->Press();  // a second press while it shrinks answers nothing more
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    StepSeconds(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(input->enabled());

    // Input that something else turned off stays off after the popup.
    input->SetEnabled(false);
    // Plain activation is used instead of Open. The popup must remember that the input was already
    // off and not turn it on when it goes down.
    popup->SetActive(true);
    popup->SetActive(false);
    EXPECT_FALSE(input->enabled());
}

TEST_F(PanelTest, ItemIconsShowTheirAmountAsPlainDigitsOnlyAboveZero) {
    // Takes either icon class and returns the same type, so both get an image and a separate
    // amount object.
    auto make = [](auto* item) {
        engine::GameObject* go = item->gameObject();
        item->icon.Reset(go->AddComponent<engine::Image>());
        item->quantityLb.Reset(engine::GameObject::Create("Quantity", go)->AddComponent<engine::Text>());
        return item;
    };
    auto* big = make(engine::GameObject::Create("Big")->AddComponent<BasicItemUI>());
    auto* small = make(engine::GameObject::Create("Small")->AddComponent<UISmallIcon>());
    // The seven-digit amount shows that no separators or short forms are used.
    const std::vector<std::pair<int, std::string>> amounts = {{1, "1"}, {25, "25"}, {1234567, "1234567"}};
    for (const auto& [quantity, digits] : amounts) {
        // The small icon is cast to the base so that both go through the same SetData call.
        for (BasicItemUI* item : {big, static_cast<BasicItemUI*>(small)}) {
            item->SetData(BaseItem(quantity, ItemType::Coin));
            EXPECT_EQ(item->quantityLb->text, digits);
            EXPECT_TRUE(item->quantityLb->gameObject()->activeSelf());
        }
    }
    big->SetData(BaseItem(0, ItemType::Coin));
    EXPECT_FALSE(big->quantityLb->gameObject()->activeSelf());
    // An explicit call shows the amount again even though it is zero.
    big->SetActiveQuantity(true);
    EXPECT_TRUE(big->quantityLb->gameObject()->activeSelf());
    big->SetActive(false);
    EXPECT_FALSE(big->gameObject()->activeSelf());

    // Each kind has its picture, the book's found by its id; a kind without a small icon has none.
    EXPECT_NE(big->icon->sprite, nullptr);
    EXPECT_NE(small->icon->sprite, nullptr);
    // Both icons hold coins here, so the difference is between the large and the small picture of
    // one kind.
    EXPECT_NE(big->icon->sprite, small->icon->sprite);
    big->SetActive(true);
    big->SetData(BaseItem(1, 2, ItemType::MagicBook));
    EXPECT_NE(big->icon->sprite, nullptr);
    hellas::test::LogCapture log;
    small->SetData(BaseItem(3, 1, ItemType::Artifact));
    // The icon still carried the coin picture, so null shows that it was cleared and not left
    // over.
    EXPECT_EQ(small->icon->sprite, nullptr);
}

TEST_F(PanelTest, TheGuideWrapsAroundItsPagesAndGlidesToThem) {
    auto* guide = MakePanel<PopupGuide>("Guide");
    engine::GameObject* strip = engine::GameObject::Create("Strip", guide->gameObject());
    guide->contentContainer.Reset(strip->AddComponent<engine::RectTransform>());
    // Three dots for three pages, so going back from page 0 lands on 2.
    for (int i = 0; i < 3; ++i)
        guide->knots.emplace_back(engine::GameObject::Create("Dot", guide->gameObject())->AddComponent<engine::Image>());
    guide->Open();

    guide->Back();
    EXPECT_EQ(guide->CurrentPageIndex, 2);
    guide->Next();
    EXPECT_EQ(guide->CurrentPageIndex, 0);

    // A swipe must go further than 100 pixels; to the left is forward.
    const std::vector<std::pair<float, int>> swipes = {{-100.0f, 0}, {100.0f, 0}, {-101.0f, 1}, {101.0f, 0}, {150.0f, 2}};
    for (const auto& [dx, page] : swipes) {
        engine::PointerEventData down;
        down.position = engine::Vector2(900.0f, 500.0f);
        guide->OnPointerDown(down);
        engine::PointerEventData up;
        up.position = engine::Vector2(900.0f + dx, 520.0f);
        guide->OnPointerUp(up);
        EXPECT_EQ(guide->CurrentPageIndex, page) << dx;
    }

    // Page 2 stands at -2676: the strip glides there, it does not jump.
    guide->CurrentPageIndex = 0;
    // Lets the strip come to rest at page 0, so that the next glide starts from a known place.
    StepSeconds(2.0);
    guide->CurrentPageIndex = 2;
    Step();
    // After one frame the strip must be strictly between start and goal. A jump would already read
    // -2676, and a glide that had not begun would read 0.
    const float x = guide->contentContainer->anchoredPosition().x;
    EXPECT_LT(x, 0.0f);
    EXPECT_GT(x, -2676.0f);
    EXPECT_LT(guide->knots[2]->color.a, 1.0f);
    StepSeconds(2.0);
    EXPECT_NEAR(guide->contentContainer->anchoredPosition().x, -2676.0f, 0.5f);
    EXPECT_NEAR(guide->knots[2]->color.a, 1.0f, 1e-3f);
    // The dot of the page left behind fades to a quarter and does not disappear.
    EXPECT_NEAR(guide->knots[0]->color.a, 0.25f, 1e-3f);
}

}  // namespace
