/*
 * Checks how sign-in, cloud saves, leaderboards and achievements act on the player's record. The
 * first fixture puts GameServicesWrapper over scripted services whose answers wait until Settle
 * releases them, so a test can act between a request and its answer. Signing in compares the cloud
 * copy with the record and either adopts it, which loads the Menu scene, or keeps the local one.
 * The second fixture runs the desktop's LocalGameServices on files, where the FileWriter has to
 * finish before a file is looked at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "engine/reflect/Serializer.h"
#include "game/data/DataSaveConstants.h"
#include "game/data/DataUtility.h"
#include "game/data/RecordServices.h"
#include "game/frame/GameSetup.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"
#include "harness/MenuFixture.h"
#include "harness/ScriptedGameServices.h"

namespace hellas::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The wrapper over scripted services, on a returning player's record, with every scene load
// written down.
class GameServicesTest : public MenuFixture {
protected:
    // The record is filled and the scene listener attached before the wrapper is created, so
    // whatever the wrapper does first already meets the 500-second, 100-coin record and is written
    // down.
    void SetUp() override {
        MenuFixture::SetUp();
        Record().totalTimePlayed = 500.0;
        Record().SetMoney(100);
        Record().SetPlayerName("local name");
        Record().SetAuthToken("local id");
        world().sceneLoaded.push_back(engine::Delegate<void(engine::Scene*)>::Anonymous(
            [this](engine::Scene* scene) { loaded.push_back(scene->name()); }));
        wrapper = engine::GameObject::Create("GameServices")->AddComponent<GameServicesWrapper>();
    }

    // The record as another device left it.
    static Bytes CloudCopy(double played, std::int64_t coins) {
        // A deep copy, so the live record keeps its own values. Everything but play time and coins
        // is taken from the record as it stands at the call, so tests set the record first.
        auto copy = engine::ByteSerializer::DeepCopy(DataUtility::RoammingData());
        copy->totalTimePlayed = played;
        copy->SetMoney(coins);
        return DataUtility::ObjectToByteArray(copy.get());
    }

    // Answers everything, then lets the frame end (a requested scene load happens there).
    void Settle() {
        // The second round answers what the frame itself asked of the platform; without it such a
        // request would still be waiting when the test looks at the result.
        services.AnswerAll();
        Step();
        services.AnswerAll();
    }

    // Tells an adopted copy from a kept record. It looks at everything since loaded was last
    // cleared, so tests clear it before the step they are interested in.
    bool MenuLoaded() const { return std::find(loaded.begin(), loaded.end(), "Menu") != loaded.end(); }

    // Built together with the fixture, so it is there before SetUp creates the wrapper.
    ScriptedGameServices services;
    GameServicesWrapper* wrapper = nullptr;
    std::vector<std::string> loaded;
};

// One play time for the cloud copy, set against a record of 500 seconds, and whether it should
// win.
struct AdoptCase {
    const char* what;
    double cloudPlayed;
    bool adopted;
};

// The cloud copy has to be strictly ahead: 500.0 against 500.0 keeps the local 100 coins, while
// 500.1 brings in the copy's 777.
TEST_F(GameServicesTest, SignInTakesTheCloudCopyOnlyWhenItPlayedLonger) {
    const AdoptCase cases[] = {
        {"equal play time", 500.0, false},
        {"a tenth of a second more", 500.1, true},
        {"less play time", 20.0, false},
    };
    for (const AdoptCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the record in memory, which the row before may have replaced with the 777-coin
        // copy, before the starting values are set again.
        DataUtility::Unload();
        Record().totalTimePlayed = 500.0;
        Record().SetMoney(100);
        loaded.clear();
        services.cloud = CloudCopy(c.cloudPlayed, 777);
        services.SignIn();
        Settle();
        EXPECT_EQ(Record().Money(), c.adopted ? 777 : 100);
        EXPECT_EQ(MenuLoaded(), c.adopted);
        // The platform's user becomes the kept record's; an adopted copy brings its own.
        if (!c.adopted) {
            EXPECT_EQ(Record().PlayerName(), "hero");
            EXPECT_EQ(Record().AuthToken(), "id-1");
        }
        // Back to signed out, so that the next row goes through a whole sign-in.
        services.initialized = false;
    }
}

// Without a user there is nothing to copy into the record, and the saved game is not opened at
// all.
TEST_F(GameServicesTest, SignInFailureKeepsTheRecordsNameAndId) {
    services.FailSignIn();
    Settle();
    EXPECT_EQ(Record().PlayerName(), "local name");
    EXPECT_EQ(Record().AuthToken(), "local id");
    EXPECT_EQ(services.opens, 0);
}

// Restore is the player's own request, so play time is not compared: the 10-second copy replaces
// the 500-second record. An empty copy still counts as success, but changes no coins and loads no
// scene.
TEST_F(GameServicesTest, RestoreTakesAnyCopyAndAnEmptyOneChangesNothing) {
    services.SignIn();
    Settle();
    // Forgets any scene loaded during sign-in, so that MenuLoaded speaks only of the restores.
    loaded.clear();

    std::vector<bool> answers;
    services.cloud.clear();
    GameServicesWrapper::Restore([&](bool ok) { answers.push_back(ok); });
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Record().Money(), 100);
    EXPECT_FALSE(MenuLoaded());

    // Less play time than this record: restore takes it all the same.
    services.cloud = CloudCopy(10.0, 555);
    GameServicesWrapper::Restore([&](bool ok) { answers.push_back(ok); });
    Settle();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(Record().Money(), 555);
    EXPECT_TRUE(MenuLoaded());
}

// The copy claims 9000 seconds against 500 and would be adopted if it were whole, so the refusal
// can only come from the damage. Restore reports the same bytes as false, unlike an empty copy.
TEST_F(GameServicesTest, ACloudCopyThatFailsItsChecksIsRefused) {
    Bytes damaged = CloudCopy(9000.0, 999);
    // Cut to half its length, so the start of the data is intact and the end is gone.
    damaged.resize(damaged.size() / 2);
    services.cloud = damaged;
    services.SignIn();
    Settle();
    EXPECT_EQ(Record().Money(), 100);
    EXPECT_FALSE(MenuLoaded());

    std::vector<bool> answers;
    GameServicesWrapper::Restore([&](bool ok) { answers.push_back(ok); });
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Record().Money(), 100);
    EXPECT_FALSE(MenuLoaded());
}

TEST_F(GameServicesTest, BeforeSignInBackupAndRestoreAnswerFalseAtOnce) {
    std::vector<bool> answers;
    GameServicesWrapper::Backup([&](bool ok) { answers.push_back(ok); });
    GameServicesWrapper::Restore([&](bool ok) { answers.push_back(ok); });
    GameServicesWrapper::WriteSavedGame(Bytes{1, 2, 3}, [&](bool ok) { answers.push_back(ok); });
    // Within the calls, with nothing asked of the platform.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(services.answers.empty());
    EXPECT_EQ(services.opens, 0);
    // Releases anything that might have been kept for later; still nothing may be written.
    Settle();
    EXPECT_TRUE(services.written.empty());
}

// Write 1 starts, write 2 waits, and write 3 takes the place of 2, so the platform sees {1} and
// then {3}. Each of the three callers still gets exactly one answer, in the order they asked.
TEST_F(GameServicesTest, CloudWritesGoOneAtATimeWithTheNewestWaitingOneNext) {
    services.SignIn();
    Settle();
    // The caller's number next to its result, so that a missing, doubled or misplaced answer
    // shows.
    std::vector<std::pair<int, bool>> answers;
    for (std::uint8_t n = 1; n <= 3; ++n)
        GameServicesWrapper::WriteSavedGame(Bytes{n}, [&answers, n](bool ok) { answers.emplace_back(n, ok); });
    // The first write reopens the saved game; the others wait meanwhile.
    Settle();
    EXPECT_EQ(services.written, (std::vector<Bytes>{{1}, {3}}));
    // The second caller is answered by the write that replaced its own.
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}));

    // A write the platform refuses is answered with false and leaves the cloud at {3}, the last
    // one that succeeded.
    services.writeError = "disk full";
    answers.clear();
    GameServicesWrapper::WriteSavedGame(Bytes{4}, [&answers](bool ok) { answers.emplace_back(4, ok); });
    Settle();
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{4, false}}));
    EXPECT_EQ(services.cloud, Bytes{3});
}

// The local record's bytes were made before the 9000-second copy was adopted. Writing them
// afterwards would put the old 100 coins over the 777 in the cloud, so the save is turned down and
// its caller told so.
TEST_F(GameServicesTest, ASaveDuringTheSignInReadNeverLandsOverTheAdoptedCopy) {
    services.cloud = CloudCopy(9000.0, 777);
    services.SignIn();
    // A save of the local record while the cloud copy is still being read.
    bool answered = false;
    // Starts as true, so the false expected below has to come from the callback.
    bool answer = true;
    GameServicesWrapper::WriteSavedGame(DataUtility::ObjectToByteArray(&Record()), [&](bool ok) {
        answered = true;
        answer = ok;
    });
    Settle();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    EXPECT_EQ(Record().Money(), 777);
    // Whatever lands is the adopted record.
    for (const Bytes& bytes : services.written)
        EXPECT_EQ(DataUtility::ByteArrayToObject<PlayerRoammingData>(bytes)->Money(), 777);
}

// Backup takes the record's bytes when the write starts, not when it is called. Write {9} keeps it
// waiting, the coins change from 100 to 321 meanwhile, and the second write holds 321.
TEST_F(GameServicesTest, BackupWritesTheRecordAsItIsWhenItsTurnComes) {
    services.SignIn();
    Settle();
    // Occupies the single write slot. A null callback is accepted for a caller that wants no
    // answer.
    GameServicesWrapper::WriteSavedGame(Bytes{9}, nullptr);
    bool ok = false;
    GameServicesWrapper::Backup([&](bool result) { ok = result; });
    Record().SetMoney(321);
    Settle();
    EXPECT_TRUE(ok);
    ASSERT_EQ(services.written.size(), 2u);
    EXPECT_EQ(DataUtility::ByteArrayToObject<PlayerRoammingData>(services.written[1])->Money(), 321);
}

// The platform's score and the local best for one board, with the best expected after sign-in: the
// higher of the two.
struct BoardCase {
    const char* board;
    std::int64_t platform;
    std::int32_t local;
    std::int32_t best;
};

// A platform score of 12 lifts a local best of 9 to 12, while 5 leaves it at 9. The Olympus board
// works alike with its own field in the record.
TEST_F(GameServicesTest, BoardScoresAboveTheLocalBestRaiseIt) {
    const BoardCase cases[] = {
        {GameServicesWrapper::kEndlessBoard, 12, 9, 12},
        {GameServicesWrapper::kEndlessBoard, 5, 9, 9},
        {GameServicesWrapper::kOlympusBoard, 400, 250, 400},
        {GameServicesWrapper::kOlympusBoard, 100, 250, 250},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.platform));
        const bool endless = std::string(c.board) == GameServicesWrapper::kEndlessBoard;
        auto& map = Record().MapUserRomaingData();
        if (endless)
            map.SetBestScoreHellMode(c.local);
        else
            map.SetBestScoreOlumpusMode(c.local);
        // Only the board under test has a score, so the other one cannot add a report to the count
        // below.
        services.scores = {{c.board, c.platform}};
        services.reported.clear();
        services.SignIn();
        Settle();
        EXPECT_EQ(endless ? GameServicesWrapper::BestScoreHellMode() : GameServicesWrapper::BestScoreGodMode(), c.best);
        // A raised best goes back to its board.
        const bool raised = c.best != c.local;
        // With 12 over 9 the best has moved and one report is expected; with 5 under 9 nothing
        // changed and nothing is sent.
        EXPECT_EQ(services.reported.size(), raised ? 1u : 0u);
        services.initialized = false;
    }
}

// The return value says whether the unlock went to the platform. It takes both a complete quest
// and a non-empty identifier, so only "ACH_1" arrives.
TEST_F(GameServicesTest, OnlyACompleteQuestWithAnIdentifierUnlocksAnAchievement) {
    services.SignIn();
    EXPECT_TRUE(wrapper->UnlockAchievementIfNeeded(true, "ACH_1"));
    EXPECT_FALSE(wrapper->UnlockAchievementIfNeeded(true, ""));
    EXPECT_FALSE(wrapper->UnlockAchievementIfNeeded(false, "ACH_2"));
    EXPECT_EQ(services.unlocked, std::vector<std::string>{"ACH_1"});
}

// The first wrapper stays the Instance, and the newcomer neither activates the services again nor
// survives the next frame.
TEST_F(GameServicesTest, ASecondServicesObjectDestroysItselfAndTheFirstKeepsWorking) {
    EXPECT_EQ(services.activations, 1);
    // A handle turns false once its object is destroyed, so it can be tested after the step where
    // a raw pointer would dangle.
    engine::Handle<engine::GameObject> second = engine::GameObject::Create("GameServices 2");
    second->AddComponent<GameServicesWrapper>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameServicesWrapper::Instance(), wrapper);
    EXPECT_EQ(services.activations, 1);
    // One sign-in handled once.
    services.SignIn();
    Settle();
    // Two wrappers listening to the same sign-in would open the saved game twice.
    EXPECT_EQ(services.opens, 1);
}

// The same call does one of two things: signed out it asks for authentication and shows no board,
// signed in it shows the board. Two presses therefore give one authentication and one screen.
TEST_F(GameServicesTest, TheLeaderboardButtonSignsInFirst) {
    GameServicesWrapper::ShowLeaderboardOrSignIn();
    EXPECT_EQ(services.authentications, 1);
    EXPECT_EQ(services.boardScreens, 0);
    services.SignIn();
    GameServicesWrapper::ShowLeaderboardOrSignIn();
    EXPECT_EQ(services.boardScreens, 1);
}

// The desktop's own side, on files.
class LocalGameServicesTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Record().totalTimePlayed = 60.0;
    }
    // The file behind the save name the wrapper's backup is expected to use; the tests read it
    // directly, past the services.
    static std::string Cloud() { return LocalGameServices::SavedGamePath(DataSaveConstants::MySavedGame); }
};

// Scores come in out of order, so keeping the last one would fail. The endless board keeps 12 out
// of 9, 5, 12, 11, and the chapter board keeps 10 out of 11, 12, 10 because lower is better there.
TEST_F(LocalGameServicesTest, BoardsKeepTheirBestEachInItsOwnOrder) {
    LocalGameServices& local = LocalGameServices::Shared();
    const std::pair<const char*, std::vector<std::int64_t>> reports[] = {
        {GameServicesWrapper::kEndlessBoard, {9, 5, 12, 11}},
        {GameServicesWrapper::kOlympusBoard, {300, 200}},
        // minutes: the fewer the better
        {GameServicesWrapper::kChapter1Board, {11, 12, 10}},
    };
    for (const auto& [board, scores] : reports)
        for (std::int64_t score : scores) local.ReportScore(board, score);
    const std::map<std::string, std::int64_t> expected = {
        {GameServicesWrapper::kEndlessBoard, 12},
        {GameServicesWrapper::kOlympusBoard, 300},
        {GameServicesWrapper::kChapter1Board, 10}};
    EXPECT_EQ(LocalGameServices::Boards(), expected);
    // And so does the file, read afresh.
    engine::FileWriter::Instance().Finish();
    local.Reset();
    EXPECT_EQ(LocalGameServices::Boards(), expected);
}

// No wrapper object is created here: the static call has to answer false by itself, within the
// call.
TEST_F(LocalGameServicesTest, BackupBeforeSignInWritesNoFile) {
    bool answered = false;
    bool answer = true;
    GameServicesWrapper::Backup([&](bool ok) {
        answered = true;
        answer = ok;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    // Half a second of frames and a flushed writer give a delayed write time to land, so the
    // missing file is no matter of timing.
    StepSeconds(0.5);
    engine::FileWriter::Instance().Finish();
    EXPECT_FALSE(engine::FileSystem::Exists(Cloud()));
}

TEST_F(LocalGameServicesTest, SignsInAsTheSystemUserAndKeepsTheCopyInTheCloudFolder) {
    engine::GameObject::Create("GameServices")->AddComponent<GameServicesWrapper>();
    // The sign-in needs a few frames to come through before its results can be read.
    Step(3);
    ASSERT_TRUE(GameServicesWrapper::IsInitialized());
    EXPECT_EQ(Record().PlayerName(), LocalGameServices::SystemUserName());
    const std::string id = Record().AuthToken();
    EXPECT_EQ(id.size(), 36u);

    bool ok = false;
    Record().SetMoney(4321);
    GameServicesWrapper::Backup([&](bool result) { ok = result; });
    // The answer needs both a finished file write and a frame to deliver it, so each round does
    // the two in turn. Twenty rounds at most make a lost callback fail the test and not hang it.
    for (int i = 0; i < 20 && !ok; ++i) {
        engine::FileWriter::Instance().Finish();
        Step();
    }
    ASSERT_TRUE(ok);
    std::string text;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(Cloud(), text));
    // The file was read as text, while the record is built from a byte vector, hence the copy.
    // Reading it back shows that the file holds a whole record with the new coins.
    const auto copy = DataUtility::ByteArrayToObject<PlayerRoammingData>(Bytes(text.begin(), text.end()));
    EXPECT_EQ(copy->Money(), 4321);

    // Another run signs in as the same account.
    LocalGameServices::Shared().Reset();
    // Emptied so that the id compared at the end has to come from the services and not from what
    // the record still held.
    Record().SetAuthToken("");
    LocalGameServices::Shared().Activate();
    Step(2);
    EXPECT_EQ(Record().AuthToken(), id);
}

}  // namespace
}  // namespace hellas::test
