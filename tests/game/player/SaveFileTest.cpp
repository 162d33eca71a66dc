/*
 * Checks how the player's record travels between memory, the JSON save file, its backup and the
 * cloud copy. The usual path is MakeScene, an optional WriteSave of an older or damaged file,
 * LoadAndSave, and then a look at the record or at SavedJson. Preferences and file text have to be
 * in place before the first DataUtility::RoammingData call, because that call does the loading and
 * converts old formats. The record is shared static state, so a second run of the game is imitated
 * with DataUtility::Unload followed by another load.
 */
#include <algorithm>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/abilities/Talent.h"
#include "game/data/AchievementScriptableObject.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/RecordServices.h"
#include "game/player/PlayerDataFixture.h"
#include "game/panels/UIEffectContextRenderer.h"

namespace {

using hellas::test::LogCapture;
using engine::Json;

class SaveFileTest : public hellas::test::PlayerDataFixture {
protected:
    // Loads the record and lets the queue write it at its next tick.
    PlayerRoammingData& LoadAndSave() {
        // The first access loads or creates the record. The returned reference belongs to
        // DataUtility, so tests fetch it again after Unload instead of keeping the old one.
        PlayerRoammingData& record = DataUtility::RoammingData();
        // Goes 0.05 seconds past the autosave interval, so that rounding in the accumulated time
        // cannot leave the tick just short of due.
        StepSeconds(AutoSaveData::TIME_DELTA + 0.05);
        return record;
    }
    // Returns keys in iteration order. The expected lists below are not alphabetical, so they
    // match only while Json keeps insertion order.
    static std::vector<std::string> Keys(const Json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        return keys;
    }
};

TEST_F(SaveFileTest, ANewPlayersFileHoldsEveryMemberInFileOrder) {
    MakeScene(true);
    LoadAndSave();
    ASSERT_TRUE(engine::FileSystem::Exists(SavePath()));
    const std::string text = ReadText(SavePath());
    EXPECT_EQ(text.find('\n'), std::string::npos) << "written without indentation";
    const Json file = Json::parse(text);

    // Comparing whole vectors fixes the order as well as the names: a member that is added,
    // renamed or moved fails here, which signals a change to the stored format.
    EXPECT_EQ(Keys(file), (std::vector<std::string>{
                              "playerName", "playerId", "money", "exp", "talentPoint", "treasureChest", "units",
                              "lastUnitsReleased", "magicBookQtt", "unlockedMap", "isMuteMusic", "tutorialCheckpoint",
                              "claimedAchievementRewards", "unlockedAchievements", "totalTimePlayed",
                              "isFirstTimeRewarded", "00", "02", "03", "04", "05", "06", "07", "08", "09"}));
    EXPECT_EQ(file["playerName"], "玩家");
    // An unset id is stored as null, not as an empty string.
    EXPECT_TRUE(file["playerId"].is_null());
    EXPECT_EQ(file["money"], 100);
    EXPECT_EQ(file["exp"], 0);
    EXPECT_EQ(file["talentPoint"], 0);
    EXPECT_EQ(file["treasureChest"], 0);
    EXPECT_EQ(file["lastUnitsReleased"], Json::array());
    EXPECT_EQ(file["magicBookQtt"], Json::parse("[1,1,1,0,0,0,0,0,0]"));
    EXPECT_EQ(file["unlockedMap"], 0);
    EXPECT_EQ(file["isMuteMusic"], false);
    EXPECT_EQ(file["tutorialCheckpoint"], 0);
    EXPECT_EQ(file["claimedAchievementRewards"], Json::array());
    EXPECT_EQ(file["unlockedAchievements"], Json::array());
    // Depends on how long the session ran, so only the type is checked.
    EXPECT_TRUE(file["totalTimePlayed"].is_number());
    EXPECT_EQ(file["isFirstTimeRewarded"], false);

    const char* names[] = {"OstrelHorse", "Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"};
    // Stops the test on a wrong count, since the loop would otherwise index past the end of the
    // array.
    ASSERT_EQ(file["units"].size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const Json& unit = file["units"][i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Keys(unit), (std::vector<std::string>{"prefabName", "talentLevels", "equipedCostume", "unlockedCostumes",
                                                        "isUnlocked", "mutationTalentRate", "mutationSpellRate", "00"}));
        EXPECT_EQ(unit["prefabName"], names[i]);
        // Indices 0 to 2 start unlocked (OstrelHorse, Hunter, SwordMan); Bowman at index 3 and
        // those after it start locked. Reordering the names therefore changes the expected unlocks
        // too.
        EXPECT_EQ(unit["isUnlocked"], i < 3);
        EXPECT_EQ(unit["equipedCostume"], 0);
        EXPECT_EQ(unit["unlockedCostumes"], Json::array());
        EXPECT_EQ(unit["mutationTalentRate"], 0);
        EXPECT_EQ(unit["mutationSpellRate"], 0);
        EXPECT_TRUE(unit["00"].is_null());
        // The expected number of talent levels comes from the unit's own template, so adding a
        // Talent component to a template needs no edit here. A template with three talents expects
        // [0,0,0].
        engine::GameObject* unitTemplate = engine::Resources::LoadTemplate(std::string("UnitsPrefabs/") + names[i]);
        ASSERT_NE(unitTemplate, nullptr);
        const std::size_t talents = unitTemplate->GetComponents<Talent>().size();
        // With zero talents the next check would accept an empty list and prove nothing.
        EXPECT_GT(talents, 0u);
        EXPECT_EQ(unit["talentLevels"], Json(std::vector<int>(talents, 0)));
    }

    EXPECT_EQ(file["00"], Json::parse(R"({"00":0,"01":0})"));
    const Json& analytics = file["02"];
    EXPECT_EQ(Keys(analytics), (std::vector<std::string>{"00", "01", "02", "03"}));
    EXPECT_TRUE(analytics["00"].is_null());
    EXPECT_EQ(analytics["01"], setup->TimeLocal().NowInSeconds());
    EXPECT_EQ(analytics["02"], 0);
    EXPECT_EQ(analytics["03"], 0);
    EXPECT_EQ(file["03"], Json::parse(R"({"00":1.0,"01":1.0,"02":2,"03":0,"04":false,"05":false})"));
    EXPECT_EQ(file["04"], 0);
    EXPECT_EQ(file["05"], true);

    auto olympus = engine::Resources::Load<OlympusScriptaleObject>("OlympusLevelsData");
    // Guards both the dereference and the comparison: with no stages the expected object would be
    // empty.
    ASSERT_TRUE(olympus && !olympus->stages.empty());
    Json coins = Json::object();
    // Keys are stage indices written as text. Two stages paying 10 and 20 coins would give
    // {"0":10,"1":20}.
    for (std::size_t k = 0; k < olympus->stages.size(); ++k) coins[std::to_string(k)] = olympus->stages[k].coinPerDay;
    const Json& map = file["06"];
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"00", "01", "02", "03", "04", "05", "06"}));
    EXPECT_EQ(map["00"], true);
    EXPECT_EQ(map["01"], Json::parse("[0]"));
    EXPECT_EQ(map["02"], Json::parse("[0]"));
    EXPECT_TRUE(map["03"].is_null());
    EXPECT_EQ(map["04"], 0);
    EXPECT_EQ(map["05"], 0);
    EXPECT_EQ(map["06"], coins);

    EXPECT_EQ(file["07"], Json::parse(R"({"00":true,"01":null})"));
    EXPECT_EQ(file["08"]["00"], 3);
    // The date is fixed, so the stored value must not depend on the day the test is run. It is the
    // last second of the day, not the midnight after it.
    EXPECT_EQ(file["08"]["01"], TimeManager::GetTimeInSeconds(engine::DateTime(2026, 3, 15, 23, 59, 59)));
    EXPECT_EQ(file["08"]["02"], 5);
    EXPECT_EQ(file["09"], Json::parse(R"({"01":null,"02":0,"03":0})"));
}

TEST_F(SaveFileTest, ASecondRunLoadsTheFileUnchanged) {
    MakeScene(true);
    LoadAndSave();
    Json first = SavedJson();
    // Drops the record from memory, so the next access has to read the file just written.
    DataUtility::Unload();
    StepSeconds(0.5);
    // Capturing starts after the first run, so the message found below belongs to the second load.
    LogCapture log;
    PlayerRoammingData& again = LoadAndSave();
    EXPECT_TRUE(log.Contains("Loaded RoammingData path " + SavePath()));
    EXPECT_EQ(again.Money(), 100);
    Json second = SavedJson();
    EXPECT_GT(second["totalTimePlayed"].get<double>(), first["totalTimePlayed"].get<double>());
    // Play time has to grow between runs, so it is removed from both sides. Comparing the dumped
    // text then covers member order and number formatting as well as values.
    first.erase("totalTimePlayed");
    second.erase("totalTimePlayed");
    EXPECT_EQ(first.dump(), second.dump());
}

// One row is one old file plus the preferences beside it, and the single member to look up after
// the load. Several rows reuse the same file so that a failure names the exact member that went
// wrong.
struct OldFileCase {
    const char* name;
    const char* file;
    int starPointPreference;  // -1: not set
    // Uses the same -1 marker; 0 counts as a real score and would be set.
    int godScorePreference;
    const char* member;       // a JSON pointer into the saved file
    const char* expected;
};

class OldFormatTest : public SaveFileTest, public ::testing::WithParamInterface<OldFileCase> {};

TEST_P(OldFormatTest, IsCarriedOverAtLoad) {
    const OldFileCase& c = GetParam();
    // Set ahead of LoadAndSave because the load is what copies preferences into the record.
    if (c.starPointPreference >= 0) engine::PlayerPrefs::SetInt("CURRENT_STAR_POINT", c.starPointPreference);
    if (c.godScorePreference >= 0) engine::PlayerPrefs::SetInt("BESTSCORE_GODMODE", c.godScorePreference);
    MakeScene();
    WriteSave(c.file);
    LoadAndSave();
    // at() throws when the pointer leads nowhere, so a row expecting null fails on a missing
    // member instead of passing. Parsing the expected text makes 12 compare as a number.
    EXPECT_EQ(SavedJson().at(Json::json_pointer(c.member)), Json::parse(c.expected));
}

// unlockedMap is the highest open stage, so 4 becomes the inclusive list 0 to 4. The "05" flag
// decides about star points: while false, the preference 12 is copied to "04" and the flag turns
// true; once true, the stored 3 wins over the preference. A file lacking money loads as 0, because
// the starting 100 belongs to new players.
INSTANTIATE_TEST_SUITE_P(
    Files, OldFormatTest,
    ::testing::Values(
        OldFileCase{"EasyList", R"({"unlockedMap":4})", -1, -1, "/06/01", "[0,1,2,3,4]"},
        OldFileCase{"NormalList", R"({"unlockedMap":4})", -1, -1, "/06/02", "[0,1,2,3,4]"},
        OldFileCase{"HardUntouched", R"({"unlockedMap":4})", -1, -1, "/06/03", "null"},
        OldFileCase{"MigrationMarked", R"({"unlockedMap":4})", -1, -1, "/06/00", "true"},
        OldFileCase{"GodScore", R"({"unlockedMap":4})", -1, 1200, "/06/04", "1200"},
        OldFileCase{"AbsentMoneyIsNotANewPlayersMoney", R"({"unlockedMap":4})", -1, -1, "/money", "0"},
        OldFileCase{"StarPointsFromPreference", R"({"05":false})", 12, -1, "/04", "12"},
        OldFileCase{"StarPointsMarked", R"({"05":false})", 12, -1, "/05", "true"},
        OldFileCase{"StarPointsAlreadyCarried", R"({"04":3,"05":true})", 12, -1, "/04", "3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, OldStageListsStayWhenThereIsAlreadyAStageRecord) {
    MakeScene();
    // With "00" already true, unlockedMap 4 is ignored: the easy list stays {0,7}, and the absent
    // normal list stays empty instead of becoming 0 to 4.
    WriteSave(R"({"unlockedMap":4,"06":{"00":true,"01":[0,7]}})");
    PlayerRoammingData& record = LoadAndSave();
    EXPECT_EQ(record.MapUserRomaingData().EasyMaps(), (std::vector<std::int32_t>{0, 7}));
    EXPECT_TRUE(record.MapUserRomaingData().NormalMaps().empty());
}

TEST_F(SaveFileTest, OldAchievementListsBecomeQuestItemsOnce) {
    auto table = engine::Resources::Load<AchievementScriptableObject>("AchievementData");
    ASSERT_TRUE(table && !table->achievements.empty());
    // A real table entry is needed because identifiers missing from the table are dropped: two
    // unlocked names go in and one quest comes out. The unlocked list sets complete, the claimed
    // list sets received.
    const AchievementInfo& known = table->achievements.front();
    MakeScene();
    WriteSave(R"({"unlockedAchievements":[")" + known.identifier + R"(","NO_SUCH_ACHIEVEMENT"],"claimedAchievementRewards":[")" +
              known.identifier + R"("]})");
    PlayerRoammingData& record = LoadAndSave();
    auto quests = record.QuestUserRoamingData().GetAllQuests();
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0]->id, known.id);
    EXPECT_TRUE(quests[0]->complete);
    EXPECT_TRUE(quests[0]->received);

    // A later load leaves later progress alone.
    quests[0]->quantity = 9;
    // Differs on purpose from what the conversion produces, which is received true, so a second
    // conversion would show up below.
    quests[0]->received = false;
    // Puts the edited quest on disk before Unload, so the values checked next come from the file.
    SaveNow(false);
    DataUtility::Unload();
    PlayerRoammingData& again = LoadAndSave();
    ASSERT_EQ(again.QuestUserRoamingData().Quests().size(), 1u);
    EXPECT_EQ(again.QuestUserRoamingData().Quests()[0]->quantity, 9);
    EXPECT_FALSE(again.QuestUserRoamingData().Quests()[0]->received);
}

TEST_F(SaveFileTest, ALaterLoadKeepsAChangedStarCount) {
    engine::PlayerPrefs::SetInt("CURRENT_STAR_POINT", 12);
    MakeScene();
    WriteSave(R"({"05":false})");
    // The load first carries over 12 from the preference, then 20 replaces it. If the preference
    // were applied again on the next load, the count would fall back to 12.
    LoadAndSave().SetTreasureChestStarPoint(20);
    SaveNow(false);
    DataUtility::Unload();
    EXPECT_EQ(LoadAndSave().TreasureChestStarPoint(), 20);
}

TEST_F(SaveFileTest, KeysNoRecordHasAreDroppedAtTheNextSave) {
    MakeScene();
    // Unknown keys are placed both at the top level and inside a sub-record, since the two are
    // read separately.
    WriteSave(R"({"money":5,"zzz":1,"03":{"00":0.4,"yyy":true}})");
    LoadAndSave();
    const Json file = SavedJson();
    EXPECT_FALSE(file.contains("zzz"));
    EXPECT_FALSE(file["03"].contains("yyy"));
    EXPECT_EQ(file["money"], 5);
    // Compares text to catch lost precision: 0.4 held as a float and widened to double would print
    // as 0.4000000059604645.
    EXPECT_EQ(file["03"]["00"].dump(), "0.4");
}

struct BadFileCase {
    const char* name;
    const char* text;
};

class UnreadableFileTest : public SaveFileTest, public ::testing::WithParamInterface<BadFileCase> {};

// The damaged text must survive under another path while play continues from the backup.
// LoadAndSave has already written a new save by the time of the checks, so a copy left at the
// normal path would have been overwritten.
TEST_P(UnreadableFileTest, IsKeptAsideAndTheBackupIsUsed) {
    MakeScene();
    WriteSave(GetParam().text);
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(SavePath() + ".bak", R"({"money":77,"playerName":"Io"})"));
    LogCapture log;
    PlayerRoammingData& record = LoadAndSave();
    EXPECT_EQ(record.Money(), 77);
    EXPECT_EQ(record.PlayerName(), "Io");
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::RestoredBackup);
    EXPECT_TRUE(log.Contains("[Data] The save file cannot be read"));
    ASSERT_NE(DataUtility::DamagedFilePath(), SavePath());
    EXPECT_EQ(ReadText(DataUtility::DamagedFilePath()), GetParam().text);
    EXPECT_EQ(SavedJson()["money"], 77);
}

// With no backup to fall back on, the starting money of 100 shows that a new player was created.
TEST_P(UnreadableFileTest, WithoutABackupANewPlayerStartsAndTheFileIsKept) {
    MakeScene();
    WriteSave(GetParam().text);
    PlayerRoammingData& record = LoadAndSave();
    EXPECT_EQ(record.Money(), 100);
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::StartedNewPlayer);
    EXPECT_EQ(ReadText(DataUtility::DamagedFilePath()), GetParam().text);
    EXPECT_EQ(SavedJson()["money"], 100);
    // The next run finds a good file and nothing to report.
    DataUtility::Unload();
    LoadAndSave();
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::None);
}

// Covers broken syntax, valid JSON whose root is not an object, and a well-formed number too large
// to hold: 1e999 exceeds the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
                         ::testing::Values(BadFileCase{"NotJson", "{\"money\": 1"}, BadFileCase{"JsonNull", "null"},
                                           BadFileCase{"NotAnObject", "[1,2]"}, BadFileCase{"Truncated", "{\"money\":100,\"ex"},
                                           BadFileCase{"NumberBeyondADouble", R"({"money":1e999})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, EachSaveKeepsTheFileItReplaces) {
    MakeScene();
    PlayerRoammingData& record = LoadAndSave();
    const std::string first = ReadText(SavePath());
    record.SetMoney(250);
    ASSERT_TRUE(SaveNow(false));
    // The backup is the replaced file byte for byte, one save behind: money is 100 there and 250
    // in the current file.
    EXPECT_EQ(ReadText(SavePath() + ".bak"), first);
    EXPECT_EQ(SavedJson()["money"], 250);
}

TEST_F(SaveFileTest, AFailingWriteIsReportedOnceKeptAndRetried) {
    MakeScene();
    PlayerRoammingData& record = LoadAndSave();
    const std::string before = ReadText(SavePath());
    // Writing breaks off after 16 bytes, which imitates a partly written file. The real save must
    // still hold its earlier text afterwards.
    engine::FileSystem::SetWriteFailureAfterBytesForTesting(16);
    LogCapture log;
    record.SetMoney(300);
    record.RequestSaveRoamingData(true);
    // Waits well beyond a single tick, so repeated log lines or duplicate queue entries would have
    // time to appear.
    StepSeconds(1.0);
    EXPECT_EQ(log.Count("[Data] The save file cannot be written"), 1u);
    EXPECT_EQ(queue->PendingCount(), 1u);
    EXPECT_EQ(ReadText(SavePath()), before);

    engine::FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
    // No new request is made: the entry left in the queue has to carry the 300 to disk by itself.
    StepSeconds(0.35);
    EXPECT_EQ(queue->PendingCount(), 0u);
    EXPECT_EQ(SavedJson()["money"], 300);
}

// Creating a new player runs setters that raise events while RoammingData is still executing.
// Listeners that call it again must get the record under construction, not start a second load.
TEST_F(SaveFileTest, ListenersOfANewPlayersSettersSeeTheSameRecord) {
    MakeScene();
    struct Reader : engine::Component {
        std::vector<PlayerRoammingData*> seen;
        void Handle(engine::Component*, const EventParam&) { seen.push_back(&DataUtility::RoammingData()); }
    };
    auto* reader = engine::GameObject::Create("Reader")->AddComponent<Reader>();
    // Registered before the first RoammingData call, because the events of interest are raised
    // inside it.
    for (EventID id : {EventID::UpdateMoney, EventID::UpdateExp, EventID::UpdatePlayerName})
        bus->RegisterListener(id, EventCallback::Bind(reader, &Reader::Handle));
    PlayerRoammingData& record = DataUtility::RoammingData();
    // One event per registered id, so each of the three setters notifies once during creation.
    ASSERT_EQ(reader->seen.size(), 3u);
    for (PlayerRoammingData* seen : reader->seen) EXPECT_EQ(seen, &record);
}

TEST_F(SaveFileTest, TheSaveLogHidesThePlayerId) {
    MakeScene();
    PlayerRoammingData& record = LoadAndSave();
    // The token is saved as playerId, so the logged JSON has to differ from the written JSON in
    // that member.
    record.SetAuthToken("secret-token-42");
    LogCapture log;
    ASSERT_TRUE(SaveNow(false));
    EXPECT_TRUE(log.Contains("<b>Local PlayerRoammingData is Saved!</b>\n{"));
    EXPECT_FALSE(log.Contains("secret-token-42"));
    EXPECT_EQ(SavedJson()["playerId"], "secret-token-42");
}

TEST_F(SaveFileTest, MoneyChangesBetweenSavesAreShown) {
    MakeScene();
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<UIEffectContextRenderer>();
    PlayerRoammingData& record = LoadAndSave();
    LogCapture log;
    // The difference is taken against the last saved amount: 100 to 150 gives 50, and later 150 to
    // 120 gives -30. Only the gain emits coin particles; the loss is logged but leaves the total
    // unchanged.
    record.SetMoney(150);
    SaveNow(false);
    EXPECT_TRUE(log.Contains("<color=#ff00ff>Money is changed</color> 50"));
    EXPECT_EQ(effects->LastEmitted(), UIEffectContextRenderer::CoinParticles(50));
    const std::int32_t emitted = effects->TotalEmitted();
    record.SetMoney(120);
    SaveNow(false);
    EXPECT_TRUE(log.Contains("<color=#ff00ff>Money is changed</color> -30"));
    EXPECT_EQ(effects->TotalEmitted(), emitted);
}

TEST_F(SaveFileTest, ClearingWithoutAFileKeepsTheRecordButNotThePreferences) {
    MakeScene();
    // Uses plain access instead of LoadAndSave, so no tick passes and no file exists when
    // ClearData runs.
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetMoney(321);
    engine::PlayerPrefs::SetInt("CURRENT_STAR_POINT", 4);
    DataUtility::ClearData();
    EXPECT_EQ(&DataUtility::RoammingData(), &record);
    EXPECT_EQ(record.Money(), 321);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CURRENT_STAR_POINT"));
}

TEST_F(SaveFileTest, ClearingStartsANewPlayerAndDeletesThePreferences) {
    MakeScene();
    PlayerRoammingData& record = LoadAndSave();
    record.SetMoney(999);
    SaveNow(false);
    // The second save moves 999 into the backup as well. Clearing has to remove that copy too, or
    // a later restore could bring the old progress back.
    SaveNow(false);
    engine::PlayerPrefs::SetInt("STAGE_1_SECS", 3);
    DataUtility::ClearData();
    // Fetched anew instead of through record, since clearing starts another player.
    EXPECT_EQ(DataUtility::RoammingData().Money(), 100);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("STAGE_1_SECS"));
    EXPECT_FALSE(engine::FileSystem::Exists(SavePath() + ".bak"));
    StepSeconds(AutoSaveData::TIME_DELTA + 0.05);
    EXPECT_EQ(SavedJson()["money"], 100);
}

// Counts the cloud copies the saves make, in place of the platform's saved game.
class CountingCloud : public ICloudSave {
public:
    bool CanWrite() const override { return true; }
    void Write(const std::vector<std::uint8_t>& bytes) override {
        ++writes;
        lastSize = bytes.size();
    }
    int writes = 0;
    std::size_t lastSize = 0;
};

// Swaps in the counting cloud around each test. The installed cloud is a global pointer and this
// one is a member of the fixture, so it must be uninstalled before the fixture is destroyed.
class CloudCopyTest : public SaveFileTest {
protected:
    void SetUp() override {
        SaveFileTest::SetUp();
        previous_ = ICloudSave::Current();
        ICloudSave::Install(&cloud);
        MakeScene();
        DataUtility::RoammingData();
        // Loading has queued a save of its own; discarding it keeps the counts limited to what the
        // test requests.
        queue->ClearStack();
    }
    void TearDown() override {
        ICloudSave::Install(previous_);
        SaveFileTest::TearDown();
    }
    CountingCloud cloud;

private:
    ICloudSave* previous_ = nullptr;
};

// Requests under the one key merge into a single save, and their flags combine as a logical or: a
// true survives whether it comes before or after a false, and two requests still give at most one
// copy.
TEST_F(CloudCopyTest, OnlyASaveThatAsksForItMakesOne) {
    struct Case {
        const char* name;
        std::vector<bool> requests;  // queued under the one key before the queue writes
        int copies;
    };
    const Case cases[] = {
        {"without", {false}, 0},
        {"with", {true}, 1},
        {"withThenWithout", {true, false}, 1},
        {"withoutThenWith", {false, true}, 1},
        {"twiceWithout", {false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloud.writes = 0;
        for (bool canSaveCloud : c.requests) DataUtility::RequestSaveRoamingData(canSaveCloud);
        queue->Flush();
        EXPECT_EQ(cloud.writes, c.copies);
        EXPECT_EQ(queue->PendingCount(), 0u);
    }
    // lastSize is not reset between cases, so this looks at the latest copy made, from
    // withoutThenWith.
    EXPECT_GT(cloud.lastSize, 0u);
}

TEST_F(CloudCopyTest, SubRecordsAndDirectSavesPassTheFlagOn) {
    PlayerRoammingData& record = DataUtility::RoammingData();
    // Two sub-records ask without the cloud before one flush, so neither may turn the flag on. The
    // counter is not reset afterwards: the later values 1, 1 and 2 are running totals.
    record.AdUserRoammingData().RequestSaveRoamingData(false);
    record.Setting().RequestSaveRoamingData(false);
    queue->Flush();
    EXPECT_EQ(cloud.writes, 0);
    record.AdUserRoammingData().RequestSaveRoamingData(true);
    queue->Flush();
    EXPECT_EQ(cloud.writes, 1);
    // Saves directly without the queue, so the count can be checked with no flush.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    EXPECT_EQ(cloud.writes, 1);
    ASSERT_TRUE(DataUtility::SaveRoammingData(true));
    EXPECT_EQ(cloud.writes, 2);
    // TearDown installs the previous cloud again, so the null does not outlast this test.
    ICloudSave::Install(nullptr);
    EXPECT_TRUE(DataUtility::SaveRoammingData(true)) << "no cloud installed: the local file is still written";
}

}  // namespace
