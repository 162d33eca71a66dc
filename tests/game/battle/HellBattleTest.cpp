/*
 * Checks the number rules and the night loop of the Hell battle. The first three tests call static
 * functions of BattlefieldController with plain values; the others load the battle scene with a
 * night table and step it frame by frame. Their usual cycle is PassIntro, which returns the banner
 * of the coming night, then KillNight, then PassIntro again to show that the loop moved on.
 * Banners count from 1 while CurNight counts survived nights, so during "NIGHT 3" CurNight is 2.
 * Best score and chests live in the saved record, so a test that opens a second battle unloads the
 * data first.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupStageIntro.h"
#include "engine/platform/FileSystem.h"
#include "engine/reflect/TypeInfo.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/PlayerRoammingData.h"
#include "game/online/GameServicesWrapper.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/panels/Tutorial.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "harness/HellBattleFixture.h"
#include "harness/TestAds.h"

namespace hellas::test {
namespace {

// The expected chance is rate plus curNight, held between 0 and 40. With rate 10, curNight 29
// gives 39 and 30 reaches the cap, so 80 still gives 40; rate -20 with curNight 3 would be -17 and
// comes out as 0.
TEST(HellRulesTest, TheChestChanceGrowsAPointANightUpToForty) {
    struct Case {
        float rate;
        int curNight;
        float percent;
    };
    // curNight counts the nights survived before the one just ended.
    const Case cases[] = {{10, 0, 10}, {10, 1, 11}, {10, 29, 39}, {10, 30, 40}, {10, 80, 40}, {-20, 3, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.curNight);
        EXPECT_FLOAT_EQ(BattlefieldController::HellChestChance(c.rate, c.curNight), c.percent);
    }
}

TEST(HellRulesTest, EnemiesPastTheTableHitTenPercentHarderANightUpToTriple) {
    struct Case {
        int curNight;
        int nights;
        float percent;
    };
    // The raise is ten percent for each night that curNight lies above the table's length, at most
    // 200. curNight 5 with 5 nights is already the sixth night, yet still gets 0, since the
    // difference is 0; curNight 25 is the first to reach the cap, at 20 x 10.
    const Case cases[] = {{0, 5, 0}, {4, 5, 0}, {5, 5, 0}, {6, 5, 10}, {9, 5, 40}, {25, 5, 200}, {90, 5, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curNight);
        EXPECT_FLOAT_EQ(BattlefieldController::HellAttackRaisePercent(c.curNight, c.nights), c.percent);
    }
}

TEST(HellRulesTest, ANightEnemyWalksNoSlowerThanOneAndHitsWithinFiveOfItsAttack) {
    UnitBattleStats config;
    config.hitPoint = 176;
    config.movementSpeed = 1.2f;
    config.attackDamage = 20;
    config.attackRange = 1.5f;
    // Both start outside the range a draw can give, so the first seed replaces them.
    float slowest = 10, fastest = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        // A fixed seed for each pass makes a failing draw repeatable, and lets the second call
        // below start from the same random state.
        engine::Random::InitState(seed);
        const UnitBattleStats in = BattlefieldController::HellTroopStats(config, 2, 5);
        slowest = std::min(slowest, in.movementSpeed);
        fastest = std::max(fastest, in.movementSpeed);
        // Attack 20 may move by 5 either way. curNight 2 lies inside the table of 5, so no raise
        // is mixed into these bounds.
        ASSERT_GE(in.attackDamage, 15.0f);
        ASSERT_LE(in.attackDamage, 25.0f);
        ASSERT_EQ(in.hitPoint, 176.0f);
        ASSERT_EQ(in.attackRange, 1.5f);
        // Two nights past a table of 5: the same draw, 20 % up.
        engine::Random::InitState(seed);
        const UnitBattleStats past = BattlefieldController::HellTroopStats(config, 7, 5);
        ASSERT_FLOAT_EQ(past.attackDamage, in.attackDamage * 1.2f);
    }
    EXPECT_GE(slowest, 1.0f);
    // The upper bound is the configured 1.2 plus 0.5. Together with the check for more than 1.6 it
    // shows that the draws really spread upwards and are not all held at the floor.
    EXPECT_LE(fastest, 1.7f);
    EXPECT_FLOAT_EQ(slowest, 1.0f);  // the lower half of the draws is held at 1
    EXPECT_GT(fastest, 1.6f);
}

class HellBattleTest : public HellBattleFixture {
protected:
    ::PopupMessage* Message() { return PanelController::Instance()->PopupMessage(); }
    bool IntroUp() {
        // A popup that is not found counts as not up, so callers can ask in any frame.
        auto* intro = FindObject<PopupStageIntro>(true);
        return intro && intro->gameObject()->activeInHierarchy();
    }
    bool MessageUp() { return Message()->gameObject()->activeInHierarchy(); }
    int Chests() { return DataUtility::RoammingData().TreasureChest(); }
    // Plays nights until one ends in a chest (the popup up); false when none did in `nights`.
    bool PlayUntilChest(int nights) {
        for (int n = 0; n < nights; ++n) {
            // An empty banner or a night that cannot be killed ends the search at once, so false
            // can also mean that the nights stopped, not just that no chest turned up.
            if (PassIntro().empty() || !KillNight()) return false;
            // The popup gets 30 frames to appear after the kill. It is looked for before each
            // step, so the frame in which it is found is not stepped past.
            for (int f = 0; f < 30; ++f, Step(1))
                if (MessageUp()) return true;
        }
        return false;
    }
};

TEST_F(HellBattleTest, NightsFollowEachOtherAndEachSurvivedOneRaisesTheBest) {
    ASSERT_NE(OpenHell(Nights(3)), nullptr);
    EXPECT_EQ(PassIntro(), "NIGHT 1");
    ASSERT_TRUE(KillNight());
    EXPECT_EQ(PassIntro(), "NIGHT 2");
    // The loop raises CurNight before the next banner shows: one night survived, and the second
    // one announced.
    EXPECT_EQ(battle->CurNight(), 1);
    EXPECT_EQ(GameServicesWrapper::BestScoreHellMode(), 1);
    EXPECT_EQ(GameServicesWrapper::LeaderboardScore(GameServicesWrapper::kEndlessBoard), 1);
    // The night's enemies come without a castle, for side 2, and hold back until pushed.
    ASSERT_TRUE(KillNight());
    EXPECT_EQ(battle->BotTeamManager->MainCastle(), nullptr);
    EXPECT_EQ(PassIntro(), "NIGHT 3");
    EXPECT_EQ(GameServicesWrapper::BestScoreHellMode(), 2);
    EXPECT_TRUE(completeGames.empty());
    EXPECT_EQ(battle->EnvironmentScene(), "Hell_01");
}

TEST_F(HellBattleTest, TheShippedNightTableSendsItsFirstNight) {
    LogCapture log;
    // OpenHell is not used here because it would put a test table in place of the shipped one. The
    // mode and stage must be set before the scene loads, and the fixture's battle pointer is
    // filled by hand.
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    BattlefieldController::StageIndex = 1;
    ASSERT_TRUE(LoadScene("Battle"));
    Step(1);
    battle = BattlefieldController::Instance();
    ASSERT_EQ(PassIntro(), "NIGHT 1");
    ASSERT_NE(battle->Mode(), nullptr) << "the opening picks the kind of battle";
    EXPECT_EQ(battle->Mode()->Mode(), GameModeType::Hell);
    EXPECT_NE(PlayerCastle(), nullptr);
    EXPECT_FALSE(battle->DefaultTroops().empty());
    for (int f = 0; f < 3600 && battle->NightTroops().size() < 3; ++f) Step(1);
    EXPECT_GE(battle->NightTroops().size(), 3u);
    EXPECT_FALSE(log.Contains("could not be spawned"));
}

TEST_F(HellBattleTest, ANightWhoseLastEnemyLivesDoesNotEnd) {
    // Nobody on the player's side goes out to fight, so only the test fells the enemies.
    HellModeScriptableObject setting = Nights(2, {AllTroopName::Ghoul}, 2);
    setting.playerTroops.clear();
    ASSERT_NE(OpenHell(setting), nullptr);
    ASSERT_EQ(PassIntro(), "NIGHT 1");
    for (int f = 0; f < 900 && battle->NightTroops().size() < 2; ++f) Step(1);
    ASSERT_EQ(battle->NightTroops().size(), 2u);
    Fell(battle->NightTroops()[0].Get());
    // The handle is copied before any more frames run, so the test keeps hold of this one troop
    // whatever happens to the list. Get() is checked for null before each use in the loop.
    const engine::PooledHandle<Troop> last = battle->NightTroops()[1];
    for (int f = 0; f < 600; ++f) {
        Step(1);
        // Set again after each frame, so that any change the troop's own logic makes lasts one
        // step at most.
        if (Troop* t = last.Get()) t->SetCurrentBehaviour(TroopBehaviours::Defense);
        ASSERT_TRUE(battle->NightRunning());
        ASSERT_FALSE(IntroUp());
    }
    ASSERT_NE(last.Get(), nullptr);
    ASSERT_TRUE(last->IsAlive());
    EXPECT_EQ(battle->CurNight(), 0);
    EXPECT_EQ(GameServicesWrapper::BestScoreHellMode(), 0);
    // Felling the survivor is the counterpart to the 600 quiet frames: the next banner proves that
    // this one enemy was what held the night open.
    Fell(last.Get());
    EXPECT_EQ(PassIntro(), "NIGHT 2");
}

TEST_F(HellBattleTest, DyingInTheThirdNightCountsTwoNights) {
    ASSERT_NE(OpenHell(Nights(5)), nullptr);
    for (int night = 1; night <= 2; ++night) {
        ASSERT_EQ(PassIntro(), "NIGHT " + std::to_string(night));
        ASSERT_TRUE(KillNight());
    }
    ASSERT_EQ(PassIntro(), "NIGHT 3");
    ASSERT_NE(PlayerCastle(), nullptr);
    Fell(PlayerCastle());
    Step(2);
    ASSERT_EQ(completeGames.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(completeGames[0]), 2);
    auto* defeat = FindObject<PopupDefeat>(true);
    ASSERT_NE(defeat, nullptr);
    EXPECT_TRUE(defeat->gameObject()->activeInHierarchy());
    // The stored best is already 2 by now, since it rises as each night is survived, and the popup
    // must still announce a new best. Comparing the result with the stored value at this point
    // would find them equal.
    EXPECT_EQ(defeat->ShownText(), "NEW BEST SCORE!\n<size=100>2 NIGHTS</size>");
    EXPECT_EQ(GameServicesWrapper::BestScoreHellMode(), 2);
}

TEST_F(HellBattleTest, NightsPastTheTableReuseTheLastNightWithTheRaise) {
    // Night 5 alone sends harpies; night 7 is the second past a table of 5.
    HellModeScriptableObject setting =
        Nights(5, {AllTroopName::Ghoul, AllTroopName::Ghoul, AllTroopName::Ghoul, AllTroopName::Ghoul, AllTroopName::Harpy});
    // Opening at night 7 means CurNight 6, one above the table's 5, hence a raise of 10 percent
    // and not 20.
    ASSERT_NE(OpenHell(setting, 7), nullptr);
    EXPECT_EQ(PassIntro(), "NIGHT 7");
    for (int f = 0; f < 900 && battle->NightTroops().empty(); ++f) Step(1);
    ASSERT_EQ(battle->NightTroops().size(), 1u);
    Troop* harpy = battle->NightTroops()[0].Get();
    ASSERT_NE(harpy, nullptr);
    // Position 0 means the name begins with "Harpy"; anything after it is allowed.
    EXPECT_EQ(harpy->gameObject()->name().find("Harpy"), 0u);
    // Harpies are configured with attack 14: (14 +- 5) x 1.1 on night 7.
    EXPECT_GE(harpy->BaseBattleStats().attackDamage, 9.0f * 1.1f - 1e-3f);
    EXPECT_LE(harpy->BaseBattleStats().attackDamage, 19.0f * 1.1f + 1e-3f);
    ASSERT_TRUE(KillNight());
    EXPECT_EQ(PassIntro(), "NIGHT 8");
    ASSERT_TRUE(KillNight());
    EXPECT_EQ(PassIntro(), "NIGHT 9");
    EXPECT_EQ(battle->CurNight(), 8);
}

TEST_F(HellBattleTest, TheChestPopupConfirmsHoweverItIsClosed) {
    // The tutorial runner comes along from the menu; escape-closing needs it.
    engine::GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "escape" : "button");
        // Dropping the loaded record makes the second pass read the saved one, so its chest count
        // need not start at 0. That is why the checks below compare with a count taken beforehand.
        DataUtility::Unload();
        ASSERT_NE(OpenHell(Nights(1, {AllTroopName::Ghoul}, 1, 40.0f)), nullptr);
        // after the scene's start-up object, which puts a fresh live wrapper in the ad layer
        TestAdsScope ads;
        ads.shared.interstitialReady = true;
        // The chest of the round before is saved: the reloaded record starts with it.
        const int chests = Chests();
        Message()->canEscapeKeyClose = true;
        // At a chance of 40 percent, 20 nights without a chest have odds of about 4 in 100,000.
        ASSERT_TRUE(PlayUntilChest(20));
        const int night = battle->CurNight();
        EXPECT_EQ(Chests(), chests + 1);
        EXPECT_TRUE(BattlefieldController::needSaveWhenPause);
        EXPECT_EQ(Message()->ShownText(), "<b>You found a treasure chest!</b>");
        EXPECT_EQ(Message()->ShownCaption(), "CONTINUE");
        // The night loop waits for the popup.
        Step(120);
        EXPECT_FALSE(IntroUp());
        EXPECT_EQ(battle->CurNight(), night);
        // Counted while the popup is still open, so the differences below cover just what closing
        // it sets off.
        const std::size_t shows = ads.shared.shows.size(), requests = ads.shared.requests.size();
        CloseMessage(byEscape);
        // CurNight is not yet raised while the popup waits. A chest after night 1 leaves it at 0,
        // and the banner that follows is "NIGHT 2", hence plus two.
        EXPECT_EQ(PassIntro(), "NIGHT " + std::to_string(night + 2));
        // One interstitial after the chest, and the next one asked for once it has ended.
        EXPECT_EQ(ads.shared.shows.size(), shows + 1);
        EXPECT_GT(ads.shared.requests.size(), requests);
        EXPECT_FALSE(MessageUp());
        // A callback left behind would run again when a later message closes.
        EXPECT_TRUE(Message()->CbOnDisable == nullptr);
    }
}

// A survived night and a found chest ask for a save as they are recorded: a game closed in the
// nights that follow keeps them.
TEST_F(HellBattleTest, TheBestNightAndAFoundChestAreSavedAsTheyAreRecorded) {
    auto saved = [] {
        // Pending writes are finished first, otherwise the file could be older than the state
        // under test. A missing file reads as an empty object, so the lookups fall back to 0.
        DataUtility::FinishWrites();
        std::string text;
        if (!engine::FileSystem::ReadAllText(DataUtility::RoammingDataPath(), text)) return engine::Json::object();
        return engine::Json::parse(text);
    };
    auto savedBest = [&] {
        const engine::Json file = saved();
        return file.contains("06") ? file["06"].value("05", 0) : 0;
    };
    ASSERT_NE(OpenHell(Nights(3)), nullptr);
    ASSERT_EQ(PassIntro(), "NIGHT 1");
    ASSERT_TRUE(KillNight());
    ASSERT_EQ(PassIntro(), "NIGHT 2");
    StepSeconds(0.5);
    EXPECT_EQ(savedBest(), 1);
    EXPECT_EQ(saved().value("treasureChest", 0), 0);

    DataUtility::Unload();
    ASSERT_NE(OpenHell(Nights(1, {AllTroopName::Ghoul}, 1, 40.0f)), nullptr);
    ASSERT_TRUE(PlayUntilChest(20));
    ASSERT_NE(AutoSaveData::Instance(), nullptr);
    EXPECT_GT(AutoSaveData::Instance()->PendingCount(), 0u) << "asked for when the chest is found";
    CloseMessage(false);
    ASSERT_FALSE(PassIntro().empty());
    StepSeconds(0.5);
    EXPECT_EQ(saved().value("treasureChest", 0), 1);
    // The first battle left a best of 1. At least one night was survived here too, so CurNight is
    // 1 or more and the older best cannot be the larger.
    EXPECT_EQ(savedBest(), battle->CurNight());
}

TEST_F(HellBattleTest, NothingOfTheNightFollowsTheResult) {
    ASSERT_NE(OpenHell(Nights(2, {AllTroopName::Ghoul}, 1, 40.0f)), nullptr);
    ASSERT_EQ(PassIntro(), "NIGHT 1");
    for (int f = 0; f < 900 && battle->NightTroops().empty(); ++f) Step(1);
    ASSERT_FALSE(battle->NightTroops().empty());
    Fell(PlayerCastle());
    Step(1);
    ASSERT_TRUE(battle->IsEndGame());
    // The enemy still standing is killed after the defeat, which would normally complete the
    // night, raise the best and maybe drop a chest.
    ASSERT_TRUE(KillNight());
    for (int f = 0; f < 600; ++f) {
        Step(1);
        // Checked in each frame, because a popup that opens and closes again would be missed by
        // one look at the end.
        ASSERT_FALSE(IntroUp());
        ASSERT_FALSE(MessageUp());
    }
    EXPECT_EQ(battle->CurNight(), 0);
    EXPECT_EQ(GameServicesWrapper::BestScoreHellMode(), 0);
    EXPECT_EQ(Chests(), 0);
    EXPECT_EQ(completeGames.size(), 1u);
}

TEST_F(HellBattleTest, ANightThatSendsNobodyEndsTheNightsInsteadOfCountingThemAway) {
    LogCapture log;
    // A number no troop has: no template of that name exists, so every troop of the night is skipped.
    ASSERT_NE(OpenHell(Nights(3, {static_cast<AllTroopName>(500)})), nullptr);
    ASSERT_EQ(PassIntro(), "NIGHT 1");
    for (int f = 0; f < 600; ++f) {
        Step(1);
        ASSERT_FALSE(IntroUp());
    }
    EXPECT_TRUE(log.Contains("night 1 sent no troop"));
    // An empty night must not count as survived, or the loop would run through the table and raise
    // the best score without a fight. The battle itself stays open, with no result.
    EXPECT_EQ(battle->CurNight(), 0);
    EXPECT_EQ(GameServicesWrapper::BestScoreHellMode(), 0);
    EXPECT_FALSE(battle->IsEndGame());
}

TEST_F(HellBattleTest, AnEmptyNightTableLeadsBackToTheMenu) {
    // Capturing starts before the scene opens, since the message about the table may be logged
    // during loading.
    LogCapture log;
    ASSERT_NE(OpenHell(Nights(0)), nullptr);
    Step(2);
    EXPECT_TRUE(log.Contains("[Battle] HellModeSetting: nights is empty"));
    // The mode goes back to -1, the value for no chosen battle, so the next load of the battle
    // scene does not start Hell again.
    EXPECT_EQ(BattlefieldController::ModeIndex, -1);
    ASSERT_TRUE(MessageUp());
    EXPECT_TRUE(world().FindObjectsOfType<Troop>().empty());
    Message()->ClickButton();
    StepSeconds(0.5);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Menu"), nullptr);
}

}  // namespace
}  // namespace hellas::test
