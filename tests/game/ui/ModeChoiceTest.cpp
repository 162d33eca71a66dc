/*
 * Checks the menu's mode choice and Olympus screens, then the result popup that pays out an
 * Olympus battle. The record keeps the coins left for each stage and the player prefs keep a stamp
 * of when they were last set; the two together decide the reward and countdown shown.
 * ModeChoiceTest moves time by assigning deviceNow, then steps frames so the open panel notices.
 * Stored stages count from 0, the entries on screen from 1. Static indices and OpenOlympusOnAwake
 * carry choices from one scene to the next, so both fixtures reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/PopupOlympusResult.h"
#include "game/data/DataUtility.h"
#include "game/defs/GameModeType.h"
#include "game/frame/TimeManager.h"
#include "game/player/PlayerDataFixture.h"
#include "game/ui/MenuUIController.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelModeSelection.h"
#include "game/ui/PanelOlympus.h"
#include "harness/InputScript.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace {

using hellas::test::LogCapture;

const std::string kModes = "ModesCanvas/PanelModeSelection/";
const std::string kOlympus = "ModesCanvas/PanelOlympus/";
const std::string kEntries = "ModesCanvas/PanelOlympus/Entries/";

// The day comes last, so a test that names another day must also give the seconds: At(20, 0, 0,
// 14) is 20:00 on the 14th.
engine::DateTime At(int hour, int minute, int second = 0, int day = 15) {
    return engine::DateTime(2026, 3, day, hour, minute, second, 0, engine::DateTimeKind::Local);
}

// The menu scene as shipped, with the device clock in the test's hands: the game's local clock
// starts from it and moves with it, as on a device whose game day is a real day.
class ModeChoiceTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        // Both are set alike, so the elapsed time starts at zero.
        deviceNow = start = At(13, 10);
        // The elapsed seconds and both clocks come from the same variable and cannot drift apart:
        // moving deviceNow from 13:10 to 16:00 gives 10200 seconds.
        TimeManager::SetTimeSource({[] { return (deviceNow - start).TotalSeconds(); }, [] { return deviceNow; },
                                    [] { return deviceNow; }});
    }
    void TearDown() override {
        // These outlive the scene and the fixture; a later test expects to find -1 where no screen
        // has set an index.
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        MenuUIController::OpenOlympusOnAwake = false;
        PlayerDataFixture::TearDown();
    }
    // Looked up at every call, so no reference is kept across DataUtility::Unload, which one test
    // calls.
    MapUserRomaingData& Maps() { return DataUtility::RoammingData().MapUserRomaingData(); }
    void OpenMenu() {
        // A player back for more: the first-run intro would cover the screens.
        DataUtility::RoammingData().totalTimePlayed = 60.0;
        // Each call loads the scene afresh, so a test may call this repeatedly; the menu pointer
        // below is then replaced as well.
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        Step();
        menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->panelModeSelection && menu->panelOlympus && menu->panelMapView);
        // Some tests look for messages in the log, so logging is switched on after each load.
        Log::isShowLog = true;
    }
    // Past the menu's own loading panel, so clicks reach the screens, and on through home's Fight.
    void OpenMenuAndWait() {
        OpenMenu();
        StepSeconds(1.1);
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click("HomeCanvas/PanelHome/Button - Fight"));
        input.Frames(1);
        ASSERT_TRUE(menu->panelModeSelection->gameObject()->activeInHierarchy());
    }
    // A missing object is reported as a failure by itself. An object without a Text only gives an
    // empty string, which the caller's comparison must catch.
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
    // A missing object counts as not shown, the same as a hidden one.
    bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // The stage counts from 1 here: Entry(1, ...) shows what GetMaxCoinDrop(0) returns.
    std::string Entry(int stage, const char* child) { return kEntries + "Entry " + std::to_string(stage) + "/" + child; }
    std::string ActiveScene() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // Clicks a button of the mode choice, so that screen must be open: call OpenMenuAndWait first.
    void OpenOlympusPanel() {
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kModes + "Button - Olympus"));
        input.Frames(1);
        ASSERT_TRUE(menu->panelOlympus->gameObject()->activeInHierarchy());
    }

    // Static, because the lambdas given to SetTimeSource capture nothing and still have to read
    // them.
    static inline engine::DateTime deviceNow;
    static inline engine::DateTime start;
    MenuUIController* menu = nullptr;
};

TEST_F(ModeChoiceTest, WindowsStartEveryFourHoursOfTheLocalDay) {
    struct Case {
        engine::DateTime now, windowStart;
    };
    // The windows begin at 0, 4, 8, 12, 16 and 20 o'clock. A moment belongs to the window that
    // began strictly before it, so 16:00:00 still gives 12:00 and one second later gives 16:00.
    const std::vector<Case> cases = {
        {At(13, 10), At(12, 0)},
        {At(16, 0), At(12, 0)},  // a boundary ends the window before it
        {At(16, 0, 1), At(16, 0)},
        {At(3, 59, 59), At(0, 0)},
        {At(0, 0), At(20, 0, 0, 14)},  // the day's first instant belongs to the day before
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        deviceNow = c.now;
        // Whatever the name suggests, the result is the start of the running window, in seconds,
        // and is turned back into a date to compare.
        EXPECT_EQ(TimeManager::GetDateTimeFromSeconds(PanelOlympus::GetNextTimeReset()), c.windowStart);
    }
}

TEST_F(ModeChoiceTest, CoinsTakenAt1310RefillAt1600WhileThePanelIsOpen) {
    OpenMenuAndWait();
    // Setting the coins also writes the stamp. It holds the start of the window, 12:00, and not
    // the 13:10 at which the coins were taken.
    PanelOlympus::SetMaxCoinDrop(0, 20);
    EXPECT_EQ(engine::PlayerPrefs::GetString("OLYMPUS_LASTDAY_0"), "2026-03-15T12:00:00");
    OpenOlympusPanel();
    EXPECT_EQ(TextAt(Entry(1, "Text - Coin")), "MAX REWARD: 20");
    ASSERT_TRUE(Shown(Entry(1, "Text - Cooldown")));
    // 12:00 plus four hours is 16:00, which is 2:50 after 13:10.
    EXPECT_EQ(TextAt(Entry(1, "Text - Cooldown")), "RESET AFTER: 02:50:00");

    deviceNow = At(15, 59, 59);
    // Stepping runs frames but does not move deviceNow, so the countdown reads exactly one second.
    // The 1.05 s is just enough for the panel's next tick.
    StepSeconds(1.05);
    EXPECT_EQ(TextAt(Entry(1, "Text - Cooldown")), "RESET AFTER: 00:00:01");
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), 20);

    // Captured only from here, so the reset message must come from the tick at 16:00.
    LogCapture log;
    deviceNow = At(16, 0);
    StepSeconds(1.05);
    // Back to the stage's full 60; the log message counts the same stage as 1.
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), 60);
    EXPECT_TRUE(log.Contains("<b>Reset olympus stage </b>1"));
    // The labels get one more tick to follow the stored amount.
    StepSeconds(1.05);
    EXPECT_EQ(TextAt(Entry(1, "Text - Coin")), "MAX REWARD: 60");
    EXPECT_FALSE(Shown(Entry(1, "Text - Cooldown")));
}

TEST_F(ModeChoiceTest, CoinsTakenExactlyAt1600AreRefilledAtTheNextTick) {
    // The start moves too, so the elapsed time is still zero.
    deviceNow = start = At(16, 0);
    OpenMenuAndWait();
    PanelOlympus::SetMaxCoinDrop(1, 5);
    // At 16:00 sharp the running window is still the one from 12:00. Its four hours are already
    // over, so the coins come back at the first tick.
    EXPECT_EQ(engine::PlayerPrefs::GetString("OLYMPUS_LASTDAY_1"), "2026-03-15T12:00:00");
    OpenOlympusPanel();
    StepSeconds(1.05);
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(1), 120);
    // The clock still stands at 16:00, so the stamp written by the refill is 12:00 again.
    EXPECT_EQ(engine::PlayerPrefs::GetString("OLYMPUS_LASTDAY_1"), "2026-03-15T12:00:00");
}

TEST_F(ModeChoiceTest, AStageNeverPlayedShowsItsFullBudgetWithoutCooldown) {
    OpenMenuAndWait();
    OpenOlympusPanel();
    const std::vector<std::string> coins = {"MAX REWARD: 60", "MAX REWARD: 120", "MAX REWARD: 200"};
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(TextAt(Entry(stage, "Text - Coin")), coins[static_cast<std::size_t>(stage - 1)]);
        EXPECT_FALSE(Shown(Entry(stage, "Text - Cooldown")));
        EXPECT_FALSE(TextAt(Entry(stage, "Text - Description")).empty());
        // Showing a stage must not write a stamp for it; only a change of its coins does.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(PanelOlympus::LastDayKey(stage - 1)));
    }
    // The template sits beside the real entries and must stay hidden.
    EXPECT_FALSE(Shown(kEntries + "Entry Template"));
}

// A stamp in the regional general form is still read; one that reads as nothing counts as the
// current window and leaves the other stages counting.
TEST_F(ModeChoiceTest, OldAndUnreadableStampsKeepEveryCountdownGoing) {
    // All three stages are below their full 60, 120 and 200, so each has something to wait for.
    Maps().SetCoinRemainOlympus(0, 10);
    Maps().SetCoinRemainOlympus(1, 10);
    Maps().SetCoinRemainOlympus(2, 10);
    engine::PlayerPrefs::SetString("OLYMPUS_LASTDAY_0", "not a date");
    engine::PlayerPrefs::SetString("OLYMPUS_LASTDAY_1", "3/15/2026 8:00:00 AM");
    engine::PlayerPrefs::SetString("OLYMPUS_LASTDAY_2", At(12, 0).ToString());
    // Set up before the menu opens, so a complaint made while the stamps are first read is caught
    // too.
    LogCapture log;
    OpenMenuAndWait();
    OpenOlympusPanel();
    EXPECT_TRUE(log.Contains("OLYMPUS_LASTDAY_0 cannot be read"));
    // The unreadable stamp counts as 12:00, the start of the running window, and so gives the same
    // 2:50 as the readable one of stage 3.
    EXPECT_EQ(TextAt(Entry(1, "Text - Cooldown")), "RESET AFTER: 02:50:00");
    EXPECT_EQ(TextAt(Entry(3, "Text - Cooldown")), "RESET AFTER: 02:50:00");
    // 8:00 + 4 h is past: refilled at once, with a fresh stamp in the new form.
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(1), 120);
    EXPECT_EQ(engine::PlayerPrefs::GetString("OLYMPUS_LASTDAY_1"), "2026-03-15T12:00:00");
}

TEST_F(ModeChoiceTest, StampAndCountdownForms) {
    EXPECT_EQ(PanelOlympus::ParseStamp("2026-03-15T12:00:00"), At(12, 0));
    // On the twelve-hour clock 12:00 PM is noon and 12:30 AM is half past midnight, so the hour 12
    // needs care in both halves of the day.
    EXPECT_EQ(PanelOlympus::ParseStamp("3/15/2026 12:00:00 PM"), At(12, 0));
    EXPECT_EQ(PanelOlympus::ParseStamp("3/15/2026 12:30:00 AM"), At(0, 30));
    // A day-first date, an hour of 13 beside PM and 30 February must all give no value, not a
    // nearby date.
    for (const char* bad : {"", "15.03.2026 12:00:00", "3/15/2026 13:00:00 PM", "2/30/2026 1:00:00 AM"})
        EXPECT_FALSE(PanelOlympus::ParseStamp(bad).has_value()) << bad;
    EXPECT_EQ(PanelOlympus::FormatCountdown(engine::TimeSpan(0, 2, 50, 0)), "02:50:00");
    EXPECT_EQ(PanelOlympus::FormatCountdown(engine::TimeSpan(1, 3, 4, 5)), "03:04:05");  // days dropped
    EXPECT_EQ(PanelOlympus::FormatCountdown(-engine::TimeSpan(0, 0, 0, 7)), "00:00:07");  // and the sign
}

TEST_F(ModeChoiceTest, AnEntryAtZeroStaysUnpressableForTheVisitAndOthersStartTheirStage) {
    Maps().SetCoinRemainOlympus(0, 0);
    // Stamps the stage with the running window; at 13:10 that keeps the zero from being refilled
    // as the panel opens.
    PanelOlympus::UpdateOlympusLastDay(0);
    OpenMenuAndWait();
    OpenOlympusPanel();
    // The same button is looked at again after the refill, so the pointer is kept.
    auto* first = Find(kEntries + "Entry 1")->GetComponent<engine::Button>();
    EXPECT_FALSE(first->interactable());
    deviceNow = At(16, 0);
    StepSeconds(1.05);
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), 60);
    // The coins are back, yet the button keeps the state it was given when the panel opened.
    EXPECT_FALSE(first->interactable());
    hellas::test::InputScript input(world(), fixedDt);
    // The result is not checked, as the click is meant to do nothing; the scene afterwards tells
    // whether it did.
    input.Click(kEntries + "Entry 1");
    input.Frames(2);
    EXPECT_EQ(ActiveScene(), "Menu");

    ASSERT_TRUE(input.Click(kEntries + "Entry 2"));
    input.Frames(2);
    EXPECT_EQ(ActiveScene(), "Battle");
    // Entry 2 on screen is stage 1 in the stored numbering.
    EXPECT_EQ(BattlefieldController::StageIndex, 1);
    EXPECT_EQ(BattlefieldController::ModeIndex, static_cast<int>(GameModeType::Olympus));
    // An Olympus start leaves the difficulty as it was.
    EXPECT_EQ(BattlefieldController::DifficultyIndex, -1);
}

TEST_F(ModeChoiceTest, ANewPlayersModeChoice) {
    OpenMenu();
    EXPECT_FALSE(menu->panelModeSelection->gameObject()->activeInHierarchy());
    EXPECT_FALSE(menu->panelMapView->gameObject()->activeInHierarchy());
    EXPECT_FALSE(menu->panelOlympus->gameObject()->activeInHierarchy());
    // Right after loading no screen is open and the loading panel is still up. The second opening
    // below waits it out and goes on to the mode choice.
    EXPECT_TRUE(PanelController::Instance()->IsLoadingShown());
    OpenMenuAndWait();
    EXPECT_EQ(TextAt(kModes + "Button - Campaign/Text - Status"), "0% COMPLETED");
    // The three full budgets together: 60 + 120 + 200 = 380.
    EXPECT_EQ(TextAt(kModes + "Button - Olympus/Text - Status"), "MAX REWARD: 380 COINS");
    EXPECT_EQ(TextAt(kModes + "Button - Hell/Text - Status"), "BEST SCORE: 0 NIGHTS");
    for (const char* level : {"Easy", "Normal", "Hard"})
        EXPECT_EQ(TextAt(kModes + "Won " + level + "/Text - " + level), "0") << level;
}

TEST_F(ModeChoiceTest, StatusLinesFollowTheRecord) {
    struct Case {
        int easy, normal, hard, best;
        std::string campaign, hell;
    };
    // The percentages fit the easy number out of 53, whatever normal and hard hold: 3/53 is 5.7%,
    // shown as 6%, and 27/53 is 50.9%, shown as 51%. A best score of 1 takes the singular "NIGHT".
    const std::vector<Case> cases = {
        {3, 0, 0, 1, "6% COMPLETED", "BEST SCORE: 1 NIGHT"},
        {27, 12, 2, 2, "51% COMPLETED", "BEST SCORE: 2 NIGHTS"},
        {53, 53, 53, 31, "100% COMPLETED", "BEST SCORE: 31 NIGHTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.campaign);
        // Drops the loaded record, so this case is written on one loaded anew.
        DataUtility::Unload();
        Maps().UnlockMapTo(DifficultyType::EASY, c.easy);
        // A zero means no unlock call at all, which leaves the level as the record starts it.
        if (c.normal) Maps().UnlockMapTo(DifficultyType::NORMAL, c.normal);
        if (c.hard) Maps().UnlockMapTo(DifficultyType::HARD, c.hard);
        Maps().SetBestScoreHellMode(c.best);
        // The third stage is spent, so the total falls by its 200: 380 - 200 = 180.
        Maps().SetCoinRemainOlympus(2, 0);
        OpenMenuAndWait();
        EXPECT_EQ(TextAt(kModes + "Button - Campaign/Text - Status"), c.campaign);
        EXPECT_EQ(TextAt(kModes + "Button - Hell/Text - Status"), c.hell);
        EXPECT_EQ(TextAt(kModes + "Button - Olympus/Text - Status"), "MAX REWARD: 180 COINS");
        // Compared with the record's own count, which need not equal the number passed to
        // UnlockMapTo.
        EXPECT_EQ(TextAt(kModes + "Won Easy/Text - Easy"), std::to_string(Maps().GetNumberMapUnlocked(DifficultyType::EASY)));
        EXPECT_EQ(TextAt(kModes + "Won Hard/Text - Hard"), std::to_string(Maps().GetNumberMapUnlocked(DifficultyType::HARD)));
    }
}

TEST_F(ModeChoiceTest, TheHellButtonStartsNightOneAndKeepsTheDifficulty) {
    OpenMenuAndWait();
    // Set to a value other than -1 beforehand, so a button that overwrote the difficulty would be
    // caught.
    BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::HARD);
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kModes + "Button - Hell"));
    // Checked before another frame runs, while the menu is still there.
    EXPECT_FALSE(PanelController::Instance()->IsLoadingShown());
    input.Frames(2);
    EXPECT_EQ(ActiveScene(), "Battle");
    // In this mode 1 means the first night, whereas for Olympus 1 is the second stage.
    EXPECT_EQ(BattlefieldController::StageIndex, 1);
    EXPECT_EQ(BattlefieldController::ModeIndex, static_cast<int>(GameModeType::Hell));
    EXPECT_EQ(BattlefieldController::DifficultyIndex, static_cast<int>(DifficultyType::HARD));
}

// The map and the Olympus panel open from the mode choice, their back buttons return to it, and
// its own leads home.
TEST_F(ModeChoiceTest, TheMapAndOlympusOpenFromTheModeChoiceAndLeadBack) {
    struct Case {
        const char* button;
        std::string back;
    };
    // Back by the button, or by Escape: the scene's tutorial runner lets panels close on it.
    for (bool escape : {false, true})
    for (const Case& c : {Case{"Button - Campaign", "Canvas/PanelMapView/Button - Back"},
                          Case{"Button - Olympus", kOlympus + "Button - Back"}}) {
        SCOPED_TRACE(std::string(c.button) + (escape ? " Escape" : " Back"));
        // The scene is loaded again for each of the four combinations, so every one starts from
        // the mode choice.
        OpenMenuAndWait();
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kModes + c.button));
        input.Frames(1);
        EXPECT_FALSE(menu->panelModeSelection->gameObject()->activeInHierarchy());
        if (escape) {
            // Escape gets frames on both sides, so the panel has settled before the key and the
            // way back is finished before the checks.
            input.Frames(30);
            input.PressKey(engine::KeyCode::Escape);
            input.Frames(30);
        } else {
            ASSERT_TRUE(input.Click(c.back));
        }
        input.Frames(1);
        // Whichever screen was open, only the mode choice may be left.
        EXPECT_TRUE(menu->panelModeSelection->gameObject()->activeInHierarchy());
        EXPECT_FALSE(menu->panelMapView->gameObject()->activeInHierarchy());
        EXPECT_FALSE(menu->panelOlympus->gameObject()->activeInHierarchy());
        // One more step back is home.
        if (escape) {
            input.PressKey(engine::KeyCode::Escape);
            input.Frames(30);
        } else {
            ASSERT_TRUE(input.Click(kModes + "Button - Back"));
        }
        input.Frames(1);
        EXPECT_FALSE(menu->panelModeSelection->gameObject()->activeInHierarchy());
        EXPECT_TRUE(menu->IsHomeMenuActive());
    }
}

TEST_F(ModeChoiceTest, BackFromAnOlympusResultTheMenuOpensOnTheOlympusPanel) {
    MenuUIController::OpenOlympusOnAwake = true;
    OpenMenu();
    // The menu clears the flag as it uses it, so the request holds for one opening only.
    EXPECT_FALSE(MenuUIController::OpenOlympusOnAwake);
    EXPECT_TRUE(menu->panelOlympus->gameObject()->activeInHierarchy());
    EXPECT_FALSE(menu->panelModeSelection->gameObject()->activeInHierarchy());
    // This way in skips the loading panel that an ordinary start shows.
    EXPECT_FALSE(PanelController::Instance()->IsLoadingShown());
    // The next start is an ordinary one, on home.
    OpenMenu();
    EXPECT_FALSE(menu->panelModeSelection->gameObject()->activeInHierarchy());
    EXPECT_TRUE(menu->IsHomeMenuActive());
    EXPECT_TRUE(PanelController::Instance()->IsLoadingShown());
}

// At every shape of window the mode buttons and the Olympus entries are on screen and take a click.
TEST_F(ModeChoiceTest, AtAnyWindowSizeEveryButtonIsOnScreen) {
    struct Size {
        int w, h;
    };
    // From nearly square to very wide, and one that is taller than wide.
    for (Size size : {Size{800, 600}, Size{1280, 720}, Size{2560, 1080}, Size{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // The size is set before the menu loads, so the scene is laid out for it from the start.
        engine::Screen::SetResolution(size.w, size.h, false);
        OpenMenuAndWait();
        // A failed assertion in here leaves only the lambda, so the remaining buttons are still
        // checked.
        auto onScreen = [&](const std::string& path) {
            engine::GameObject* go = Find(path);
            ASSERT_NE(go, nullptr) << path;
            auto at = engine::EventSystem::ScreenPointOf(*go);
            ASSERT_TRUE(at.has_value()) << path;
            EXPECT_GT(at->x, 0.0f) << path;
            EXPECT_LT(at->x, static_cast<float>(size.w)) << path;
            EXPECT_GT(at->y, 0.0f) << path;
            EXPECT_LT(at->y, static_cast<float>(size.h)) << path;
        };
        // Checked before the Olympus panel opens, because the mode choice is hidden from then on.
        for (const char* b : {"Button - Campaign", "Button - Olympus", "Button - Hell"}) onScreen(kModes + b);
        OpenOlympusPanel();
        for (int stage = 1; stage <= 3; ++stage) onScreen(kEntries + "Entry " + std::to_string(stage));
        onScreen(kOlympus + "Button - Back");
    }
    // The resolution is static and TearDown does not touch it, so it is put back here.
    engine::Screen::SetResolution(1920, 1080, false);
}

// Drawn by the software renderer: the mode cards in their colours, and the Olympus entries as
// parchment cards with a gold-rimmed icon, a spent one greyed.
TEST_F(ModeChoiceTest, BothScreensAreDrawnInAWindow) {
    // The last argument 0 keeps a driver already set in the environment; otherwise the dummy one
    // lets SDL run without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto device = engine::SdlRenderDevice::CreateOffscreen(1280, 720);
    ASSERT_NE(device, nullptr);
    // Only a raw pointer is handed over and the test stays the owner.
    engine::RenderDevice::SetCurrent(device.get());
    engine::Screen::SetResolution(1280, 720, false);
    // Draws a new frame and returns one pixel at an offset from the centre of the object. A
    // missing object or a failed shot gives a default colour.
    auto pixel = [&](const std::string& path, float dx, float dy, const std::string& png) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return engine::Color{};
        const engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        device->Clear(engine::Color::black);
        Step();
        auto shot = hellas::test::ShootFrame(*device, dataDir() + "/" + png);
        device->Present();
        if (!shot) return engine::Color{};
        const int h = shot->height();
        // Offsets count upwards while image rows count down: in 720 rows, a centre at y = 400 with
        // dy = 20 reads row 299.
        return shot->GetPixel(static_cast<int>(r.center().x + dx), h - 1 - static_cast<int>(r.center().y + dy));
    };
    // Gives the three entries different states: the third is spent, the first is lowered to 20
    // below, and the second is left untouched.
    Maps().SetCoinRemainOlympus(2, 0);
    OpenMenuAndWait();
    PanelOlympus::SetMaxCoinDrop(0, 20);
    const engine::Color olympus = pixel(kModes + "Button - Olympus", 0.0f, 0.0f, "modes.png");
    // Gold means much red and green with little blue; the Hell card below is red with hardly any
    // green.
    EXPECT_GT(olympus.r, 0.7f);
    EXPECT_GT(olympus.g, 0.5f);
    EXPECT_LT(olympus.b, 0.3f);
    const engine::Color hell = pixel(kModes + "Button - Hell", 0.0f, 0.0f, "modes.png");
    EXPECT_GT(hell.r, 0.4f);
    EXPECT_LT(hell.g, 0.2f);

    OpenOlympusPanel();
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        // Read 20 pixels above the middle of the text, to meet the card and not the letters.
        const engine::Color card = pixel(Entry(stage, "Text - Coin"), 0.0f, 20.0f, "olympus.png");
        if (stage < 3) {
            EXPECT_GT(card.r, 0.85f);
            EXPECT_GT(card.g, 0.8f);
        } else {
            EXPECT_LT(card.r, 0.7f) << "the spent stage is greyed";
        }
        // The second stage alone still has its full budget, so it alone has nothing to count down.
        EXPECT_TRUE(Shown(Entry(stage, "Text - Cooldown")) == (stage != 2));
        // The top of the icon's rim.
        engine::GameObject* icon = Find(Entry(stage, "Image - Icon"));
        ASSERT_NE(icon, nullptr);
        const float half = icon->GetComponent<engine::RectTransform>()->ScreenRect().height / 2.0f;
        // Four pixels inside the top edge: an icon 100 high is read 46 above its centre.
        const engine::Color rim = pixel(Entry(stage, "Image - Icon"), 0.0f, half - 4.0f, "olympus.png");
        EXPECT_GT(rim.r, 0.6f);
        // Blue is measured against red and not against a fixed limit, so the same check also
        // serves the greyed card.
        EXPECT_LT(rim.b, rim.r - 0.3f);
    }
    // The device is destroyed when the test ends, so the global pointer to it must be cleared
    // first.
    engine::RenderDevice::SetCurrent(nullptr);
    engine::Screen::SetResolution(1920, 1080, false);
}

// The result popup of an Olympus battle, on the battle scene's HUD.
class OlympusResultBudgetTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        ASSERT_TRUE(LoadScene("Battle"));
        controller = FindObject<BattlefieldController>();
        ASSERT_NE(controller, nullptr);
        // Switched off so the battle does not play by itself; the tests call the controller's
        // methods directly.
        controller->gameObject()->SetActive(false);
        auto* ui = FindObject<BattlefieldUIController>();
        ASSERT_NE(ui, nullptr);
        popup = ui->popupOlympusResult.Get();
        ASSERT_NE(popup, nullptr);
        // Stage 1 is the second one, with a full budget of 120.
        BattlefieldController::StageIndex = 1;
        BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    }
    void TearDown() override {
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        MenuUIController::OpenOlympusOnAwake = false;
        PlayerDataFixture::TearDown();
    }
    std::string ActiveSceneName() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // Plain pointers into the loaded scene, good only until another scene replaces it. The test
    // that reloads the battle looks up its own controller.
    BattlefieldController* controller = nullptr;
    PopupOlympusResult* popup = nullptr;
};

TEST_F(OlympusResultBudgetTest, ASecondOpenPaysNothingAndTheBudgetIsLoweredOnce) {
    // Only the difference is compared, so the starting money does not matter.
    const int money = DataUtility::RoammingData().Money();
    // The battle's end pays and opens the popup; neither a second end nor a second opening pays.
    controller->SetCollectedCoin(45);
    controller->ShowOplympusResult();
    controller->ShowOplympusResult();
    popup->Open(45, false);
    EXPECT_EQ(DataUtility::RoammingData().Money() - money, 45);
    // Lowered once, to 75; a second payment would leave 30.
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(1), 120 - 45);
    // This fixture sets no clock of its own, so the stamp follows the base fixture's time, which
    // lies after 8:00 and no later than 12:00.
    EXPECT_EQ(engine::PlayerPrefs::GetString("OLYMPUS_LASTDAY_1"), "2026-03-15T08:00:00");
    // The neighbouring stage keeps its full budget.
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), 60);
}

TEST_F(OlympusResultBudgetTest, ContinueReopensTheOlympusPanelOnlyWhileCoinsRemain) {
    // Out of 120, winning 119 leaves one coin and winning 120 leaves none, the two closest cases
    // on either side of the rule.
    for (int won : {119, 120}) {
        SCOPED_TRACE(won);
        // The round before spent the budget and ended in the menu, so both the coins and the
        // battle scene are set up again.
        DataUtility::RoammingData().MapUserRomaingData().SetCoinRemainOlympus(1, 120);
        ASSERT_TRUE(LoadScene("Battle"));
        BattlefieldController* battle = FindObject<BattlefieldController>();
        battle->gameObject()->SetActive(false);
        battle->SetCollectedCoin(won);
        battle->ShowOplympusResult();
        hellas::test::InputScript input(world());
        input.Frames(1);
        EXPECT_TRUE(input.Click("BattleUI/Results/PopupOlympusResult/Box/Button - Continue"));
        // Gives the scene change some frames to finish.
        input.Frames(3);
        ASSERT_EQ(ActiveSceneName(), "Menu");
        MenuUIController* menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->panelOlympus->gameObject()->activeInHierarchy(), won < 120);
        // Home is the screen underneath either way.
        EXPECT_TRUE(menu->IsHomeMenuActive());
        // Cleared in both rounds, so the next ordinary start opens on home.
        EXPECT_FALSE(MenuUIController::OpenOlympusOnAwake);
        // Chosen again for the next round, whose result must count towards the same stage.
        BattlefieldController::StageIndex = 1;
    }
}

}  // namespace
