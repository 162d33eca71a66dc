#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/ui/Cinematic.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/MenuUIController.h"
#include "game/units/Troop.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kHome = "HomeCanvas/PanelHome/";
const std::string kFight = kHome + "Button - Fight";
const std::string kCheckInDot = kHome + "Top/Button - SevenDayReward/Badge/Dot";
const std::string kCheckIn = "CheckInCanvas/PopupSevenDayCheckIn/";
const std::string kDayOne = kCheckIn + "Box/Days/Day 1";
const std::string kCheckInClose = kCheckIn + "Box/Button - Close";
const std::string kRewardClose = "PanelController/PopupMessage/Box/Button";
const std::string kCampaignCard = "ModesCanvas/PanelModeSelection/Button - Campaign";
const std::string kViewPanel = "CharViewCanvas/PanelCharView";
const std::string kView = kViewPanel + "/";
const std::string kViewName = kView + "Text - Name";
const std::string kForm = kView + "Form/";
const std::string kSetDetails = kForm + "Page - Artifact/Details/";
const std::string kChestCorner = kHome + "ChestCorner/Button - Chest";
const std::string kChestPanel = "ChestCanvas/PanelChest";
const std::string kChest = kChestPanel + "/";
const std::string kShop = "PanelController/PanelMagicShop/Box/";

// The menu as a player meets it, over a fresh data folder, with nothing but clicks on what the
// window shows.
class HomeRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    void SetUp() override {
        PlayerRoadFixture::SetUp();
        Cinematic::isShowedFirstTime = false;
    }
    void TearDown() override {
        Cinematic::isShowedFirstTime = false;
        PlayerRoadFixture::TearDown();
    }
    std::string Music() const {
        GameAudioManager* audio = GameAudioManager::Current();
        return audio && audio->musicAudioSource && audio->musicAudioSource->clip ? audio->musicAudioSource->clip->name : "";
    }
    bool AnIntroShown() const {
        Cinematic* intro = Cinematic::Current();
        return intro && intro->gameObject()->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
    // Clicks and lets the screen answer, as a player waits for it before the next click.
    void ClickAndSettle(const std::string& path, double seconds = 0.5) {
        ASSERT_TRUE(input->Click(path)) << path;
        input->Frames(static_cast<int>(seconds / fixedDt));
    }
    // The run ends: what it saved is all the next one has.
    void EndTheRun() {
        DataUtility::FinishWrites();
        DataUtility::Unload();
    }
};

// A new player's first run opens on the intro, which a click skips; the menu music waits for it,
// and home lies behind it with no popup of its own for a newcomer.
TEST_F(HomeRoadTest, TheFirstRunsIntroIsSkippedByAClickAndTheMusicFollowsIt) {
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(AnIntroShown()) << "a new player sees the intro";
    EXPECT_TRUE(Shown(kFight)) << "home waits behind it";
    input->Frames(60);
    ASSERT_TRUE(AnIntroShown()) << "it plays on by itself";
    EXPECT_EQ(Music(), "");
    input->Tap({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f});
    bool quietWhileShown = true;
    ASSERT_TRUE(Until([&] {
        if (!AnIntroShown()) return true;
        quietWhileShown = quietWhileShown && Music().empty();
        return false;
    }, 3.5)) << "the click skips it: a fade out and back, well before the clip would end";
    EXPECT_TRUE(quietWhileShown) << "no menu music while the intro is up";
    ASSERT_TRUE(Until([&] { return Music() == MenuUIController::MenuMusic; }, 0.2)) << "the menu music follows";
    input->Frames(90);
    EXPECT_FALSE(Shown(kCheckIn)) << "a newcomer's check-in waits for stage 2";
    EXPECT_TRUE(Shown(kFight));
}

// A player who has won stage 2 and finished the tutorial comes back: a second after home shows,
// the check-in opens by itself; day 1 is paid by a click and its badge goes; Fight leads on.
TEST_F(HomeRoadTest, ABackPlayerIsOfferedTheCheckInClaimsDayOneAndFightsOn) {
    {
        PlayerRoammingData& record = DataUtility::RoammingData();
        record.MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 2);
        record.SetCompleteTutorial(23);
        record.totalTimePlayed = 600.0;
        ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    }
    EndTheRun();

    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(Shown(kFight)) << "the menu opens on home";
    EXPECT_TRUE(LoadingShown()) << "behind its short loading panel";
    const std::int32_t money = DataUtility::RoammingData().Money();
    input->Frames(50);  // 0.85 s
    EXPECT_FALSE(Shown(kCheckIn)) << "not before a second has passed";
    ASSERT_TRUE(Until([&] { return Shown(kCheckIn); }, 0.3)) << "the check-in opens by itself";
    EXPECT_TRUE(Shown(kCheckInDot)) << "a day can be claimed";
    input->Frames(30);  // its opening animation

    ASSERT_TRUE(input->Click(kDayOne));
    ASSERT_TRUE(Until([&] { return Shown(kRewardClose); }, 1.0)) << "the reward popup names what was paid";
    EXPECT_EQ(DataUtility::RoammingData().SevenDayReward().dayReceived, 1);
    EXPECT_GT(DataUtility::RoammingData().Money(), money);
    EXPECT_FALSE(Shown(kCheckInDot)) << "nothing left to claim today";
    input->Frames(30);
    ASSERT_TRUE(input->Click(kRewardClose));
    input->Frames(30);
    ASSERT_TRUE(input->Click(kCheckInClose));
    ASSERT_TRUE(Until([&] { return !Shown(kCheckIn); }, 1.0));

    ASSERT_TRUE(input->Click(kFight));
    EXPECT_TRUE(Until([&] { return Shown(kCampaignCard); }, 1.0)) << "Fight opens the mode choice";

    // The claim is on disk for the next run.
    EndTheRun();
    EXPECT_EQ(DataUtility::RoammingData().SevenDayReward().dayReceived, 1);
}

// A player with coins, experience and ten chest stars spends them with the mouse: a fortress
// talent, a costume set for the hunter that the line-up then wears, a treasure chest made of the
// stars and opened, and a magic book.
TEST_F(HomeRoadTest, AReturningPlayerRaisesATalentDressesTheHunterOpensAChestAndBuysABook) {
    {
        PlayerRoammingData& record = DataUtility::RoammingData();
        record.MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 2);
        record.SetCompleteTutorial(23);
        record.totalTimePlayed = 600.0;
        record.SevenDayReward().dayReceived = 7;  // nothing left to offer by itself
        record.SetMoney(100000);
        record.SetExp(100);
        record.SetTreasureChestStarPoint(10);
        record.SetTreasureChest(0);
        ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    }
    EndTheRun();
    ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
    input->Frames(1);
    ASSERT_TRUE(Shown(kFight));
    ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0)) << "home, past its loading panel";
    input->Frames(30);
    PlayerRoammingData& record = DataUtility::RoammingData();
    UnitRoammingData& fortress = *(*record.units)[0];
    UnitRoammingData& hunter = *(*record.units)[1];

    // TALENTS: the fortress's talents; one is raised for 100 experience.
    ClickAndSettle(kHome + "Button - Talent");
    ASSERT_TRUE(Shown(kViewPanel)) << "the unit view opens in place of home";
    EXPECT_FALSE(Shown(kFight));
    EXPECT_EQ(TextAt(kViewName), GameLocalize::GetText("UNIT_OSTRELHORSE"));
    ClickAndSettle(kForm + "Page - Talent/Rows/Talent 1/Button - Upgrade");
    EXPECT_EQ(fortress.GetTalentLevel(0), 1);
    EXPECT_EQ(record.Exp(), 0);

    // > walks to the hunter; a set sold for coins is tried on, bought and worn.
    ClickAndSettle(kView + "Button - Next");
    EXPECT_EQ(TextAt(kViewName), GameLocalize::GetText("UNIT_HUNTER"));
    ClickAndSettle(kForm + "Tabs/Toggle - Artifact");
    int bought = -1;
    for (int set = 1; set <= 10 && bought < 0; ++set) {
        ClickAndSettle(kForm + "Page - Artifact/Sets/Set " + std::to_string(set), 0.2);
        if (Shown(kSetDetails + "Unlock/Button - Unlock")) bought = set;
    }
    ASSERT_GT(bought, 0) << "some set is sold for coins";
    const std::int64_t before = record.Money();
    const std::int64_t price = std::stoll(TextAt(kSetDetails + "Unlock/Button - Unlock/Text - Coin"));
    ClickAndSettle(kSetDetails + "Unlock/Button - Unlock");
    EXPECT_EQ(record.Money(), before - price);
    EXPECT_TRUE(hunter.IsUnclockedCloth(static_cast<TroopClothSets>(bought)));
    EXPECT_EQ(hunter.EquipedCostume(), bought);

    // BACK: home again, over a line-up whose hunter wears the set.
    ClickAndSettle(kView + "Button - Back", 1.0);
    ASSERT_TRUE(Shown(kFight));
    EXPECT_FALSE(Shown(kViewPanel));
    auto* lined = dynamic_cast<Troop*>(HighlightingCamera::Instance()->spawnedUnits[1].Get());
    ASSERT_NE(lined, nullptr);
    EXPECT_EQ(static_cast<int>(lined->ClothSetInstance()->SetType()), bought);

    // The chest corner: ten stars make a chest; the message's button opens the chest panel,
    // where the chest opens on three paid slots.
    ClickAndSettle(kChestCorner);
    EXPECT_EQ(record.TreasureChest(), 1);
    ASSERT_TRUE(Shown(kRewardClose)) << "the found-a-chest message";
    ClickAndSettle(kRewardClose);
    ASSERT_TRUE(Shown(kChest + "Button - Open"));
    const std::int64_t coinsBefore = record.Money();
    ClickAndSettle(kChest + "Button - Open", 0.1);
    ASSERT_TRUE(Until([&] { return Shown(kChest + "Button - Claim"); }, 6.0)) << "the chest opens";
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Shown(kChest + "Items/Slot " + std::to_string(slot))) << slot;
    EXPECT_EQ(record.TreasureChest(), 0);
    EXPECT_GE(record.Money(), coinsBefore);
    ClickAndSettle(kChest + "Button - Claim");
    ClickAndSettle(kChest + "Button - Close", 1.0);
    EXPECT_FALSE(Shown(kChestPanel));
    EXPECT_TRUE(Shown(kFight));

    // MAGIC BOOKS: a book bought for coins.
    const std::int32_t books = record.GetMagicBookQuantity(MagicBookType::SpellOfHera);
    ClickAndSettle(kHome + "Button - MagicShop");
    ClickAndSettle(kShop + "Toggle Group/Book 4", 0.2);
    ClickAndSettle(kShop + "Details/Button - Buy");
    EXPECT_EQ(record.GetMagicBookQuantity(MagicBookType::SpellOfHera), books + 1);

    // All of it is on disk for the next run.
    EndTheRun();
    EXPECT_EQ((*DataUtility::RoammingData().units)[1]->EquipedCostume(), bought);
    EXPECT_EQ(DataUtility::RoammingData().GetMagicBookQuantity(MagicBookType::SpellOfHera), books + 1);
}

}  // namespace
