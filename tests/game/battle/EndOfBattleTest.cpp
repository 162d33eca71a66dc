/*
 * Ends battles by hand and checks what follows: the reward paid, the popup opened, the stages and
 * troops unlocked, the best time kept, the analytics events logged and the scores sent to
 * leaderboards. The first fixture puts its own stage records in the loader's cache and opens small
 * battles over them; the later ones load the Battle scene, switch its controller off and work the
 * popups through scripted clicks. Mode, stage and difficulty are static fields of
 * BattlefieldController, so they are set before a battle ends and put back to -1 afterwards, or
 * one test would leak into the next. Payment belongs to the end of the battle and not to the
 * popup, which is why balances are compared right after the end call and again after the player
 * leaves.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/text/Localization.h"
#include "engine/text/StringFormat.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupOlympusResult.h"
#include "game/battle/PopupVictory.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/ui/PanelOlympus.h"
#include "game/panels/UIEffectContextRenderer.h"
#include "harness/TestAds.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/PathObjectConstants.h"
#include "game/online/GameServicesWrapper.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/player/PlayerDataFixture.h"
#include "harness/InputScript.h"
#include "harness/ResultPopupsBattle.h"
#include "harness/SideGallery.h"

namespace {

using hellas::test::LogCapture;

// Matched as part of a log line: bare, it counts level-end events of any outcome; with a level
// name and result appended, it picks out one outcome of one stage.
constexpr const char* kLevelEnd = "[Analytics] Event level_end";

// Battles ended by hand over stage records of the test's own: a controller with a HUD holding
// the two result popups, and the bus and save queue of the player fixture.
class EndOfBattleTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        // The expected popup texts and hints below are English, so the language is fixed before
        // anything is shown.
        engine::Localization::SetCurrentLanguage("en");
        MakeScene();
        // The numbers are chosen to be told apart in the checks. Stage 6 has an odd 5 coins so
        // that half of it, 2.5, exercises the rounding.
        PutStage(DifficultyType::HARD, 5, 400, 90);
        PutStage(DifficultyType::HARD, 6, 5, 10);
        PutStage(DifficultyType::EASY, 7, 300, 40);
        PutStage(DifficultyType::NORMAL, 7, 600, 70);
        PutStage(DifficultyType::NORMAL, 4, 200, 30);
        PutStage(DifficultyType::NORMAL, 2, 150, 20, {DefaultLockedTroops::Bowman});
        // Fills stages 1 to 26 on normal so that a win on any of them finds a record. With replace
        // off, stages 2, 4 and 7 keep the rewards given above.
        for (int s = 1; s <= 26; ++s) PutStage(DifficultyType::NORMAL, s, 100, 10, {}, false);
        // Both pointers refer into the loaded player data. A test that unloads that data has to
        // fetch them again before using them.
        record = &DataUtility::RoammingData();
        map = &record->MapUserRomaingData();
        ends.Listen(*bus);
        // Campaign is the starting mode; the Olympus and endless tests overwrite it before they
        // open their battle.
        BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
    }
    void TearDown() override {
        // These are statics, so they outlive the fixture object and would otherwise select a stage
        // for the next test in the same process.
        BattlefieldController::ModeIndex = -1;
        BattlefieldController::StageIndex = -1;
        BattlefieldController::DifficultyIndex = -1;
        PlayerDataFixture::TearDown();
    }

    // The game's own stage records are left alone: these stand in their place in the loader's
    // cache, where the battle and the reward rule find them.
    static void PutStage(DifficultyType difficulty, int stage, int gold, int exp,
                         std::vector<DefaultLockedTroops> unlocks = {}, bool replace = true) {
        // The cache is keyed by this path, so difficulty and stage together pick the record that
        // gets replaced.
        const std::string path = PathObjectConstants::GetCampaignStage(difficulty, stage);
        auto& cache = BaseData::Instance().objectDataCache.mapObjectCache;
        // With replace off, a record already cached under the path wins, whoever put it there.
        if (!replace && cache.count(path)) return;
        auto record = std::make_shared<StageScenarioScriptableObject>();
        record->goldBonus = gold;
        record->expBonus = exp;
        record->unlockTroops = std::move(unlocks);
        BaseData::BaseObjectCache::Entry entry;
        entry.object = record;
        entry.kind = typeid(StageScenarioScriptableObject);
        entry.recordType = &StageScenarioScriptableObject::StaticType();
        // Overwrites an existing entry, so a test can call this again for the same stage with
        // other bonuses before its next battle.
        cache.insert_or_assign(path, std::move(entry));
    }

    // A new battle of that stage, as the set-up leaves it: the selection, the stage record and
    // the HUD with both popups closed.
    BattlefieldController* Battle(DifficultyType difficulty, int stage, float seconds = 100.0f) {
        // The seconds are the battle's length, which a win may store as the stage's best time. The
        // popup pointers are taken again after each opening, so the checks read the popups of the
        // latest battle.
        controller = ends.Open(difficulty, stage, seconds);
        victory = ends.victory;
        defeat = ends.defeat;
        return controller;
    }
    // The count is kept per difficulty and stage. Wins raise it and losses do not, so tests
    // compare it before and after an end.
    int Plays(DifficultyType difficulty, int stage) {
        return record->Analytics().CampaignStatics().GetNumberPlay(GameModeType::Campaign, difficulty, stage);
    }

    PlayerRoammingData* record = nullptr;
    MapUserRomaingData* map = nullptr;
    // Must stay declared before the two references below: they bind to its members, and members
    // are initialised in order of declaration.
    hellas::test::ResultPopupsBattle ends;
    BattlefieldController* controller = nullptr;
    PopupVictory* victory = nullptr;
    PopupDefeat* defeat = nullptr;
    // Campaign outcomes; the other modes' parameters land in otherEnds.
    std::vector<bool>& completeGames = ends.completeGames;
    std::vector<EventParam>& otherEnds = ends.otherEnds;
};

// One campaign win and what it should add to the record: stars, experience and coins are gains,
// not totals.
struct WinCase {
    DifficultyType difficulty;
    int stage;
    int star;
    int exp;
    int gold;
};

// Wins in this order on one record: each row sees what the rows above it left.
TEST_F(EndOfBattleTest, EachWinPaysTheRewardOfTheRecordAsItWasBeforeIt) {
    // A first win pays in full and a repeat pays half the coins with no experience or stars: 400
    // becomes 200, and 5 becomes 2. On a fresh stage hard gives 3 stars and easy gives 1; normal
    // after easy gives just 1 more. Reordering the rows would change the expected numbers.
    const WinCase wins[] = {
        {DifficultyType::HARD, 5, 3, 90, 400},   // nothing won on stage 5 at any difficulty
        {DifficultyType::HARD, 5, 0, 0, 200},    // one play counted, already won
        {DifficultyType::HARD, 6, 3, 10, 5},     //
        {DifficultyType::HARD, 6, 0, 0, 2},      // 2.5 goes to the even neighbour
        {DifficultyType::EASY, 7, 1, 40, 300},   //
        {DifficultyType::NORMAL, 7, 1, 70, 600}, // won on easy only
    };
    for (const WinCase& c : wins) {
        SCOPED_TRACE(engine::Format("stage {0} difficulty {1}", c.stage, static_cast<int>(c.difficulty)));
        // The balances carry over from row to row, so they are noted before the battle and the
        // checks look at the difference.
        const int stars = record->TreasureChestStarPoint();
        const int money = record->Money();
        const int exp = record->Exp();
        const int plays = Plays(c.difficulty, c.stage);
        Battle(c.difficulty, c.stage)->ShowFinishResult(true);
        // Paid with the win itself, before any frame: one save holds both.
        EXPECT_EQ(record->Money() - money, c.gold);
        EXPECT_EQ(record->Exp() - exp, c.exp);
        // Two seconds of frames give the popup time to run. The same balances are then checked
        // again, which would catch a second payment made by a later frame.
        StepSeconds(2.0);

        // Stops the test here if the popup never opened, since the bonus checks below read from
        // it.
        ASSERT_TRUE(victory->gameObject()->activeSelf());
        EXPECT_FALSE(defeat->gameObject()->activeSelf());
        EXPECT_EQ(victory->BonusCoin(), c.gold);
        EXPECT_EQ(victory->BonusExp(), c.exp);
        EXPECT_EQ(record->TreasureChestStarPoint() - stars, c.star);
        EXPECT_EQ(record->Money() - money, c.gold);
        EXPECT_EQ(record->Exp() - exp, c.exp);
        EXPECT_EQ(Plays(c.difficulty, c.stage), plays + 1);
        EXPECT_TRUE(map->IsUnlocked(c.difficulty, c.stage));
        EXPECT_TRUE(controller->IsEndGame());
    }
    // The parentheses matter: they build a list of six true values, one for each win above, where
    // braces would be read as a list of elements.
    EXPECT_EQ(completeGames, std::vector<bool>(std::size(wins), true));
    EXPECT_TRUE(record->CanShowRating);
}

TEST_F(EndOfBattleTest, ALossCountsNoPlayAndRecordsNoTime) {
    // Set beforehand so that the check below proves the loss clears it, rather than finding it
    // false by default.
    record->CanShowRating = true;
    LogCapture log;
    // The battle gets a real length of 95 seconds, so a time stored by mistake would show up under
    // the stage's key.
    Battle(DifficultyType::NORMAL, 4, 95.0f)->ShowFinishResult(false);

    ASSERT_TRUE(defeat->gameObject()->activeSelf());
    EXPECT_FALSE(victory->gameObject()->activeSelf());
    EXPECT_FALSE(defeat->ShownText().empty());
    EXPECT_EQ(Plays(DifficultyType::NORMAL, 4), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("STAGE_4_SECS"));
    EXPECT_FALSE(map->IsUnlocked(DifficultyType::NORMAL, 4));
    EXPECT_EQ(record->TreasureChestStarPoint(), 0);
    EXPECT_FALSE(record->CanShowRating);
    EXPECT_EQ(completeGames, std::vector<bool>{false});
    // The level name joins stage and difficulty value, so stage 4 on normal reads 4_1.
    EXPECT_EQ(log.Count(std::string(kLevelEnd) + " level_name=4_1 success=lose"), 1u);
    // The time limit ends a campaign battle the same way.
    Battle(DifficultyType::NORMAL, 4, 95.0f)->CompleteGame();
    EXPECT_TRUE(defeat->gameObject()->activeSelf());
    // The outcomes were not cleared between the two battles, so the list now holds both losses.
    EXPECT_EQ(completeGames, (std::vector<bool>{false, false}));
    EXPECT_EQ(Plays(DifficultyType::NORMAL, 4), 0);
}

// A battle length, the best time that should be stored after it, and the text the victory popup
// should show.
struct TimeCase {
    float seconds;
    float stored;
    const char* text;
};

TEST_F(EndOfBattleTest, TheBestTimeIsKeptPerStageAndShownInMinutes) {
    // The key holds the stage number and no difficulty, so wins on different difficulties of a
    // stage share one best time.
    EXPECT_EQ(BattlefieldController::StageTimeKey(4), "STAGE_4_SECS");
    // A stage without a record reads as 0. The first row's 95 seconds must still count as a new
    // best, so 0 stands for no time rather than for an unbeatable one.
    EXPECT_EQ(BattlefieldController::GetStageRecordedTime(4), 0.0f);
    // The rows build on one another: 95 is stored, 120 is slower and changes nothing, 95 again
    // only ties, and 60 replaces it. The text is minutes to one decimal, so 95 / 60 = 1.58 shows
    // as 1.6, and it gives the stored best rather than the time just played.
    const TimeCase cases[] = {
        {95.0f, 95.0f, "NEW BEST SCORE!\n1.6'"},
        {120.0f, 95.0f, "BEST SCORE\n1.6'"},
        {95.0f, 95.0f, "BEST SCORE\n1.6'"},  // equal is no better
        {60.0f, 60.0f, "NEW BEST SCORE!\n1.0'"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        Battle(DifficultyType::NORMAL, 4, c.seconds)->ShowFinishResult(true);
        EXPECT_EQ(engine::PlayerPrefs::GetFloat("STAGE_4_SECS"), c.stored);
        EXPECT_EQ(BattlefieldController::GetStageRecordedTime(4), c.stored);
        EXPECT_EQ(victory->ShownBestScore(), c.text);
    }
}

// One win on normal: the stage fought, how far the campaign had got, how long the battle took, and
// the report expected from it.
struct BoardCase {
    int stage;
    int reached;  // a stage won before the battle
    float seconds;
    const char* board;  // none: nothing is reported
    long long minutes;
};

TEST_F(EndOfBattleTest, ChapterSumsReachTheirBoardOnlyOnANewBestPastTheChapter) {
    // Every stage took a minute, except stage 3, never recorded.
    for (int s = 1; s <= 26; ++s) engine::PlayerPrefs::SetFloat(BattlefieldController::StageTimeKey(s), 60.0f);
    // With its time deleted, stage 3 takes 90 seconds as a new best in the third row, although
    // that is slower than the minute the other stages start with.
    engine::PlayerPrefs::DeleteKey(BattlefieldController::StageTimeKey(3));
    // Rows in order on one record. Chapter 1 sums stages 1 to 11 (12 left out), chapter 2
    // stages 13 to 25 (26 left out), in whole minutes with halves to even.
    const BoardCase cases[] = {
        {5, 11, 30.0f, nullptr, 0},                  // stage 12 not yet won
        {5, 12, 90.0f, nullptr, 0},                  // slower than the 30 s above: no new best
        {3, 12, 90.0f, "Story Mode Chapter 1", 11},  // 9 x 60 + 90 + 30 = 660 s
        {1, 12, 30.0f, "Story Mode Chapter 1", 10},  // 630 s, 10.5 min
        {14, 20, 30.0f, nullptr, 0},                 // stage 26 not yet won
        {20, 26, 30.0f, "Story Mode Chapter 2", 12}, // 11 x 60 + 30 + 30 = 720 s
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(engine::Format("stage {0} reached {1}", c.stage, c.reached));
        // Winning the chapter's last stage is what opens its board, so that progress is put on the
        // record before the battle ends.
        map->UnlockMap(DifficultyType::NORMAL, c.reached);
        // Opened anew for each row, so reports from earlier rows are not counted again.
        LogCapture log;
        Battle(DifficultyType::NORMAL, c.stage, c.seconds)->ShowFinishResult(true);
        if (!c.board) {
            EXPECT_EQ(log.Count("[GameServices] Report score"), 0u);
            continue;
        }
        // The first count rules out a report to some other board; the second checks the minutes
        // and the board name.
        EXPECT_EQ(log.Count("[GameServices] Report score"), 1u);
        EXPECT_EQ(log.Count(engine::Format("[GameServices] Report score {0} to leaderboard {1}", c.minutes, c.board)), 1u);
        EXPECT_EQ(GameServicesWrapper::LeaderboardScore(c.board), c.minutes);
    }
    // The fourth row's 10 minutes have replaced the third row's 11, as a shorter time is the
    // better score here.
    EXPECT_EQ(GameServicesWrapper::LeaderboardScore("Story Mode Chapter 1"), 10);
    // Scores go to disk through the file writer, so it has to finish before the file is read back.
    engine::FileWriter::Instance().Finish();
    const engine::Json boards = engine::Json::parse(ReadText(engine::FileSystem::Combine(dataDir(), "leaderboards.json")));
    EXPECT_EQ(boards.value("Story Mode Chapter 1", 0), 10);
    EXPECT_EQ(boards.value("Story Mode Chapter 2", 0), 12);
}

TEST_F(EndOfBattleTest, DefeatHintsNameTheStagesShareOfWinners) {
    // The share of winners falls as the stage number grows but never below 1 in these cases: stage
    // 31 gives 2, while 32 and 53 both give 1. Stage 0 gives 99, not a full 100.
    const std::pair<int, const char*> percents[] = {{1, "96"}, {10, "68"}, {31, "2"}, {32, "1"}, {53, "1"}, {0, "99"}};
    for (const auto& [stage, percent] : percents)
        EXPECT_EQ(BattlefieldController::SuggestionText(1, stage),
                  engine::Format("{0}% of commanders have won this battle. Try once more!", percent))
            << stage;
    // The first argument picks the variant. Variant 0 is a plain localized text, while variant 1
    // above has a number worked out from the stage.
    EXPECT_EQ(BattlefieldController::SuggestionText(0, 1), GameLocalize::GetText("DEFEAT_MSG_0"));

    // Every variant is drawn, and nothing else.
    engine::Random::InitState(7);
    BattlefieldController* battle = Battle(DifficultyType::NORMAL, 4);
    std::vector<std::string> variants;
    // The variants are built for stage 4 because the battle above is on stage 4; a hint that names
    // a number for another stage would not be found among them.
    for (int n = 0; n < 8; ++n) variants.push_back(BattlefieldController::SuggestionText(n, 4));
    std::vector<int> seen(8, 0);
    for (int i = 0; i < 400; ++i) {
        const std::string hint = battle->GetSuggestion();
        // The search returns the first match. Two variants with the same text would both be
        // counted under the lower index, leaving the other at zero and failing the last loop.
        auto it = std::find(variants.begin(), variants.end(), hint);
        ASSERT_NE(it, variants.end()) << hint;
        ++seen[static_cast<std::size_t>(it - variants.begin())];
    }
    for (int n = 0; n < 8; ++n) EXPECT_GT(seen[static_cast<std::size_t>(n)], 0) << n;
}

TEST_F(EndOfBattleTest, AWinUnlocksTheStagesTroopsOnce) {
    // Index 3 is the bowman's place in the unit list, the same number the released list holds
    // below. The pointer is borrowed from that list, which keeps the unit alive.
    UnitRoammingData* bowman = (*record->units)[3].get();
    ASSERT_NE(bowman, nullptr);
    ASSERT_FALSE(bowman->isUnlocked);
    Battle(DifficultyType::NORMAL, 2)->ShowFinishResult(true);
    EXPECT_TRUE(bowman->isUnlocked);
    ASSERT_TRUE(record->lastUnitsReleased.has_value());
    EXPECT_EQ(*record->lastUnitsReleased, std::vector<std::int32_t>{3});
    // Winning again leaves the released list as it was: the bowman is neither added a second time
    // nor removed.
    Battle(DifficultyType::NORMAL, 2)->ShowFinishResult(true);
    EXPECT_EQ(*record->lastUnitsReleased, std::vector<std::int32_t>{3});
    // A loss unlocks nothing.
    (*record->units)[3]->isUnlocked = false;
    // The bowman has just been locked again by hand, so an unlock by this loss would be visible.
    Battle(DifficultyType::NORMAL, 2)->ShowFinishResult(false);
    EXPECT_FALSE(bowman->isUnlocked);
}

// Two causes in one frame, in either order: the first one ends the battle, the second does nothing.
TEST_F(EndOfBattleTest, TheBattleEndsOnceWhateverCallsItInTheSameFrame) {
    // A series of end calls made on one battle without a frame between them, and the outcome that
    // should stand.
    struct Case {
        const char* name;
        std::vector<int> calls;  // 0 time limit, 1 enemy castle falls, 2 player castle falls, 3 win, 4 loss
        bool won;
    };
    // The first call in each row decides. In the last row the enemy castle falls first, so the
    // battle stays won although losses, time limits and the player's own castle follow.
    const Case cases[] = {
        {"time limit, then the enemy castle", {0, 1}, false},
        {"enemy castle, then the time limit", {1, 0}, true},
        {"both castles", {2, 1}, false},
        {"every path twice", {1, 3, 4, 0, 2, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outcomes gather in the fixture across battles, so they are emptied to leave just
        // this row's.
        completeGames.clear();
        LogCapture log;
        BattlefieldController* battle = Battle(DifficultyType::NORMAL, 4);
        // Taken before the end calls, since the earlier winning row has already raised the count
        // for this stage.
        const int plays = Plays(DifficultyType::NORMAL, 4);
        for (int call : c.calls) {
            switch (call) {
            case 0: battle->CompleteGame(); break;
            // No castle is passed to either handler; which of the two is called settles whether
            // the battle is won or lost.
            case 1: battle->HandleBotCastleFall(nullptr); break;
            case 2: battle->HandlePlayerCastleFall(nullptr); break;
            case 3: battle->ShowFinishResult(true); break;
            default: battle->ShowFinishResult(false); break;
            }
        }
        EXPECT_EQ(victory->gameObject()->activeSelf(), c.won);
        EXPECT_EQ(defeat->gameObject()->activeSelf(), !c.won);
        EXPECT_EQ(completeGames, std::vector<bool>{c.won});
        EXPECT_EQ(log.Count(kLevelEnd), 1u);
        // A win adds exactly one play however many calls follow it, and a loss adds none.
        EXPECT_EQ(Plays(DifficultyType::NORMAL, 4), plays + (c.won ? 1 : 0));
    }
}

// They end the battle once, report it once and post their own parameter.
TEST_F(EndOfBattleTest, OlympusAndEndlessEndsRunOnceAndPostTheirOwnParameter) {
    // Set before the battle is opened and left in place for the end calls, which take their path
    // from the mode.
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    BattlefieldController* battle = Battle(DifficultyType::NONE, 0);
    LogCapture olympusLog;
    battle->CompleteGame();
    // CompleteGame has already ended the battle, so neither this call nor the campaign win after
    // it may report, post or open a popup.
    battle->ShowOplympusResult();
    battle->ShowFinishResult(true);
    EXPECT_TRUE(battle->IsEndGame());
    EXPECT_EQ(olympusLog.Count("[Analytics] Event olympus_end"), 1u);
    // The size is asserted first because the next line reads the first element.
    ASSERT_EQ(otherEnds.size(), 1u);
    // The Olympus end posts an empty parameter, while the endless end below posts the night
    // reached as an int.
    EXPECT_FALSE(otherEnds[0].has_value());
    EXPECT_FALSE(victory->gameObject()->activeSelf());
    EXPECT_FALSE(defeat->gameObject()->activeSelf());

    otherEnds.clear();
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    // The best of 3 is higher than the night 2 reached below, so the popup must keep the old best
    // while the event carries the 2.
    map->SetBestScoreHellMode(3);
    battle = Battle(DifficultyType::NONE, 1);
    battle->SetCurNight(2);
    battle->CompleteGame();
    battle->ShowHellResult();
    battle->HandlePlayerCastleFall(nullptr);
    ASSERT_EQ(otherEnds.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(otherEnds[0]), 2);
    EXPECT_TRUE(defeat->gameObject()->activeSelf());
    EXPECT_EQ(defeat->ShownText(), "BEST SCORE\n<size=100>3 NIGHTS</size>");
    // Campaign outcomes stay empty, even though a campaign win was called on the Olympus battle
    // above.
    EXPECT_TRUE(completeGames.empty());
}

TEST_F(EndOfBattleTest, TheEndlessBestScoreTakesTheWordItsCountNeeds) {
    struct Case {
        int best;
        const char* words;
    };
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    // The battle is opened just for its defeat popup; the texts below are set on the popup
    // directly.
    Battle(DifficultyType::NONE, 1);
    ASSERT_NE(defeat, nullptr);
    // Only a count of exactly 1 takes the singular. 0 takes the plural, and 11 guards against a
    // rule that looks at the last digit.
    for (const Case c : {Case{0, "0 NIGHTS"}, Case{1, "1 NIGHT"}, Case{2, "2 NIGHTS"}, Case{11, "11 NIGHTS"}}) {
        defeat->OpenEndless(c.best, false, "NIGHT", "NIGHTS", {}, {});
        EXPECT_EQ(defeat->ShownText(), std::string("BEST SCORE\n<size=100>") + c.words + "</size>") << c.best;
    }
}

// The wait after the late bosses, run on a helper so that the controller itself never starts.
TEST_F(EndOfBattleTest, TheWinAfterTheLateBossesComesHalfToOneSecondLater) {
    // A coroutine is advanced by the object that started it, so an active helper has to run this
    // one while the battle's own object is switched off.
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<BattlefieldUIController>();
    // The wait is random, so several seeds sample its range, and a failure names the seed that
    // caused it.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        BattlefieldController* battle = Battle(DifficultyType::NORMAL, 4);
        battle->gameObject()->SetActive(false);
        // Seeded after the battle is opened, so any numbers drawn while opening it do not shift
        // the wait.
        engine::Random::InitState(seed);
        runner->StartCoroutine(battle->IEWinAfterLateBosses());
        int frames = 0;
        // The frame limit turns a win that never comes into a failed check instead of an endless
        // loop.
        while (!battle->IsEndGame() && frames < 120) {
            Step();
            ++frames;
        }
        const float seconds = static_cast<float>(frames) * fixedDt;
        EXPECT_GE(seconds, 0.5f);
        // The wait ends on a whole frame, so the upper bound allows three frames more. The lower
        // bound has no slack: the win may not come before half a second.
        EXPECT_LE(seconds, 1.0f + 3.0f * fixedDt);
        EXPECT_TRUE(victory->gameObject()->activeSelf());
    }
}


// Each Olympus battle is reported once with its stage, time and coins; only a better one
// raises the best and reaches the board.
TEST_F(EndOfBattleTest, TheOlympusEndIsReportedOnceAndItsBestReachesTheBoard) {
    // One Olympus battle, with the best score expected once it has been added to those before it.
    struct Case {
        int stage;
        int coins;
        float seconds;
        int best;  // after the battle
    };
    // The best follows coins alone: 75 sets it, 50 leaves it, an equal 75 in a faster battle
    // leaves it, and 90 raises it.
    const Case cases[] = {{0, 75, 42.5f, 75}, {2, 50, 30.0f, 75}, {0, 75, 10.0f, 75}, {1, 90, 61.0f, 90}};
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Format("stage {0}, {1} coins", c.stage, c.coins));
        BattlefieldController* battle = Battle(DifficultyType::NONE, c.stage, c.seconds);
        // The coins have to be set before the end call, which reads them for the report and the
        // best score.
        battle->SetCollectedCoin(c.coins);
        LogCapture log;
        battle->CompleteGame();
        battle->ShowOplympusResult();
        EXPECT_EQ(log.Count("[Analytics] Event olympus_end"), 1u);
        // The time is turned into text by the engine's own formatting, so the expected line has
        // the same digits as the logged one.
        EXPECT_EQ(log.Count(engine::Format("[Analytics] Event olympus_end level_name={0} time={1} score={2}", c.stage,
                                           engine::ToString(static_cast<double>(c.seconds)), c.coins)),
                  1u);
        // The same best is kept in three places, the services wrapper, the player's map record and
        // the leaderboard, and they must agree after each battle.
        EXPECT_EQ(GameServicesWrapper::BestScoreGodMode(), c.best);
        EXPECT_EQ(map->BestScoreOlumpusMode(), c.best);
        EXPECT_EQ(GameServicesWrapper::LeaderboardScore(GameServicesWrapper::kOlympusBoard), c.best);
    }
    std::string written;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(GameAnalytics::LogFilePath(), written));
    // In the log file the stage is a quoted string while time and score are bare numbers. The
    // values are those of the first row.
    EXPECT_NE(written.find(R"("event":"olympus_end","params":{"level_name":"0","time":42.5,"score":75})"),
              std::string::npos);
}

// Whatever the stage record and the balances hold, a win pays no negative amount, never
// carries a balance past its range, and its popup shows what the record really got.
TEST_F(EndOfBattleTest, TheVictoryShowsWhatTheWinPaid) {
    struct Case {
        const char* name;
        int gold;
        int exp;
        std::int32_t money;  // before the win
    };
    // With negative bonuses the coins paid must lie between 0 and 0, so exactly nothing is paid.
    // In the last row the balance is 10 below its limit, so at most 10 of the 400 coins can be
    // credited and the popup must show that smaller amount.
    const Case cases[] = {
        {"a plain win", 400, 90, 0},
        {"a stage record with negative bonuses", -50, -7, 100},
        {"coins near the limit", 400, 90, std::numeric_limits<std::int32_t>::max() - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the player data gives each row a record on which the stage is not yet won, so
        // the full reward applies. The old pointers are stale from here and are fetched again at
        // once.
        DataUtility::Unload();
        record = &DataUtility::RoammingData();
        map = &record->MapUserRomaingData();
        record->money = c.money;
        PutStage(DifficultyType::HARD, 5, c.gold, c.exp);
        Battle(DifficultyType::HARD, 5)->ShowFinishResult(true);
        EXPECT_GE(record->Money(), c.money);
        EXPECT_GE(record->Exp(), 0);
        // Widened to 64 bits before subtracting, as the balance may sit at the top of the 32-bit
        // range.
        EXPECT_EQ(victory->BonusCoin(), static_cast<std::int64_t>(record->Money()) - c.money);
        // The fresh record starts without experience, so its total is what the win paid.
        EXPECT_EQ(victory->BonusExp(), record->Exp());
        EXPECT_LE(victory->BonusCoin(), std::max(0, c.gold));
        EXPECT_TRUE(map->IsUnlocked(DifficultyType::HARD, 5));
    }
}

// Each kind of battle pays at its end, once, whether a result popup is there or not, and its
// result says what the record got.
TEST_F(EndOfBattleTest, EachKindOfBattlePaysAtItsEndOnceAndItsResultSaysWhat) {
    BattlefieldController* battle = Battle(DifficultyType::HARD, 5);
    EXPECT_FALSE(battle->Result().ended);
    std::int64_t money = record->Money();
    battle->ShowFinishResult(true);
    // Held as a value, so it is a snapshot; it is read again after each later battle ends.
    BattleResult result = battle->Result();
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.gold, 400);
    EXPECT_EQ(result.exp, 90);
    EXPECT_EQ(result.star, 3);
    EXPECT_EQ(record->Money() - money, result.gold);
    EXPECT_EQ(victory->BonusCoin(), result.gold);

    // A different stage from the win above, and the loss must leave both its result and the
    // balance untouched.
    battle = Battle(DifficultyType::HARD, 6);
    money = record->Money();
    battle->ShowFinishResult(false);
    result = battle->Result();
    EXPECT_TRUE(result.ended);
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.gold + result.exp + result.star, 0);
    EXPECT_EQ(record->Money(), money);

    // This HUD has no Olympus popup: the coins are paid by the end all the same.
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    battle = Battle(DifficultyType::NONE, 0);
    const int budget = PanelOlympus::GetMaxCoinDrop(0);
    // The stage's remaining coin allowance must cover the 20 collected below; a smaller one would
    // limit the payment and spoil the comparison.
    ASSERT_GE(budget, 20);
    money = record->Money();
    battle->SetCollectedCoin(20);
    battle->CompleteGame();
    battle->ShowOplympusResult();
    EXPECT_EQ(record->Money() - money, 20);
    EXPECT_EQ(battle->Result().gold, 20);
    // The coins paid are taken off what the stage can still drop, and once only, although two end
    // calls were made.
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), budget - 20);

    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    battle = Battle(DifficultyType::NORMAL, 1);
    battle->SetCurNight(3);
    money = record->Money();
    battle->CompleteGame();
    // Changing the night after the end must not alter the result, which keeps the 3 nights it had
    // when CompleteGame ran.
    battle->SetCurNight(4);
    battle->ShowHellResult();
    EXPECT_EQ(battle->Result().nights, 3);
    // The endless mode gives nights in its result but pays no coins.
    EXPECT_EQ(record->Money(), money);
}

// The battle scene's own result popups, drawn over the field and pressed with the mouse.
class ResultPopupsTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        ASSERT_TRUE(LoadScene("Battle"));
        // The battle flow itself is not wanted here: only the HUD.
        controller = FindObject<BattlefieldController>();
        ASSERT_NE(controller, nullptr);
        // Inactive, the controller does not run its battle, but its methods can still be called
        // directly, as later tests do to end one.
        controller->gameObject()->SetActive(false);
        ui = FindObject<BattlefieldUIController>();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->popupVictory);
        ASSERT_TRUE(ui->popupDefeat);
    }
    BattlefieldController* controller = nullptr;
    BattlefieldUIController* ui = nullptr;
};

TEST_F(ResultPopupsTest, VictoryShowsTheRewardAndItsButtonGoesOn) {
    int continues = 0;
    // The popup receives the coins, the experience and what to do on continue; the best score is a
    // separate text set after opening.
    ui->popupVictory->Open(120, 35, [&] { ++continues; });
    ui->popupVictory->ShowBestScore("BEST SCORE\n1.6'");
    hellas::test::InputScript input(world());
    input.Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // a result popup never pauses the battle
    EXPECT_EQ(ui->popupVictory->textBonusCoin->text, "120");
    EXPECT_EQ(ui->popupVictory->textBonusExp->text, "35");
    EXPECT_EQ(ui->popupVictory->textBestScore->text, "BEST SCORE\n1.6'");
    EXPECT_TRUE(ui->popupVictory->textBestScore->gameObject()->activeSelf());
    // Buttons are found by their full path in the scene, so renaming or moving one breaks the
    // click.
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupVictory/Box/Button - Continue"));
    EXPECT_EQ(continues, 1);
}

TEST_F(ResultPopupsTest, DefeatShowsTheHintAndOffersAgainAndContinue) {
    int again = 0;
    int continues = 0;
    ui->popupDefeat->Open("Try the hoplites.", [&] { ++again; }, [&] { ++continues; });
    hellas::test::InputScript input(world());
    input.Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ui->popupDefeat->textSuggest->text, "Try the hoplites.");
    // A campaign defeat shows its hint and hides the best score text, which the endless form
    // opened below uses.
    EXPECT_FALSE(ui->popupDefeat->textBestScore->gameObject()->activeSelf());
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupDefeat/Box/Button - Again"));
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupDefeat/Box/Button - Continue"));
    EXPECT_EQ(continues, 1);

    // The caller supplies both the singular and the plural word, and the flag picks the heading:
    // false gives the old best, true announces a new one.
    ui->popupDefeat->OpenEndless(1, false, "night", "nights", {}, {});
    EXPECT_EQ(ui->popupDefeat->ShownText(), "BEST SCORE\n<size=100>1 night</size>");
    ui->popupDefeat->OpenEndless(4, true, "night", "nights", {}, {});
    EXPECT_EQ(ui->popupDefeat->ShownText(), "NEW BEST SCORE!\n<size=100>4 nights</size>");
}

// Drawn in the window, over the field; the picture is kept for a person to look at.
TEST_F(ResultPopupsTest, BothPopupsAreDrawnOverTheField) {
    // The frame is 960 by 540, which puts the pixel sampled below, 480 by 270, at its exact
    // centre.
    auto device = engine::SdlRenderDevice::CreateOffscreen(960, 540);
    ASSERT_NE(device, nullptr);
    // The device is still owned by this test and has to outlive the frames and pictures taken
    // through it.
    engine::RenderDevice::SetCurrent(device.get());
    const char* dir = std::getenv("HELLAS_SCREENSHOT_DIR");
    // Without the environment variable the pictures go to the system's temporary folder.
    const std::string folder = dir ? dir : std::filesystem::temp_directory_path().string();
    ui->popupVictory->Open(120, 35, {});
    ui->popupVictory->ShowBestScore("NEW BEST SCORE!\n1.6'");
    Step(2);
    auto shot = hellas::test::ShootFrame(*device, folder + "/hellas-victory.png");
    ASSERT_NE(shot, nullptr);
    // The box's parchment colour at the middle of the window.
    const engine::Color middle = shot->GetPixel(480, 270);
    EXPECT_NEAR(middle.r, 0.93f, 0.03f);
    EXPECT_NEAR(middle.g, 0.86f, 0.03f);
    // Closed first so that the victory box does not cover the defeat in the second picture.
    ui->popupVictory->SetActive(false);
    ui->popupDefeat->Open(BattlefieldController::SuggestionText(1, 5), {}, {});
    Step(2);
    ASSERT_NE(hellas::test::ShootFrame(*device, folder + "/hellas-defeat.png"), nullptr);
    device.reset();
}

TEST_F(ResultPopupsTest, ContinueAfterAWinReturnsToTheMenu) {
    // The scene was loaded without a chosen stage, so the selection is filled in by hand for the
    // end call.
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
    BattlefieldController::StageIndex = 1;
    BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::NORMAL);
    controller->ShowFinishResult(true);
    // Reset at once, since this fixture has no tear-down of its own for these statics.
    BattlefieldController::ModeIndex = BattlefieldController::StageIndex = BattlefieldController::DifficultyIndex = -1;
    hellas::test::InputScript input(world());
    input.Frames(1);
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupVictory/Box/Button - Continue"));
    // The scene change needs frames to take effect before the active scene is asked for its name.
    input.Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
}


TEST_F(EndOfBattleTest, AFirstWinReportsTheStageUnlockedUnderItsAnalyticsName) {
    // The name is the stage number, an underscore and the number behind the difficulty: 1 for
    // normal and -1 for none, which gives 3_-1.
    EXPECT_EQ(AnalyticsConstants::GetStageName(12, static_cast<int>(DifficultyType::NORMAL)), "12_1");
    EXPECT_EQ(AnalyticsConstants::GetStageName(3, static_cast<int>(DifficultyType::NONE)), "3_-1");
    LogCapture log;
    Battle(DifficultyType::NORMAL, 12)->ShowFinishResult(true);
    Battle(DifficultyType::NORMAL, 12)->ShowFinishResult(true);
    // Both wins report the end of the level, but only the first one unlocks the stage and says so.
    EXPECT_EQ(log.Count("[Analytics] Event level_unlocked level_name=12_1"), 1u);
    EXPECT_EQ(log.Count(std::string(kLevelEnd) + " level_name=12_1 success=victory"), 2u);
    std::string written;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(GameAnalytics::LogFilePath(), written));
    EXPECT_NE(written.find(R"("event":"level_unlocked","params":{"level_name":"12_1"})"), std::string::npos);
}

// The result popups of the battle scene, clicked through the window's input, over an ad network
// of the test's own where a test asks for one.
class ResultPaymentTest : public ResultPopupsTest {
protected:
    void SetUp() override {
        ResultPopupsTest::SetUp();
        // The balances are noted once the scene is loaded, so the tests measure what they caused
        // themselves.
        record = &DataUtility::RoammingData();
        money = record->Money();
        exp = record->Exp();
    }
    void TearDown() override {
        // The ads manager is a shared instance and would carry its state into the next test.
        AdsManager::Instance().Clear();
        ResultPopupsTest::TearDown();
    }
    PopupVictory* Victory() { return ui->popupVictory.Get(); }
    // Asks about the whole hierarchy, so the button counts as hidden when the popup around it is
    // closed as well.
    bool X2Shown() { return Victory()->buttonX2Reward->gameObject()->activeInHierarchy(); }
    static constexpr const char* kContinue = "BattleUI/Results/PopupVictory/Box/Button - Continue";
    static constexpr const char* kX2 = "BattleUI/Results/PopupVictory/Box/Button - X2";

    PlayerRoammingData* record = nullptr;
    int money = 0;
    int exp = 0;
};

// The win pays with its result; the popup shows it and pays nothing itself, however the player
// leaves.
TEST_F(ResultPaymentTest, TheWinPaysWithItsResultAndThePopupOnlyShowsIt) {
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
    BattlefieldController::StageIndex = 1;
    BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::NORMAL);
    // Asked for before the win, because winning changes the answer: on a stage already won, the
    // coins are halved and the experience is gone.
    const CampaignRewardData reward =
        record->MapUserRomaingData().GetCampaignReward(GameModeType::Campaign, DifficultyType::NORMAL, 1);
    // A reward of zero would make the payment check below pass without proving anything.
    ASSERT_GT(reward.Gold, 0);
    controller->ShowFinishResult(true);
    BattlefieldController::ModeIndex = BattlefieldController::StageIndex = BattlefieldController::DifficultyIndex = -1;
    EXPECT_EQ(record->Money() - money, reward.Gold);
    EXPECT_EQ(record->Exp() - exp, reward.Exp);
    EXPECT_EQ(Victory()->textBonusCoin->text, std::to_string(reward.Gold));
    EXPECT_EQ(Victory()->textBonusExp->text, std::to_string(reward.Exp));

    // Opened by hand, the popup shows its numbers and pays none of them, whenever the player leaves.
    for (double waitBeforeContinue : {0.1, 1.2}) {
        SCOPED_TRACE(waitBeforeContinue);
        const int before = record->Money();
        const int beforeExp = record->Exp();
        int continues = 0;
        Victory()->Open(120, 40, [&] { ++continues; });
        hellas::test::InputScript input(world());
        input.Frames(1);
        EXPECT_FALSE(X2Shown());  // no rewarded ad on a desktop
        EXPECT_EQ(Victory()->textBonusCoin->text, "120");
        StepSeconds(waitBeforeContinue);
        EXPECT_TRUE(input.Click(kContinue));
        // The click still lands on the button, yet the callback has already been used and runs no
        // second time.
        EXPECT_TRUE(input.Click(kContinue));  // a second click goes nowhere
        StepSeconds(2.0);
        EXPECT_EQ(continues, 1);
        Victory()->SetActive(false);
        EXPECT_EQ(record->Money(), before);
        EXPECT_EQ(record->Exp(), beforeExp);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(ResultPaymentTest, AResultPopupNeverPausesTheGameWhateverItsPanelSettings) {
    Victory()->isPauseGame = true;
    Victory()->delayPause = 0.2f;
    ui->popupDefeat->isPauseGame = true;
    ui->popupDefeat->delayPause = 0.2f;
    Victory()->Open(10, 1, {});
    // Half a second is well past the 0.2 second pause delay set above, so a pause would have taken
    // effect by now.
    StepSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Victory()->SetActive(false);
    ui->popupDefeat->Open("hint", {}, {});
    StepSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// x2 adds the win's coins once more, whenever the ad ends.
TEST_F(ResultPaymentTest, AWatchedAdDoublesTheCoinsOnceAndContinueThenSkipsTheInterstitial) {
    for (double wait : {0.1, 1.5}) {
        SCOPED_TRACE(wait);
        // Each round has its own network, so its list of shows starts empty and the check near the
        // end sees this round alone.
        hellas::test::TestAdsScope network;
        network.shared.rewardReady = network.shared.interstitialReady = true;
        const int before = record->Money();
        int continues = 0;
        Victory()->Open(120, 40, [&] { ++continues; });
        hellas::test::InputScript input(world());
        input.Frames(1);
        ASSERT_TRUE(X2Shown());
        StepSeconds(wait);
        LogCapture log;
        EXPECT_TRUE(input.Click(kX2));
        EXPECT_EQ(Victory()->textBonusCoin->text, "240");
        // Once used, the offer disappears, which is what keeps the coins from being doubled twice.
        EXPECT_FALSE(X2Shown());
        EXPECT_EQ(log.Count("[Analytics] Event ads_impression content_type=reward_video location=campaign"), 1u);
        EXPECT_EQ(log.Count("[Analytics] Event ads_complete content_type=reward_video location=campaign"), 1u);
        StepSeconds(1.5);
        // The gain is 120 and not 240: the popup was opened by hand, so its own 120 were never
        // paid, and just the ad's extra coins reach the balance.
        EXPECT_EQ(record->Money() - before, 120);
        EXPECT_TRUE(input.Click(kContinue));
        EXPECT_EQ(continues, 1);
        // An interstitial was ready too, but the rewarded video is the sole ad shown: having
        // watched it spares the player the second.
        EXPECT_EQ(network.shared.shows, std::vector<ShowAdsType>{ShowAdsType::RewardVideo});
        EXPECT_EQ(record->Money() - before, 120);
        Victory()->SetActive(false);
    }
}

TEST_F(ResultPaymentTest, ASkippedAdPaysNothingAndKeepsTheOffer) {
    hellas::test::TestAdsScope network;
    network.shared.rewardReady = true;
    // The player leaves the video early, so the ad is shown but earns nothing.
    network.shared.result = AdsCallbackType::Skipped;
    Victory()->Open(120, 40, {});
    hellas::test::InputScript input(world());
    input.Frames(1);
    LogCapture log;
    EXPECT_TRUE(input.Click(kX2));
    StepSeconds(1.5);
    EXPECT_EQ(record->Money(), money);
    EXPECT_EQ(Victory()->textBonusCoin->text, "120");
    EXPECT_TRUE(X2Shown());
    EXPECT_EQ(log.Count("[Analytics] Event ads_complete"), 0u);
}

// The interstitial's answer, whatever it is, leads on; "again" waits for it, "continue" does not.
// Each show puts up the short loading panel, which takes the clicks until it closes.
TEST_F(ResultPaymentTest, AReadyInterstitialStandsBeforeTheWayOut) {
    hellas::test::TestAdsScope network;
    network.shared.interstitialReady = true;
    // The network holds its answer until the test gives it, which makes the moment between click
    // and answer visible.
    network.shared.answerAtOnce = false;
    int continues = 0;
    Victory()->Open(120, 40, [&] { ++continues; });
    hellas::test::InputScript input(world());
    input.Frames(1);
    LogCapture log;
    EXPECT_TRUE(input.Click(kContinue));
    EXPECT_EQ(continues, 0);
    EXPECT_EQ(log.Count("[Analytics] Event ads_impression content_type=interstitial location=victory"), 1u);
    // A failed ad must not trap the player: the way out opens just as after a finished one, and
    // the completion is logged too.
    ASSERT_TRUE(network.shared.Answer(AdsCallbackType::Failed));
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(log.Count("[Analytics] Event ads_complete content_type=interstitial location=victory"), 1u);
    Victory()->SetActive(false);
    // Gives the loading panel time to close, as it would take the next click.
    StepSeconds(0.3);

    int again = 0;
    continues = 0;
    ui->popupDefeat->Open("hint", [&] { ++again; }, [&] { ++continues; });
    input.Frames(1);
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupDefeat/Box/Button - Again"));
    // Again has been clicked but not acted on, since the interstitial has not answered yet.
    EXPECT_EQ(again, 0);
    ASSERT_TRUE(network.shared.Answer(AdsCallbackType::Finished));
    EXPECT_EQ(again, 1);
    EXPECT_EQ(log.Count("[Analytics] Event ads_complete content_type=interstitial location=defeat"), 1u);
    StepSeconds(0.3);
    ui->popupDefeat->Open("hint", [&] { ++again; }, [&] { ++continues; });
    input.Frames(1);
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupDefeat/Box/Button - Continue"));
    // Continue on a defeat leads on at once, although an interstitial is ready.
    EXPECT_EQ(continues, 1);
    // The two shows are the one after the victory and the one before the retry; the last click
    // added none.
    EXPECT_EQ(network.shared.shows.size(), 2u);
}

TEST_F(ResultPaymentTest, TheResultEffectsPlayOnTheOverlay) {
    UIEffectContextRenderer* effects = UIEffectContextRenderer::Current();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(effects->pfxFirework);
    ASSERT_TRUE(effects->pfxFireEmber);
    Victory()->Open(120, 40, {});
    EXPECT_TRUE(effects->pfxFirework->isPlaying());
    Victory()->SetActive(false);
    // The effects belong to the overlay and not to a popup, so they are stopped by hand before the
    // next part.
    effects->StopEffect();
    ui->popupDefeat->Open("hint", {}, {});
    // The embers start one second after the defeat opens: at 0.5 seconds they are still off, and
    // at 0.5 + 0.7 = 1.2 they are on.
    StepSeconds(0.5);
    EXPECT_FALSE(effects->pfxFireEmber->isPlaying());
    StepSeconds(0.7);
    EXPECT_TRUE(effects->pfxFireEmber->isPlaying());
    // Closed before its second, the defeat shows no embers.
    effects->StopEffect();
    ui->popupDefeat->SetActive(false);
    ui->popupDefeat->Open("hint", {}, {});
    StepSeconds(0.5);
    ui->popupDefeat->SetActive(false);
    // By now 1.5 seconds have passed since opening, so a delay that survived the closing would
    // have started the embers.
    StepSeconds(1.0);
    EXPECT_FALSE(effects->pfxFireEmber->isPlaying());
}

TEST_F(ResultPaymentTest, TheOlympusResultPaysOnceAndContinueGoesToTheMenu) {
    PopupOlympusResult* olympus = ui->popupOlympusResult.Get();
    ASSERT_NE(olympus, nullptr);
    LogCapture log;
    // An earlier best of 60 lies below the 75 coins collected here, so this battle has to raise
    // it.
    record->MapUserRomaingData().SetBestScoreOlumpusMode(60);
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    controller->SetCollectedCoin(75);
    // The payment and the new best come from this call; the popup opened by hand afterwards must
    // not add a second payment.
    controller->CompleteGame();
    BattlefieldController::ModeIndex = -1;
    olympus->Open(75, true);
    // Checked after the popup has opened, so a payment made by the popup would show as 150 instead
    // of 75.
    EXPECT_EQ(record->MapUserRomaingData().BestScoreOlumpusMode(), 75);
    EXPECT_EQ(record->Money() - money, 75);
    EXPECT_EQ(log.Count("[Analytics] Event earn_currency source=olympus"), 1u);
    EXPECT_EQ(olympus->textCoin->text, "75");
    ASSERT_NE(olympus->labelCoin.Get(), nullptr);
    EXPECT_EQ(olympus->labelCoin->text, GameLocalize::GetText("ui/item_name_0_0")) << "the number says what it counts";
    EXPECT_TRUE(olympus->labelCoin->gameObject()->activeSelf());
    EXPECT_TRUE(olympus->textNewBestScore->activeSelf());
    hellas::test::InputScript input(world());
    input.Frames(1);
    EXPECT_TRUE(input.Click("BattleUI/Results/PopupOlympusResult/Box/Button - Continue"));
    input.Frames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
}
// Opened by hand, the Olympus popup only shows the coins: the battle's end pays them.
TEST_F(ResultPaymentTest, TheOlympusPopupOnlyShowsTheCoins) {
    PopupOlympusResult* olympus = ui->popupOlympusResult.Get();
    ASSERT_NE(olympus, nullptr);
    // The stage is chosen just while the popup opens, so a payment made there would count against
    // stage 0, whose allowance is compared below.
    BattlefieldController::StageIndex = 0;
    const int budget = PanelOlympus::GetMaxCoinDrop(0);
    olympus->Open(30, false);
    BattlefieldController::StageIndex = -1;
    EXPECT_EQ(olympus->textCoin->text, "30");
    EXPECT_EQ(record->Money(), money);
    EXPECT_EQ(PanelOlympus::GetMaxCoinDrop(0), budget);
}

}  // namespace
