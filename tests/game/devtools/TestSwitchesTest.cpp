// The tester's switches as a scene holds them, what granting them turns on, and the overlays
// they show.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/text/StringFormat.h"
#include "game/data/DataUtility.h"
#include "game/devtools/BuildSetup.h"
#include "game/devtools/CheatUI.h"
#include "game/devtools/Console.h"
#include "game/devtools/FireTokenDebugText.h"
#include "game/devtools/KelvaranMiscMenu.h"
#include "game/devtools/LogViewer.h"
#include "game/frame/GameSetup.h"
#include "game/online/PushMessaging.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

// A scene with the start-up object, the cheat panel (its content and closed list), the build
// label and the frame-rate overlay, which starts hidden as show-log shows it.
std::string DevScene(bool showLog) {
    // Only showLog differs between the two scenes; isTest is false in both. Components point at
    // other objects by path, such as "Cheat/Content/List", so renaming an object means changing
    // each path that goes through it.
    return std::string(R"({"objects": [
  {"name": "GameSetup", "components": [{"$type": "GameSetup", "isTest": false, "showLog": )") +
           (showLog ? "true" : "false") + R"(, "fpsDisplay": "Fps", "logViewer": "Log",
    "serverUrlProductions": ["http://127.0.0.1:8080/"], "serverUrlSandboxs": ["http://127.0.0.1:8080/"],
    "serverGiftCodeProduction": ["http://127.0.0.1:8081/"], "serverGiftCodeSandboxs": ["http://127.0.0.1:8081/"],
    "clientKeys": [""], "ironsourceAds": [""]}]},
  {"name": "Cheat", "components": [{"$type": "CheatUI", "contentGo": "Cheat/Content", "cheatGo": "Cheat/Content/List"}],
   "children": [{"name": "Content", "components": [], "children": [{"name": "List", "components": []}]}]},
  {"name": "BuildLabel", "components": [{"$type": "BuildSetup", "version": "1.0", "versionCode": 1}]},
  {"name": "Fps", "active": false, "components": [{"$type": "RectTransform"}, {"$type": "Console", "bgFps": "Fps/Bg", "textFps": "Fps/Text"}],
   "children": [{"name": "Bg", "components": [{"$type": "RectTransform"}]},
                {"name": "Text", "components": [{"$type": "RectTransform"}, {"$type": "Text", "fontSize": 24}]}]},
  {"name": "Log", "active": false, "components": [{"$type": "RectTransform"}, {"$type": "LogViewer", "text": "Log/Text", "maxLines": 3}],
   "children": [{"name": "Text", "components": [{"$type": "RectTransform"}, {"$type": "Text"}]}]},
  {"name": "Token", "components": [{"$type": "RectTransform"}, {"$type": "Text"}, {"$type": "FireTokenDebugText"}]}
]})";
}

// Runs each test on two small scenes written to a temporary folder: Dev starts with show-log off
// and DevLog with it on. Both start with test mode off, so whatever a test sees switched on beyond
// that comes from its own steps.
class TestSwitchesTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        res_.Write("BuildSettings.json", R"({"scenes": ["Dev", "DevLog"]})");
        res_.Write("Scenes/Dev.scene", DevScene(false));
        res_.Write("Scenes/DevLog.scene", DevScene(true));
        // Comes after the writes, so the build settings and both scenes are already in place when
        // the engine is pointed at the folder.
        UseResources(res_.path());
    }
    void TearDown() override {
        // The preference outlives a scene load, so it is removed here to keep one test's setting
        // from reaching the next.
        engine::PlayerPrefs::DeleteKey(KelvaranMiscMenu::MENU_IMBA_MODE);
        PlayerDataFixture::TearDown();
    }

    // False for a missing object as well as for a hidden one, and also for an active object under
    // an inactive parent.
    bool Shown(const std::string& path) const {
        engine::GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }

    hellas::test::TempDir res_;
};

// The log grant turns on show-log alone. The test grant turns on test mode and show-log together,
// and with them the cheat panel and the imbalance preference.
TEST_F(TestSwitchesTest, EachGrantTurnsOnOnlyItsOwnSwitches) {
    const struct Case {
        const char* name;
        ItemType item;
        bool test, panel, imbalance;
    } cases[] = {
        {"log alone", ItemType::UnlockLog, false, false, false},
        {"test mode", ItemType::UnlockTest, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the scene again puts the switches back to the scene's values, so the second case
        // does not inherit the first one's grant.
        ASSERT_TRUE(LoadScene("Dev"));
        Step(2);
        // Set before the grant to show that the stored preference counts only once test mode is on
        // as well: it reads false here and true after the test grant.
        KelvaranMiscMenu::SetIsImbalanceEnable(true);
        GameSetup* setup = GameSetup::Instance();
        ASSERT_NE(setup, nullptr);
        EXPECT_FALSE(KelvaranMiscMenu::IsImbalanceEnable()) << "the preference alone does nothing";
        EXPECT_FALSE(Shown("Cheat/Content"));
        EXPECT_FALSE(Shown("BuildLabel"));
        EXPECT_FALSE(Shown("Log"));

        DataUtility::AddData(BaseItem(c.item), std::nullopt, false);
        EXPECT_EQ(setup->IsTest(), c.test);
        EXPECT_TRUE(setup->ShowLog());
        EXPECT_TRUE(Log::isShowLog);
        EXPECT_TRUE(Shown("Fps")) << "show-log shows the frame-rate display";
        EXPECT_TRUE(Shown("Log")) << "and the log viewer";
        EXPECT_EQ(Shown("Cheat/Content"), c.panel) << "the panel shows at once, without a scene load";
        EXPECT_FALSE(Shown("Cheat/Content/List")) << "with its list closed";
        EXPECT_EQ(KelvaranMiscMenu::IsImbalanceEnable(), c.imbalance);
        EXPECT_FALSE(Shown("BuildLabel")) << "the label keeps what it was at scene start";
    }
}

// The switches live in the scene's start-up object, so a new load brings back its false values.
// The imbalance preference is stored outside the scene and stays at 1, yet reads as disabled
// because test mode is gone.
TEST_F(TestSwitchesTest, ASceneLoadDropsWhatAGrantSwitchedOn) {
    ASSERT_TRUE(LoadScene("Dev"));
    Step(2);
    KelvaranMiscMenu::SetIsImbalanceEnable(true);
    DataUtility::AddData(BaseItem(ItemType::UnlockTest), std::nullopt, false);
    ASSERT_TRUE(GameSetup::Instance()->IsTest());

    ASSERT_TRUE(LoadScene("Dev"));
    Step(2);
    ASSERT_NE(GameSetup::Instance(), nullptr);
    EXPECT_FALSE(GameSetup::Instance()->IsTest());
    EXPECT_FALSE(GameSetup::Instance()->ShowLog());
    EXPECT_FALSE(Shown("Cheat/Content"));
    EXPECT_FALSE(KelvaranMiscMenu::IsImbalanceEnable());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KelvaranMiscMenu::MENU_IMBA_MODE, 0), 1) << "the preference is kept";
}

TEST_F(TestSwitchesTest, TheBuildLabelIsShownExactlyWhenShowLogIsOnAtSceneStart) {
    ASSERT_TRUE(LoadScene("DevLog"));
    Step(1);
    ASSERT_TRUE(Shown("BuildLabel"));
    EXPECT_TRUE(Find("BuildLabel")->GetComponent<BuildSetup>()->canShowUI);

    ASSERT_TRUE(LoadScene("Dev"));
    Step(1);
    EXPECT_FALSE(Shown("BuildLabel"));
    // The label is inactive by now, so the search is told to include inactive objects.
    BuildSetup* label = FindObject<BuildSetup>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->canShowUI);
    // Switching show-log on later must not bring the label up: it made its choice when the scene
    // started.
    GameSetup::Instance()->SetShowLog(true);
    Step(2);
    EXPECT_FALSE(Shown("BuildLabel"));
    EXPECT_FALSE(label->canShowUI);
}

// Frames here last about a sixtieth of a second. After 50 of them roughly 0.83 seconds have passed
// and the text is still empty; 15 more make about 1.08, just past the first update.
TEST_F(TestSwitchesTest, TheFrameRateTextComesEachSecondOfGameTimeAndHoldsWhilePaused) {
    ASSERT_TRUE(LoadScene("DevLog"));
    auto* console = Find("Fps")->GetComponent<Console>();
    engine::Text* text = Find("Fps/Text")->GetComponent<engine::Text>();
    ASSERT_TRUE(console && text);
    Step(50);
    EXPECT_EQ(text->text, "") << "nothing before the first second";

    Step(15);
    ASSERT_NE(text->text, "");
    EXPECT_NEAR(console->curFps, 60, 1);
    // Only one reading has been taken so far, so the lowest and the highest are both that reading.
    EXPECT_EQ(console->minFps, console->curFps);
    EXPECT_EQ(console->maxFps, console->curFps);
    const float ms = 1000.0f / static_cast<float>(console->curFps);
    EXPECT_EQ(text->text, engine::Format("{0} FPS ({1:0.0} ms) from {2}~{3} AVG {4}", console->curFps, ms,
                                         console->minFps, console->maxFps, console->avgFps));
    // The milliseconds carry one decimal: "60 FPS (16.7 ms) from 60~60 AVG 60".
    int fps = 0, low = 0, high = 0, avg = 0, whole = 0, tenth = 0, read = 0;
    // The %n is not counted in the result, so six means that every number was read. It stores how
    // many characters were used, and comparing that with the length shows that nothing follows.
    // The %1d takes a single digit, so a second decimal would stop the match.
    ASSERT_EQ(std::sscanf(text->text.c_str(), "%d FPS (%d.%1d ms) from %d~%d AVG %d%n", &fps, &whole, &tenth, &low, &high,
                          &avg, &read),
              6)
        << text->text;
    EXPECT_EQ(static_cast<std::size_t>(read), text->text.size()) << text->text;
    EXPECT_TRUE(whole == 16 || whole == 17) << text->text;

    // The background is measured from the text one frame later, with 18 added to the width and 14
    // to the height.
    Step(1);
    auto* bg = Find("Fps/Bg")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(bg->sizeDelta.x, text->preferredWidth() + 18.0f);
    EXPECT_FLOAT_EQ(bg->sizeDelta.y, text->preferredHeight() + 14.0f);

    const std::string before = text->text;
    engine::Time::SetTimeScale(0.0f);
    // At a normal scale 200 frames would be more than three seconds and bring several updates.
    Step(200);
    EXPECT_EQ(text->text, before) << "no game time passes while paused";
    // The time scale is global to the engine, so it is put back before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

// The messages are raised by hand, so no push service is needed. The display puts a line of its
// own above the token on screen, but the clipboard gets the bare token.
TEST_F(TestSwitchesTest, APushTokenIsShownAndCopiedAndAMessageLogged) {
    ASSERT_TRUE(LoadScene("Dev"));
    Step(1);
    engine::Text* text = Find("Token")->GetComponent<engine::Text>();
    LogCapture log;
    PushMessaging::RaiseTokenReceived("tok-123");
    EXPECT_EQ(text->text, "Token is copied\ntok-123");
    EXPECT_EQ(engine::Clipboard::GetText(), "tok-123");
    PushMessaging::RaiseMessageReceived("server");
    EXPECT_TRUE(log.Contains("Received a new message from: server"));

    engine::GameObject::Destroy(Find("Token"));
    // One frame is run so that the destroyed object is really gone before the next message is
    // raised.
    Step(1);
    log.Clear();
    PushMessaging::RaiseMessageReceived("late");
    EXPECT_FALSE(log.Contains("late")) << "a destroyed display no longer listens";
}

}  // namespace

namespace {

// The scene keeps three lines, so "first" drops out after four calls. A line break inside a
// message becomes a space, which keeps one message to one line, and each "<" becomes "(", so tags
// in a message show as text and cannot upset the colour tags around it.
TEST_F(TestSwitchesTest, TheLogViewerKeepsTheLastLinesOneEachWithWarningsAndErrorsInColour) {
    ASSERT_TRUE(LoadScene("DevLog"));
    Step(1);
    ASSERT_TRUE(Shown("Log"));
    engine::Text* text = Find("Log/Text")->GetComponent<engine::Text>();
    LogCapture log;
    engine::Debug::Log("first");
    engine::Debug::Log("second");
    engine::Debug::LogWarning("two\nlines <b>bold</b>");
    engine::Debug::LogError("broken");
    EXPECT_EQ(text->text.find("broken"), std::string::npos) << "written in the frame, not inside the log call";
    Step(1);
    EXPECT_EQ(text->text,
              "second\n<color=#FFD24D>two lines (b>bold(/b></color>\n<color=#FF6B5E>broken</color>");

    // A message logged while the viewer is inactive is not caught up on when it is shown again.
    Find("Log")->SetActive(false);
    engine::Debug::LogError("while hidden");
    Find("Log")->SetActive(true);
    Step(1);
    EXPECT_EQ(text->text.find("while hidden"), std::string::npos);
}

}  // namespace
