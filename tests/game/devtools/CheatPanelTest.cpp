/*
 * Tests the cheat panel in the menu and the changes it makes to the player record. The menu tests
 * open the shipped scene, grant test mode through an item and work the rows by scripted mouse and
 * keyboard; the record tests call a bare panel directly. Results are read in two places: the live
 * record in memory, and the save file once pending writes are done, which shows whether a cheat
 * saves by itself. Time scale, preferences and tutorial data are shared beyond one scene, so the
 * menu fixture puts the time scale and tutorial data back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/Serializer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/data/BaseItem.h"
#include "game/data/DataUtility.h"
#include "game/devtools/CheatUI.h"
#include "game/devtools/KelvaranMiscMenu.h"
#include "game/frame/GameSetup.h"
#include "game/panels/PanelController.h"
#include "game/ui/PopupPromo.h"
#include "game/data/BaseData.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/frame/PathObjectConstants.h"
#include "game/player/PlayerDataFixture.h"
#include "harness/CheatPanel.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace {

using hellas::test::LogCapture;

using hellas::test::CheatPanel;

// Short names for the scene paths that Find, Shown and Click take.
const std::string kContent = CheatPanel::Content;
const std::string kOpen = CheatPanel::Open;
const std::string kList = CheatPanel::List;

std::string Row(const std::string& name) { return CheatPanel::Row(name); }

// The three difficulties that have a stage list of their own. NONE has none and is left out.
constexpr DifficultyType kDifficulties[] = {DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD};

// The record as the save file holds it once every write has landed.
PlayerRoammingData SavedRecord() {
    // Waits for writes still under way. Without it the file could be read in its older state, and
    // a check that something was not saved would prove nothing.
    DataUtility::FinishWrites();
    std::string text;
    EXPECT_TRUE(engine::FileSystem::ReadAllText(DataUtility::RoammingDataPath(), text));
    PlayerRoammingData saved;
    // Fills a separate object, so reading the file back does not disturb the live record.
    engine::JsonRecord::FromText(text, saved, DataUtility::RoammingDataPath());
    return saved;
}

// The shipped menu with its cheat panel, pressed with the mouse as a tester does.
class CheatMenuTest : public hellas::test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();
    }
    void TearDown() override {
        // The script works on the fixture's world, so it is let go before the base class takes
        // that down.
        input.reset();
        // The time scale is global, and the speed cheat may have left it at 2 or, after a pause,
        // at 0.
        engine::Time::SetTimeScale(1.0f);
        hellas::test::ForgetTutorialSteps();
        MenuFixture::TearDown();
    }

    // The menu as shipped (test mode off), then test mode granted as a gift code grants it.
    void OpenInTestMode() {
        OpenMenu();
        input = std::make_unique<hellas::test::InputScript>(world());
        cheat = CheatUI::Instance();
        ASSERT_NE(cheat, nullptr);
        DataUtility::AddData(BaseItem(ItemType::UnlockTest), std::nullopt, false);
        ASSERT_TRUE(Shown(kOpen));
    }
    // The button toggles the list, so it is clicked just when the list is closed. A second click
    // would close it again.
    void OpenList() {
        if (!cheat->ListShown()) {
            ASSERT_TRUE(input->Click(kOpen));
        }
        ASSERT_TRUE(cheat->ListShown());
    }
    // Drags the list up until its last rows are in view, as a tester scrolls down to them.
    void ScrollToEnd() { CheatPanel::ScrollToEnd(*input, *Find(kList)); }
    // Opens the list if needed, brings the row into view and clicks it. The frame between
    // scrolling and clicking lets the new scroll position take effect, so that the click lands on
    // the row. The ASSERTs end this helper and not the calling test.
    void Press(const std::string& row) {
        OpenList();
        CheatPanel::ScrollTo(*Find(kList), *Find(Row(row)));
        input->Frames(1);
        ASSERT_TRUE(input->Click(Row(row)));
    }
    void TypeStages(const std::string& text) {
        OpenList();
        CheatPanel::ScrollTo(*Find(kList), *Find(CheatPanel::Field()));
        input->Frames(1);
        // Emptied first, because the typed characters would otherwise join the text of an earlier
        // case.
        Find(CheatPanel::Field())->GetComponent<engine::InputField>()->SetText("");
        ASSERT_TRUE(input->Click(CheatPanel::Field()));
        input->Type(text);
    }

    std::unique_ptr<hellas::test::InputScript> input;
    CheatUI* cheat = nullptr;
};

TEST_F(CheatMenuTest, ThePanelShowsOnlyInTestModeAndTheGrantShowsItAtOnceWithTheListClosed) {
    LogCapture log;
    OpenMenu();
    cheat = CheatUI::Instance();
    ASSERT_NE(cheat, nullptr);
    EXPECT_FALSE(log.Contains("[Cheat]")) << "every row of the scene has its button and handler";
    EXPECT_FALSE(Shown(kContent));

    // the start-up object's test mode wins over the panel's own scene value
    cheat->canCheat = true;
    // Runs the panel's set-up again by hand. It has to overwrite the value set just above with the
    // real test mode, which is off, and hide the content.
    cheat->SetupCheat();
    EXPECT_FALSE(cheat->canCheat);
    EXPECT_FALSE(Shown(kContent));

    DataUtility::AddData(BaseItem(ItemType::UnlockLog), std::nullopt, false);
    EXPECT_FALSE(Shown(kContent)) << "the log switch alone is no test mode";

    DataUtility::AddData(BaseItem(ItemType::UnlockTest), std::nullopt, false);
    EXPECT_TRUE(cheat->canCheat);
    EXPECT_TRUE(Shown(kOpen));
    EXPECT_FALSE(Shown(kList));

    // The list has to open on the first click and close on the second, which shows that the grant
    // left it closed.
    input = std::make_unique<hellas::test::InputScript>(world());
    ASSERT_TRUE(input->Click(kOpen));
    EXPECT_TRUE(Shown(kList));
    ASSERT_TRUE(input->Click(kOpen));
    EXPECT_FALSE(Shown(kList));
}

// Drawn by the software renderer over the home screen, on top of every other canvas: the open
// list's parchment, its brown rows with their cream captions; "cheat-panel.png" is left for a
// person to see.
TEST_F(CheatMenuTest, TheOpenListIsDrawnOverEveryOtherCanvas) {
    // The window is made before the menu opens, so the canvases are laid out for 1280 by 720, the
    // size of the picture.
    hellas::test::OffscreenWindow window(1280, 720);
    ASSERT_NE(window.device, nullptr);
    OpenInTestMode();
    OpenList();
    EXPECT_TRUE(CheatPanel::OverEveryOtherCanvas(world()));

    Step();
    auto shot = hellas::test::ShootFrame(*window.device, dataDir() + "/cheat-panel.png");
    ASSERT_NE(shot, nullptr);
    // Screen rectangles count y upwards and picture rows count downwards, so y is turned over:
    // with a height of 720, y = 0 reads row 719 and y = 719 reads row 0.
    auto at = [&](engine::Vector2 p) {
        return shot->GetPixel(static_cast<int>(p.x), shot->height() - 1 - static_cast<int>(p.y));
    };
    auto screenRect = [&](const std::string& path) { return Find(path)->GetComponent<engine::RectTransform>()->ScreenRect(); };
    const engine::Rect list = screenRect(kList);
    const engine::Rect win = screenRect(Row("Win"));
    // Guards the sample points below. In a collapsed rectangle, points 6 or 8 pixels from the left
    // edge would fall outside it.
    EXPECT_GT(list.width, 200.0f);
    EXPECT_GT(win.width, 150.0f);
    // between the list's edge and its rows: the parchment
    const engine::Color parchment = at({list.xMin() + 6.0f, win.center().y});
    EXPECT_GT(parchment.r, 0.8f);
    EXPECT_GT(parchment.g, 0.75f);
    // a row's face, left of its caption
    const engine::Color face = at({win.xMin() + 8.0f, win.center().y});
    EXPECT_NEAR(face.r, 0.55f, 0.06f);
    EXPECT_NEAR(face.b, 0.12f, 0.06f);
}

TEST_F(CheatMenuTest, SpeedDoublesToEightThenGoesBackToOneAndAPauseStaysAtZero) {
    OpenInTestMode();
    GameSetup* setup = GameSetup::Instance();
    ASSERT_NE(setup, nullptr);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Starting from 1, each press doubles the speed. At 8 it goes back to 1, and the fifth press
    // shows that the cycle runs on.
    for (const float expected : {2.0f, 4.0f, 8.0f, 1.0f, 2.0f}) {
        Press("Speed");
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), expected);
    }
    EXPECT_TRUE(cheat->ListShown()) << "speed keeps the list open for the next press";

    setup->SetIsPause(true);
    // Called directly, since the handler's answer to a pause is what counts here. The fourth and
    // fifth presses left a speed of 2, and the pause must still hold the scale at 0.
    cheat->OnClickSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

// A typed text and what the stage unlock makes of it. Text that is no number leaves the list open
// for another try, while a number closes it, even 0 or -4, which unlock nothing.
struct StageCase {
    const char* typed;
    int unlocked;  // stages 0 to unlocked-1 on every difficulty; -1: the lists stay as they were
    bool listStaysOpen;
};

TEST_F(CheatMenuTest, UnlockToMapOpensTheTypedNumberOfStagesAtMostAHundred) {
    OpenInTestMode();
    PlayerRoammingData& record = Record();
    const StageCase cases[] = {
        {"abc", -1, true}, {"0", -1, false}, {"-4", -1, false}, {"3", 3, false}, {"999999", 100, false},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh set of maps for each case, so that stages opened by an earlier one do not count.
        // The reference below is taken after the swap, or it would refer to the maps just
        // replaced.
        record.mapUserRomaingData = std::make_shared<MapUserRomaingData>();
        MapUserRomaingData& maps = record.MapUserRomaingData();
        // Copies from before the press, to compare with where nothing may change.
        const auto easy = maps.EasyMaps(), normal = maps.NormalMaps(), hard = maps.HardMaps();
        TypeStages(c.typed);
        ASSERT_TRUE(input->Click(Row("UnlockToMap")));
        input->Frames(2);
        EXPECT_EQ(cheat->ListShown(), c.listStaysOpen);
        if (c.unlocked < 0) {
            EXPECT_EQ(maps.EasyMaps(), easy);
            EXPECT_EQ(maps.NormalMaps(), normal);
            EXPECT_EQ(maps.HardMaps(), hard);
            continue;
        }
        for (DifficultyType d : kDifficulties) {
            EXPECT_TRUE(maps.IsUnlocked(d, 0));
            // Stages count from 0: for 3 the last open one is 2 and stage 3 is closed. 999999 is
            // cut to 100, so 99 is open and 100 is closed.
            EXPECT_TRUE(maps.IsUnlocked(d, c.unlocked - 1));
            EXPECT_FALSE(maps.IsUnlocked(d, c.unlocked));
        }
    }
}

TEST_F(CheatMenuTest, ImbalanceFlipsTheSwitchAndPaintsItsButton) {
    OpenInTestMode();
    auto* face = Find(Row("Imbalance"))->GetComponent<engine::Image>();
    // The same Image is looked at through both presses, so the button must be recoloured in place
    // and not replaced.
    EXPECT_EQ(face->color, CheatUI::ImbalanceOffColor);
    Press("Imbalance");
    EXPECT_TRUE(KelvaranMiscMenu::IsImbalanceEnable());
    // The switch is also stored as 1 in the preferences, which outlive the scene.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(KelvaranMiscMenu::MENU_IMBA_MODE, 0), 1);
    EXPECT_EQ(face->color, CheatUI::ImbalanceOnColor);
    Press("Imbalance");
    EXPECT_FALSE(KelvaranMiscMenu::IsImbalanceEnable());
    EXPECT_EQ(face->color, CheatUI::ImbalanceOffColor);
}

TEST_F(CheatMenuTest, ThePromoCycleShowsEachOfferInTurnAndAskedToCheckSkipsARefusedOne) {
    OpenInTestMode();
    // Builds an offer that can be told apart by its price. The version is the one condition the
    // tests vary: 0 asks for nothing special, and 1000000 lies above the running version.
    auto offer = [](const std::string& key, int price, int version) {
        PopupPromoItem item;
        item.PopupKey = key;
        item.spendItem = std::make_shared<BaseItem>(0, price, ItemType::Coin);
        item.items = std::vector<BaseItem>{BaseItem(0, 1, ItemType::TreaSureChest)};
        item.requireVersionCode = version;
        return item;
    };
    cheat->popupItems = {offer("first", 100, 0), offer("second", 200, 0)};
    auto* popup = dynamic_cast<PopupPromo*>(PanelController::Instance()->popupPromo.Get());
    ASSERT_NE(popup, nullptr);
    // Two offers and three presses: the third wraps round to the first, price 100.
    for (const int price : {100, 200, 100}) {
        Press("Promo");
        input->Frames(2);
        ASSERT_NE(popup->Data(), nullptr);
        EXPECT_EQ(popup->Data()->spendItem->quantity, price);
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        EXPECT_FALSE(cheat->ListShown());
    }

    // The popup is still open from the loop and has to be hidden, or the last check could not tell
    // a refusal from a popup left over.
    popup->gameObject()->SetActive(false);
    cheat->popupItems = {offer("too-new", 300, 1000000)};
    // With this on, the panel asks whether an offer may be shown. The refused offer is the single
    // one in the list, so nothing else can take its place.
    cheat->canCheckCondition = true;
    LogCapture log;
    Press("Promo");
    EXPECT_TRUE(log.Contains("[Popup] popup can not show: too-new"));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(CheatMenuTest, UnlockAllWritesEveryValueAtOnceAndReloadsTheMenu) {
    OpenInTestMode();
    // Read before the press, because the cheat adds 100 chests to whatever the player has instead
    // of setting a fixed number.
    const std::int64_t chests = Record().TreasureChest();
    OpenList();
    ScrollToEnd();
    ASSERT_TRUE(input->Click(Row("UnlockAll")));

    // read back from the file, with no frame run since the press: no save queue wrote it
    PlayerRoammingData saved = SavedRecord();
    EXPECT_EQ(saved.PlayerName(), "GameMaster");
    EXPECT_EQ(saved.Money(), 50000);
    EXPECT_EQ(saved.Exp(), 10000);
    EXPECT_EQ(saved.talentPoint, 0);
    // Every book from 0 to 8 is set to 999.
    for (int book = 0; book < 9; ++book) EXPECT_EQ(saved.GetMagicBookQuantity(static_cast<MagicBookType>(book)), 999);
    ASSERT_TRUE(saved.units);
    for (const auto& unit : *saved.units) EXPECT_TRUE(unit->isUnlocked) << unit->prefabName;
    EXPECT_EQ(saved.tutorialCheckpoint, 99);
    for (DifficultyType d : kDifficulties) {
        EXPECT_TRUE(saved.MapUserRomaingData().IsUnlocked(d, 0));
        // A hundred stages are opened on each difficulty, numbered 0 to 99, so 100 is the first
        // closed one.
        EXPECT_TRUE(saved.MapUserRomaingData().IsUnlocked(d, 99));
        EXPECT_FALSE(saved.MapUserRomaingData().IsUnlocked(d, 100));
    }
    EXPECT_EQ(saved.TreasureChest(), chests + 100);

    // The reload takes effect in later frames. After it, cheat still holds the address of the old
    // panel and serves for comparison alone.
    input->Frames(3);
    CheatUI* reloaded = CheatUI::Instance();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, cheat) << "a new menu scene was loaded";
}

TEST_F(CheatMenuTest, ClearDataStartsANewPlayerDeletesThePreferencesAndReloadsTheMenu) {
    OpenInTestMode();
    // Creates the preference that the clear has to delete. Without it the HasKey check at the end
    // would hold from the start.
    Press("Imbalance");
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(KelvaranMiscMenu::MENU_IMBA_MODE));
    Record().SetMoney(123456);
    // Puts the changed money into the file as well, so that the reloaded menu would bring it back
    // if the clear left the old save in place.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    DataUtility::FinishWrites();

    OpenList();
    ScrollToEnd();
    ASSERT_TRUE(input->Click(Row("ClearData")));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(KelvaranMiscMenu::MENU_IMBA_MODE));
    EXPECT_NE(Record().Money(), 123456);
    input->Frames(3);
    CheatUI* reloaded = CheatUI::Instance();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, cheat);
    // Asked again after the reload, because the new menu must not switch the mode back on.
    EXPECT_FALSE(KelvaranMiscMenu::IsImbalanceEnable());
}

TEST_F(CheatMenuTest, CoinsAreSavedExperienceWaitsForTheNextSaveAndANewDayMovesTheCalendar) {
    OpenInTestMode();
    PlayerRoammingData& record = Record();
    // Gives the file a known state first, so that the experience read back below is the value from
    // before the press.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    const std::int64_t exp = record.Exp(), coins = record.Money();

    // Experience has to come before the coins. The coins' save writes the whole record, so in the
    // other order nothing would show that experience alone asks for no save.
    Press("Exp");
    input->Frames(30);  // the save queue writes at most every 0.3 s
    EXPECT_EQ(record.Exp(), exp + 10000);
    EXPECT_EQ(SavedRecord().Exp(), exp) << "no save of its own";

    Press("Gold");
    input->Frames(30);  // the save queue writes at most every 0.3 s
    EXPECT_EQ(record.Money(), coins + 10000);
    const PlayerRoammingData saved = SavedRecord();
    EXPECT_EQ(saved.Money(), coins + 10000);
    EXPECT_EQ(saved.Exp(), exp + 10000) << "the experience went with the coins' save";

    // A waiting time far from zero, so that the drop to 0 is the work of the cheat.
    record.SevenDayReward().SetNextTimeReceiveSeconds(999999);
    const std::int32_t day = record.EventQuestUserRoamingData().IndexDayCheats();
    Press("NewDay");
    EXPECT_EQ(record.SevenDayReward().NextTimeReceiveSeconds(), 0);
    EXPECT_EQ(record.EventQuestUserRoamingData().IndexDayCheats(), day + 1);
    input->Frames(30);  // the save queue writes at most every 0.3 s
    EXPECT_FALSE(cheat->ListShown());
    EXPECT_EQ(SavedRecord().EventQuestUserRoamingData().IndexDayCheats(), day + 1);
}

// Out of test mode the checked handlers leave everything as it was, whoever calls them.
TEST_F(CheatMenuTest, CheckedHandlersDoNothingOutOfTestMode) {
    OpenMenu();
    cheat = CheatUI::Instance();
    ASSERT_NE(cheat, nullptr);
    ASSERT_FALSE(cheat->canCheat);
    // A valid number, so that the stage unlock is held back by the missing test mode and not by an
    // empty field.
    cheat->inputMap->SetText("5");
    PlayerRoammingData& record = Record();
    const std::int64_t coins = record.Money(), exp = record.Exp();
    const std::int32_t day = record.EventQuestUserRoamingData().IndexDayCheats();
    const auto maps = record.MapUserRomaingData().NormalMaps();
    CheatUI& panel = *cheat;
    // The handlers are called directly, since the hidden rows cannot be clicked. This shows that
    // each one checks test mode itself and does not rely on being out of sight.
    panel.OnClickCheatBtn();
    panel.OnClickAddGold();
    panel.OnClickAddExp();
    panel.OnClickUnLockToMap();
    panel.OnClickNewDay();
    panel.OnClickSpeed();
    panel.OnClickImbalanceBtn();
    panel.OnClickWinBtn();
    panel.OnClickLoseBtn();
    panel.OnClickMeat();
    // Two frames give a scene change or a delayed effect time to appear before the values are
    // compared.
    Step(2);
    EXPECT_EQ(record.Money(), coins);
    EXPECT_EQ(record.Exp(), exp);
    EXPECT_EQ(record.EventQuestUserRoamingData().IndexDayCheats(), day);
    EXPECT_EQ(record.MapUserRomaingData().NormalMaps(), maps);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(KelvaranMiscMenu::MENU_IMBA_MODE));
    EXPECT_FALSE(Shown(kList));
}

// The panel's record work, on a record of the test's own.
class CheatRecordTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        // Made in code and not loaded from a scene, so its buttons and fields are absent. The
        // tests call methods that work on data alone.
        cheat = engine::GameObject::Create("CheatCanvas")->AddComponent<CheatUI>();
        cheat->canCheat = true;
        Step();
    }
    CheatUI* cheat = nullptr;
};

TEST_F(CheatRecordTest, EveryCostumeSetGoesToEveryUnitButTheHorseAndIsWrittenAtOnce) {
    ASSERT_TRUE(DataUtility::RoammingData().units);
    // The handler named for artifacts is the one that hands out the costume sets. No frame is run
    // before the file is read back, so the save has to start in the call itself.
    cheat->OnClickUnlockAllArtifact();
    PlayerRoammingData saved = SavedRecord();
    ASSERT_TRUE(saved.units);
    for (const auto& unit : *saved.units) {
        SCOPED_TRACE(unit->prefabName);
        const bool horse = unit->GetUnitType() == UnitType::OstrelHorse;
        // Sets 1 to 10 must be open for every unit but the horse, and for the horse not one of
        // them.
        for (int set = 1; set <= 10; ++set) EXPECT_EQ(unit->IsUnclockedCloth(static_cast<TroopClothSets>(set)), !horse);
    }
}

TEST_F(CheatRecordTest, SkipTutorialSetsTheCheckpointToTheNumberOfLessons) {
    const auto lessons = BaseData::Instance().GetDataFromResources<TutorialScriptableObject>(
        PathObjectConstants::GetTutorialData(), true);
    ASSERT_NE(lessons, nullptr);
    // With more than 13 steps, the result cannot be mistaken for the 13 that the end of a battle
    // sets.
    ASSERT_GT(lessons->steps.size(), 13u);
    // Emptied so that the single pending entry counted below comes from the skip.
    queue->ClearStack();
    cheat->SkipTutorial();
    EXPECT_EQ(DataUtility::RoammingData().tutorialCheckpoint, static_cast<int>(lessons->steps.size()));
    EXPECT_EQ(queue->PendingCount(), 1u);
}

TEST_F(CheatRecordTest, AddPopupItemAppendsTheOfferAndReportsOneThatCannotBeRead) {
    // The checks below show two of the short keys at work: "03" is the discount of 20, and "01"
    // inside "05" is the price of 50.
    cheat->popupValue = R"({"02":3,"03":20,"05":{"00":0,"01":50,"02":0},"06":[{"00":0,"01":1,"02":3}]})";
    cheat->AddPopupItem();
    ASSERT_EQ(cheat->popupItems.size(), 1u);
    EXPECT_EQ(cheat->popupItems[0].saleOffPercent, 20);
    ASSERT_NE(cheat->popupItems[0].spendItem, nullptr);
    EXPECT_EQ(cheat->popupItems[0].spendItem->quantity, 50);

    // The first text is not JSON at all; the second is, but holds a word where a number belongs.
    // Both must be reported, and the offer added before must stay the only one in the list.
    for (const char* bad : {"not an offer", R"({"03":"twenty"})"}) {
        SCOPED_TRACE(bad);
        cheat->popupValue = bad;
        LogCapture log;
        cheat->AddPopupItem();
        EXPECT_TRUE(log.Contains("[Cheat] Promo offer not added"));
        EXPECT_EQ(cheat->popupItems.size(), 1u);
    }
}

TEST_F(CheatRecordTest, TheStageCountIsAWholeNumberOrNothing) {
    // Spaces around the number and a leading sign are accepted, but a space after the sign,
    // trailing letters or a fraction are not. 2147483647 is the largest 32-bit value and still
    // passes, while 99999999999 yields nothing instead of being cut to fit.
    const struct {
        const char* typed;
        std::optional<std::int32_t> count;
    } cases[] = {
        {"12", 12}, {" 12 ", 12}, {"+7", 7}, {"-3", -3}, {"2147483647", 2147483647},
        {"", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999", std::nullopt}, {"- 3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CheatUI::ParseStageCount(c.typed), c.count) << '"' << c.typed << '"';
}

}  // namespace
