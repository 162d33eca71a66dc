#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/data/DataUtility.h"
#include "game/frame/BadgeData.h"
#include "game/frame/EventConnection.h"
#include "game/frame/GameSetup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/abilities/SummonClubman.h"
#include "game/online/IStoreRating.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/panels/Tutorial.h"
#include "game/player/PlayerDataFixture.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/PanelHome.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "harness/InputScript.h"
#include "harness/LineUpSummons.h"
#include "harness/TutorialFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace {

const std::string kHome = "HomeCanvas/PanelHome/";

// A store that lets a rating be asked for and counts the asks.
class StoreThatSaysYes : public IStoreRating {
public:
    bool CanRequestRating() override { return true; }
    void RequestRating() override { ++requests; }
    int requests = 0;
};

// The menu scene as shipped, over a fresh record.
class HomeScreenTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        IStoreRating::Install(&store);
        hellas::test::ServeNoTutorial();
    }
    void TearDown() override {
        IStoreRating::Install(nullptr);
        GameSetup::IsInBattle = false;
        PlayerDataFixture::TearDown();
    }
    PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
    // A new player for the next case: what earlier cases saved is gone.
    void FreshRecord() {
        DataUtility::FinishWrites();
        std::filesystem::remove(DataUtility::RoammingDataPath());
        std::filesystem::remove(DataUtility::BackupPath());
        DataUtility::Unload();
    }
    // A player past the tutorial's first part whose record is at stage `stage`.
    void PlayerAt(int stage) {
        Record().SetCompleteTutorial(ConfigConstants::FirstTutorialCheckPoint);
        if (stage > 0) Record().MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, stage);
        ASSERT_EQ(Record().MapUserRomaingData().MapUnlockedCurrent(), stage);
    }
    void OpenMenu() {
        // A player back for more: the first-run intro would cover home.
        Record().totalTimePlayed = 60.0;
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        Step();
        home = menu->panelHome.Get();
        ASSERT_NE(home, nullptr);
        checkIn = menu->SevenDayCheckIn();
        ASSERT_NE(checkIn, nullptr);
    }
    // Past the menu's own loading panel, so clicks reach the screens.
    void OpenMenuAndWait() {
        OpenMenu();
        StepSeconds(1.1);
    }
    // A tutorial step up on the menu's own runner, as far as the screens can tell: its overlay.
    static void StepOnScreen(bool on) {
        Tutorial* tutorial = Tutorial::Instance();
        ASSERT_TRUE(tutorial && tutorial->overlay) << "the menu has no tutorial overlay";
        tutorial->overlay->SetActive(on);
    }
    bool Shown(const Panel* panel) const { return panel && panel->gameObject()->activeInHierarchy(); }
    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }

    StoreThatSaysYes store;
    MenuUIController* menu = nullptr;
    PanelHome* home = nullptr;
    Panel* checkIn = nullptr;
};

TEST_F(HomeScreenTest, TheMenuOpensOnHomeBehindTheLoadingPanelWithEveryOtherScreenClosed) {
    OpenMenu();
    EXPECT_TRUE(Shown(home));
    EXPECT_TRUE(menu->IsHomeMenuActive());
    EXPECT_TRUE(PanelController::Instance()->IsLoadingShown());
    for (const Panel* other : std::vector<const Panel*>{menu->panelModeSelection.Get(), menu->panelMapView.Get(),
                                                        menu->panelOlympus.Get(), checkIn})
        EXPECT_FALSE(Shown(other)) << other->gameObject()->name();
    // The button of the event quests waits for an open event, the check-in for stage 2.
    Step();
    EXPECT_FALSE(home->IsEventButtonShown());
    EXPECT_FALSE(Shown(kHome + "Top/Button - SevenDayReward"));
    EXPECT_TRUE(Shown(kHome + "Button - Fight"));
}

// Fight leads to the mode choice, or straight to the map while a tutorial step is on screen;
// the way back from the mode choice is home.
TEST_F(HomeScreenTest, FightOpensTheModeChoiceOrTheMapDuringATutorialStepAndBackLeadsHome) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial step" : "no step");
        OpenMenuAndWait();
        StepOnScreen(tutorial);
        hellas::test::InputScript input(world(), fixedDt);
        // Under a step's overlay the tap reaches Fight as the runner forwards it.
        if (tutorial) engine::EventSystem::Current().Click(Find(kHome + "Button - Fight"));
        else ASSERT_TRUE(input.Click(kHome + "Button - Fight"));
        input.Frames(30);
        EXPECT_EQ(Shown(menu->panelModeSelection.Get()), !tutorial);
        EXPECT_EQ(Shown(menu->panelMapView.Get()), tutorial);
        StepOnScreen(false);
        if (!tutorial) {
            ASSERT_TRUE(input.Click("ModesCanvas/PanelModeSelection/Button - Back"));
            input.Frames(30);
            EXPECT_FALSE(Shown(menu->panelModeSelection.Get()));
            EXPECT_TRUE(Shown(home));
        }
    }
}

// Each button of the table reaches its callback; buttons of screens not in the scene do nothing.
TEST_F(HomeScreenTest, TheButtonsCallTheirCallbacksAndUnsetOnesStayInert) {
    OpenMenuAndWait();
    std::vector<std::pair<int, PanelHome::CharViewTab>> chosen;
    std::vector<PanelHome::MenuButtons> pressed;
    home->CbOnChoosenChar = [&](int pos, PanelHome::CharViewTab tab) { chosen.emplace_back(pos, tab); };
    home->CbOnClickButton = [&](PanelHome::MenuButtons b) { pressed.push_back(b); };
    home->CbOnClickEventQuests = nullptr;
    hellas::test::InputScript input(world(), fixedDt);
    for (const char* button : {"Button - Talent", "Button - Artifact", "Button - Fight", "Button - MagicShop",
                               "Top/Button - Achievement", "Top/Button - Leaderboard", "Top/Button - Setting"})
        ASSERT_TRUE(input.Click(kHome + button)) << button;
    using Tab = PanelHome::CharViewTab;
    using Menu = PanelHome::MenuButtons;
    EXPECT_EQ(chosen, (std::vector<std::pair<int, Tab>>{{0, Tab::Talent}, {1, Tab::Atifact}}));
    EXPECT_EQ(pressed, (std::vector<Menu>{Menu::Fight, Menu::MagicShop, Menu::Achievement}));
    EXPECT_TRUE(Shown(home));
}

// The unit view is a later screen; this one only says what it was opened with.
class UnitViewStandIn : public Panel {
    HELLAS_COMPONENT(UnitViewStandIn)
public:
    void SetData(const std::any& data) override {
        if (const auto* request = std::any_cast<MenuUIController::CharViewRequest>(&data)) asked.push_back(*request);
    }
    std::vector<MenuUIController::CharViewRequest> asked;
};
HELLAS_REGISTER_COMPONENT(UnitViewStandIn, Panel)

// Home makes way for the unit view, and every close of the view brings it back; without a view
// in the scene home stays, as closing it would leave nothing to come back by.
TEST_F(HomeScreenTest, TheUnitViewOpensInPlaceOfHomeAndItsCloseLeadsHome) {
    OpenMenuAndWait();
    menu->panelCharView.Reset();
    menu->SelectUnitIndex(2, PanelHome::CharViewTab::Skill);
    Step(30);
    EXPECT_TRUE(Shown(home));

    // A view in the scene before the controller's start, which wires it.
    Record().totalTimePlayed = 60.0;
    ASSERT_TRUE(LoadScene("Menu"));
    engine::GameObject* go = engine::GameObject::Create("Unit View");
    go->SetActive(false);
    auto* view = go->AddComponent<UnitViewStandIn>();
    menu = MenuUIController::Instance();
    ASSERT_NE(menu, nullptr);
    menu->panelCharView.Reset(view);
    Step();
    home = menu->panelHome.Get();
    StepSeconds(1.1);
    menu->SelectUnitIndex(3, PanelHome::CharViewTab::Skill);
    Step(30);
    EXPECT_FALSE(Shown(home));
    EXPECT_TRUE(Shown(view));
    ASSERT_EQ(view->asked.size(), 1u);
    EXPECT_EQ(view->asked[0].posIndex, 3);
    EXPECT_EQ(view->asked[0].defaultTab, PanelHome::CharViewTab::Skill);
    view->Close();
    Step(30);
    EXPECT_FALSE(Shown(view));
    EXPECT_TRUE(Shown(home));
}

// Each showing puts the clock back to normal and clears the battle flag, also when the message
// popup hands the screen back; the check-in button and the badges follow the record a frame later.
TEST_F(HomeScreenTest, EveryShowingResetsTheClockAndRefreshesTheCheckInButtonAndBadges) {
    struct Case {
        int stage;
        bool allClaimed;
        bool button;
        int checkInBadge;
    };
    for (const Case& c : {Case{1, false, false, 1}, Case{2, false, true, 1}, Case{3, true, false, 0}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.allClaimed ? ", all claimed" : ""));
        FreshRecord();
        PlayerAt(c.stage);
        if (c.allClaimed) Record().SevenDayReward().SetDayReceived(ConfigConstants::SevenDayRewardLimitDay);
        OpenMenuAndWait();
        std::vector<BadgeData> badges;
        EventConnection heard(EventDispatcher::Instance(), EventID::UpdateBadge,
                              EventCallback::Anonymous([&](engine::Component*, const EventParam& p) {
                                  badges.push_back(std::any_cast<BadgeData>(p));
                              }));
        for (int showing = 0; showing < 2; ++showing) {
            badges.clear();
            engine::Time::SetTimeScale(0.0f);
            GameSetup::IsInBattle = true;
            if (showing == 0) {
                PanelController::Instance()->PopupMessage()->Open("Title", "Message");
                Step(30);
                EXPECT_FALSE(home->enabled());
                PanelController::Instance()->PopupMessage()->Close();
                engine::Time::SetTimeScale(0.0f);
                Step(30);
            } else {
                home->SetActive(false);
                engine::Time::SetTimeScale(0.0f);
                home->SetActive(true);
            }
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
            EXPECT_FALSE(GameSetup::IsInBattle);
            Step(2);
            EXPECT_EQ(Shown(kHome + "Top/Button - SevenDayReward"), c.button);
            ASSERT_EQ(badges.size(), 2u);
            EXPECT_EQ(badges[0].Type, BadgeType::SevenDayReward);
            EXPECT_EQ(badges[0].Number, c.checkInBadge);
            EXPECT_EQ(badges[1].Type, BadgeType::Achievement);
            EXPECT_EQ(badges[1].Number, 0);
        }
    }
}

// The tutorial resumes from its checkpoint once per menu start, not at every showing of home: a
// lesson that sets no checkpoint comes back with the next menu only.
TEST_F(HomeScreenTest, TheTutorialIsReloadedOncePerMenuStart) {
    TutorialStep lesson;
    lesson.targetButton = "ANYWHERE";
    lesson.isCheckpoint = false;
    hellas::test::ServeTutorialSteps({lesson});
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("menu start " + std::to_string(start));
        OpenMenuAndWait();
        ASSERT_TRUE(Tutorial::IsDoing());
        hellas::test::InputScript input(world(), fixedDt);
        input.Tap(engine::Canvas::ScreenSize() * 0.5f);
        input.Frames(2);
        EXPECT_FALSE(Tutorial::IsDoing());
        home->SetActive(false);
        home->SetActive(true);
        StepSeconds(1.0);
        EXPECT_FALSE(Tutorial::IsDoing()) << "home shown again is no new start";
    }
}

// One second of game time after home first shows, at most one popup: the check-in first, the
// store rating only when nothing else opened.
TEST_F(HomeScreenTest, AtMostOnePopupASecondAfterHomeFirstShows) {
    struct Case {
        const char* name;
        int stage;
        bool canShowRating;
        bool troopFreed;  // by the last battle: the line-up still has its release to play
        bool tutorialStep;
        bool storeSaysYes;
        bool checkIn;
        int ratings;
    };
    const std::vector<Case> cases = {
        {"check-in, and no rating after it", 3, true, false, false, true, true, 0},
        {"stage 1: neither", 1, true, false, false, true, false, 0},
        {"a troop just unlocked: the rating only", 3, true, true, false, true, false, 1},
        {"stage 2: too early for a rating", 2, true, true, false, true, false, 0},
        {"no rating wanted", 3, false, true, false, true, false, 0},
        {"a desktop store asks for none", 3, true, true, false, false, false, 0},
        {"a tutorial step holds both back", 3, true, false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRecord();
        PlayerAt(c.stage);
        Record().CanShowRating = c.canShowRating;
        if (c.troopFreed) {
            (*Record().units)[3]->isUnlocked = true;
            Record().lastUnitsReleased = std::vector<std::int32_t>{3};
        }
        store.requests = 0;
        IStoreRating::Install(c.storeSaysYes ? &store : nullptr);
        OpenMenu();
        int opens = 0;
        EventConnection heard(EventDispatcher::Instance(), EventID::PanelOpen,
                              EventCallback::Anonymous([&](engine::Component* sender, const EventParam&) {
                                  if (sender == checkIn) ++opens;
                              }));
        EXPECT_EQ(PanelController::Instance()->CanShowEffectUnlockTroop(), c.troopFreed);
        StepOnScreen(c.tutorialStep);
        StepSeconds(0.9);
        EXPECT_FALSE(home->HasCheckedPopups());
        EXPECT_EQ(opens, 0);
        StepSeconds(0.2);
        EXPECT_TRUE(home->HasCheckedPopups());
        Step(30);
        EXPECT_EQ(opens, c.checkIn ? 1 : 0);
        EXPECT_EQ(Shown(checkIn), c.checkIn);
        EXPECT_EQ(store.requests, c.ratings);
        EXPECT_EQ(Record().CanShowRating, c.canShowRating && c.ratings == 0);
        // Coming back to home later in the same scene opens nothing more.
        StepOnScreen(false);
        if (c.checkIn) checkIn->SetActive(false);
        home->SetActive(false);
        home->SetActive(true);
        StepSeconds(1.5);
        EXPECT_EQ(opens, c.checkIn ? 1 : 0);
        EXPECT_EQ(store.requests, c.ratings);
    }
}

// Where a point of the world shows on the screen, in the pixels a tap is made in.
engine::Vector2 OnScreen(const engine::Vector3& world) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// A tap on a unit of the line-up opens it on the tab last shown; a drag, a tap through another
// screen or on a priest's escort opens nothing.
TEST_F(HomeScreenTest, ATapOnALineUpUnitChoosesItAndNothingElseDoes) {
    OpenMenuAndWait();
    HighlightingCamera* lineUp = HighlightingCamera::Instance();
    ASSERT_NE(lineUp, nullptr);
    std::vector<std::pair<int, PanelHome::CharViewTab>> chosen;
    home->CbOnChoosenChar = [&](int pos, PanelHome::CharViewTab tab) { chosen.emplace_back(pos, tab); };
    const engine::Vector2 hunter = OnScreen(lineUp->spawnedUnits[1]->Position() + engine::Vector3{0.0f, 1.0f, 0.0f});
    hellas::test::InputScript input(world(), fixedDt);

    struct Case {
        const char* name;
        float dragFrom;  // pixels left of the hunter where the press is made
        bool chosen;
    };
    for (const Case& c : {Case{"a tap", 0.0f, true}, Case{"a short slip", 40.0f, true}, Case{"a drag", 50.0f, false},
                          Case{"a long drag", 120.0f, false}}) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        if (c.dragFrom == 0.0f) input.Tap(hunter);
        else input.Drag({hunter.x - c.dragFrom, hunter.y}, hunter, 4);
        input.Frames(2);
        if (c.chosen) {
            EXPECT_EQ(chosen, (std::vector<std::pair<int, PanelHome::CharViewTab>>{{1, PanelHome::CharViewTab::Previour}}));
        } else {
            EXPECT_TRUE(chosen.empty());
        }
    }

    // Pressed while home was switched off (a popup over it), released once it is back: no tap.
    chosen.clear();
    home->SetEnabled(false);
    input.MoveMouse(hunter);
    engine::Input::InjectMouseButton(0, true);
    input.Frames(1);
    home->SetEnabled(true);
    engine::Input::InjectMouseButton(0, false);
    input.Frames(2);
    EXPECT_TRUE(chosen.empty());
    input.Tap(hunter);
    input.Frames(2);
    EXPECT_EQ(chosen.size(), 1u) << "the next tap is a tap again";

    // Through the mode choice, which lies over the line-up.
    chosen.clear();
    menu->panelModeSelection->Open();
    input.Frames(2);
    ASSERT_TRUE(home->enabled());
    input.Tap(hunter);
    input.Frames(2);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(HomeScreenTest, APriestsEscortIsNobodyToOpen) {
    (*Record().units)[5]->isUnlocked = true;
    OpenMenuAndWait();
    HighlightingCamera* lineUp = HighlightingCamera::Instance();
    auto* priest = dynamic_cast<Troop*>(lineUp->spawnedUnits[5].Get());
    ASSERT_NE(priest, nullptr);
    SummonClubman* summon = priest->GetComponent<SummonClubman>();
    ASSERT_NE(summon, nullptr);
    ASSERT_TRUE(hellas::test::SummonEscort(*priest, *summon, [this] { Step(); }));
    TroopWarrior* clubman = summon->Summoneds().front().Get();
    ASSERT_NE(clubman, nullptr);
    Step(30);
    const engine::Vector3 chest = clubman->Position() + engine::Vector3{0.0f, 0.8f, 0.0f};
    engine::Camera* camera = engine::Camera::main();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(camera->ViewportPointToRay(camera->WorldToViewportPoint(chest)), hit));
    ASSERT_EQ(hit.gameObject(), clubman->gameObject()) << "the ray meets the escort first";
    std::vector<int> chosen;
    home->CbOnChoosenChar = [&](int pos, PanelHome::CharViewTab) { chosen.push_back(pos); };
    hellas::test::InputScript input(world(), fixedDt);
    input.Tap(OnScreen(chest));
    input.Frames(2);
    EXPECT_TRUE(chosen.empty());
    // The priest itself still opens.
    input.Tap(OnScreen(priest->Position() + engine::Vector3{0.0f, 1.0f, 0.0f}));
    input.Frames(2);
    EXPECT_EQ(chosen, std::vector<int>{5});
}

}  // namespace
