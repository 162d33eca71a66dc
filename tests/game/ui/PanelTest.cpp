#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelController.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UIEffectContextRenderer.h"
#include "harness/EngineFixture.h"

namespace {

class PanelTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = false;
        engine::GameObject::Create("Bus")->AddComponent<EventDispatcher>();
        controller = engine::GameObject::Create("Panels")->AddComponent<PanelController>();
        Step();  // the controller starts listening in its first frame
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }
    template <class P = Panel>
    P* MakePanel(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<P>();
    }
    void Escape() { EventDispatcher::Instance()->PostEvent(EventDispatcher::Instance(), EventID::InputKeyCodeEscape); }

    PanelController* controller = nullptr;
};

TEST_F(PanelTest, EscapeClosesOnlyTheTopmostEscapeClosablePanel) {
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
    older->SetActive(false);
    older->SetActive(true);
    EXPECT_TRUE(controller->IsPanelLastStack(older));
}

TEST_F(PanelTest, WithoutATutorialRunnerNoPanelClosesOnEscape) {
    Panel* panel = MakePanel("P");
    panel->canEscapeKeyClose = true;
    panel->Open();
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
    Step();
    ASSERT_EQ(Tutorial::Instance(), nullptr);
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

    setup->SetTimeScale(1.75f);
    pause->Open();
    StepSeconds(0.2);  // 0.35 s of game time
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);
    StepSeconds(0.1);
    EXPECT_TRUE(setup->IsPause());
    pause->Close();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);

    // Closed before the delay ran out: no pause ever comes, and the release still runs.
    pause->Open();
    StepSeconds(0.2);
    pause->Close();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.75f);

    // No delay: no pause; the default time scale comes back instead when the panel asks for it.
    Panel* quick = MakePanel("Quick");
    quick->isPauseGame = true;
    quick->setDefaultTimeScale = true;
    quick->Open();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PanelTest, OpenAndCloseRunTheirStepsInOrder) {
    struct Traced : Panel {
        std::vector<std::string>* trace = nullptr;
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
    EXPECT_EQ(trace, (std::vector<std::string>{"data x", "show on", "disable", "close", "hide off", "callback"}));
}

TEST_F(PanelTest, MessagePopupTextCaptionAndOneCallbackPerOpening) {
    EXPECT_EQ(PopupMessage::TitleText("Notice", ""), "<b>Notice</b>");
    EXPECT_EQ(PopupMessage::TitleText("Notice", "Saved {0}"), "<b>Notice</b>\nSaved {0}");

    auto* popup = MakePanel<PopupMessage>("Popup");
    engine::GameObject* button = engine::GameObject::Create("Button", popup->gameObject());
    popup->singleButton.Reset(button->AddComponent<engine::Button>());
    popup->textMsg.Reset(engine::GameObject::Create("Text", popup->gameObject())->AddComponent<engine::Text>());

    int first = 0;
    int second = 0;
    popup->Open("Notice", "", "", [&] { ++first; });
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->textMsg->text, "<b>Notice</b>");
    EXPECT_EQ(popup->ShownCaption(), "CLOSE");
    popup->singleButton->Press();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    popup->Open("Rewards", "Coins", "play", [&] { ++second; });
    EXPECT_EQ(popup->ShownCaption(), "PLAY");
    popup->singleButton->Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PanelTest, CoinBurstSizeAndTheRendererOfTheScene) {
    const std::vector<std::pair<int, int>> bursts = {{50, 8},   {0, 8},      {-300, 8},   {1000, 51},
                                                     {2500, 128}, {5000, 256}, {90000, 256}, {1084, 56}};
    for (const auto& [amount, particles] : bursts)
        EXPECT_EQ(UIEffectContextRenderer::CoinParticles(amount), particles) << amount;

    EXPECT_EQ(UIEffectContextRenderer::Current(), nullptr);
    engine::GameObject* go = engine::GameObject::Create("Effects");
    go->SetActive(false);
    auto* renderer = go->AddComponent<UIEffectContextRenderer>();
    ASSERT_EQ(UIEffectContextRenderer::Current(), renderer);
    renderer->EmitCoinEarn(50);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FLOAT_EQ(renderer->orthographicSize, 5.0f);
    EXPECT_EQ(renderer->LastEmitted(), 8);
}

}  // namespace
