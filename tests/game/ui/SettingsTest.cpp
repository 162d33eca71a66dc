/*
 * Checks the graphics levels by direct calls, then the settings popup by clicking and dragging in
 * a running menu. A popup test starts with OpenSettings, which loads the menu, clicks home's
 * settings button and keeps the popup in a handle for the rest of the test. Results are read back
 * from the player record, the audio manager, the clipboard, the message popup or a drawn frame.
 * Values the popup reads as it opens must be in the record before OpenSettings. Time moves only
 * when a test steps it, so the step lengths are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/GameLocalize.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/GraphicUtility.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/MusicSetting.h"
#include "game/ui/PopupSetting.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace {

// The two box prefixes end in a slash so that a child's name can be added directly; the slider
// paths are complete as they stand.
const std::string kBox = "SettingCanvas/PopupSetting/Box/";
const std::string kMusic = kBox + "Volumes/Slider - Music";
const std::string kSound = kBox + "Volumes/Slider - Sound";
const std::string kMessage = "PanelController/PopupMessage/Box/";

// The defaulted comparison lets EXPECT_EQ check width and height together, and the stream operator
// below makes a failure print as "918 x 1989".
struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << " x " << s.height; }

Size RenderSize() { return {GraphicUtility::RenderWidth(), GraphicUtility::RenderHeight()}; }

// The levels measure from the native size taken on the first call, whatever the screen reports
// afterwards; the window itself is never resized.
TEST(GraphicLevels, MeasureFromTheNativeSizeTakenFirst) {
    // Set before the first SetGraphicResolution call, so that 1080 x 2340 is the size the levels
    // are measured from.
    engine::Screen::SetResolution(1080, 2340, false);
    struct Case {
        GraphicSetingType level;
        Size render;
        int quality;
    };
    // NORMAL is 0.85 of the native size (1080 to 918, 2340 to 1989), LOW is 0.7 and HIGHT is all
    // of it. The order matters: HIGHT follows a screen reporting 756 x 1638 and must still give
    // 1080 x 2340, which a level measured from the current screen would not.
    const Case cases[] = {
        {GraphicSetingType::NORMAL, {918, 1989}, 1},
        {GraphicSetingType::LOW, {756, 1638}, 0},
        {GraphicSetingType::HIGHT, {1080, 2340}, 2},
        {GraphicSetingType::NORMAL, {918, 1989}, 1},
    };
    for (const Case& c : cases) {
        // Read anew in each round, because the end of the round before changed what the screen
        // reports: 1080 in the first, 918 in the second.
        const int windowWidth = engine::Screen::width();
        GraphicUtility::SetGraphicResolution(c.level);
        EXPECT_EQ(RenderSize(), c.render) << static_cast<int>(c.level);
        EXPECT_EQ(GraphicUtility::QualityLevel(), c.quality) << static_cast<int>(c.level);
        EXPECT_EQ(engine::Screen::width(), windowWidth) << "the window keeps its size";
        // As a screen that took the lowered size would report it.
        engine::Screen::SetResolution(c.render.width, c.render.height, false);
    }
    // The stored native size has outlived four rounds of the screen reporting other sizes.
    EXPECT_EQ((Size{GraphicUtility::width, GraphicUtility::height}), (Size{1080, 2340}));
    // Not a level: nothing changes.
    GraphicUtility::SetGraphicResolution(static_cast<GraphicSetingType>(3));
    // Still the result of the loop's last case, NORMAL.
    EXPECT_EQ(RenderSize(), (Size{918, 1989}));
    EXPECT_EQ(GraphicUtility::QualityLevel(), 1);
    engine::Screen::SetResolution(1920, 1080, false);
}

// The shipped menu with the tutorial out of the way, an empty clipboard and nobody signed in to
// the game services. The services are reset on both sides of a test, so a sign-in made in one does
// not reach the next.
class SettingsTest : public hellas::test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();
        engine::Clipboard::SetText("");
        GameServicesWrapper::ResetForTests();
    }
    void TearDown() override {
        GameServicesWrapper::ResetForTests();
        MenuFixture::TearDown();
    }
    hellas::test::InputScript Input() { return hellas::test::InputScript(world(), fixedDt); }

    // Home's settings button, as the player opens it.
    void OpenSettings() {
        OpenMenu();
        auto input = Input();
        ASSERT_TRUE(input.Click("HomeCanvas/PanelHome/Top/Button - Setting"));
        StepSeconds(0.5);
        MenuUIController* menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        // The menu holds the popup as a plain panel. A panel of another type casts to null and is
        // reported by the next check.
        popup = engine::Handle<PopupSetting>(dynamic_cast<PopupSetting*>(menu->popupSetting.Get()));
        ASSERT_TRUE(popup) << "the menu holds no settings popup";
        ASSERT_TRUE(Shown("SettingCanvas/PopupSetting"));
    }
    // Clicks, then lets half a second of game time pass for popups to open or close. A test that
    // must look at the state right after the press uses Input().Click instead.
    bool Click(const std::string& path) {
        auto input = Input();
        const bool clicked = input.Click(path);
        StepSeconds(0.5);
        return clicked;
    }
    ::PopupMessage& Message() { return *PanelController::Instance()->PopupMessage(); }
    bool MessageUp() { return Message().gameObject()->activeSelf(); }
    std::string Level(int i) const {
        static const char* names[] = {"Low", "Normal", "High"};
        return kBox + "Graphics/" + names[i];
    }
    // One character per level in the popup's own order, 'x' for a selected one: ".x." means only
    // the middle level is marked, and two marks at once would show as well.
    std::string Marks() const {
        std::string out;
        for (const auto& item : popup->graphics) out += item->IsSelected() ? 'x' : '.';
        return out;
    }
    // The point `share` of the way along a slider's track.
    engine::Vector2 Along(const std::string& slider, float share) {
        // For a track starting at x 100 and 400 wide, a share of 0.3 gives x 220, at mid height.
        const engine::Rect r = Find(slider)->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.xMin() + share * r.width, r.center().y};
    }

    // Empty until OpenSettings fills it. A reload of the menu replaces the popup, so it is not
    // used after one.
    engine::Handle<PopupSetting> popup;
};

TEST_F(SettingsTest, HomeOpensItOnTheSavedLevelWithTheVersionLine) {
    Record().Setting().SetGraphicQuantityType(GraphicSetingType::NORMAL);
    OpenSettings();
    EXPECT_EQ(Marks(), ".x.");
    EXPECT_EQ(TextAt(kBox + "Text - Version"), std::string("v") + HELLAS_VERSION + "-1-0");
    EXPECT_FALSE(popup->storeLink.empty());
}

TEST_F(SettingsTest, TheSavedLevelIsLeftAlone) {
    // No level is set first, so this also shows that a new record starts on High.
    OpenSettings();
    ASSERT_EQ(Marks(), "..x");
    MenuUIController* menu = MenuUIController::Instance();
    ASSERT_TRUE(Click(Level(2)));
    StepSeconds(0.5);
    EXPECT_EQ(MenuUIController::Instance(), menu) << "no reload";
    EXPECT_FALSE(PanelController::Instance()->IsLoadingShown());
    EXPECT_EQ(AutoSaveData::Instance()->PendingCount(), 0u) << "no save";
    EXPECT_EQ(Marks(), "..x");
}

// Another level is saved (and written before the menu goes), then applied by a reload of the
// menu.
TEST_F(SettingsTest, AnotherLevelIsSavedAndTheMenuReloads) {
    OpenSettings();
    MenuUIController* menu = MenuUIController::Instance();
    // Not the Click helper: its half second would run into the reload, and the marks below must be
    // read while the old popup is still there.
    auto input = Input();
    ASSERT_TRUE(input.Click(Level(0)));
    EXPECT_EQ(Record().Setting().graphicQuantity, 0);
    EXPECT_EQ(Marks(), "x..");
    // Gives the reload up to ten steps and stops as soon as a new controller is in place. The old
    // pointer is only compared, not followed.
    for (int i = 0; i < 10 && MenuUIController::Instance() == menu; ++i) Step();
    EXPECT_NE(MenuUIController::Instance(), menu) << "the menu was loaded again";
    EXPECT_EQ(GraphicUtility::QualityLevel(), 0);
    // LOW on the 1920 x 1080 screen: 0.7 of each side.
    EXPECT_EQ(RenderSize(), (Size{1344, 756}));
    StepSeconds(1.5);
    // The order matters: the writes are finished first, then the loaded record is dropped, so that
    // Record() below has to come from the file.
    DataUtility::FinishWrites();
    DataUtility::Unload();
    EXPECT_EQ(Record().Setting().graphicQuantity, 0) << "the new level reached the save file";
}

// A drag moves the slider and nothing else; the volume is the slider's when the pointer lifts.
TEST_F(SettingsTest, AVolumeIsAppliedWhenThePointerLifts) {
    OpenSettings();
    GameAudioManager* audio = GameAudioManager::Current();
    ASSERT_NE(audio, nullptr);
    engine::Slider* music = Find(kMusic)->GetComponent<engine::Slider>();
    ASSERT_FLOAT_EQ(music->value(), 1.0f);

    auto input = Input();
    // The pointer is in place before the button goes down, and the button is injected by itself
    // because a tap would also lift it.
    input.MoveMouse(Along(kMusic, 0.3f));
    engine::Input::InjectMouseButton(0, true);
    input.Frames(3);
    EXPECT_NEAR(music->value(), 0.3f, 0.02f);
    input.MoveMouse(Along(kMusic, 0.5f));
    input.Frames(3);
    EXPECT_NEAR(music->value(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(audio->BgMusicVolume(), 1.0f) << "nothing while the pointer is down";
    EXPECT_EQ(AutoSaveData::Instance()->PendingCount(), 0u);

    engine::Input::InjectMouseButton(0, false);
    input.Frames(2);
    // Compared with the slider rather than with 0.5, since the drag only lands within 0.02 of it.
    EXPECT_FLOAT_EQ(audio->BgMusicVolume(), music->value());
    EXPECT_FLOAT_EQ(Record().Setting().MusicValue(), music->value());
    EXPECT_FLOAT_EQ(audio->SoundFxVolume(), 1.0f);
    EXPECT_FALSE(popup->GetComponentInChildren<MusicSetting>()->IsApplyPending());

    // One pending apply for both: the sound's change drops the music's unapplied one.
    engine::Slider* sound = Find(kSound)->GetComponent<engine::Slider>();
    // Set from code with no pointer down, so both changes wait for a lift. The tap below lands
    // where the sound slider already stands and supplies that lift.
    music->SetValue(0.2f);
    sound->SetValue(0.4f);
    input.Frames(2);
    EXPECT_FLOAT_EQ(audio->SoundFxVolume(), 1.0f);
    input.Tap(Along(kSound, 0.4f));
    EXPECT_NEAR(audio->SoundFxVolume(), 0.4f, 0.02f);
    // The music keeps the volume from the drag, about 0.5, though its slider was set to 0.2.
    EXPECT_NE(audio->BgMusicVolume(), 0.2f);
}

TEST_F(SettingsTest, TheFirstSharePaysOneChestAndLaterOnesNothing) {
    OpenSettings();
    const std::int64_t chests = Record().TreasureChest();

    // Declined: nothing, and the question comes again.
    ASSERT_TRUE(Click(kBox + "Button - Share"));
    ASSERT_TRUE(MessageUp());
    EXPECT_NE(Message().ShownText().find("Hello"), std::string::npos) << Message().ShownText();
    ASSERT_TRUE(Click(kMessage + "Button - No"));
    // Longer than the second the thanks takes to come after a share, so a message wrongly started
    // by "No" would be up by now.
    StepSeconds(1.5);
    EXPECT_FALSE(MessageUp());
    EXPECT_EQ(engine::Clipboard::GetText(), "");
    EXPECT_EQ(Record().TreasureChest(), chests);
    EXPECT_FALSE(Record().isFirstTimeRewarded);

    ASSERT_TRUE(Click(kBox + "Button - Share"));
    ASSERT_TRUE(MessageUp()) << "asked again";
    ASSERT_TRUE(Click(kMessage + "Button - Yes"));
    EXPECT_EQ(engine::Clipboard::GetText(), popup->storeLink);
    EXPECT_FALSE(MessageUp());
    // With the half second inside Click this makes 1.5 seconds since "Yes", past the one-second
    // delay.
    StepSeconds(1.0);
    ASSERT_TRUE(MessageUp()) << "the thanks a second after the share";
    EXPECT_NE(Message().ShownText().find("Thank you"), std::string::npos) << Message().ShownText();
    EXPECT_EQ(Record().TreasureChest(), chests) << "paid when the thanks closes";
    ASSERT_TRUE(Click(kMessage + "Button"));
    EXPECT_EQ(Record().TreasureChest(), chests + 1);
    EXPECT_TRUE(Record().isFirstTimeRewarded);

    // Emptied so that the link found below can only come from this second share.
    engine::Clipboard::SetText("");
    ASSERT_TRUE(Click(kBox + "Button - Share"));
    EXPECT_EQ(engine::Clipboard::GetText(), popup->storeLink) << "shared at once";
    StepSeconds(1.5);
    EXPECT_FALSE(MessageUp()) << "no question, no thanks";
    EXPECT_EQ(Record().TreasureChest(), chests + 1);
}

// Backup and restore answer behind the small indicator, which their answer always takes down:
// before sign-in at once and as failures; signed in, the backup is confirmed and the restore
// brings the copy back and reloads the menu without a word.
TEST_F(SettingsTest, BackupAndRestoreSayHowTheCloudAnswered) {
    OpenSettings();
    // Signed out, whatever the menu's own start signed in.
    GameServicesWrapper::ResetForTests();
    const std::string cloudFile = LocalGameServices::SavedGamePath("My_Saved_Game");
    auto miniUp = [] {
        PanelController* panels = PanelController::Instance();
        return panels && panels->IsMiniLoadingShown();
    };
    // Presses a button, agrees to the question and lets two seconds pass in all (15 times 0.1,
    // then 0.5). It leaves any answer on screen for the caller to check and close.
    auto ask = [&](const std::string& button) {
        EXPECT_TRUE(Click(kBox + button));
        EXPECT_TRUE(MessageUp()) << button << " asks first";
        EXPECT_NE(Message().ShownText().find(LocalizedTerms::ui::ask_backup()), std::string::npos);
        auto input = Input();
        EXPECT_TRUE(input.Click(kMessage + "Button - Yes"));
        // The cloud file is written by the writer thread, in its own time: waited for each step.
        for (int i = 0; i < 15; ++i) {
            // Stepping and waiting take turns: a step lets the game start a write or notice a
            // finished one, and FinishWrites holds the test until the writer is done.
            StepSeconds(0.1);
            DataUtility::FinishWrites();
        }
        StepSeconds(0.5);
        EXPECT_FALSE(miniUp()) << button;
    };
    const std::string failed = LocalizedTerms::ui::notife_error();
    for (const char* button : {"Button - Backup", "Button - Restore"}) {
        ask(button);
        ASSERT_TRUE(MessageUp()) << button;
        EXPECT_NE(Message().ShownText().find(failed), std::string::npos) << button << ": " << Message().ShownText();
        ASSERT_TRUE(Click(kMessage + "Button"));
    }
    EXPECT_FALSE(std::filesystem::exists(cloudFile)) << "nothing written before sign-in";

    LocalGameServices::Shared().Authenticate();
    StepSeconds(0.5);
    ASSERT_TRUE(GameServicesWrapper::IsInitialized());
    // The copy is made at 120 seconds played and 1234 coins. The record then moves on to 500 and
    // 99, so the restore has to replace a longer-played record with a shorter one.
    Record().totalTimePlayed = 120.0;
    Record().SetMoney(1234);
    ask("Button - Backup");
    ASSERT_TRUE(MessageUp());
    EXPECT_NE(Message().ShownText().find(LocalizedTerms::ui::backup_success()), std::string::npos) << Message().ShownText();
    EXPECT_TRUE(std::filesystem::exists(cloudFile));
    ASSERT_TRUE(Click(kMessage + "Button"));

    Record().totalTimePlayed = 500.0;
    Record().SetMoney(99);
    MenuUIController* menu = MenuUIController::Instance();
    ask("Button - Restore");
    StepSeconds(1.0);
    EXPECT_NE(MenuUIController::Instance(), menu) << "the menu was loaded again";
    EXPECT_EQ(Record().Money(), 1234) << "the cloud copy";
    // The copy's 120 seconds plus the little played since; the replaced record would show 500 or
    // more.
    EXPECT_LT(Record().totalTimePlayed, 200.0) << "taken though it played less";
    EXPECT_FALSE(MessageUp()) << "nothing to say on success";
    EXPECT_FALSE(miniUp());
}

// The language, avatar and gift-code screens belong to the menu controller; the buttons open
// whatever panel it holds.
TEST_F(SettingsTest, ItsButtonsOpenTheMenusOtherPopups) {
    OpenSettings();
    MenuUIController* menu = MenuUIController::Instance();
    // Pairs each button with the controller's field for its panel, as a pointer to member, so that
    // one loop can both fill and read the fields.
    const struct {
        std::string button;
        engine::Handle<Panel> MenuUIController::*field;
    } rows[] = {
        {"Button - Language", &MenuUIController::popupLanguage},
        {"Button - Avatar", &MenuUIController::popupAvatar},
        {"Button - Gift Code", &MenuUIController::panelGiftCode},
    };
    for (const auto& row : rows) {
        // Where the menu holds no panel, a bare one takes its place, made inactive so that only
        // the button can show it.
        if (!(menu->*row.field)) {
            engine::GameObject* standIn = engine::GameObject::Create(row.button + " stand-in");
            standIn->SetActive(false);
            menu->*row.field = engine::Handle<Panel>(standIn->AddComponent<Panel>());
        }
        Panel* held = (menu->*row.field).Get();
        // Put away first, so that being active after the click is the button's doing.
        held->SetActive(false);
        ASSERT_TRUE(Click(kBox + row.button));
        EXPECT_TRUE(held->gameObject()->activeSelf()) << row.button;
        held->SetActive(false);
    }
    // Reopened, the popup starts with the gift-code panel put away.
    menu->panelGiftCode->SetActive(true);
    // Closed before Open, so that this is a real reopening with the gift-code panel left showing.
    popup->SetActive(false);
    popup->Open();
    StepSeconds(0.5);
    EXPECT_FALSE(menu->panelGiftCode->gameObject()->activeSelf());
}

// Drawn by the software renderer: the chosen level's gold frame and the brown buttons stand out
// on the parchment; "settings.png" is left for a person to see.
TEST_F(SettingsTest, ThePopupIsDrawnInAWindow) {
    // The last argument, 0, keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto device = engine::SdlRenderDevice::CreateOffscreen(1280, 720);
    ASSERT_NE(device, nullptr);
    engine::RenderDevice::SetCurrent(device.get());
    // The same size as the device, so that a screen rectangle's units are the picture's pixels.
    engine::Screen::SetResolution(1280, 720, false);
    // every check-in day taken, so home opens no popup over its buttons
    Record().SevenDayReward().SetDayReceived(7);
    // Saved before the popup opens, because the sliders take their places from the record.
    Record().Setting().SetMusicValue(0.7f);
    Record().Setting().SetSoundValue(0.45f);
    OpenSettings();
    StepSeconds(0.5);
    // The step draws over a cleared frame, and the picture is taken before Present hands the frame
    // on.
    device->Clear(engine::Color::black);
    Step();
    auto shot = hellas::test::ShootFrame(*device, dataDir() + "/settings.png");
    device->Present();
    ASSERT_NE(shot, nullptr);
    // Reads the pixel at a fraction of an object's rectangle. Screen rectangles count y upwards
    // and the picture's rows downwards, hence the flip: in a picture 720 high, y 100 is row 619.
    auto at = [&](const std::string& path, float dx = 0.5f, float dy = 0.5f) {
        const engine::Rect r = Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
        return shot->GetPixel(static_cast<int>(r.x + dx * r.width), shot->height() - 1 - static_cast<int>(r.y + dy * r.height));
    };
    // High is the level a new record starts on, so its frame is the one expected to be drawn.
    const engine::Color frame = at(Level(2) + "/Selected/Top");
    EXPECT_GT(frame.r, 0.9f) << "the chosen level's gold frame";
    EXPECT_GT(frame.g, 0.7f);
    EXPECT_LT(frame.b, 0.4f);
    EXPECT_GT(at(Level(0) + "/Selected/Top").b, 0.5f) << "parchment where another level would have its frame";
    const engine::Color button = at(kBox + "Button - Backup", 0.1f, 0.5f);
    EXPECT_GT(button.r, button.b + 0.2f) << "a brown button";
    EXPECT_LT(button.r, 0.7f);
    // The music slider is filled to 0.7: gold before that point, the dark track after it.
    EXPECT_GT(at(kMusic, 0.6f).g, 0.7f);
    EXPECT_LT(at(kMusic, 0.8f).g, 0.4f);
    // Unset while the device still exists; it is destroyed at the end of this test, and the
    // current pointer must not outlive it.
    engine::RenderDevice::SetCurrent(nullptr);
    engine::Screen::SetResolution(1920, 1080, false);
}

}  // namespace
