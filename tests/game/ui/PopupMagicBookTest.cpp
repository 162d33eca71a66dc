/*
 * Plays the magic book popup of the battle HUD through real clicks and stepped time, checking
 * which books are shown, when they can be cast, what a cast does to the stock and how the shop
 * pauses the battle. Most tests set the nine-entry stock in the saved record first, run out the
 * first cooldowns if they mean to cast, and then open the popup and click. Results are read from
 * the buttons, the record, the save file on disk or the battle managers. Set-up and tear-down
 * unload the record, so stock does not pass between tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/VisualFXManager.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/ui/PanelMagicShop.h"
#include "game/ui/PopupMagicBook.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"
#include "harness/BattleHudFixture.h"
#include "harness/InputScript.h"

namespace {

using hellas::test::BattleHudFixture;
using hellas::test::InputScript;

const std::string kPopup = "BattleUI/MagicBook/PopupMagicBook";
const std::string kContent = kPopup + "/Content/";

// The book bag and popup of the battle HUD over a fresh saved record that saves for real.
class PopupMagicBookTest : public BattleHudFixture {
protected:
    // The record is unloaded before the popup is added, so the bag and popup cannot work from
    // stock left in memory. The AutoSaveData object is created so that a cast can reach the disk,
    // which SavedStock() relies on.
    void SetUp() override {
        BattleHudFixture::SetUp();
        DataUtility::Unload();
        Log::isShowLog = false;
        engine::GameObject::Create("AutoSaveData")->AddComponent<AutoSaveData>();
        popup = AddMagicBookUI();
        ASSERT_NE(popup, nullptr);
        input = std::make_unique<InputScript>(world(), fixedDt);
    }
    void TearDown() override {
        // Writes still under way are finished before the record is unloaded and the fixture torn
        // down, so none runs on into the next test.
        DataUtility::FinishWrites();
        DataUtility::Unload();
        Log::isShowLog = true;
        BattleHudFixture::TearDown();
    }
    static void SetStock(std::vector<std::int32_t> stock) { DataUtility::RoammingData().magicBookQtt = std::move(stock); }
    // A record without a list gives an empty vector, so indexing the result needs a SetStock()
    // call first.
    static std::vector<std::int32_t> Stock() { return DataUtility::RoammingData().magicBookQtt.value_or(std::vector<std::int32_t>{}); }
    engine::GameObject* Button(const std::string& name) const { return Find(kContent + name); }
    bool Shown(const std::string& name) const { return Button(name) && Button(name)->activeSelf(); }
    float Alpha(const std::string& name) const { return Button(name)->GetComponent<engine::Image>()->color.a; }
    std::string Count(const std::string& name) const {
        return Button(name)->Find("Image/Text")->GetComponent<engine::Text>()->text;
    }
    // The stock as the save file on disk has it.
    std::vector<std::int32_t> SavedStock() {
        // Time first runs just past the autosave interval so that a queued save is started, then
        // FinishWrites() waits for it; reading earlier could find the old file. An unreadable file
        // gives an empty list.
        StepSeconds(AutoSaveData::TIME_DELTA + 0.05);
        DataUtility::FinishWrites();
        std::string text;
        if (!engine::FileSystem::ReadAllText(DataUtility::RoammingDataPath(), text)) return {};
        return nlohmann::json::parse(text).at("magicBookQtt").get<std::vector<std::int32_t>>();
    }
    void ReadyAll() { StepSeconds(40.1); }  // the longest first cooldown is 40 s
    void Open() {
        popup->Open();
        StepSeconds(0.3);
    }
    bool Paused() const { return unitManager->Pause() && fxManager->Pause() && hud->Pause(); }
    // This is not the opposite of Paused(): if only one or two of the three managers are paused,
    // both return false, so a half-finished pause or resume fails either check.
    bool Running() const { return !unitManager->Pause() && !fxManager->Pause() && !hud->Pause(); }

    PopupMagicBook* popup = nullptr;
    std::unique_ptr<InputScript> input;
};

TEST_F(PopupMagicBookTest, OnlyBooksInStockAreShownAndTheShopFadesInAfterThem) {
    SetStock({0, 2, 0, 0, 0, 0, 0, 0, 0});
    popup->Open();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Shown("Book_" + std::to_string(i)), i == 1) << i;
    ASSERT_TRUE(Shown("Shop"));
    EXPECT_EQ(Count("Book_1"), "2");
    EXPECT_TRUE(Button("Book_1")->Find("Image")->activeSelf());
    EXPECT_EQ(popup->activeBtnCount, 1);
    // The book starts at once; the shop waits one stagger step of 0.008 s.
    world().Step(0.004f);
    EXPECT_GT(Alpha("Book_1"), 0.0f);
    EXPECT_LT(Button("Book_1")->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Shop"), 0.0f);
    // The two steps add up to 0.010 s, just past the shop's 0.008 s delay, while the first alone,
    // at 0.004 s, was still short of it.
    world().Step(0.006f);
    EXPECT_GT(Alpha("Shop"), 0.0f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Alpha("Book_1"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Shop"), 1.0f);
    EXPECT_FLOAT_EQ(Button("Book_1")->transform().localScale().x, 1.0f);
}

TEST_F(PopupMagicBookTest, TheBagStartsEveryBooksFirstCooldown) {
    const float first[9] = {10, 10, 15, 15, 20, 30, 30, 30, 40};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(popup->magicBookItems[i]->FillAmount(), 1.0f) << i;
    double t = 0;
    // The times sit 0.1 s on either side of each cooldown's end, and each step covers only the
    // difference from the time before. At 14.9 s books 0 and 1 are ready and books 2 and 3 are
    // not; at 15.1 s all four are.
    for (double until : {9.9, 10.1, 14.9, 15.1, 19.9, 20.1, 29.9, 30.1, 39.9, 40.1}) {
        StepSeconds(until - t);
        t = until;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(popup->magicBookItems[i]->IsReady(), first[i] < t) << "book " << i << " at " << t << " s";
    }
}

TEST_F(PopupMagicBookTest, CastingTheLastCopySavesNoneLeftAndTheButtonIsHiddenNextTime) {
    SetStock({1, 0, 0, 0, 0, 0, 0, 0, 0});
    ReadyAll();
    Open();
    ASSERT_TRUE(input->Click(kContent + "Book_0"));
    EXPECT_EQ(Stock()[0], 0);
    // The cast lowers the stock at once, but the popup closes only when its buttons have shrunk,
    // so time has to pass before it is checked.
    StepSeconds(0.2);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "closed by the shrinking buttons";
    EXPECT_EQ(SavedStock()[0], 0);
    EXPECT_FALSE(popup->magicBookItems[0]->IsReady()) << "its cooldown runs again";
    Open();
    EXPECT_FALSE(Shown("Book_0"));
    EXPECT_TRUE(Shown("Shop"));
}

TEST_F(PopupMagicBookTest, ASecondClickBeforeTheCooldownEndsDoesNothing) {
    SetStock({3, 0, 0, 0, 0, 0, 0, 0, 0});
    ReadyAll();
    Open();
    ASSERT_TRUE(input->Click(kContent + "Book_0"));
    StepSeconds(0.2);
    // The first cast must have taken one copy, 3 to 2; the second click then has to leave the 2
    // alone, though copies remain, because the cooldown is running again.
    ASSERT_EQ(Stock()[0], 2);
    Open();
    ASSERT_TRUE(input->Click(kContent + "Book_0"));
    StepSeconds(0.2);
    EXPECT_EQ(Stock()[0], 2);
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "nothing happens, the popup stays";
}

TEST_F(PopupMagicBookTest, TheShopFreezesTheBattleUntilItClosesAndShowsWhatWasBought) {
    SetStock({0, 0, 0, 0, 0, 0, 0, 0, 0});
    Open();
    ASSERT_TRUE(input->Click(kContent + "Shop"));
    EXPECT_TRUE(magicShop->gameObject()->activeSelf());
    EXPECT_TRUE(Paused());
    StepSeconds(1.0);
    EXPECT_TRUE(Paused());
    // The books are added straight to the record in place of a purchase, so the popup has to read
    // the stock again when the shop closes.
    DataUtility::RoammingData().AddMagicBook(MagicBookType::BestowOfAthena, 2);
    magicShop->Close();
    Step(2);
    EXPECT_TRUE(Running());
    // The new stock at once, without the entrance.
    ASSERT_TRUE(Shown("Book_3"));
    EXPECT_EQ(Count("Book_3"), "2");
    EXPECT_FLOAT_EQ(Alpha("Book_3"), 1.0f);
    EXPECT_FLOAT_EQ(Button("Book_3")->transform().localScale().x, 1.0f);
}

TEST_F(PopupMagicBookTest, ClosingThePopupWhileTheShopIsOpenLetsTheBattleGoOn) {
    Open();
    ASSERT_TRUE(input->Click(kContent + "Shop"));
    // Without a real pause at this point, the Running() check at the end would pass even if
    // closing the popup resumed nothing.
    ASSERT_TRUE(Paused());
    popup->Close();
    Step(2);
    EXPECT_TRUE(magicShop->gameObject()->activeSelf());
    EXPECT_TRUE(Running());
}

TEST_F(PopupMagicBookTest, AStockListOfFewerBooksReadsNoneAndIsWrittenWhole) {
    // Only books 0 and 1 have an entry. The other seven count as 0, and casting book 1 turns {0,
    // 2} into a full list of nine with a 1 in second place.
    SetStock({0, 2});
    ReadyAll();
    Open();
    EXPECT_TRUE(Shown("Book_1"));
    for (int i = 2; i < 9; ++i) EXPECT_FALSE(Shown("Book_" + std::to_string(i))) << i;
    ASSERT_TRUE(input->Click(kContent + "Book_1"));
    EXPECT_EQ(Stock(), (std::vector<std::int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PopupMagicBookTest, TheBagOpensThePopupAndABookButtonCastsItsBook) {
    Troop* hurt = SpawnUnit(Stats(400, 0), 1, {-10, 0, 0});
    // 300 damage leaves 100 of 400 health, so the later 400 can only come from healing.
    hurt->TakeDamage(nullptr, 300, 0);
    ASSERT_FLOAT_EQ(Hp(hurt), 100);
    SetStock({0, 0, 0, 0, 2, 0, 0, 0, 0});
    ReadyAll();
    ASSERT_TRUE(input->Click("BattleUI/MagicBook/BookBag"));
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    StepSeconds(0.3);
    ASSERT_TRUE(input->Click(kContent + "Book_4"));
    EXPECT_EQ(Stock()[4], 1);
    EXPECT_FLOAT_EQ(Hp(hurt), 400) << "the spell of Hera heals first";
    ASSERT_FALSE(hurt->TakenBuffs().empty());
    // The heal is followed by a buff, and the last one on the troop is checked, so the one cast
    // has to produce both effects.
    EXPECT_EQ(hurt->TakenBuffs().back().buff, TroopSpellBuff::ChangeDamage);
    EXPECT_EQ(SavedStock()[4], 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
