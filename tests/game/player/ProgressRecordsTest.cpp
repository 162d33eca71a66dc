/*
 * Checks how stage progress, quests, event days and daily allowances are read, changed and carried
 * over from older saves. StageRecordTest writes its own small tables into a temporary folder, so
 * the expected rewards can be worked out from the numbers in its SetUp. Loading the record is what
 * reads those tables and runs the migration, so the resources have to be in place before the first
 * call of RoammingData. A test that swaps tables therefore unloads the record and clears the
 * object cache first. DailyRecordsTest mostly runs with a start-up object, whose local clock
 * decides when allowances refill and when the check-in opens.
 */
#include "engine/text/StringFormat.h"
#include "game/panels/PanelController.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

// Stage progress and rewards over stage assets of the test's own.
class StageRecordTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        // The position in the list is the mode number, so mode 0 has 40 coins a day and mode 1 has
        // 90.
        res.Write("OlympusLevelsData.asset", R"({"$type": "OlympusScriptaleObject", "stages": [{"coinPerDay": 40}, {"coinPerDay": 90}]})");
        WriteStage("Easy", "easy", 3, 1000, 50);
        WriteStage("Normal", "normal", 4, 250, 60);
        WriteStage("Easy", "easy", 5, 5, 10);
        WriteStage("Easy", "easy", 6, 7, 10);
        WriteStage("Hard", "hard", 3, 900, 80);
        // Must come before RoammingData below: the load looks for the Olympus table and leaves the
        // migration unfinished without it.
        UseResources(res.path());
        MakeScene();
        record = &DataUtility::RoammingData();
        map = &record->MapUserRomaingData();
    }
    void WriteStage(const char* folder, const char* suffix, int stage, int gold, int exp) {
        // D2 pads the stage to two digits, so easy stage 3 becomes
        // StageScenarios/Easy/StageScenario_03_easy.asset. In the content, doubled braces stand
        // for single ones.
        res.Write(engine::Format("StageScenarios/{0}/StageScenario_{1:D2}_{2}.asset", folder, stage, suffix),
                  engine::Format(R"({{"$type": "StageScenarioScriptableObject", "goldBonus": {0}, "expBonus": {1}}})", gold, exp));
    }
    void Played(DifficultyType difficulty, int stage, int times) {
        for (int i = 0; i < times; ++i)
            record->Analytics().CampaignStatics().AddNumberPlay(GameModeType::Campaign, difficulty, stage);
    }
    hellas::test::TempDir res;
    // Both pointers lead into the currently loaded record. After DataUtility::Unload they are
    // stale, so tests that reload take a new reference and leave these alone.
    PlayerRoammingData* record = nullptr;
    MapUserRomaingData* map = nullptr;
};

struct GoldCase {
    DifficultyType difficulty;
    int stage;
    // Plays already counted before the reward is asked for; the coming one is not included.
    int plays;
    int gold;
};

// The gold is the stage's bonus divided by plays + 1. 1000 after two plays is 333.33 and gives
// 333. An exact half goes to the even neighbour: 5 / 2 = 2.5 gives 2, while 7 / 2 = 3.5 gives 4.
TEST_F(StageRecordTest, GoldIsDividedByPlaysWithHalvesToEven) {
    for (GoldCase c : {GoldCase{DifficultyType::EASY, 3, 0, 1000}, GoldCase{DifficultyType::EASY, 3, 1, 500},
                       GoldCase{DifficultyType::EASY, 3, 2, 333}, GoldCase{DifficultyType::EASY, 3, 3, 250},
                       GoldCase{DifficultyType::NORMAL, 4, 1, 125}, GoldCase{DifficultyType::EASY, 5, 1, 2},
                       GoldCase{DifficultyType::EASY, 6, 1, 4}, GoldCase{DifficultyType::EASY, 5, 3, 1}}) {
        // The cases share one record, so the counters are emptied first; otherwise the plays of
        // earlier rows would add up.
        record->Analytics().CampaignStatics() = BattleStaticsData();
        Played(c.difficulty, c.stage, c.plays);
        EXPECT_EQ(map->GetCampaignReward(GameModeType::Campaign, c.difficulty, c.stage).Gold, c.gold)
            << c.stage << " after " << c.plays;
    }
}

TEST_F(StageRecordTest, StarsCountTheDifficultiesNotYetWon) {
    // Nothing is won on stage 3 yet, so a win on hard earns a star each for easy, normal and hard.
    CampaignRewardData first = map->GetCampaignReward(GameModeType::Campaign, DifficultyType::HARD, 3);
    EXPECT_EQ(first.Star, 3);
    EXPECT_EQ(first.Exp, 80);
    // With easy already won on stage 4, a win on normal has only its own star left to give.
    map->UnlockMap(DifficultyType::EASY, 4);
    CampaignRewardData normal = map->GetCampaignReward(GameModeType::Campaign, DifficultyType::NORMAL, 4);
    EXPECT_EQ(normal.Star, 1);
    EXPECT_EQ(normal.Exp, 60);
    map->UnlockMap(DifficultyType::HARD, 3);
    CampaignRewardData again = map->GetCampaignReward(GameModeType::Campaign, DifficultyType::HARD, 3);
    // Gold does not fall here because UnlockMap adds no play: 900 is still divided by 1. Only exp
    // and stars depend on the stage being new.
    EXPECT_EQ(again.Gold, 900);
    EXPECT_EQ(again.Exp, 0);
    EXPECT_EQ(again.Star, 0);
    EXPECT_EQ(map->CalculateStarReward(GameModeType::Campaign, DifficultyType::NONE, 9), 0);

    LogCapture log;
    // No asset exists for stage 40. The answer is an empty reward without a log line, so callers
    // may ask about stages that do not exist.
    CampaignRewardData missing = map->GetCampaignReward(GameModeType::Campaign, DifficultyType::EASY, 40);
    EXPECT_EQ(missing.Gold + missing.Exp + missing.Star, 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StageRecordTest, ANewPlayersProgressAndItsLists) {
    EXPECT_EQ(map->GetNumberMapUnlocked(DifficultyType::EASY), 0);
    EXPECT_EQ(map->MapUnlockedCurrent(), 0);
    // For stage 0 a new player already counts as having reached normal, while stage 1 has no
    // difficulty yet.
    EXPECT_EQ(map->GetDifficultyCurrent(0), DifficultyType::NORMAL);
    EXPECT_EQ(map->GetDifficultyCurrent(1), DifficultyType::NONE);
    // The passed 0 is ignored because the table knows mode 1. Mode 7 is in no table, so there the
    // caller's 40 comes back, and the lookup leaves no entry behind.
    EXPECT_EQ(map->GetCoinRemainOlympus(1, 0), 90);
    EXPECT_EQ(map->GetCoinRemainOlympus(7, 40), 40);
    EXPECT_EQ(map->CoinRemainOlympusMode().count(7), 0u);
    EXPECT_FALSE(map->hardMaps.has_value()) << "reading makes no list, so the file keeps its null";

    map->UnlockMap(DifficultyType::HARD, 12);
    // Unlocking twice is harmless: the list below still holds 12 once.
    map->UnlockMap(DifficultyType::HARD, 12);
    EXPECT_EQ(map->HardMaps(), std::vector<std::int32_t>{12});
    // The current stage is taken across the difficulties, since only the hard list contains 12.
    EXPECT_EQ(map->MapUnlockedCurrent(), 12);
    EXPECT_EQ(map->GetDifficultyCurrent(12), DifficultyType::HARD);
    // UnlockMapTo fills the stages up to and including 3, unlike UnlockMap, which adds the one
    // stage it is given.
    map->UnlockMapTo(DifficultyType::EASY, 3);
    EXPECT_EQ(map->GetNumberMapUnlocked(DifficultyType::EASY), 3);
    EXPECT_TRUE(map->IsUnlocked(DifficultyType::NONE, 2)) << "no difficulty reads the easy list";

    LogCapture log;
    // The value 3 belongs to no stage list. Writing logs the value and changes nothing, and
    // reading answers "locked" or an empty list instead of falling back to easy as NONE does.
    map->UnlockMap(static_cast<DifficultyType>(3), 4);
    EXPECT_FALSE(map->IsUnlocked(static_cast<DifficultyType>(3), 4));
    EXPECT_TRUE(log.Contains("[Map] Map not implement: 3"));
    EXPECT_EQ(map->GetMap(static_cast<DifficultyType>(3)).size(), 0u);
}

TEST_F(StageRecordTest, PlayCountsExistOnlyForTheCampaign) {
    Played(DifficultyType::HARD, 2, 2);
    EXPECT_EQ(record->Analytics().CampaignStatics().GetNumberPlay(GameModeType::Campaign, DifficultyType::HARD, 2), 2);
    // Reading with NONE gives 0 and not the two plays on hard, so plays are not summed over the
    // difficulties.
    EXPECT_EQ(record->Analytics().CampaignStatics().GetNumberPlay(GameModeType::Campaign, DifficultyType::NONE, 2), 0);
    LogCapture log;
    record->Analytics().CampaignStatics().AddNumberPlay(GameModeType::Olympus, DifficultyType::HARD, 2);
    // A single AddNumberPlay call reports the mode twice, so the count is taken before the read
    // that follows.
    EXPECT_EQ(log.Count("[Analytics] Battle not implement: Olympus"), 2u);
    EXPECT_EQ(record->Analytics().CampaignStatics().GetNumberPlay(GameModeType::Olympus, DifficultyType::HARD, 2), 0);
    // Written in the file's own key order: normal, easy, hard.
    EXPECT_EQ(engine::JsonRecord::ToText(record->Analytics().CampaignStatics()), R"({"00":null,"01":null,"02":{"2":2}})");
}

TEST_F(StageRecordTest, MissingTablesAreReportedAndTheRecordStillLoads) {
    hellas::test::TempDir empty;
    // The fixture has already loaded the record and may have cached its tables. Without the unload
    // and the cleared cache the empty folder would go unnoticed.
    UseResources(empty.path());
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    // A save in the older shape, with one highest stage instead of a list per difficulty. From
    // unlockedMap 2 the load builds the easy list 0, 1, 2.
    WriteSave(R"({"unlockedMap":2,"unlockedAchievements":["ACH_ANY"]})");
    LogCapture log;
    PlayerRoammingData& loaded = DataUtility::RoammingData();
    EXPECT_TRUE(log.Contains("[Map] Missing \"OlympusLevelsData\""));
    EXPECT_TRUE(log.Contains("[Quest] Missing \"AchievementData\""));
    EXPECT_EQ(loaded.MapUserRomaingData().EasyMaps(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(loaded.QuestUserRoamingData().isConvertData) << "carried over once the table is back";
    // Without the event table there is no number of days to build, so the list stays empty and the
    // gap is logged.
    loaded.EventQuestUserRoamingData().ReloadData(4);
    EXPECT_TRUE(log.Contains("[Quest] Missing \"EventQuestsData\""));
    EXPECT_TRUE(loaded.EventQuestUserRoamingData().EventQuestDay().empty());
}

TEST_F(StageRecordTest, WithoutTheOlympusTableTheMigrationRunsAgainAndKeepsNewerScores) {
    hellas::test::TempDir empty;
    UseResources(empty.path());
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    // Older saves kept these values in PlayerPrefs, and the migration reads them from there. They
    // are left in place, so a second run meets them again.
    engine::PlayerPrefs::SetInt("BESTSCORE_GODMODE", 1200);
    engine::PlayerPrefs::SetInt("BESTSCORE_HELLMODE", 300);
    engine::PlayerPrefs::SetInt("OLYMPUS_MAXCOINDROP_1", 15);
    WriteSave(R"({"unlockedMap":2})");
    PlayerRoammingData& first = DataUtility::RoammingData();
    MapUserRomaingData& early = first.MapUserRomaingData();
    // The scores are copied even without the table, but the record is not marked as converted, so
    // the next load tries again. The coin map stays absent because it cannot be completed.
    EXPECT_FALSE(early.isConvertData);
    EXPECT_EQ(early.bestScoreOlumpusMode, 1200);
    EXPECT_FALSE(early.coinRemainOlympusMode.has_value());
    early.bestScoreOlumpusMode = 1500;  // played on before the table came back
    early.UnlockMap(DifficultyType::EASY, 3);
    // Saved so that the second load starts from the file with the newer score and the extra stage,
    // not from the old save.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));

    UseResources(res.path());
    DataUtility::Unload();
    BaseData::Instance().objectDataCache.ClearCache();
    MapUserRomaingData& later = DataUtility::RoammingData().MapUserRomaingData();
    EXPECT_TRUE(later.isConvertData);
    // The old 1200 must not overwrite the 1500 reached in the meantime. The hell mode score was
    // not played on, so it keeps its migrated 300.
    EXPECT_EQ(later.bestScoreOlumpusMode, 1500);
    EXPECT_EQ(later.bestScoreHellMode, 300);
    // Mode 0 has no stored value and takes the table's 40. Mode 1 takes the stored 15, not the
    // table's 90, so coins already collected that day are not handed out again.
    EXPECT_EQ(*later.coinRemainOlympusMode, (std::map<std::int32_t, std::int32_t>{{0, 40}, {1, 15}}));
    // Stage 3 was unlocked between the two runs and survives the second one. It was added on easy
    // only, so the normal list still ends at 2.
    EXPECT_EQ(later.EasyMaps(), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(later.NormalMaps(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(QuestRecordTest, ItemsAreMadeOncePerQuest) {
    QuestUserRoamingData quests;
    QuestUserItem& first = quests.GetOrCreateQuest(12);
    // The addresses are compared: a second request must return the same object, or progress would
    // be split over two items for quest 12.
    EXPECT_EQ(&quests.GetOrCreateQuest(12), &first);
    EXPECT_EQ(quests.Quests().size(), 1u);
    EXPECT_FALSE(quests.CanReceive());
    quests.SetCompleteQuest(12);
    EXPECT_TRUE(quests.CanReceive());
    // Set through the first reference, which shows that it points into the record and not at a
    // copy. A quest can be received only while it is complete and not yet taken.
    first.received = true;
    EXPECT_FALSE(quests.CanReceive());
    EXPECT_EQ(engine::JsonRecord::ToText(first), R"({"00":12,"01":0,"02":0,"10":true,"11":true})");
}

TEST_F(StageRecordTest, EventProgressFollowsTheServerEvent) {
    res.Write("EventQuestsData.asset", R"({"$type": "EventQuestsScriptableObject", "m_dayQuestsData": [{}, {}, {}]})");
    // The table is written after the record was loaded, so the cache is cleared to make the next
    // lookup read the folder again.
    BaseData::Instance().objectDataCache.ClearCache();
    EventQuestUserRoamingData& events = record->EventQuestUserRoamingData();
    events.ReloadData(7);
    // One day record is made for each entry of the table, even though the entries are empty.
    ASSERT_EQ(events.EventQuestDay().size(), 3u);
    events.EventQuestDay()[0]->CalculateInitQuestData(2);
    events.EventQuestDay()[0]->indexChooseItem = 1;
    events.SetIndexDayCheats(2);
    // The same event id again keeps the quests, the chosen item and the day. Reloading is
    // therefore fine while an event is running.
    events.ReloadData(7);
    EXPECT_EQ(events.EventQuestDay()[0]->Quests().size(), 2u);
    EXPECT_EQ(events.IndexDayCheats(), 2);
    // A different id means a new event: the days are built anew, with no quests, a choice of -1
    // and the cheat day back at 0.
    events.ReloadData(8);
    ASSERT_EQ(events.EventQuestDay().size(), 3u);
    EXPECT_TRUE(events.EventQuestDay()[0]->Quests().empty());
    EXPECT_EQ(events.EventQuestDay()[0]->IndexChooseItem(), -1);
    EXPECT_EQ(events.IndexDayCheats(), 0);
    EXPECT_EQ(events.id, 8);

    EventQuestDayUserData day;
    // Asking for 4 quests and then for 2 leaves 4: the call fills the list up to a count but does
    // not shrink it.
    day.CalculateInitQuestData(4);
    day.CalculateInitQuestData(2);
    EXPECT_EQ(day.Quests().size(), 4u);
}

// The check-in and ad allowances on the start-up object's local clock.
class DailyRecordsTest : public hellas::test::PlayerDataFixture {};

TEST_F(DailyRecordsTest, AdAllowancesRefillOnlyOnceTheResetTimeHasPassed) {
    MakeScene(true);
    const std::int64_t now = setup->TimeLocal().NowInSeconds();
    // The allowances in "08" are nearly used up and their reset time is a day old, so loading has
    // to refill them. The 77 in "02" is an existing start time, which loading must keep.
    WriteSave(engine::Format(R"({{"08":{{"00":0,"01":{0},"02":1}},"02":{{"01":77}}}})", now - 86400));
    PlayerRoammingData& record = DataUtility::RoammingData();
    EXPECT_EQ(record.AdUserRoammingData().NumberWatchAddailyRewardRemain(), 3);
    EXPECT_EQ(record.AdUserRoammingData().NumberWatchAdPlayRemain(), 5);
    EXPECT_EQ(record.AdUserRoammingData().NextTimeResetAd(), setup->TimeLocal().EndTimeOfDaySeconds());
    EXPECT_EQ(record.Analytics().TimeStartGameSeconds(), 77) << "the first start is stamped once";

    // Refilling at load moved the reset time to the end of today, so using everything up and
    // refreshing again gives nothing back.
    record.AdUserRoammingData().numberWatchAdPlayRemain = 0;
    record.AdUserRoammingData().RefreshData();
    EXPECT_EQ(record.AdUserRoammingData().NumberWatchAdPlayRemain(), 0) << "later today keeps the counts";
}

TEST_F(DailyRecordsTest, AdAllowancesRefillOnlyStrictlyAfterTheResetTime) {
    MakeScene(true);
    AdUserRoammingData& ads = DataUtility::RoammingData().AdUserRoammingData();
    const std::int64_t now = setup->TimeLocal().NowInSeconds();
    ads.numberWatchAdPlayRemain = 0;
    // Equal to the current second is not enough. One second earlier, set further down, refills the
    // count to 5 and moves the reset time to the end of the day.
    ads.nextTimeResetAd = now;
    ads.RefreshData();
    EXPECT_EQ(ads.NumberWatchAdPlayRemain(), 0) << "the reset time itself is still today";
    EXPECT_EQ(ads.NextTimeResetAd(), now);
    ads.nextTimeResetAd = now - 1;
    ads.RefreshData();
    EXPECT_EQ(ads.NumberWatchAdPlayRemain(), 5);
    EXPECT_EQ(ads.NextTimeResetAd(), setup->TimeLocal().EndTimeOfDaySeconds());
}

struct ProgressGate {
    int stage;
    int checkpoint;
    bool shown;
};

// Both gates open on reaching a stage and the first tutorial checkpoint, not one step earlier.
TEST_F(DailyRecordsTest, RatingAndCheckInGatesOpenExactlyAtTheirThresholds) {
    MakeScene(true);
    // Each of the first two rows misses one condition by one step: stage 2 with checkpoint 15,
    // then stage 3 with checkpoint 14. Only when both are reached does the rating popup open.
    for (ProgressGate gate : {ProgressGate{2, 15, false}, ProgressGate{3, 14, false}, ProgressGate{3, 15, true}, ProgressGate{9, 40, true}}) {
        // Every row starts from a freshly loaded record. Unlocked stages would otherwise pile up
        // and open the gate for the rows after it.
        DataUtility::Unload();
        PlayerRoammingData& record = DataUtility::RoammingData();
        record.tutorialCheckpoint = gate.checkpoint;
        record.MapUserRomaingData().UnlockMap(DifficultyType::EASY, gate.stage);
        EXPECT_EQ(record.CanShowRatingPopup(), gate.shown) << gate.stage << " " << gate.checkpoint;
    }
    // The check-in shares the checkpoint of 15 but already opens at stage 2, one stage before the
    // rating popup.
    for (ProgressGate gate : {ProgressGate{1, 15, false}, ProgressGate{2, 14, false}, ProgressGate{2, 15, true}}) {
        DataUtility::Unload();
        PlayerRoammingData& record = DataUtility::RoammingData();
        record.tutorialCheckpoint = gate.checkpoint;
        record.MapUserRomaingData().UnlockMap(DifficultyType::EASY, gate.stage);
        EXPECT_EQ(SevenDayRewardRoamingData::CanShowButton(), gate.shown) << gate.stage << " " << gate.checkpoint;
    }
}

TEST_F(DailyRecordsTest, TheCheckInPopupWaitsForAPendingUnlockEffect) {
    MakeScene(true);
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.tutorialCheckpoint = 15;
    record.MapUserRomaingData().UnlockMap(DifficultyType::EASY, 2);
    PanelController* panels = engine::GameObject::Create("Panels")->AddComponent<PanelController>();
    EXPECT_TRUE(SevenDayRewardRoamingData::CanShowPopup());
    // The pending effect holds back only the popup; the button stays, so the player can still open
    // the check-in by hand.
    panels->SetCanShowEffectUnlockTroop(true);
    EXPECT_TRUE(SevenDayRewardRoamingData::CanShowButton());
    EXPECT_FALSE(SevenDayRewardRoamingData::CanShowPopup());
    panels->SetCanShowEffectUnlockTroop(false);
    EXPECT_TRUE(SevenDayRewardRoamingData::CanShowPopup());
}

TEST_F(DailyRecordsTest, WithoutAStartUpObjectNothingIsStamped) {
    // No start-up object means no local clock. The allowances then stay at 0, the first start is
    // not recorded and no check-in reward can be taken.
    MakeScene();
    PlayerRoammingData& record = DataUtility::RoammingData();
    EXPECT_EQ(record.AdUserRoammingData().NumberWatchAdPlayRemain(), 0);
    EXPECT_EQ(record.Analytics().TimeStartGameSeconds(), 0);
    EXPECT_FALSE(record.SevenDayReward().CanReceiveReward());
}

TEST_F(DailyRecordsTest, TheCheckInOpensWithProgressAndTheClock) {
    MakeScene(true);
    PlayerRoammingData& record = DataUtility::RoammingData();
    SevenDayRewardRoamingData& checkIn = record.SevenDayReward();
    const std::int64_t now = setup->TimeLocal().NowInSeconds();
    EXPECT_TRUE(checkIn.CanReceiveReward());
    checkIn.SetNextTimeReceiveSeconds(now);
    EXPECT_FALSE(checkIn.CanReceiveReward()) << "strictly after";
    checkIn.SetNextTimeReceiveSeconds(now - 1);
    EXPECT_TRUE(checkIn.CanReceiveReward());

    // Checkpoint 20 is far enough, but stage 1 is not, so the button stays hidden. Lowering the
    // checkpoint to 15 and unlocking stage 2 meets both limits exactly.
    record.tutorialCheckpoint = 20;
    record.MapUserRomaingData().UnlockMap(DifficultyType::EASY, 1);
    EXPECT_FALSE(checkIn.CanShowButton());
    record.tutorialCheckpoint = 15;
    record.MapUserRomaingData().UnlockMap(DifficultyType::EASY, 2);
    EXPECT_TRUE(checkIn.CanShowButton());
    EXPECT_TRUE(checkIn.CanShowPopup());

    // Day 7 is the last one. It closes the reward, the button and the popup, although the clock
    // and the progress set above would still allow them.
    checkIn.SetDayReceived(7);
    EXPECT_FALSE(checkIn.CanReceiveReward());
    EXPECT_FALSE(checkIn.CanShowButton());
    EXPECT_FALSE(checkIn.CanShowPopup());
    checkIn.ClearData();
    EXPECT_EQ(checkIn.DayReceived(), 0);
    EXPECT_EQ(checkIn.NextTimeReceiveSeconds(), 0);
}

}  // namespace
