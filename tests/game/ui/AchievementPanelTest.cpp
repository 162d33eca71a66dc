/*
 * Opens the achievement panel the way a player does and checks its order, its cells and what a
 * claim pays. Most tests first serve a small in-memory table and write the matching saved flags,
 * then open the menu, click home's button and read the panel beside the player record. That order
 * matters, because the menu builds its quests from the table and the saved items. Claims go either
 * through a simulated click or straight to the panel's click handler, and the record shows the
 * outcome. The final test leaves the shipped table in place and checks pixels of a rendered frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/AchievementScriptableObject.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventConnection.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/PathObjectConstants.h"
#include "game/quests/IQuest.h"
#include "game/quests/QuestManager.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelAchievement.h"
#include "game/ui/UIAchievementItem.h"
#include "harness/CachedAsset.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"
#include "harness/SideGallery.h"
#include "harness/TutorialFixture.h"

namespace {

const std::string kHomeButton = "HomeCanvas/PanelHome/Top/Button - Achievement";
// Built from kHomeButton, which has to stay above it: constants in one file are initialised in the
// order they are defined.
const std::string kHomeBadge = kHomeButton + "/Badge/Dot";
const std::string kClose = "AchievementCanvas/PanelAchievement/Box/Button - Close";

// How a test sets a quest's saved item before the menu builds the quests on it.
enum class State { Counting, Claimable, Claimed };

// One line of the served table together with its saved progress. Tests fill it by position, as in
// {4, State::Claimable, 53}, so the order of the fields matters and a new one belongs at the end.
struct Row {
    int id;
    State state = State::Counting;
    int requireMap = 0;  // 53: not reached by a new player, so never shown
    // The default 100 coins are the amount the claim tests expect to see added to the money.
    std::vector<BaseItem> rewards = {BaseItem(0, 100, ItemType::Coin)};
};

// The shipped menu over a small achievement table of build quests, which count nothing on the
// menu, so every state a test sets stays as set.
class AchievementPanelTest : public hellas::test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hellas::test::ServeNoTutorial();
    }

    // Writes both halves of a quest under the same id: its definition in the table and its saved
    // item in the record. Call it before OpenMenu.
    void Serve(const std::vector<Row>& rows) {
        auto table = std::make_shared<AchievementScriptableObject>();
        for (const Row& r : rows) {
            AchievementInfo a;
            a.id = r.id;
            a.identifier = "ACH_TEST_" + std::to_string(r.id);
            a.icon = "AchievementIcons/icon_achievement_build";
            // Name, goal and target count are the same for every row, so only the id, state,
            // requirement and rewards can explain a difference between cells.
            a.name = "ACH_BUILD_HUNTER_5_NAME";
            a.description = "ACH_BUILD_HUNTER_5_DESC";
            a.rewards = ListBaseItem(r.rewards);
            a.questType = QuestType::Build;
            a.questTargetType = QuestTargetType::Hunter;
            a.count = 10;
            a.requireMapUnlockedToShow = r.requireMap;
            table->achievements.push_back(a);
            QuestUserItem& saved = Record().QuestUserRoamingData().GetOrCreateQuest(r.id);
            // The two flags spell the three states: Counting is neither complete nor received,
            // Claimable is complete only, and Claimed is both.
            saved.SetComplete(r.state != State::Counting);
            saved.SetReceived(r.state == State::Claimed);
        }
        hellas::test::ServeCached(PathObjectConstants::GetAchievementData(), table);
    }

    // Home's button opens the panel through the menu controller.
    PanelAchievement* OpenPanel() {
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value. The result may therefore be null, and callers assert on it before use.
        hellas::test::InputScript input(world(), fixedDt);
        EXPECT_TRUE(input.Click(kHomeButton));
        // Gives the panel half a second of game time to open before it is looked at.
        StepSeconds(0.5);
        MenuUIController* menu = MenuUIController::Instance();
        PanelAchievement* panel = menu ? menu->panelAchievement.Get() : nullptr;
        EXPECT_TRUE(panel && panel->gameObject()->activeInHierarchy()) << "the achievements open";
        return panel;
    }
    void ClosePanel() {
        hellas::test::InputScript input(world(), fixedDt);
        ASSERT_TRUE(input.Click(kClose));
        StepSeconds(0.5);
    }

    // Reads the panel's own quest list, so the order is complete even when the window has room for
    // fewer cells.
    static std::vector<int> Ids(const PanelAchievement& panel) {
        std::vector<int> ids;
        for (const IQuest* q : panel.quests) ids.push_back(q->Id());
        return ids;
    }
    // The cells on show, top to bottom.
    static std::vector<UIAchievementItem*> Cells(const PanelAchievement& panel) {
        // Holds just the cells the scroller has active now, which can be fewer than the quests.
        // The pointers are borrowed from the scroller, so ask again after anything that redraws
        // the list.
        std::vector<UIAchievementItem*> cells;
        for (engine::ListCellView* c : panel.scroller->activeCellViews())
            if (auto* cell = dynamic_cast<UIAchievementItem*>(c)) cells.push_back(cell);
        return cells;
    }
    // What a cell's button says: "-" when there is none, else its caption, with " (off)" when it
    // cannot be pressed.
    static std::string ButtonLook(const UIAchievementItem& cell) {
        engine::Button* b = cell.buttonClaim.Get();
        if (!b || !b->gameObject()->activeSelf()) return "-";
        auto* caption = b->gameObject()->GetComponentInChildren<engine::Text>(true);
        // A button without a caption reads "?", which matches no expected look and so shows up as
        // a failure.
        return (caption ? caption->text : "?") + (b->interactable() ? "" : " (off)");
    }
};

TEST_F(AchievementPanelTest, ListsTheClaimableThenTheCountingThenTheClaimedEachById) {
    // In table order, which is not the list's; 4 is complete but its stage is not reached yet.
    Serve({{7}, {9, State::Claimed}, {5, State::Claimable}, {3}, {4, State::Claimable, 53}, {1, State::Claimable},
           {2, State::Claimed}});
    OpenMenu();
    EXPECT_TRUE(Shown(kHomeBadge)) << "home shows that something can be claimed";
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Claimable 1 and 5 come first, then counting 3 and 7, then claimed 2 and 9. Quest 4 would
    // stand between 1 and 5 if its map requirement did not hide it.
    EXPECT_EQ(Ids(*panel), (std::vector<int>{1, 5, 3, 7, 2, 9}));

    const std::vector<UIAchievementItem*> cells = Cells(*panel);
    // Also guards the cells[0] reads further down.
    ASSERT_GE(cells.size(), 3u) << "the list shows at least three cells at once";
    std::vector<std::string> looks;
    for (const UIAchievementItem* c : cells) looks.push_back(ButtonLook(*c));
    // One look for each id in the order above: a counting quest has no button, a claimed one has a
    // button that cannot be pressed.
    const std::vector<std::string> expected = {"CLAIM", "CLAIM", "-", "-", "CLAIMED (off)", "CLAIMED (off)"};
    // Compares only as many looks as there are cells on show: with four cells, the first four
    // entries.
    EXPECT_EQ(looks, std::vector<std::string>(expected.begin(), expected.begin() + static_cast<long>(looks.size())));
    EXPECT_EQ(cells[0]->textCaption->text, "Pack of Hunters") << "show-log is off: the title alone";
    EXPECT_EQ(cells[0]->textReward->text, "100");
    EXPECT_TRUE(cells[0]->rewardIcon->gameObject()->activeSelf());
    EXPECT_EQ(cells[0]->textDesc->text, panel->quests[0]->GetDescription());
}

TEST_F(AchievementPanelTest, WithShowLogTheTitleIsFollowedByIdCountAndTarget) {
    Serve({{5}});
    // Set after Serve, which leaves the count alone, and before the menu opens. Together with the
    // table's target of 10 it gives the "3/10" in the title.
    Record().QuestUserRoamingData().GetOrCreateQuest(5).SetCount(3);
    OpenMenu();
    // Switched on before the panel opens, so that the cells are filled with the longer title.
    GameSetup::Instance()->SetShowLog(true);
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Cells(*panel).size(), 1u);
    EXPECT_EQ(Cells(*panel)[0]->textCaption->text, "Pack of Hunters(5-3/10)");
}

// Follows two claims from click to record, badge and button, then reopens the panel to see the new
// order. Quest 1 pays coins and quest 2 experience, so each payment can be told from the other;
// quest 3 stays uncompleted.
TEST_F(AchievementPanelTest, AClaimPaysInPlaceAndTheClaimedQuestMovesToTheEndAtTheNextOpening) {
    Serve({{1, State::Claimable}, {2, State::Claimable, 0, {BaseItem(0, 250, ItemType::Exp)}}, {3}});
    OpenMenu();
    // Declared before the connection, so it outlives the callback that holds a reference to it.
    std::vector<int> badges;
    EventConnection listen(EventDispatcher::Instance(), EventID::UpdateBadge,
                           EventCallback::Anonymous([&](engine::Component*, const EventParam& p) {
                               // The pointer form of any_cast gives null for a payload of another
                               // type instead of throwing.
                               const auto* b = std::any_cast<BadgeData>(&p);
                               if (b && b->Type == BadgeType::Achievement) badges.push_back(b->Number);
                           }));
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Ids(*panel), (std::vector<int>{1, 2, 3}));
    // Payments are checked as differences from these, so the player's starting sums do not matter.
    const std::int64_t money = Record().Money();
    const std::int64_t exp = Record().Exp();

    hellas::test::InputScript input(world(), fixedDt);
    UIAchievementItem* first = Cells(*panel)[0];
    ASSERT_TRUE(input.Click(*first->buttonClaim->gameObject(), 1, "the first cell's claim"));
    StepSeconds(0.5);
    EXPECT_EQ(Record().Money(), money + 100);
    EXPECT_TRUE(Record().QuestUserRoamingData().GetOrCreateQuest(1).Received());
    EXPECT_EQ(Ids(*panel), (std::vector<int>{1, 2, 3})) << "no re-sort while open";
    EXPECT_EQ(ButtonLook(*Cells(*panel)[0]), "CLAIMED (off)");
    EXPECT_EQ(badges, std::vector<int>{1}) << "quest 2 is still claimable";
    EXPECT_TRUE(Shown(kHomeBadge));

    // Pressed again, by a second tap before the redraw: nothing more is paid.
    panel->HandleOnClick(*Cells(*panel)[0]);
    EXPECT_EQ(Record().Money(), money + 100);

    ASSERT_TRUE(input.Click(*Cells(*panel)[1]->buttonClaim->gameObject(), 1, "the second cell's claim"));
    StepSeconds(0.5);
    EXPECT_EQ(Record().Exp(), exp + 250);
    // The list keeps growing over the test: 1 from the first claim, 0 from the second. The
    // rejected second press in between announced nothing.
    EXPECT_EQ(badges, (std::vector<int>{1, 0})) << "the last claim clears the badge";
    EXPECT_FALSE(Shown(kHomeBadge));

    ClosePanel();
    panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Quest 3 is still counting and now leads; 1 and 2 are both claimed and follow by id.
    EXPECT_EQ(Ids(*panel), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(panel->scroller->ScrollPosition(), 0.0f) << "reopened at the top";
}

TEST_F(AchievementPanelTest, ADefinitionWithoutRewardsShowsNoAmountAndNoPicture) {
    // The empty braces replace the default 100 coins. The 0 before them has to be written out to
    // reach the fourth field.
    Serve({{1, State::Claimable, 0, {}}});
    OpenMenu();
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Cells(*panel).size(), 1u);
    UIAchievementItem* cell = Cells(*panel)[0];
    EXPECT_EQ(cell->textReward->text, "");
    EXPECT_FALSE(cell->rewardIcon->gameObject()->activeSelf());
    // Its claim pays nothing and still counts as claimed.
    const std::int64_t money = Record().Money();
    // Calls the handler directly, so this covers the claim itself and not the button.
    panel->HandleOnClick(*cell);
    EXPECT_EQ(Record().Money(), money);
    EXPECT_TRUE(Record().QuestUserRoamingData().GetOrCreateQuest(1).Received());
}

TEST_F(AchievementPanelTest, WithNoQuestsBuiltTheListHasNoCells) {
    // An empty table is served on purpose: with none served, the menu would use the shipped one.
    Serve({});
    OpenMenu();
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->quests.empty());
    EXPECT_EQ(panel->scroller->NumberOfCells(), 0);
    EXPECT_TRUE(Cells(*panel).empty());
}

// The quests are built again (a cloud copy adopted, a cheat) while the list is open: the cells
// show the new quests, and a press on a cell of the old list claims nothing.
TEST_F(AchievementPanelTest, QuestsBuiltAgainWhileOpenAreTakenAfreshBeforeAnyClaim) {
    Serve({{1, State::Claimable}, {2}});
    OpenMenu();
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // Kept from before the rebuild, to be pressed once its quest has been replaced.
    UIAchievementItem* cell = Cells(*panel)[0];
    QuestManager::Instance()->Init();
    const std::int64_t money = Record().Money();
    panel->HandleOnClick(*cell);
    EXPECT_EQ(Record().Money(), money) << "the press was on a list that is gone";
    ASSERT_EQ(panel->quests.size(), 2u);
    // Compares addresses, not ids: the rebuilt quests have the same ids, so only the pointer shows
    // that the panel took the new objects.
    EXPECT_EQ(panel->quests[0], QuestManager::Instance()->Quests()[0].get());

    hellas::test::InputScript input(world(), fixedDt);
    // The rejected press left quest 1 claimable, so a press on the refreshed cell pays the usual
    // 100.
    ASSERT_TRUE(input.Click(*Cells(*panel)[0]->buttonClaim->gameObject(), 1, "the first cell's claim"));
    StepSeconds(0.5);
    EXPECT_EQ(Record().Money(), money + 100);
}

// Drawn by the software renderer over the shipped table: a claimable achievement's green button
// and its medallion stand out on the parchment; "achievements.png" is left for a person to see.
TEST_F(AchievementPanelTest, ThePanelIsDrawnInAWindow) {
    // The last argument, 0, keeps a driver already set in the environment. It has to be set before
    // the device is created.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto device = engine::SdlRenderDevice::CreateOffscreen(1280, 720);
    ASSERT_NE(device, nullptr);
    // The device is only lent here; the local pointer owns it, so it is unset again at the end of
    // the test.
    engine::RenderDevice::SetCurrent(device.get());
    engine::Screen::SetResolution(1280, 720, false);
    Record().MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 3);
    // every check-in day taken, so home opens no popup over its buttons
    Record().SevenDayReward().SetDayReceived(ConfigConstants::SevenDayRewardLimitDay);
    // With the shipped table, the states are set by hand: 0 is claimable, 2 is claimed and 22 is
    // part way. Quest 0 is expected in the top cell, whose pixels are read below.
    QuestUserRoamingData& saved = Record().QuestUserRoamingData();
    saved.GetOrCreateQuest(0).SetComplete(true);
    saved.GetOrCreateQuest(0).SetCount(5);
    saved.GetOrCreateQuest(2).SetComplete(true);
    saved.GetOrCreateQuest(2).SetReceived(true);
    saved.GetOrCreateQuest(22).SetCount(2);
    OpenMenu();
    PanelAchievement* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    StepSeconds(0.5);
    device->Clear(engine::Color::black);
    Step();
    // The frame is read before Present, because SDL does not promise the back buffer's contents
    // afterwards.
    auto shot = hellas::test::ShootFrame(*device, dataDir() + "/achievements.png");
    device->Present();
    ASSERT_NE(shot, nullptr);
    auto at = [&](engine::GameObject* go) {
        const engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        // Screen rectangles and image rows count y from opposite edges, hence the flip: in a
        // 720-high shot, y 100 is row 619.
        return shot->GetPixel(static_cast<int>(r.center().x), shot->height() - 1 - static_cast<int>(r.center().y));
    };
    UIAchievementItem* first = Cells(*panel)[0];
    ASSERT_EQ(first->Quest()->Id(), 0);
    const engine::Color claim = at(first->buttonClaim->gameObject());
    // Green must lead both red and blue by a margin, so a grey or pale pixel does not pass.
    EXPECT_GT(claim.g, claim.r + 0.1f) << "the claim button is green";
    EXPECT_GT(claim.g, claim.b + 0.1f);
    const engine::Color sign = at(first->icon->gameObject());
    EXPECT_GT(sign.r, 0.8f) << "the medallion's pale sign";
    EXPECT_GT(sign.g, 0.8f);
    // The current device and the resolution are shared by the whole process, so both are put back
    // for the tests that follow.
    engine::RenderDevice::SetCurrent(nullptr);
    engine::Screen::SetResolution(1920, 1080, false);
}

}  // namespace
