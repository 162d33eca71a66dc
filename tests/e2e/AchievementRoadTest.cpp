#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/quests/IQuest.h"
#include "game/quests/QuestManager.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelAchievement.h"
#include "game/ui/UIAchievementItem.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "harness/PlayerRoadFixture.h"

namespace {

const std::string kHome = "HomeCanvas/PanelHome/";
const std::string kFight = kHome + "Button - Fight";
const std::string kAchievements = kHome + "Top/Button - Achievement";
const std::string kBadgeDot = kAchievements + "/Badge/Dot";
const std::string kPanel = "AchievementCanvas/PanelAchievement";
const std::string kClose = kPanel + "/Box/Button - Close";
const std::string kCheckIn = "CheckInCanvas/PopupSevenDayCheckIn";
const std::string kCheckInClose = kCheckIn + "/Box/Button - Close";
const std::string kCampaignCard = "ModesCanvas/PanelModeSelection/Button - Campaign";
const std::string kMapContent = "Canvas/PanelMapView/Scroll View/Viewport/Content/";
const std::string kVictoryContinue = "BattleUI/Results/PopupVictory/Box/Button - Continue";
const std::string kDefeatAgain = "BattleUI/Results/PopupDefeat/Box/Button - Again";
constexpr int kHunterQuest = 0;  // "Have 5 Hunters on the battlefield at once"
constexpr int kBowmanQuest = 2;  // five bowmen at once
constexpr int kSteeredKillQuest = 5;  // kills by a steered swordman

// A new player's achievement, earned in a battle and claimed on the menu, with nothing but
// clicks on what the window shows.
class AchievementRoadTest : public hellas::test::PlayerRoadFixture {
protected:
    void TearDown() override {
        BattlefieldController::StageIndex = BattlefieldController::ModeIndex = BattlefieldController::DifficultyIndex = -1;
        PlayerRoadFixture::TearDown();
    }

    void OpenTheMenu() {
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        input->Frames(2);
        ASSERT_TRUE(Until([&] { return !LoadingShown(); }, 2.0)) << "the menu's loading panel closes";
        SkipTheIntroVideo();
    }
    // Home, with whatever opens by itself on it dealt with, as a player would.
    void BackOnHome() {
        ASSERT_TRUE(Until([&] { return !LoadingShown() && Shown(kFight); }, 5.0)) << "home shows";
        input->Frames(90);  // home's own popup comes a second after it shows; a freed troop's statue breaks
        if (Shown(kCheckIn)) {
            input->Frames(30);
            ASSERT_TRUE(input->Click(kCheckInClose));
            ASSERT_TRUE(Until([&] { return !Shown(kCheckIn); }, 1.0));
        }
        input->Frames(200);
    }
    void PlayStage(int stage) {
        ASSERT_TRUE(input->Click(kFight));
        ASSERT_TRUE(Until([&] { return Shown(kCampaignCard); }, 2.0)) << "the mode choice opens";
        ASSERT_TRUE(input->Click(kCampaignCard));
        const std::string button = kMapContent + "Stage " + std::to_string(stage);
        ASSERT_TRUE(Until([&] { return Shown(button); }, 2.0)) << "the map opens";
        input->Frames(30);
        ASSERT_TRUE(input->Click(button));
        ASSERT_TRUE(Until([&] { return ActiveScene() == "Battle"; }, 2.0));
    }
    // Hunters first, five of them alive together; then the usual way to win.
    void OrderHuntersThenFight() {
        Castle* castle = BattlefieldController::Instance()->PlayerTeamManager->MainCastle();
        if (castle && !castle->IsDestroyed() && castle->CountTroopsByName(AllTroopName::Hunter, true) < 5) {
            if (castle->QueuedOrders() < 2) {
                const std::string hunter = SpawnButtonPath("Hunter");
                if (!hunter.empty()) input->Click(hunter);
            }
            return;
        }
        PlayOneDecision();
    }
    static const IQuest* Quest(int id) {
        QuestManager* manager = QuestManager::Instance();
        if (!manager) return nullptr;
        for (const auto& q : manager->Quests())
            if (q->Id() == id) return q.get();
        return nullptr;
    }
    // The ids of the build and kill achievements still counting that have counted something.
    static std::vector<int> CountedBuildAndKill() {
        std::vector<int> ids;
        if (QuestManager* manager = QuestManager::Instance())
            for (const auto& q : manager->Quests()) {
                const QuestType kind = q->AchievementData().questType;
                if (q->Complete() || (kind != QuestType::Build && kind != QuestType::Kill)) continue;
                if (q->Count() > 0) ids.push_back(q->Id());
            }
        return ids;
    }
    static PanelAchievement* Panel() {
        MenuUIController* menu = MenuUIController::Instance();
        return menu ? menu->panelAchievement.Get() : nullptr;
    }
};

TEST_F(AchievementRoadTest, FiveHuntersEarnTheBadgeTheClaimPaysAndTheNextBattleCountsAfresh) {
    OpenTheMenu();
    EXPECT_FALSE(Shown(kBadgeDot)) << "a new player has nothing to claim";
    PlayStage(1);
    PassTheIntro();
    bool won = false;
    for (int decision = 0; decision < 400 && !won; ++decision) {  // 200 s of battle at most
        OrderHuntersThenFight();
        input->Frames(30);
        won = Shown(kVictoryContinue);
        ASSERT_FALSE(Shown(kDefeatAgain)) << "lost the battle at decision " << decision;
    }
    ASSERT_TRUE(won) << "the victory popup shows";
    const IQuest* hunters = Quest(kHunterQuest);
    ASSERT_NE(hunters, nullptr) << "the battle counts the achievements";
    EXPECT_TRUE(hunters->CanReceive()) << "five hunters stood together";
    ASSERT_TRUE(input->Click(kVictoryContinue));
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Menu"; }, 5.0));
    BackOnHome();
    EXPECT_TRUE(Shown(kBadgeDot)) << "home shows an achievement to claim";

    ASSERT_TRUE(input->Click(kAchievements));
    ASSERT_TRUE(Until([&] { return Shown(kPanel); }, 1.0)) << "the achievements open";
    input->Frames(30);  // its opening animation
    PanelAchievement* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->quests.empty());
    EXPECT_EQ(panel->quests.front()->Id(), kHunterQuest) << "the hunters' achievement is listed first";
    const std::int64_t exp = DataUtility::RoammingData().Exp();
    const std::int32_t pays = panel->quests.front()->Rewards().front().Quantity();

    // Every achievement this battle earned is claimed, the hunters' first, from the top cell down;
    // the badge goes with the last.
    std::vector<int> claimed;
    for (int guard = 0; guard < 10 && Shown(kBadgeDot); ++guard) {
        UIAchievementItem* next = nullptr;
        for (engine::ListCellView* c : panel->scroller->activeCellViews())
            if (auto* cell = dynamic_cast<UIAchievementItem*>(c); cell && cell->Quest() && cell->Quest()->CanReceive()) {
                next = cell;
                break;
            }
        ASSERT_NE(next, nullptr) << "a claimable achievement is on show";
        claimed.push_back(next->Quest()->Id());
        ASSERT_TRUE(input->Click(*next->buttonClaim->gameObject(), 1, "the claim of achievement " +
                                                                       std::to_string(claimed.back())));
        input->Frames(10);
        if (claimed.size() == 1) {
            EXPECT_EQ(DataUtility::RoammingData().Exp(), exp + pays) << "the claim pays";
        }
    }
    ASSERT_FALSE(claimed.empty());
    EXPECT_EQ(claimed.front(), kHunterQuest);
    EXPECT_FALSE(Shown(kBadgeDot)) << "nothing is left to claim";
    ASSERT_TRUE(input->Click(kClose));
    ASSERT_TRUE(Until([&] { return !Shown(kPanel); }, 1.0));

    // The claim is on disk: a new run finds it, and its next battle counts from 0.
    input->Frames(30);
    NewRun();
    ASSERT_TRUE(DataUtility::RoammingData().QuestUserRoamingData().GetOrCreateQuest(kHunterQuest).Received());
    EXPECT_EQ(DataUtility::RoammingData().Exp(), exp + pays);
    // Counts an earlier battle left, as one lost with three bowmen standing would.
    for (int id : {kBowmanQuest, kSteeredKillQuest})
        DataUtility::RoammingData().QuestUserRoamingData().GetOrCreateQuest(id).SetCount(3);
    OpenTheMenu();
    BackOnHome();
    ASSERT_EQ(CountedBuildAndKill(), (std::vector<int>{kBowmanQuest, kSteeredKillQuest}));
    PlayStage(2);
    EXPECT_TRUE(Until([&] { return Quest(kHunterQuest) && CountedBuildAndKill().empty(); }, 2.0))
        << "the battle's build and kill achievements start from 0";
}

}  // namespace
