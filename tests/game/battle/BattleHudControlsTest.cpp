/*
 * Loads the real battle scene, clicks its HUD through scripted input, and checks what each control
 * does to the battle clock, the camera, the saved settings and the scene that follows. The stage
 * selection, the time scale, the player's record and the log switches are static state, so they
 * are set before a scene loads and put back afterwards. Restart and quit are observed as events on
 * the scene's bus, which has to be listened to anew after each reopened battle. The army orders
 * run on a smaller fixture that loads just the command buttons and the top bar.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/ButtonSpeedUp.h"
#include "game/battle/CommandButtonGroup.h"
#include "game/battle/OverlayPanel.h"
#include "game/battle/PopupPause.h"
#include "game/battle/SlingCamera.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "game/online/GameAnalytics.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitManager.h"
#include "harness/BattleHudFixture.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"
#include "harness/TestAds.h"

namespace hellas::test {
namespace {

// The game's own battle scene with its HUD; a ground under it so troops can stand.
class BattleHudTest : public EngineFixture {
protected:
    // The selection is set before the scene loads, so the battle opens with stage 7 already
    // chosen. The script has to exist before OpenBattle returns, because the tests click straight
    // away.
    void SetUp() override {
        EngineFixture::SetUp();
        DataUtility::Unload();
        BattlefieldController::StageIndex = 7;
        BattlefieldController::ModeIndex = 0;
        BattlefieldController::DifficultyIndex = 1;
        input = std::make_unique<InputScript>(world(), fixedDt);
        OpenBattle();
    }
    // Also called in the middle of a test, when an earlier way out has replaced the scene: it adds
    // the ground again, waits out the loading panel for at most 1200 frames and takes the new
    // scene's bus.
    void OpenBattle() {
        ASSERT_TRUE(LoadScene("Battle"));
        AddGround();
        Step(2);
        // The stage's loading panel covers the HUD until the battlefield is there.
        for (int i = 0; i < 1200 && PanelController::Instance() && PanelController::Instance()->IsLoadingShown(); ++i)
            Step();
        Listen();
    }
    // The statics outlive the scene, so they are cleared here or the next test would start with
    // this one's selection. Pending writes are finished before the record is unloaded, and both
    // come before the world goes.
    void TearDown() override {
        BattlefieldController::StageIndex = -1;
        BattlefieldController::ModeIndex = -1;
        BattlefieldController::DifficultyIndex = -1;
        BattlefieldController::needSaveWhenPause = false;
        DataUtility::FinishWrites();
        DataUtility::Unload();
        EngineFixture::TearDown();
    }
    // The box is one unit high with its centre at -0.5, so its top lies at y = 0, where the troops
    // are spawned. It is switched on only after its flag, place and size are set, and the sync
    // lets physics see it before the next step.
    void AddGround() {
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetActive(false);
        ground->isStatic = true;
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 40};
        ground->SetActive(true);
        engine::Physics::SyncTransforms();
    }
    // Listens on the scene's bus for the two ways out of a battle.
    void Listen() {
        bus = EventDispatcher::Instance();
        ASSERT_NE(bus, nullptr);
        bus->RegisterListener(EventID::RestartGame, EventCallback::Bind(this, &BattleHudTest::OnRestart));
        bus->RegisterListener(EventID::QuitGame, EventCallback::Bind(this, &BattleHudTest::OnQuit));
    }
    // The counters tell both that an event came and that it came once: a second post would make
    // the count 2 and fail the test.
    void OnRestart(engine::Component*, const std::any&) { ++restarts; }
    void OnQuit(engine::Component*, const std::any&) { ++quits; }
    // Yields null when the popup did not become visible, so callers assert on the result. The
    // click is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    PopupPause* OpenPause() {
        EXPECT_TRUE(input->Click("BattleUI/TopBar/Pause"));
        engine::GameObject* go = Find("BattleUI/TopBar/PopupPause");
        return go && go->activeInHierarchy() ? go->GetComponent<PopupPause>() : nullptr;
    }
    // Puts the troop on side 1, the side whose orders and selection these tests use, at height and
    // depth zero; only its place along the field varies.
    Troop* SpawnSteerable(float x) {
        const UnitBattleStats stats = hellas::test::BattleHudFixture::Stats(100);
        return UnitManager::Instance()->SpawnTroop("SwordMan", 1, {x, 0, 0}, engine::Quaternion::identity, stats, {},
                                                   -1, {}, 0.0f, false, false, false);
    }

    std::unique_ptr<InputScript> input;
    // Belongs to the scene that is loaded, so Listen fetches it again each time a battle is
    // opened.
    EventDispatcher* bus = nullptr;
    int restarts = 0;
    int quits = 0;
};

TEST_F(BattleHudTest, ThePauseButtonOpensThePausePopupAndResumeClosesIt) {
    EXPECT_FALSE(Find("BattleUI/TopBar/PopupPause")->activeSelf());
    PopupPause* popup = OpenPause();
    ASSERT_NE(popup, nullptr);
    // It holds the battle: the battle clock and the troops stand still while it is up.
    Troop* troop = SpawnSteerable(-10.0f);
    ASSERT_NE(troop, nullptr);
    troop->MoveToPosition({10.0f, 0.0f, 0.0f}, 0.1f);
    StepSeconds(0.5);
    BattlefieldController* battle = BattlefieldController::Instance();
    ASSERT_NE(battle, nullptr);
    // The clock and the place are sampled half a second after the order, so anything that settles
    // in the first frames is over. The two seconds that follow must then leave both as they were.
    const float clock = battle->TimeElapsed();
    const engine::Vector3 at = troop->Position();
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(battle->TimeElapsed(), clock);
    EXPECT_FLOAT_EQ(troop->Position().x, at.x);
    ASSERT_TRUE(input->Click("BattleUI/TopBar/PopupPause/Box/Button - Resume"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(popup->IsHiding()) << "cleared when it closed";
    EXPECT_EQ(restarts + quits, 0);
    // It opens again as often as the player likes.
    ASSERT_EQ(OpenPause(), popup);
}

TEST_F(BattleHudTest, RestartPostsFirstAndLoadsTheSameStageAtNormalSpeed) {
    ASSERT_NE(OpenPause(), nullptr);
    // The old camera serves only as an address to compare with. The reload replaces the scene
    // under the same name, so the name alone could not show that anything was loaded.
    engine::GameObject* oldCamera = Find("Main Camera");
    engine::Time::SetTimeScale(0.0f);  // as the popup's pause leaves it
    ASSERT_TRUE(input->Click("BattleUI/TopBar/PopupPause/Box/Button - Restart"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Battle");
    EXPECT_NE(Find("Main Camera"), oldCamera) << "a new battle scene";
    EXPECT_EQ(BattlefieldController::StageIndex, 7);
    EXPECT_EQ(BattlefieldController::ModeIndex, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a scene load never starts frozen";
    EXPECT_FALSE(Find("BattleUI/TopBar/PopupPause")->activeSelf());
}

TEST_F(BattleHudTest, QuitAsksFirstAndOnYesGoesToTheMenuWithTheSelectionCleared) {
    ASSERT_NE(OpenPause(), nullptr);
    ASSERT_TRUE(input->Click("BattleUI/TopBar/PopupPause/Box/Button - MainMenu"));
    ::PopupMessage* message = PanelController::Instance()->PopupMessage();
    ASSERT_TRUE(message->gameObject()->activeSelf()) << "the question";
    EXPECT_EQ(message->ShownText(), ::PopupMessage::TitleText("WARNING", "Leave this battle? Its progress will be lost."));

    // No: nothing happens, the pause popup stays up.
    message->ClickNo();
    StepSeconds(0.5);  // the box shrinks away before its answer runs
    EXPECT_FALSE(message->gameObject()->activeSelf());
    EXPECT_TRUE(Find("BattleUI/TopBar/PopupPause")->activeSelf());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(BattlefieldController::StageIndex, 7);

    ASSERT_TRUE(input->Click("BattleUI/TopBar/PopupPause/Box/Button - MainMenu"));
    // The clock is frozen before the answer is given, so the quit has to get through without any
    // game time passing.
    engine::Time::SetTimeScale(0.0f);
    message->ClickYes();
    // Stops on the very frame the event arrives, so the cleared selection is seen before the next
    // step brings the menu. The limit of 60 frames turns a lost event into a failed check and not
    // an endless loop.
    for (int i = 0; i < 60 && quits == 0; ++i) Step();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(BattlefieldController::StageIndex, -1) << "before the menu loads";
    EXPECT_EQ(BattlefieldController::ModeIndex, -1);
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(restarts, 0);
}

// Restart and quit wait for a ready interstitial, behind the short loading panel, and go on
// whatever its answer (with none ready they go on at once, as above).
TEST_F(BattleHudTest, RestartAndQuitWithAReadyInterstitialShowItAndThenGoOn) {
    struct Case {
        const char* name;
        bool quit;
        AdsCallbackType answer;
        const char* scene;  // where the way out leads
    };
    // The order matters: the restart round uses the battle that SetUp opened, and the quit round
    // opens its own because the restart has replaced that one.
    const Case cases[] = {{"restart", false, AdsCallbackType::Skipped, "Battle"},
                          {"quit", true, AdsCallbackType::Finished, "Menu"}};
    // Both switches are static state, so their old values are kept here and put back after the
    // loop. They are on in between because the analytics events are counted by their lines in the
    // log.
    const bool showLog = Log::isShowLog, canLog = GameAnalytics::Instance().canLogEvent;
    Log::isShowLog = true;
    GameAnalytics::Instance().canLogEvent = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.quit) OpenBattle();  // the restart left a new battle still loading
        // Made anew in each round, so the list of shown ads starts empty and can be compared with
        // exactly one interstitial.
        TestAdsScope network;
        network.shared.interstitialReady = true;
        // The ad stays open until Answer is called, which leaves time to look at the battle while
        // it waits.
        network.shared.answerAtOnce = false;
        PopupPause* popup = OpenPause();
        ASSERT_NE(popup, nullptr);
        engine::GameObject* oldCamera = Find("Main Camera");
        // The restart round leaves a count of 1 behind; without the reset the quit round would add
        // up to 2.
        restarts = quits = 0;
        LogCapture log;
        if (c.quit) {
            ASSERT_TRUE(input->Click("BattleUI/TopBar/PopupPause/Box/Button - MainMenu"));
            PanelController::Instance()->PopupMessage()->ClickYes();
            for (int i = 0; i < 60 && quits == 0; ++i) Step();
            EXPECT_EQ(BattlefieldController::StageIndex, -1) << "without waiting for the ad";
        } else {
            ASSERT_TRUE(input->Click("BattleUI/TopBar/PopupPause/Box/Button - Restart"));
        }
        EXPECT_EQ(restarts + quits, 1) << "posted before the ad";
        EXPECT_EQ(network.shared.shows, std::vector<ShowAdsType>{ShowAdsType::Interstitial});
        EXPECT_TRUE(PanelController::Instance()->IsLoadingShown());
        EXPECT_EQ(log.Count("[Analytics] Event ads_impression content_type=interstitial location=pause"), 1u);
        Step(10);
        EXPECT_EQ(Find("Main Camera"), oldCamera) << "the battle stays while the ad shows";
        // Asked again while the ad shows, nothing more happens.
        if (c.quit) popup->HandleQuitConfirmed();
        else popup->HandleRestart();
        // The handlers are called directly since the loading panel is up. A second request must
        // neither post the event again nor show another ad.
        EXPECT_EQ(restarts + quits, 1);
        EXPECT_EQ(network.shared.shows.size(), 1u);

        // Counted just before the answer, so that only a request made after the ad closes can
        // raise it.
        const std::size_t requests = network.shared.requests.size();
        ASSERT_TRUE(network.shared.Answer(c.answer));
        Step(2);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), c.scene);
        EXPECT_NE(Find("Main Camera"), oldCamera);
        EXPECT_EQ(log.Count("[Analytics] Event ads_complete content_type=interstitial location=pause"), 1u);
        EXPECT_GT(network.shared.requests.size(), requests) << "the next interstitial is asked for";
        // A quit clears the selection, so stage 7 and mode 0 are put back as SetUp had them before
        // the next round or the end of the test.
        BattlefieldController::StageIndex = 7;
        BattlefieldController::ModeIndex = 0;
    }
    Log::isShowLog = showLog;
    GameAnalytics::Instance().canLogEvent = canLog;
}

TEST_F(BattleHudTest, APendingSaveIsWrittenAtOnceWhenThePauseOpens) {
    DataUtility::RoammingData();
    const std::string path = DataUtility::RoammingDataPath();
    // With the old file gone, the one found at the end can only come from the save that the pause
    // triggers.
    std::filesystem::remove(path);
    BattlefieldController::needSaveWhenPause = true;
    ASSERT_NE(OpenPause(), nullptr);
    EXPECT_FALSE(BattlefieldController::needSaveWhenPause);
    DataUtility::FinishWrites();
    EXPECT_TRUE(std::filesystem::exists(path)) << "not left to the queue that the pause stops";
}

TEST_F(BattleHudTest, TheCameraFollowsTheSteeredTroopAndLooksAsideWhileDragged) {
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(sling, nullptr);
    ASSERT_NE(sling->scrollRect.Get(), nullptr);
    OverlayPanel* overlay = sling->overlayPanel.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->enabled()) << "no troop is steered";
    // The strip spans the ground less half the view and the margins.
    EXPECT_GT(sling->ScrWOffset(), 0.0f);
    // With an offset of 20, for example, the left limit is -50 + 20 + 8.5 = -21.5 and the right
    // limit 50 - 20 - 6.5 = 23.5. The margins differ, so the middle of the strip is at x = 1 and
    // not at 0.
    EXPECT_NEAR(sling->LeftLimit(), -50.0f + sling->ScrWOffset() + 8.5f, 1e-3f);
    EXPECT_NEAR(sling->RightLimit(), 50.0f - sling->ScrWOffset() - 6.5f, 1e-3f);
    EXPECT_NEAR(sling->GetNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_NEAR(sling->transform().position().x, sling->LeftLimit(), 1e-3f);

    // A strip position p stands for the camera place left + range * p, so dividing by the range
    // turns a troop's x into the position the camera should reach.
    const float left = sling->LeftLimit(), range = sling->RightLimit() - left;
    Troop* troop = SpawnSteerable(left + range * 0.5f);
    ASSERT_NE(troop, nullptr);
    Step(5);
    TroopInputController::Instance()->SetSelectionUnit(troop);
    Step();
    EXPECT_TRUE(overlay->enabled());
    // Each frame closes a sixth of the gap (10 x 1/60); in two seconds it is there.
    const float before = sling->GetNormalizedPosition();
    Step();
    // Measured after the step, as the troop may have shifted a little. From a position of 0.083
    // with the target at 0.5, the frame should add about 0.069.
    const float target = (troop->Position().x - left) / range;
    EXPECT_NEAR(sling->GetNormalizedPosition() - before, (target - before) / 6.0f, 0.01f);
    StepSeconds(2.0);
    EXPECT_NEAR(sling->GetNormalizedPosition(), (troop->Position().x - left) / range, 0.01f);

    // A drag of 100 pixels to the right looks 30 units to the left while held...
    const engine::Vector2 from{960, 700};
    input->MoveMouse(from);
    engine::Input::InjectMouseButton(0, true);
    input->Frames(1);
    // The pointer goes in ten moves of 10 pixels with a frame after each, so the overlay sees a
    // drag that grows and not a single jump.
    for (int i = 1; i <= 10; ++i) {
        input->MoveMouse(from + engine::Vector2{10.0f * static_cast<float>(i), 0});
        input->Frames(1);
    }
    EXPECT_GE(overlay->DeltaValue.x, 30.0f);
    input->Frames(120);
    EXPECT_NEAR(sling->OverlayDeltaX(), -30.0f, 0.01f);
    // The sideways look is added on top of the followed place, so that place is worked out from
    // the strip first and the camera is expected 30 units to its left.
    const float followed = sling->LeftLimit() + range * sling->GetNormalizedPosition();
    EXPECT_NEAR(sling->transform().position().x, followed - 30.0f, 0.01f);
    // ...and glides back once released.
    engine::Input::InjectMouseButton(0, false);
    input->Frames(1);
    EXPECT_EQ(overlay->DeltaValue.x, 0.0f);
    // One frame after the release more than two thirds of the 30 units must still be there; a
    // camera that snapped back would already stand at 0.
    EXPECT_LT(sling->OverlayDeltaX(), -20.0f) << "a glide, not a jump";
    input->Frames(120);
    EXPECT_NEAR(sling->OverlayDeltaX(), 0.0f, 0.01f);
}

TEST_F(BattleHudTest, TheMouseWheelOverTheStripSlidesTheView) {
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(sling, nullptr);
    const float x0 = sling->transform().position().x;
    // The wheel goes to whatever is under the pointer, so the pointer is put over the strip before
    // any scrolling.
    input->MoveMouse(*engine::EventSystem::ScreenPointOf(*Find("BattleUI/TopBar/ScrollStrip")));
    for (int i = 0; i < 3; ++i) {
        engine::Input::InjectScroll({0, -1});
        input->Frames(1);
    }
    const float after = sling->GetNormalizedPosition();
    EXPECT_GT(after, 0.05f);
    EXPECT_LT(after, 0.5f) << "a few notches move the view a little";
    // The view started at the strip's zero, so its new place is the old x plus the same share of
    // the range between the limits.
    EXPECT_NEAR(sling->transform().position().x, x0 + (sling->RightLimit() - sling->LeftLimit()) * after, 1e-3f);
    // Ten notches back are far more than the three that were made, so the strip has to stop at 0
    // and not run past its end.
    engine::Input::InjectScroll({0, 10});
    input->Frames(1);
    EXPECT_NEAR(sling->GetNormalizedPosition(), 0.0f, 1e-4f) << "the strip stops at the player's end";
}

TEST_F(BattleHudTest, MoveCameraToZoneEndsEvenForATargetPastTheStrip) {
    SlingCamera* sling = SlingCamera::Instance();
    ASSERT_NE(sling, nullptr);
    struct Case {
        float x;
        float zone;
    } withoutCastles[] = {{-30, 0}, {0, 0.5f}, {45, 1}};
    for (const Case& c : withoutCastles) {
        SCOPED_TRACE(c.x);
        int arrived = 0;
        // The callback refers to this round's counter, so the move has to finish within the three
        // seconds waited here, before the counter goes out of scope. A count of exactly 1 also
        // rules out a second call.
        sling->MoveCameraToZone(engine::Vector3{c.x, 0, 0}, [&] { ++arrived; });
        StepSeconds(3.0);
        EXPECT_EQ(arrived, 1);
        EXPECT_NEAR(sling->GetNormalizedPosition(), c.zone, 0.011f);
    }
    // A target past the strip's end is clamped, so the glide ends and calls back.
    int arrived = 0;
    sling->MoveCameraToZone(1.7f, [&] { ++arrived; });
    StepSeconds(3.0);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(sling->GetNormalizedPosition(), 1.0f, 0.011f);
    // Moves started together do not fight over the strip: the last one leads, the ones it
    // replaced call back at once.
    std::vector<int> order;
    // The target -3 lies before the strip's start. No frame passes before the next move replaces
    // this one, so its callback can only come from being replaced.
    sling->MoveCameraToZone(-3.0f, [&] { order.push_back(1); });
    // A target that is not a number ends in the middle, at 0.5. Comparisons with such a value are
    // false, so an ordinary clamp to 0 and 1 would not catch it.
    sling->MoveCameraToZone(std::numeric_limits<float>::quiet_NaN(), [&] { order.push_back(2); });
    EXPECT_EQ(order, std::vector<int>{1});
    StepSeconds(3.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NEAR(sling->GetNormalizedPosition(), 0.5f, 0.011f);
    // Already there: the callback runs at once, and the move it starts is the one a later
    // move replaces.
    int chained = 0;
    // The view already stands at 0.5, so the outer callback runs inside this call and starts the
    // move to 1. The next line replaces that move, which makes the count 1, and its own arrival at
    // 0 makes it 2.
    sling->MoveCameraToZone(0.5f, [&] { sling->MoveCameraToZone(1.0f, [&] { ++chained; }); });
    sling->MoveCameraToZone(0.0f, [&] { ++chained; });
    EXPECT_EQ(chained, 1);
    StepSeconds(3.0);
    EXPECT_EQ(chained, 2);
    EXPECT_NEAR(sling->GetNormalizedPosition(), 0.0f, 0.011f);
}

// The speed toggle as the scene lays it out; the player's record is made anew for each test.
using SpeedToggleTest = BattleHudTest;

TEST_F(SpeedToggleTest, LockedUntilEarnedThenItSwitchesAndTheChoiceIsKept) {
    auto* toggle = Find("BattleUI/TopBar/SpeedUp")->GetComponent<ButtonSpeedUp>();
    ASSERT_NE(toggle, nullptr);
    auto* icon = toggle->icon.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite, toggle->spriteLock);
    ASSERT_TRUE(input->Click("BattleUI/TopBar/SpeedUp"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a locked press changes nothing";
    EXPECT_FALSE(DataUtility::RoammingData().Setting().SpeedUpBattle());

    // The right to speed up is written into the record after the scene was built, so the button
    // has to look it up when pressed and not only at the start.
    DataUtility::RoammingData().Setting().SetCanSpeedUpBattle(true);
    ASSERT_TRUE(input->Click("BattleUI/TopBar/SpeedUp"));
    EXPECT_EQ(engine::Time::timeScale(), 1.75f);
    EXPECT_EQ(icon->sprite, toggle->spriteX2);
    EXPECT_TRUE(DataUtility::RoammingData().Setting().SpeedUpBattle());
    ASSERT_TRUE(input->Click("BattleUI/TopBar/SpeedUp"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(icon->sprite, toggle->spriteX1);
    // The third press leaves the battle fast, so the value saved below differs from the one a new
    // record starts with.
    ASSERT_TRUE(input->Click("BattleUI/TopBar/SpeedUp"));

    // Saved and read back: the next battle runs fast from its second frame.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    // The write must be complete before the record is dropped. After the unload the setting can
    // only come from the file, so the check that follows proves it was really stored.
    DataUtility::FinishWrites();
    DataUtility::Unload();
    ASSERT_TRUE(DataUtility::RoammingData().Setting().SpeedUpBattle());
    engine::SceneManager::LoadScene("Battle");
    // The load is carried out during this step, which ends at normal speed; the button applies the
    // stored choice on the step after it.
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "every scene load starts at 1";
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.75f);
}

// Army orders on a fixture battle whose player side holds one warrior.
class ArmyOrderTest : public BattleHudFixture {
protected:
    // The base templates are kept and the warrior is added to the same pool, under the name by
    // which the test spawns it.
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleHudFixture::AddUnitTemplates(pool);
        MakeWarriorTemplate(pool, "Warrior");
    }
};

TEST_F(ArmyOrderTest, PressingTheCurrentOrderGivesItAgainToEveryTroop) {
    InputScript input(world(), fixedDt);
    AddBattlefield();
    engine::GameObject* hud = LoadBattleUI({"CommandGroup", "TopBar"});
    ASSERT_NE(hud, nullptr);
    Step();
    auto* group = Find("BattleUI/CommandGroup")->GetComponent<CommandButtonGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->TargetTeam(), playerSide) << "the battle's own side 1 until the battle sets one";
    Troop* troop = SpawnFacingFront(Stats(100), 1, {-20, 0, 0}, "Warrior");
    // A spawned troop is joined to the side by hand here, so that the side's orders reach it.
    playerSide->RegisterTroop(troop);

    // Button 2 lights up for Attack and button 0 for Entrench; the others must show their unlit
    // picture at the same index.
    auto picture = [&](int i) { return group->strategyButtons[static_cast<std::size_t>(i)]->GetComponent<engine::Image>()->sprite; };
    ASSERT_TRUE(input.Click("BattleUI/CommandGroup/Attack"));
    EXPECT_EQ(playerSide->CurrentArmyState, ArmyState::Attack);
    EXPECT_EQ(picture(2), group->buttonMaskOn[2]);
    EXPECT_EQ(picture(1), group->buttonMaskOff[1]);

    // Something else took the troop over; the same order brings it back into line.
    troop->SetCurrentBehaviour(TroopBehaviours::Defense);
    ASSERT_TRUE(input.Click("BattleUI/CommandGroup/Attack"));
    EXPECT_EQ(troop->CurrentBehaviour(), TroopBehaviours::Attack);
    ASSERT_TRUE(input.Click("BattleUI/CommandGroup/Entrench"));
    // The Entrench order reaches this warrior as the Evade behaviour, so the army's state and the
    // troop's behaviour do not share a name.
    EXPECT_EQ(troop->CurrentBehaviour(), TroopBehaviours::Evade);
    troop->SetCurrentBehaviour(TroopBehaviours::Attack);
    ASSERT_TRUE(input.Click("BattleUI/CommandGroup/Entrench"));
    EXPECT_EQ(troop->CurrentBehaviour(), TroopBehaviours::Evade);
    EXPECT_EQ(picture(0), group->buttonMaskOn[0]);
    EXPECT_EQ(picture(2), group->buttonMaskOff[2]);

    // Without a side the buttons do nothing.
    group->teamIndex = 0;
    // The handler is called directly with no side to give the order to. The state must still be
    // Entrench, from the last button pressed.
    group->OnClickDefenseBtn();
    EXPECT_EQ(playerSide->CurrentArmyState, ArmyState::Entrench);
}

}  // namespace
}  // namespace hellas::test
