/*
 * Puts damaged, oversized, unopenable or missing save files in place, loads them through
 * DataUtility, and checks what survives, what is logged and what the player is told. A test
 * usually creates the scene first, arranges the files, then calls LoadAndSave, which loads the
 * record and runs past one autosave tick. DataUtility keeps its record and load result between
 * calls, so Unload stands in for the end of a run and the next load for a new one. Unreadable
 * files move to a ".damaged" name, with a number added if that name is taken, while a file that
 * cannot be opened stays put and blocks saving.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/text/Localization.h"
#include "game/player/PlayerDataFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using hellas::test::LogCapture;

// What a player's machine does to a save file, and what the game must keep of it. The log switch
// is off throughout: what means lost progress must be said anyway.
class SaveRecoveryTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        Log::isShowLog = false;
    }
    // The first RoammingData call after an Unload loads the file, and the stepping then lets the
    // queue write. Whether a write happened is left to the caller to check, since saving may be
    // held. The reference is good until the next Unload.
    PlayerRoammingData& LoadAndSave() {
        PlayerRoammingData& record = DataUtility::RoammingData();
        StepSeconds(AutoSaveData::TIME_DELTA + 0.05);
        return record;
    }
    void Write(const std::string& path, const std::string& text) const {
        // A failed ASSERT leaves this helper but not the test that called it, which runs on with
        // the failure recorded.
        ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(path, text));
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        // The analytics log lives there too and has nothing to do with the save.
        for (const auto& e : fs::directory_iterator(dataDir()))
            if (e.path().filename() != GameAnalytics::kLogFileName) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The id of a process that has ended, as a crashed earlier run leaves it in its file names.
    static std::string DeadPid() {
        const pid_t child = fork();
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program.
        if (child == 0) _exit(0);
        int status = 0;
        // Reaping the child matters: until then it remains as a zombie and its id still belongs to
        // an existing process.
        waitpid(child, &status, 0);
        return std::to_string(child);
    }
};

struct BadMemberCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The full text of the save file. The kept copy must equal it byte for byte.
    const char* file;
    std::vector<std::string> reset;  // member paths
    const char* member;              // a JSON pointer into the next saved file
    // JSON text, parsed before comparing, so spacing and key order do not matter.
    const char* expected;
};

class BadMemberTest : public SaveRecoveryTest, public ::testing::WithParamInterface<BadMemberCase> {};

TEST_P(BadMemberTest, CostsOnlyThatMemberAndTheOriginalIsKeptOnce) {
    const BadMemberCase& c = GetParam();
    MakeScene();
    WriteSave(c.file);
    LogCapture log;
    LoadAndSave();
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::ResetMembers);
    // Compares the whole list, so a further reset member or another order fails too.
    EXPECT_EQ(DataUtility::ResetMemberPaths(), c.reset);
    for (const std::string& member : c.reset)
        EXPECT_TRUE(log.Contains("[Data] A saved value cannot be read and is reset: " + SavePath() + ": " + member + ": "))
            << member;
    ASSERT_EQ(DataUtility::DamagedFilePath(), SavePath() + ".damaged");
    EXPECT_EQ(ReadText(DataUtility::DamagedFilePath()), c.file);
    EXPECT_TRUE(log.Contains("the original file is kept as " + SavePath() + ".damaged"));
    // The rest loaded and was saved normally.
    const Json saved = SavedJson();
    EXPECT_EQ(saved.at(Json::json_pointer(c.member)), Json::parse(c.expected));

    // The next run finds a clean file: nothing to report, nothing more kept.
    DataUtility::Unload();
    // The first pass saved a repaired file, so this load has nothing to reset. Had it found damage
    // again, the original's name would be taken and a second copy would appear as ".damaged-1".
    LoadAndSave();
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::None);
    EXPECT_FALSE(engine::FileSystem::Exists(SavePath() + ".damaged-1"));
}

// Most cases look at a neighbour of the broken member, to show that it survived. A bad money value
// falls back to 0, not to the 100 of a new player. A bad list entry becomes 0 in place, so
// [4,"x",2] gives [4,0,2] and later entries keep their index. In the last case 9999999999 exceeds
// 2147483647, the largest signed 32-bit value, and the intact list beside the second bad member
// must remain.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMemberTest,
    ::testing::Values(
        BadMemberCase{"WrongType", R"({"money":"lots","exp":5,"playerName":"Io"})", {"money"}, "/exp", "5"},
        BadMemberCase{"WrongTypeKeepsTheConstructorValue", R"({"money":"lots","exp":5})", {"money"}, "/money", "0"},
        BadMemberCase{"NullNumber", R"({"money":null,"exp":7})", {"money"}, "/exp", "7"},
        BadMemberCase{"SettingsMember", R"({"exp":3,"03":{"00":"loud","01":0.5}})", {"03.00"}, "/03", R"({"00":1.0,"01":0.5,"02":2,"03":0,"04":false,"05":false})"},
        BadMemberCase{"ListEntry", R"({"magicBookQtt":[4,"x",2]})", {"magicBookQtt[1]"}, "/magicBookQtt", "[4,0,2]"},
        BadMemberCase{"TwoMembers", R"({"money":9999999999,"06":{"00":true,"01":"stage","02":[0,1]}})", {"money", "06.01"},
                      "/06/02", "[0,1]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveRecoveryTest, ATruncatedFileIsSetAsideAndSaidOnTheErrorLog) {
    MakeScene();
    // Cut off inside a key, so even the complete money value before it cannot be used and a new
    // player starts.
    WriteSave(R"({"money":250,"exp)");
    LogCapture log;
    LoadAndSave();
    EXPECT_TRUE(log.Contains("[Data] The save file cannot be read: " + SavePath() + ": not valid JSON"));
    EXPECT_TRUE(log.Contains("[Data] The unreadable save file is kept as " + SavePath() + ".damaged"));
    EXPECT_TRUE(log.Contains("[Data] There is no backup: a new player starts"));
    for (const auto& [level, line] : log.lines()) {
        // Finding the text at position 0 means the line starts with it. The prefix also matches
        // "There is no backup", so that line must be an error as well.
        if (line.rfind("[Data] The", 0) == 0) {
            EXPECT_EQ(level, engine::LogLevel::Error) << line;
        }
    }
    EXPECT_FALSE(log.Contains("Loaded RoammingData path")) << "information stays behind the switch";
}

// No save is ever that large: a file past the read limit, or one that never ends, is set aside
// like a file that is not a save, and the backup is the progress.
TEST_F(SaveRecoveryTest, AFileTooLargeToBeASaveIsSetAsideAndTheBackupLoaded) {
    MakeScene();
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "a link to /dev/zero" : "a file past the limit");
        // Reading through this link never reaches an end, so the limit has to apply while reading
        // and not rest on a reported file size. The other round pads valid JSON with spaces to 11
        // bytes past the limit, leaving size as its sole fault.
        if (device) fs::create_symlink("/dev/zero", SavePath());
        else Write(SavePath(), "{\"money\":1" + std::string(engine::FileSystem::kReadLimitBytes, ' ') + "}");
        Write(SavePath() + ".bak", R"({"money":42})");
        LogCapture log;
        EXPECT_EQ(LoadAndSave().Money(), 42);
        EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::RestoredBackup);
        EXPECT_TRUE(log.Contains("[Data] The save file cannot be read: cannot read \"" + SavePath() + "\": it is larger than"));
        const std::string aside = DataUtility::DamagedFilePath();
        EXPECT_EQ(aside, SavePath() + ".damaged");
        // is_symlink looks at the name itself, so this shows that the link was moved aside and not
        // replaced by a copy of what it points to.
        EXPECT_EQ(fs::is_symlink(aside), device) << "kept as it was";
        ASSERT_TRUE(DataUtility::TakeSaveFileNotice());
        EXPECT_EQ(Json::parse(ReadText(SavePath())).at("money"), 42) << "the progress is saved again";
        // Emptying the queue before unloading keeps a request of this round out of the next one.
        // The files are then removed, since a leftover ".damaged" would push the next round to a
        // numbered name.
        queue->ClearStack();
        DataUtility::Unload();
        for (const std::string& name : Entries()) fs::remove(dataDir() + "/" + name);
    }
}

TEST_F(SaveRecoveryTest, AFileThatCannotBeOpenedIsLeftAloneAndNothingIsSaved) {
    MakeScene();
    // A link to itself: there is a name, but no file can be opened through it.
    fs::create_symlink(SavePath(), SavePath());
    LogCapture log;
    PlayerRoammingData& record = LoadAndSave();
    EXPECT_EQ(record.Money(), 100) << "a new player in memory";
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::CannotOpen);
    EXPECT_TRUE(DataUtility::SavingHeld());
    EXPECT_TRUE(log.Contains("[Data] The save file is left as it is and nothing of this run will be saved: cannot open \"" + SavePath()));
    record.SetMoney(500);
    // Tries both routes, the queue here and a direct save below; the hold must stop both.
    DataUtility::RequestSaveRoamingData(true);
    StepSeconds(1.0);
    EXPECT_FALSE(SaveNow(false));
    EXPECT_TRUE(fs::is_symlink(SavePath())) << "not replaced";
    // An exact listing: the link is still the single entry, so neither the load nor the refused
    // saves created a file beside it.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"PlayerRoammingData.json"})) << "no backup, no damaged copy";
    EXPECT_FALSE(DataUtility::LastSaveFailed()) << "nothing was tried";
    EXPECT_NE(DataUtility::UnsavedProgressAtQuit().find("nothing of this run was saved"), std::string::npos);
    auto notice = DataUtility::TakeSaveFileNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "Save file cannot be opened");

    // Once the file can be opened again, the next run loads it.
    fs::remove(SavePath());
    Write(SavePath(), R"({"money":42})");
    DataUtility::Unload();
    EXPECT_EQ(LoadAndSave().Money(), 42);
    EXPECT_FALSE(DataUtility::SavingHeld());
}

TEST_F(SaveRecoveryTest, AFileWithoutReadPermissionIsNotDamaged) {
    // The superuser could read the file regardless of its mode, and the load would then succeed.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    MakeScene();
    WriteSave(R"({"money":42})");
    fs::permissions(SavePath(), fs::perms::none);
    LoadAndSave();
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::CannotOpen);
    EXPECT_FALSE(engine::FileSystem::Exists(SavePath() + ".damaged"));
    // Access has to come back before the text can be read and compared.
    fs::permissions(SavePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(SavePath()), R"({"money":42})");
}

TEST_F(SaveRecoveryTest, AnUnreadableBackupIsSetAsideNeverOverwritten) {
    MakeScene();
    WriteSave("{");
    Write(SavePath() + ".bak", "[not a record");
    // Takes the first name a damaged backup would get, which forces the number: the new one must
    // go to ".bak.damaged-1" and leave this text alone.
    Write(SavePath() + ".bak.damaged", "from an earlier run");
    LogCapture log;
    LoadAndSave();
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::StartedNewPlayer);
    EXPECT_EQ(DataUtility::DamagedBackupPath(), SavePath() + ".bak.damaged-1");
    EXPECT_TRUE(log.Contains("[Data] The backup cannot be read either"));
    EXPECT_TRUE(log.Contains("[Data] The unreadable backup is kept as " + SavePath() + ".bak.damaged-1"));
    // Repeated saves replace the backup with the new player's file, money 100. The three files set
    // aside must come through that unchanged.
    ASSERT_TRUE(SaveNow(false));
    ASSERT_TRUE(SaveNow(false));
    EXPECT_EQ(ReadText(SavePath() + ".damaged"), "{");
    EXPECT_EQ(ReadText(SavePath() + ".bak.damaged-1"), "[not a record");
    EXPECT_EQ(ReadText(SavePath() + ".bak.damaged"), "from an earlier run");
    EXPECT_EQ(Json::parse(ReadText(SavePath() + ".bak"))["money"], 100);
    auto notice = DataUtility::TakeSaveFileNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->message.find(SavePath() + ".damaged"), std::string::npos);
    EXPECT_NE(notice->message.find(SavePath() + ".bak.damaged-1"), std::string::npos);
    EXPECT_FALSE(DataUtility::TakeSaveFileNotice()) << "once per run";
}

TEST_F(SaveRecoveryTest, TheNoticeSpeaksThePlayersLanguage) {
    MakeScene();
    WriteSave("{");
    LoadAndSave();
    // Switched after the load, so the notice must take its language when it is fetched, not when
    // the damage was found.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("el"));
    auto notice = DataUtility::TakeSaveFileNotice();
    // Restored before the ASSERT, which could otherwise leave the test early with Greek still set
    // for the tests that follow.
    engine::Localization::SetCurrentLanguage("en");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "Κατεστραμμένο αρχείο αποθήκευσης");
    EXPECT_NE(notice->message.find("ξεκίνησε νέο παιχνίδι"), std::string::npos) << notice->message;
    EXPECT_NE(notice->message.find(SavePath() + ".damaged"), std::string::npos) << "the kept file is named";
}

TEST_F(SaveRecoveryTest, ABackupWithoutItsFileIsTheProgress) {
    MakeScene();
    Write(SavePath() + ".bak", R"({"money":640})");
    // With no main file present, the 640 can come from the backup alone.
    EXPECT_EQ(LoadAndSave().Money(), 640);
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::RestoredBackup);
    ASSERT_TRUE(SaveNow(false));
    EXPECT_EQ(Json::parse(ReadText(SavePath() + ".bak"))["money"], 640);
}

TEST_F(SaveRecoveryTest, TemporariesOfCrashedWritesAreRemovedAtStartAndNoSaveLeavesOne) {
    MakeScene();
    const std::string dead = DeadPid();
    WriteSave(R"({"money":5})");
    // Both temporaries end in the id of a process that no longer runs, one half written and one
    // empty. The exact listing at the end shows that they are gone and that the saves added none.
    Write(SavePath() + ".tmp-" + dead, "half a fi");
    Write(SavePath() + ".bak.tmp-" + dead, "");
    LoadAndSave();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(SaveNow(false));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"PlayerRoammingData.json", "PlayerRoammingData.json.bak"}));
}

TEST_F(SaveRecoveryTest, AFailedBackupStepSaysWhyAndTheQuitReportsIt) {
    MakeScene();
    PlayerRoammingData& record = LoadAndSave();
    const std::string before = ReadText(SavePath());
    // A rename cannot replace a directory that has something in it, so the backup step fails here
    // even for the superuser.
    fs::create_directories(SavePath() + ".bak/in-the-way");
    record.SetMoney(900);
    LogCapture log;
    EXPECT_FALSE(SaveNow(false));
    EXPECT_TRUE(log.Contains("[Data] The save file cannot be written, will try again: the backup cannot be made: cannot replace \"" +
                             SavePath() + ".bak\": "));
    // The backup is made before the save file is replaced, so a failure at that step leaves the
    // previous save whole.
    EXPECT_EQ(ReadText(SavePath()), before);
    EXPECT_NE(DataUtility::UnsavedProgressAtQuit().find("the last save failed (the backup cannot be made"), std::string::npos);
    fs::remove_all(SavePath() + ".bak");
    EXPECT_TRUE(SaveNow(false));
    EXPECT_TRUE(log.Contains("[Data] The save file can be written again"));
    // One successful save clears the recorded failure, and an empty text means that the quit has
    // nothing to report.
    EXPECT_EQ(DataUtility::UnsavedProgressAtQuit(), "");
}

TEST_F(SaveRecoveryTest, ClearingReportsAFailedDeleteAndKeepsThePlayer) {
    MakeScene();
    // The save path is itself a directory with content, which a plain delete refuses.
    fs::create_directories(SavePath() + "/in-the-way");
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetMoney(77);
    LogCapture log;
    DataUtility::ClearData();
    EXPECT_TRUE(log.Contains("[Data] The save file cannot be deleted, the player is kept: cannot delete \"" + SavePath()));
    EXPECT_FALSE(log.Contains("Clean!"));
    // Compares addresses: the same object must stay loaded, so references taken before the failed
    // clearing remain usable.
    EXPECT_EQ(&DataUtility::RoammingData(), &record);
    EXPECT_EQ(record.Money(), 77);
}

TEST_F(SaveRecoveryTest, PlayTimeIsWrittenAsAShortDecimal) {
    MakeScene();
    LoadAndSave();
    StepSeconds(1.0);
    ASSERT_TRUE(SaveNow(false));
    // Read from the text as written, so the test sees the digits and not a parsed double.
    const std::string text = ReadText(SavePath());
    const std::string key = "\"totalTimePlayed\":";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t begin = at + key.size();
    // The value ends at a comma, or at the closing brace if it is the last member.
    const std::size_t end = text.find_first_of(",}", begin);
    ASSERT_NE(end, std::string::npos) << text;
    const std::string number = text.substr(begin, end - begin);
    const std::size_t dot = number.find('.');
    // Digits and a dot are the sole characters accepted, which rules out an exponent or a sign.
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << number;
    // For "12.345" the size is 6 and the dot is at 2, so 6 - 2 - 1 gives 3 decimals, the most
    // allowed. A whole number without a dot passes too.
    EXPECT_TRUE(dot == std::string::npos || (number.size() - dot - 1 >= 1 && number.size() - dot - 1 <= 3)) << number;
    // Rounding to three decimals moves a value by at most half of 0.001, hence 0.0005.
    EXPECT_NEAR(std::stod(number), DataUtility::RoammingData().totalTimePlayed, 0.0005);
}

TEST_F(SaveRecoveryTest, AFloatThatIsNotFiniteIsSavedAsItsDefaultAndRefusedFromTheCloud) {
    // Turned back on after SetUp switched it off, because this test also checks messages that do
    // not report lost progress.
    Log::isShowLog = true;
    MakeScene();
    PlayerRoammingData& record = LoadAndSave();
    record.Setting().musicValue = std::nanf("");
    LogCapture log;
    ASSERT_TRUE(SaveNow(false));
    EXPECT_TRUE(log.Contains("[Data] PlayerRoammingData.03.00: not a finite number, written as its default 1.0"));
    // Compares the dumped text, so the default has to be written as a float: "1" would fail.
    EXPECT_EQ(SavedJson()["03"]["00"].dump(), "1.0");

    const auto bytes = DataUtility::ObjectToByteArray(&record);
    // Changed after the bytes were made, so the two copies differ: had the cloud copy been
    // accepted, money would be back at 100 and not 31.
    record.SetMoney(31);
    EXPECT_FALSE(DataUtility::SyncRoammingDataFromBytes(bytes));
    EXPECT_TRUE(log.Contains("[Data] The cloud copy is refused, the local record is kept"));
    EXPECT_EQ(DataUtility::RoammingData().Money(), 31);

    DataUtility::Unload();
    // The file holds the default in place of the bad float, so a new run reads 1.0 and has no
    // problem to report.
    LoadAndSave();
    EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::None);
    EXPECT_EQ(DataUtility::RoammingData().Setting().musicValue, 1.0f);
}

TEST_F(SaveRecoveryTest, AHugeOlderStageCountIsClampedToTheCampaign) {
    Log::isShowLog = true;
    MakeScene();
    // The second count is the largest signed 32-bit value, where adding one would overflow. Both
    // lie far beyond the last stage.
    for (const char* count : {"100000", "2147483647"}) {
        SCOPED_TRACE(count);
        WriteSave(std::string(R"({"unlockedMap":)") + count + "}");
        LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        PlayerRoammingData& record = DataUtility::RoammingData();
        // A generous bound that still catches a load looping over the raw count instead of the
        // clamped one.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        // Stages are numbered from 0 to LastStage inclusive, hence one more entry than LastStage.
        // Both difficulties must hold exactly this list.
        std::vector<std::int32_t> stages(MapUserRomaingData::LastStage + 1);
        for (std::size_t i = 0; i < stages.size(); ++i) stages[i] = static_cast<std::int32_t>(i);
        EXPECT_EQ(record.MapUserRomaingData().EasyMaps(), stages);
        EXPECT_EQ(record.MapUserRomaingData().NormalMaps(), stages);
        EXPECT_TRUE(log.Contains(std::string("[Map] The older stage progress ") + count + " is beyond the last stage"));
        // The next count needs a fresh load, so the queue is emptied and the record dropped. The
        // reference taken above ends with this pass.
        queue->ClearStack();
        DataUtility::Unload();
    }
}

}  // namespace
