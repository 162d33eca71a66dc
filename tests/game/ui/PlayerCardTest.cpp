/*
 * Drives the menu scene with scripted clicks and stepped time to check the player card on home:
 * its picture, hint and name, and the avatar and language popups. A test typically prepares the
 * saved record, opens the menu, acts on a popup, steps the world so that transitions can finish,
 * and then reads the card, the record or the save queue. The language, the current render device
 * and the resolution are set through static calls, so tear-down puts them back. A derived fixture
 * swaps in a resource folder with extra languages, and one small test builds an avatar cell by
 * hand without the menu.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/frame/ConfigConstants.h"
#include "game/panels/PanelController.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PlayerNameText.h"
#include "game/ui/PopupAvatar.h"
#include "game/ui/PopupLanguage.h"
#include "game/ui/UserInfoUI.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kCard = "HomeCanvas/PanelHome/Player Card";
const std::string kAvatarImage = kCard + "/Avatar Frame/Image - Avatar";
const std::string kHint = kCard + "/Edit Hint";
const std::string kName = kCard + "/Text - Name";
const std::string kLanguage = "CardCanvas/PopupLanguage";
const std::string kLanguageClose = kLanguage + "/Box/Button - Close";
const std::string kAvatarPopup = "CardCanvas/PopupAvatar";
const std::string kCell = kAvatarPopup + "/Box/Grid/Avatar ";

// The shipped menu, with the card on home and the two popups over the settings.
class PlayerCardTest : public hellas::test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
        // every check-in day taken, so home opens no popup over the card
        Record().SevenDayReward().SetDayReceived(ConfigConstants::SevenDayRewardLimitDay);
    }
    // These settings outlive a single test, so a switched language or a small window would leak
    // into the next one. The current device is cleared before the device itself is destroyed, so
    // the engine is not left with a pointer to freed memory. The base tear-down runs last, in the
    // reverse order of SetUp.
    void TearDown() override {
        engine::Localization::SetCurrentLanguage("en");
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        engine::Screen::SetResolution(1920, 1080, false);
        MenuFixture::TearDown();
    }

    // The popup is looked up through the current menu on every call and not cached, because
    // closing the language popup can reload the menu and replace its objects. The result is null
    // when there is no menu or it has no avatar popup, so a test can assert it after OpenMenu().
    static PopupAvatar* Avatars() {
        MenuUIController* menu = MenuUIController::Instance();
        return menu && menu->popupAvatar ? menu->popupAvatar->GetComponent<PopupAvatar>() : nullptr;
    }
    static PopupLanguage* Languages() {
        MenuUIController* menu = MenuUIController::Instance();
        return menu && menu->popupLanguage ? menu->popupLanguage->GetComponent<PopupLanguage>() : nullptr;
    }
    UserInfoUI* Card() const {
        engine::GameObject* go = Find(kCard);
        return go ? go->GetComponent<UserInfoUI>() : nullptr;
    }
    // Tests compare this with GetIcon() as shared pointers, so they ask for the very same sprite
    // object, not for equal pixels.
    std::shared_ptr<engine::Sprite> CardPicture() const {
        engine::GameObject* go = Find(kAvatarImage);
        return go ? go->GetComponent<engine::Image>()->sprite : nullptr;
    }
    // A missing queue also counts as 0, so a 0 alone does not prove that saving is set up; the
    // test that expects 0 later expects 1 from the same queue.
    std::size_t PendingSaves() const {
        AutoSaveData* queue = AutoSaveData::Instance();
        return queue ? queue->PendingCount() : 0;
    }
    // The language rows the player can see, in order.
    std::vector<std::string> ShownRows() const {
        // Rows are filtered by their own active flag, so the result does not depend on whether the
        // popup around them is visible. The popup itself must exist.
        std::vector<std::string> out;
        for (const auto& row : Languages()->Rows())
            if (row && row->gameObject()->activeSelf())
                out.push_back(PopupLanguage::NameLabel(row->gameObject())->text);
        return out;
    }
    // The last argument of setenv keeps a video driver that the environment already names. Device
    // and screen get the same size, so a layout position can be used as a pixel position in a
    // shot. A failed ASSERT here leaves this helper only, not the test that called it.
    void UseWindow(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        device = engine::SdlRenderDevice::CreateOffscreen(w, h);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
        engine::Screen::SetResolution(w, h, false);
    }
    // A missing element fails the test but still returns an empty rectangle, so the caller goes on
    // instead of crashing on null.
    engine::Rect RectOf(const std::string& path) const {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::RectTransform>()->ScreenRect() : engine::Rect{};
    }
    // The colour drawn at the middle of an element in a fresh frame.
    engine::Color DrawnAt(const std::string& path, const std::string& png) {
        device->Clear(engine::Color::black);
        Step();
        // The shot is taken before Present(), since SDL does not promise what the back buffer
        // holds afterwards.
        auto shot = hellas::test::ShootFrame(*device, dataDir() + "/" + png);
        device->Present();
        if (!shot) return {};
        const engine::Vector2 c = RectOf(path).center();
        // Layout y grows upwards while image rows count from the top, so y is flipped: in a shot
        // 720 pixels high, a centre at y 100 is read from row 619.
        return shot->GetPixel(static_cast<int>(c.x), shot->height() - 1 - static_cast<int>(c.y));
    }

    // Half a pixel of slack absorbs rounding in the layout: against a screen starting at 0, a left
    // edge at -0.4 counts as inside and one at -0.6 does not.
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
               inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(PlayerCardTest, AClickedPictureBecomesThePlayersAndTheSameOneClosesWithoutASave) {
    OpenMenu();
    ASSERT_NE(Avatars(), nullptr);
    // Cells 0, 1 and 3 are used below, so fewer than four would be read past the end.
    ASSERT_GE(Avatars()->items.size(), 4u);
    EXPECT_TRUE(Shown(kHint)) << "a new player is invited to choose";
    EXPECT_EQ(CardPicture(), Avatars()->GetIcon(0));
    EXPECT_NE(CardPicture(), nullptr);

    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kCard));
    StepSeconds(0.5);
    ASSERT_TRUE(Shown(kAvatarPopup));
    EXPECT_TRUE(Avatars()->items[0]->IsSelected());
    EXPECT_FALSE(Avatars()->items[3]->IsSelected());

    ASSERT_TRUE(input.Click(kCell + "3"));
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kAvatarPopup));
    EXPECT_EQ(Record().Setting().AvatarIndex(), 3);
    EXPECT_EQ(CardPicture(), Avatars()->GetIcon(3));
    // Guards the check before it: if both cells held the same icon, a card that never changed
    // would pass.
    EXPECT_NE(Avatars()->GetIcon(3), Avatars()->GetIcon(0));
    EXPECT_FALSE(Shown(kHint));

    // The same picture again: the popup closes and nothing is queued for saving.
    Avatars()->Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Avatars()->items[3]->IsSelected());
    EXPECT_FALSE(Avatars()->items[0]->IsSelected());
    // The save of picture 3 must have left the queue by now, or the 0 expected after the click
    // would say nothing about that click.
    ASSERT_EQ(PendingSaves(), 0u);
    // The handler is called directly, and the queue is read before any time passes, so a save
    // queued by this click could not have been written out already.
    Avatars()->items[3]->OnClickBtn();
    EXPECT_EQ(PendingSaves(), 0u);
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kAvatarPopup));
    // Another one is queued at once.
    Avatars()->Open();
    StepSeconds(0.5);
    Avatars()->items[1]->OnClickBtn();
    EXPECT_EQ(PendingSaves(), 1u);
    StepSeconds(0.5);

    // Unloading drops the record held in memory, so the 1 read next has to come from what was
    // stored.
    DataUtility::Unload();
    EXPECT_EQ(DataUtility::RoammingData().Setting().AvatarIndex(), 1) << "the choice is saved";
}

TEST_F(PlayerCardTest, TheHintShowsWhileTheFirstPictureIsShownAndAnIndexPastThePicturesShowsIt) {
    // A returning player's choice shows as the menu opens.
    Record().Setting().SetAvatarIndex(5);
    // The index is set before the menu opens, so the card has to pick it up by itself; no
    // Refresh() is called until the cases below.
    OpenMenu();
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(CardPicture(), Avatars()->GetIcon(5));
    EXPECT_NE(CardPicture(), Avatars()->GetIcon(0));
    EXPECT_FALSE(Shown(kHint));
    const int pictures = static_cast<int>(Avatars()->items.size());
    // Pairs the index in the record with the index of the picture expected on the card. With 6
    // pictures, 5 shows picture 5, while 6, 99 and -1 fall back to picture 0.
    struct Case {
        int saved;
        int shown;
    };
    // A record from a build with more pictures, or a damaged one, shows the first and keeps its value.
    const std::vector<Case> cases = {{0, 0}, {1, 1}, {pictures - 1, pictures - 1}, {pictures, 0}, {99, 0}, {-1, 0}};
    for (const Case& c : cases) {
        Record().Setting().SetAvatarIndex(c.saved);
        // The record is written directly here, without the popup's close that the card listens to,
        // so the card is told to read it again.
        Card()->Refresh();
        EXPECT_EQ(CardPicture(), Avatars()->GetIcon(c.shown)) << c.saved;
        EXPECT_EQ(Shown(kHint), c.shown == 0) << c.saved;
        // The fallback is for display only: the odd value must not be overwritten, or a choice
        // from a larger set of pictures would be lost.
        EXPECT_EQ(Record().Setting().AvatarIndex(), c.saved);
    }
    // The popup marks what the card shows; closing it unpicked keeps the saved value.
    Avatars()->Open();
    StepSeconds(0.5);
    // The last case left -1 in the record, so the marked cell 0 comes from the fallback and not
    // from a saved 0.
    EXPECT_TRUE(Avatars()->items[0]->IsSelected());
    Avatars()->Close();
    StepSeconds(0.5);
    EXPECT_EQ(Record().Setting().AvatarIndex(), -1);
    EXPECT_TRUE(Shown(kHint));
    // GetIcon() itself gives null for an index just past the end, so the card's return to the
    // first picture has to be decided elsewhere.
    EXPECT_EQ(Avatars()->GetIcon(pictures), nullptr);
}

TEST_F(PlayerCardTest, TheCardListensOnceToThePopupHoweverOftenItIsShown) {
    OpenMenu();
    ASSERT_NE(Card(), nullptr);
    // The count is taken with the card already shown once, so its own listener is included. Three
    // more rounds of hiding and showing must leave it the same; a listener added on each show
    // would make it grow by three.
    const std::size_t listeners = Avatars()->onClosed.listenerCount();
    for (int i = 0; i < 3; ++i) {
        Card()->gameObject()->SetActive(false);
        Card()->gameObject()->SetActive(true);
    }
    EXPECT_EQ(Avatars()->onClosed.listenerCount(), listeners);
    // Hidden, it still follows a close, so it is right when home shows again.
    Card()->gameObject()->SetActive(false);
    Avatars()->Open();
    StepSeconds(0.5);
    Avatars()->items[2]->OnClickBtn();
    StepSeconds(0.5);
    Card()->gameObject()->SetActive(true);
    EXPECT_EQ(CardPicture(), Avatars()->GetIcon(2));
}

TEST_F(PlayerCardTest, TheNameFollowsSignIn) {
    // The test's own settings file, which the menu's start-up object reads: no sign-in at start.
    std::ofstream(configDir() + "/settings.json") << R"({"signInAutomatically": false})";
    Record().SetPlayerName("Penelope");
    OpenMenu();
    // The settings file must have kept sign-in off, otherwise the saved name would already be
    // replaced and the click below would prove nothing.
    ASSERT_FALSE(GameServicesWrapper::IsInitialized());
    EXPECT_EQ(TextAt(kName), "Penelope");
    // RANKING signs in, and the desktop's user names the player.
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click("HomeCanvas/PanelHome/Top/Button - Leaderboard"));
    StepSeconds(0.5);
    ASSERT_TRUE(GameServicesWrapper::IsInitialized());
    const std::string user = LocalGameServices::SystemUserName();
    // An empty user name would make the comparison below pass for a label that was merely blank.
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(TextAt(kName), user);
    // Hidden, the label stops listening and catches up 0.1 s after it shows again.
    Find(kName)->SetActive(false);
    Record().SetPlayerName("Telemachus");
    EXPECT_EQ(TextAt(kName), user);
    Find(kName)->SetActive(true);
    // No time has passed since the label was shown, so the old name is still expected; the 0.15 s
    // step then goes past the 0.1 s delay.
    EXPECT_EQ(TextAt(kName), user);
    StepSeconds(0.15);
    EXPECT_EQ(TextAt(kName), "Telemachus");
}

TEST_F(PlayerCardTest, PickingAnotherLanguageSwitchesAtOnceAndReloadsTheMenuOnClose) {
    OpenMenu();
    ASSERT_NE(Languages(), nullptr);
    Languages()->Open();
    StepSeconds(0.5);
    ASSERT_EQ(ShownRows(), (std::vector<std::string>{"English", "Ελληνικά"}));
    EXPECT_TRUE(Languages()->Rows()[0]->isOn());
    EXPECT_EQ(TextAt(kLanguage + "/Box/Text - Title"), "LANGUAGE");

    hellas::test::InputScript input(world(), fixedDt);
    // The row is passed as an object and not as a path, because rows are found through the popup's
    // list.
    ASSERT_TRUE(input.Click(*Languages()->Rows()[1]->gameObject(), 1, "the Greek row"));
    EXPECT_EQ(engine::Localization::CurrentLanguageCode(), "el");
    EXPECT_EQ(TextAt(kLanguage + "/Box/Text - Title"), "ΓΛΩΣΣΑ") << "the switch is live";
    EXPECT_FALSE(Languages()->Rows()[0]->isOn());

    // The old address is kept only to be compared after the reload; it must not be dereferenced
    // then, since the menu it pointed to has been replaced.
    MenuUIController* before = MenuUIController::Instance();
    ASSERT_TRUE(input.Click(kLanguageClose));
    // This step is short enough to catch the loading screen still up; the 1.2 s that follow bring
    // the total to 1.5 s, by which time it must be gone.
    StepSeconds(0.3);
    EXPECT_NE(MenuUIController::Instance(), before) << "the menu was loaded again";
    EXPECT_TRUE(PanelController::Instance()->IsLoadingShown());
    StepSeconds(1.2);
    EXPECT_FALSE(PanelController::Instance()->IsLoadingShown());
    EXPECT_EQ(TextAt("HomeCanvas/PanelHome/Top/Button - Setting/Text - Caption"), "ΡΥΘΜΙΣΕΙΣ");
    EXPECT_EQ(TextAt(kHint + "/Text - Hint"), "Διαλέξτε την εικόνα σας");
    // The index is back at -1, although a row was picked before the reload, so the popup has not
    // carried its selection over.
    EXPECT_EQ(Languages()->selectedIndex, -1) << "a new popup";
}

// Rows are made from the localization service's list, so a list with right-to-left languages
// shows how they are left out; the scene is the shipped one.
class LanguageListTest : public PlayerCardTest {
protected:
    void SetUp() override {
        PlayerCardTest::SetUp();
        namespace fs = std::filesystem;
        // The resources are copied so that the extra language files never land in the shipped
        // folder.
        fs::copy(GameResources(), resources.path(), fs::copy_options::recursive);
        std::string text;
        ASSERT_TRUE(engine::FileSystem::ReadAllText(resources.File("Localization/en.json"), text));
        const nlohmann::json english = nlohmann::json::parse(text);
        for (const auto& [name, code] : {std::pair{"العربية", "ar"}, std::pair{"فارسی", "fa"}, std::pair{"Deutsch", "de"}}) {
            // Each new table starts as a full copy of the English one and changes only its name
            // and code, so no text is missing when its language is switched on.
            nlohmann::json table = english;
            table["language"] = name;
            table["code"] = code;
            resources.Write(std::string("Localization/") + code + ".json", table.dump());
        }
        // The folder is switched only after the files are written, and the tests open the menu
        // after that, so the new languages are in place when the rows are made.
        UseResources(resources.path());
    }
    hellas::test::TempDir resources;
};

TEST_F(LanguageListTest, RightToLeftLanguagesNeverShowAndShownRowsStackWithoutGaps) {
    OpenMenu();
    // English comes first and the others follow by code. This order fixes the row numbers: 0 en, 1
    // ar, 2 de, 3 el, 4 fa.
    ASSERT_EQ(engine::Localization::GetAllLanguagesCode(), (std::vector<std::string>{"en", "ar", "de", "el", "fa"}));
    Languages()->Open();
    StepSeconds(0.5);
    // Hidden languages keep their place in the list, so a row's index still matches its language's
    // index.
    EXPECT_EQ(Languages()->Rows().size(), 5u);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"English", "Deutsch", "Ελληνικά"}));
    // The huge value marks that no row has been measured yet. The first distance found then
    // becomes the pitch that later ones must match: centres at 500, 440 and 380 give 60 twice. A
    // gap left for the hidden row 1 would give 120 and then 60, and fail.
    float last = 1e9f;
    float pitch = 0.0f;
    for (const auto& row : Languages()->Rows()) {
        if (!row->gameObject()->activeSelf()) continue;
        const float y = row->GetComponent<engine::RectTransform>()->ScreenRect().center().y;
        if (last < 1e9f) {
            if (pitch == 0.0f) pitch = last - y;
            EXPECT_GT(last - y, 0.0f) << "each shown row below the one before";
            EXPECT_NEAR(last - y, pitch, 0.5f) << "no gap where a row is hidden";
        }
        last = y;
    }
}

TEST_F(LanguageListTest, OnlyAChangeInForceWhenThePopupClosesReloadsTheMenu) {
    OpenMenu();
    struct Case {
        const char* name;
        std::vector<int> picks;  // rows switched on, in order
        const char* code;        // in force afterwards
        bool reloads;
    };
    // Picks are row numbers in the five-language list, so 2 is German and 3 is Greek. In the third
    // case the language really changes to Greek and back, which shows that the decision compares
    // start and end and does not count clicks.
    const std::vector<Case> cases = {
        {"nothing picked", {}, "en", false},
        {"the current language's own row", {0}, "en", false},
        {"another and back to the first", {3, 0}, "en", false},
        {"another", {2}, "de", true},
        {"two others", {3, 2}, "de", true},
    };
    for (const Case& c : cases) {
        // A case that ended in German would otherwise start the next one in German. Menu and popup
        // are fetched afresh each round too, because a reload replaces both.
        engine::Localization::SetCurrentLanguage("en");
        MenuUIController* menu = MenuUIController::Instance();
        PopupLanguage* popup = Languages();
        popup->Open();
        StepSeconds(0.5);
        for (int pick : c.picks) popup->Rows()[static_cast<std::size_t>(pick)]->SetIsOn(true);
        popup->Close();
        StepSeconds(0.3);
        EXPECT_EQ(engine::Localization::CurrentLanguageCode(), c.code) << c.name;
        EXPECT_EQ(MenuUIController::Instance() != menu, c.reloads) << c.name;
        // Lets a reload finish before the next case takes the menu's address.
        StepSeconds(1.2);
    }
}

// The card is drawn beside the balances on a wide and on a narrow window, clear of every other
// control of home, and shows the picture chosen; "card.png" is left for a person to see.
TEST_F(PlayerCardTest, TheCardAndPopupsAreDrawnInsideTheWindow) {
    // One 16:9 and one 4:3 window, so the layout is checked at two aspect ratios.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        UseWindow(w, h);
        OpenMenu();
        const engine::Rect screen(0, 0, static_cast<float>(w), static_cast<float>(h));
        const engine::Rect card = RectOf(kCard);
        EXPECT_TRUE(Inside(card, screen)) << w;
        for (const char* other : {"Coins", "Experience", "Top", "Button - Fight"}) {
            engine::GameObject* go = Find(std::string("HomeCanvas/PanelHome/") + other);
            ASSERT_NE(go, nullptr) << other;
            // Children are tested one by one because a child may reach outside its parent's
            // rectangle; inactive ones are skipped since they are not drawn.
            for (engine::RectTransform* part : go->GetComponentsInChildren<engine::RectTransform>()) {
                if (part->gameObject()->activeInHierarchy()) {
                    EXPECT_FALSE(card.Overlaps(part->ScreenRect())) << other << " at " << w;
                }
            }
        }
        Avatars()->Open();
        Languages()->Open();
        StepSeconds(0.5);
        for (const std::string& box : {kAvatarPopup + "/Box", kLanguage + "/Box"}) {
            const engine::Rect r = RectOf(box);
            EXPECT_TRUE(Inside(r, screen)) << box << " at " << w;
        }
        Languages()->Close();
        Avatars()->Close();
        StepSeconds(0.5);
        device.reset();
    }

    // The default's grey face, then the trident's silver shaft once it is picked.
    UseWindow(1280, 720);
    const engine::Color grey = DrawnAt(kAvatarImage, "card.png");
    // 96/255 is about 0.376, so with the tolerance a red value from roughly 76 to 116 out of 255
    // passes.
    EXPECT_NEAR(grey.r, 96 / 255.0f, 0.08f);
    EXPECT_NEAR(grey.b, 104 / 255.0f, 0.08f);
    Avatars()->Open();
    StepSeconds(0.5);
    const engine::Color cell = DrawnAt(kCell + "3/Image - Avatar", "avatars.png");
    EXPECT_GT(cell.b, 0.8f) << "the trident drawn in its cell";
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kCell + "3"));
    StepSeconds(0.5);
    // This writes card.png a second time, so the file that stays shows the picked picture and not
    // the default.
    const engine::Color silver = DrawnAt(kAvatarImage, "card.png");
    EXPECT_GT(silver.r, 0.8f);
    EXPECT_GT(silver.b, 0.8f);
}

// The set-up aid of a new cell takes the last shown images by their names.
class AvatarCellTest : public hellas::test::EngineFixture {};

TEST_F(AvatarCellTest, GetReferenceTakesTheLastShownPictureAndMark) {
    engine::GameObject* cell = engine::GameObject::Create("Cell");
    auto* item = cell->AddComponent<AvatarItemUI>();
    // Images become children of the cell in the order of these calls, and that order decides which
    // one is the last.
    auto image = [&](const char* name, bool shown) {
        engine::GameObject* go = engine::GameObject::Create(name, cell);
        go->AddComponent<engine::Image>();
        go->SetActive(shown);
        return go;
    };
    // The other images are decoys: an earlier shown "Avatar Old", later but hidden candidates for
    // both roles, and a "Frame" that is last and shown but has neither name.
    image("Avatar Old", true);
    engine::GameObject* picture = image("Avatar", true);
    engine::GameObject* mark = image("Image - Chosen", true);
    image("Avatar Hidden", false);
    image("Image - Hidden", false);
    image("Frame", true);
    item->GetReference();
    EXPECT_EQ(item->img.Get(), picture->GetComponent<engine::Image>());
    EXPECT_EQ(item->selectedGo.Get(), mark);

    // The mark follows SetData; a click hands the cell's index to whoever set it.
    int clicked = -1;
    item->SetData(true, 6, [&](int index) { clicked = index; });
    EXPECT_TRUE(item->IsSelected());
    item->OnClickBtn();
    EXPECT_EQ(clicked, 6);
    item->SetData(false, 6, {});
    EXPECT_FALSE(item->IsSelected());
    // With an empty callback the click has nobody to tell; the check is simply that it returns.
    item->OnClickBtn();
}

}  // namespace
