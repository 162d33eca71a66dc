#include "game/data/DataUtility.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Localization.h"
#include "game/data/AutoSaveData.h"
#include "game/data/BaseData.h"
#include "game/data/DataSaveConstants.h"
#include "game/data/RecordServices.h"
#include "game/data/SavedRanges.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/IPlayerRecord.h"
#include "game/frame/PathObjectConstants.h"

namespace {

// Wakes the main thread of the world that saved when the writer has finished a piece of work;
// gone with its world, after which answers wait for the next collection.
class WriteNotices : public engine::WorldModule {
public:
    WriteNotices() : world_(&engine::World::Current()) {
        engine::FileWriter::Instance().SetNotify(this, [world = world_] { world->PostToMainThread(&DataUtility::CollectWrites); });
    }
    ~WriteNotices() override { engine::FileWriter::Instance().ClearNotify(this); }

private:
    engine::World* world_;
};

// What the start-up object reads in the record, on the loaded one.
class LoadedRecordView : public IPlayerRecord {
public:
    std::int32_t GraphicSetting() const override { return Record().Setting().graphicQuantity; }
    std::string AuthToken() const override { return Record().AuthToken(); }
    std::int64_t Money() const override { return Record().Money(); }
    std::int64_t Exp() const override { return Record().Exp(); }
    std::int64_t TreasureChest() const override { return Record().TreasureChest(); }
    std::int32_t MapUnlockedCurrent() const override { return Record().MapUserRomaingData().MapUnlockedCurrent(); }
    std::int64_t TimeStartGameSeconds() const override { return Record().Analytics().TimeStartGameSeconds(); }
    std::int64_t NumberShowRewardAd() const override { return Record().Analytics().NumberShowRewardAdComplete(); }
    std::int64_t NumberShowInterAd() const override { return Record().Analytics().NumberShowInterAdComplete(); }
    void SetNumberShowRewardAd(std::int64_t value) override { Record().Analytics().SetNumberShowRewardAdComplete(value); }
    void SetNumberShowInterAd(std::int64_t value) override { Record().Analytics().SetNumberShowInterAdComplete(value); }
    // A new player's opening money is no gain: it rings and flies nothing.
    std::int64_t LastMoneyChange() const override { return DataUtility::IsCreatingPlayer() ? 0 : Record().LastMoneyChange(); }
    float SoundValue() const override { return Record().Setting().SoundValue(); }
    float MusicValue() const override { return Record().Setting().MusicValue(); }
    void SetSoundValue(float value) override {
        SettingUserRoammingData& setting = Record().Setting();
        setting.SetSoundValue(value);
        setting.RequestSaveRoamingData(false);
    }
    void SetMusicValue(float value) override {
        SettingUserRoammingData& setting = Record().Setting();
        setting.SetMusicValue(value);
        setting.RequestSaveRoamingData(false);
    }

private:
    static PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
};

const bool providerInstalled = [] {
    IPlayerRecord::SetProvider([]() -> IPlayerRecord* {
        static LoadedRecordView view;
        return &view;
    });
    return true;
}();

// One save file read: the record, or why there is none.
struct ReadResult {
    enum class Status { Loaded, Missing, CannotOpen, Unparsable };
    Status status = Status::Missing;
    std::shared_ptr<PlayerRoammingData> record;
    std::string error;
    // Members that kept their constructor values, each error naming the file and the member.
    std::vector<std::string> memberErrors;
};

ReadResult ReadRecord(const std::string& path) {
    ReadResult result;
    std::string text;
    int errorNumber = 0;
    if (!engine::FileSystem::ReadAllText(path, text, &result.error, &errorNumber)) {
        if (errorNumber == ENOENT || errorNumber == ENOTDIR) result.status = ReadResult::Status::Missing;
        // No save is ever that large: it is set aside like any file that is not a save.
        else if (errorNumber == EFBIG) result.status = ReadResult::Status::Unparsable;
        else result.status = ReadResult::Status::CannotOpen;
        return result;
    }
    result.status = ReadResult::Status::Unparsable;
    try {
        engine::Json json = engine::JsonRecord::Parse(text, path);
        if (!json.is_object()) {
            result.error = path + ": not a saved record (" + engine::JsonTypeName(json) + ")";
            return result;
        }
        auto record = std::make_shared<PlayerRoammingData>();
        engine::JsonRecord::FromJsonByMember(json, *record, path, result.memberErrors);
        SavedRanges::HoldLoaded(*record, path, result.memberErrors);
        result.record = std::move(record);
        result.status = ReadResult::Status::Loaded;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

// The talents of a unit template. They are components of the unit floors above: counted by
// their registered type, so that a new player's record needs nothing from those floors.
std::size_t TalentCount(const engine::GameObject& unitTemplate) {
    const engine::TypeInfo* talent = engine::TypeRegistry::Find("Talent");
    if (!talent) return 0;
    std::size_t count = 0;
    for (const auto& component : unitTemplate.components())
        if (const engine::TypeInfo* type = component ? component->GetTypeInfo() : nullptr; type && type->IsA(talent)) ++count;
    return count;
}

// "money" out of "<file>: money: expected a number, found a text".
std::string MemberPath(const std::string& error, const std::string& file) {
    std::string rest = error.rfind(file + ": ", 0) == 0 ? error.substr(file.size() + 2) : error;
    return rest.substr(0, rest.find(": "));
}

// A name next to `path` that no file has yet.
std::string FreeName(const std::string& path, const std::string& suffix) {
    std::string candidate = path + suffix;
    for (int n = 1; engine::FileSystem::Exists(candidate); ++n) candidate = path + suffix + "-" + std::to_string(n);
    return candidate;
}

// Play time at millisecond resolution, so that the file holds a short decimal ("12.35", not
// the widened float steps "0.01666666753590107"); the record keeps the exact sum.
double PlayTimeForFile(double seconds) {
    if (!std::isfinite(seconds)) return 0.0;
    return std::round(seconds * 1000.0) / 1000.0;
}

// The record as the file holds it; what could not be written as it is goes to `problems`.
engine::Json FileJson(const PlayerRoammingData& record, std::vector<std::string>* problems) {
    std::vector<std::string> ignored;
    engine::Json json = engine::JsonRecord::ToJson(record, problems ? problems : &ignored);
    json["totalTimePlayed"] = PlayTimeForFile(record.totalTimePlayed);
    return json;
}

// The save text as the log shows it: the player id is the server's auth token.
std::string MaskedForLog(engine::Json json) {
    if (auto it = json.find("playerId"); it != json.end() && !it->is_null()) *it = "***";
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace

std::string DataUtility::RoammingDataPath() {
    return engine::FileSystem::Combine(engine::FileSystem::DataFolder(), FileName);
}

PlayerRoammingData& DataUtility::RoammingData() {
    if (playerRoammingData) return *playerRoammingData;
    std::shared_ptr<PlayerRoammingData> loaded = LoadFromDisk();
    // A new player is stored by CreateNewPlayer itself, before its setters post their events.
    if (!loaded) loaded = CreateNewPlayer();
    playerRoammingData = loaded;
    lastMoneyAvailable = loaded->money;
    loaded->RefreshData();
    RequestSaveRoamingData(true);
    return *loaded;
}

std::shared_ptr<PlayerRoammingData> DataUtility::LoadFromDisk() {
    const std::string path = RoammingDataPath();
    // A write cut short by a crash leaves its temporary file behind.
    for (const std::string& stale : engine::FileSystem::RemoveStaleTemporaries(engine::FileSystem::DataFolder()))
        Log::Info("[Data] Removed the temporary file of an unfinished write: " + stale);
    ReadResult read = ReadRecord(path);
    switch (read.status) {
    case ReadResult::Status::Missing:
        // Only a crash between setting aside an unreadable file and the next save leaves a
        // backup without its file: that backup is the player's progress.
        if (engine::FileSystem::Exists(BackupPath())) return LoadBackup();
        return nullptr;
    case ReadResult::Status::CannotOpen:
        loadProblem = LoadProblem::CannotOpen;
        HoldSaving(read.error);
        return nullptr;
    case ReadResult::Status::Loaded:
        if (read.memberErrors.empty()) {
            Log::Info("Loaded RoammingData path " + path);
            return read.record;
        }
        for (const std::string& error : read.memberErrors) {
            Log::Alert("[Data] A saved value cannot be read and is reset: " + error);
            resetMembers.push_back(MemberPath(error, path));
        }
        loadProblem = LoadProblem::ResetMembers;
        // The next save replaces the file, so its original is kept once.
        damagedFilePath = FreeName(path, ".damaged");
        if (std::string copyError; !engine::FileSystem::CopyAtomic(path, damagedFilePath, &copyError)) {
            Log::Alert("[Data] The original save file cannot be kept aside: " + copyError);
            damagedFilePath.clear();
            HoldSaving(copyError);
        } else {
            Log::Alert("[Data] The rest of the save file is loaded; the original file is kept as " + damagedFilePath);
        }
        return read.record;
    case ReadResult::Status::Unparsable: break;
    }
    Log::Alert("[Data] The save file cannot be read: " + read.error);
    // Kept aside, never overwritten: the next save would otherwise replace it and its backup.
    damagedFilePath = FreeName(path, ".damaged");
    if (std::string moveError; !engine::FileSystem::Move(path, damagedFilePath, &moveError)) {
        Log::Alert("[Data] The unreadable save file cannot be moved aside: " + moveError);
        damagedFilePath = path;
        loadProblem = LoadProblem::CannotOpen;
        HoldSaving(moveError);
        return nullptr;
    }
    Log::Alert("[Data] The unreadable save file is kept as " + damagedFilePath);
    return LoadBackup();
}

std::shared_ptr<PlayerRoammingData> DataUtility::LoadBackup() {
    const std::string backup = BackupPath();
    ReadResult read = ReadRecord(backup);
    switch (read.status) {
    case ReadResult::Status::Missing:
        Log::Alert("[Data] There is no backup: a new player starts");
        loadProblem = LoadProblem::StartedNewPlayer;
        return nullptr;
    case ReadResult::Status::CannotOpen:
        // The next save's backup step would replace it unread.
        loadProblem = LoadProblem::CannotOpen;
        HoldSaving(read.error);
        return nullptr;
    case ReadResult::Status::Loaded:
        for (const std::string& error : read.memberErrors) {
            Log::Alert("[Data] A value of the backup cannot be read and is reset: " + error);
            resetMembers.push_back(MemberPath(error, backup));
        }
        Log::Alert("[Data] The progress is restored from the backup " + backup);
        Log::Info("Loaded RoammingData path " + backup);
        loadProblem = LoadProblem::RestoredBackup;
        return read.record;
    case ReadResult::Status::Unparsable: break;
    }
    Log::Alert("[Data] The backup cannot be read either: " + read.error);
    damagedBackupPath = FreeName(backup, ".damaged");
    if (std::string moveError; !engine::FileSystem::Move(backup, damagedBackupPath, &moveError)) {
        Log::Alert("[Data] The unreadable backup cannot be moved aside: " + moveError);
        damagedBackupPath.clear();
        loadProblem = LoadProblem::CannotOpen;
        HoldSaving(moveError);
        return nullptr;
    }
    Log::Alert("[Data] The unreadable backup is kept as " + damagedBackupPath + "; a new player starts");
    loadProblem = LoadProblem::StartedNewPlayer;
    return nullptr;
}

void DataUtility::HoldSaving(const std::string& reason) {
    savingHeld = true;
    openError = reason;
    Log::Alert("[Data] The save file is left as it is and nothing of this run will be saved: " + reason +
               ". Start the game again once the file can be read.");
}

namespace {

// The notice in the player's language; the English text when the language table lacks the term
// (a run with no tables loaded must still say what happened).
template <class... Args>
std::string NoticeText(const std::string& term, const char* english, const Args&... args) {
    if (engine::Localization::HasTerm(term)) return GameLocalize::GetTextFormat(term, args...);
    return GameLocalize::StringFormat(english, args...);
}

}  // namespace

std::optional<DataUtility::SaveFileNotice> DataUtility::TakeSaveFileNotice() {
    if (noticeTaken || loadProblem == LoadProblem::None) return std::nullopt;
    noticeTaken = true;
    SaveFileNotice notice;
    switch (loadProblem) {
    case LoadProblem::RestoredBackup:
        notice.title = NoticeText("ui/save_damaged_title", "Save file damaged");
        notice.message =
            damagedFilePath.empty()
                ? NoticeText("ui/save_restored_missing",
                             "Your save file was missing, so your progress was restored from its backup {0}.", BackupPath())
                : NoticeText("ui/save_restored_damaged",
                             "Your save file could not be read, so your progress was restored from its backup. The damaged "
                             "file is kept as {0}.",
                             damagedFilePath);
        break;
    case LoadProblem::StartedNewPlayer:
        notice.title = NoticeText("ui/save_damaged_title", "Save file damaged");
        notice.message =
            damagedBackupPath.empty()
                ? NoticeText("ui/save_new_player",
                             "Your save file could not be read and no backup could be used, so a new game has started. The "
                             "damaged file is kept as {0}.",
                             damagedFilePath)
                : NoticeText("ui/save_new_player_backup",
                             "Your save file could not be read and no backup could be used, so a new game has started. The "
                             "damaged file is kept as {0} and its backup as {1}.",
                             damagedFilePath, damagedBackupPath);
        break;
    case LoadProblem::ResetMembers: {
        std::string members;
        for (const std::string& m : resetMembers) {
            if (!members.empty()) members += ", ";
            members += m;
        }
        notice.title = NoticeText("ui/save_partly_damaged_title", "Save file partly damaged");
        notice.message =
            damagedFilePath.empty()
                ? NoticeText("ui/save_reset_members_held",
                             "Some values of your save file could not be read and were reset ({0}). The file is left as it "
                             "is, and nothing will be saved until the game is started again.",
                             members)
                : NoticeText("ui/save_reset_members_kept",
                             "Some values of your save file could not be read and were reset ({0}). The original file is "
                             "kept as {1}.",
                             members, damagedFilePath);
        break;
    }
    case LoadProblem::CannotOpen:
        notice.title = NoticeText("ui/save_cannot_open_title", "Save file cannot be opened");
        notice.message = NoticeText("ui/save_cannot_open",
                                    "Your save file cannot be opened ({0}). It is left as it is, and nothing will be saved "
                                    "until the game is started again.",
                                    openError);
        break;
    case LoadProblem::None: break;
    }
    return notice;
}

std::string DataUtility::UnsavedProgressAtQuit() {
    FinishWrites();
    if (saveFailing) return "the last save failed (" + lastWriteError + "): progress since the last good save is lost";
    if (savingHeld && playerRoammingData)
        return "nothing of this run was saved: the save file could not be opened (" + openError + ")";
    return {};
}

std::shared_ptr<PlayerRoammingData> DataUtility::CreateNewPlayer() {
    auto record = std::make_shared<PlayerRoammingData>();
    playerRoammingData = record;
    creatingPlayer = true;
    struct Made {
        ~Made() { creatingPlayer = false; }
    } made;
    record->SetPlayerName("玩家");
    record->SetMoney(100);
    record->SetExp(0);
    record->talentPoint = 0;
    record->magicBookQtt = std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0};
    record->lastUnitsReleased.emplace();
    record->claimedAchievementRewards.emplace();
    record->unlockedAchievements.emplace();
    PlayerRoammingData::UnitList units;
    for (const char* name : DEFAULT_PLAYER_UNITS) {
        auto unit = std::make_shared<UnitRoammingData>();
        unit->prefabName = name;
        unit->isUnlocked = std::find_if(DEFAULT_UNLOCKED_UNITS.begin(), DEFAULT_UNLOCKED_UNITS.end(), [&](const char* n) {
                               return std::string_view(n) == name;
                           }) != DEFAULT_UNLOCKED_UNITS.end();
        std::size_t talents = 0;
        const std::string templatePath = PathObjectConstants::GetUnit(name);
        if (engine::GameObject* unitTemplate = BaseData::Instance().GetDataFromResources<engine::GameObject>(templatePath, true))
            talents = TalentCount(*unitTemplate);
        else
            Log::Error("[Data] Missing unit template \"" + templatePath + "\": the unit starts with no talents");
        unit->talentLevels = std::vector<std::int32_t>(talents, 0);
        units.push_back(std::move(unit));
    }
    record->units = std::move(units);
    return record;
}

void DataUtility::RequestSaveRoamingData(bool canSaveCloud) {
    if (!playerRoammingData) {
        Log::Error("[Data] Save data null");
        return;
    }
    RequestSaveRecord(playerRoammingData.get(), canSaveCloud);
}

void DataUtility::RequestSaveRecord(ISaveRoamingData* record, bool canSaveCloud) {
    AutoSaveData* queue = AutoSaveData::Instance();
    if (!queue) return;
    // The queue keeps a record alive; one that is not shared (a test's own) stands for the
    // loaded record, which is what every save writes anyway.
    std::shared_ptr<ISaveRoamingData> kept = record ? record->weak_from_this().lock() : nullptr;
    if (!kept) kept = playerRoammingData;
    if (!kept) {
        Log::Error("[Data] Save data null");
        return;
    }
    queue->AddStack(DataSaveConstants::UserData, std::move(kept), canSaveCloud);
}

std::string DataUtility::WriteFile(const std::string& path, const std::string& json) {
    std::string error;
    // Keep the file being replaced.
    if (engine::FileSystem::Exists(path) && !engine::FileSystem::CopyAtomic(path, path + ".bak", &error))
        return "the backup cannot be made: " + error;
    if (!engine::FileSystem::WriteAllTextAtomic(path, json, &error)) return error.empty() ? "unknown error" : error;
    return {};
}

void DataUtility::OnWritten(const std::string& error, const std::string& savedLog) {
    if (error.empty()) {
        if (saveFailing) Log::Alert("[Data] The save file can be written again");
        saveFailing = false;
        lastWriteError.clear();
        if (!savedLog.empty()) Log::Info(savedLog);
        return;
    }
    if (!saveFailing) Log::Alert("[Data] The save file cannot be written, will try again: " + error);
    saveFailing = true;
    lastWriteError = error;
    // The queue's next tick writes the record as it is then; the cloud copy, if one was asked
    // for, went when the failed write was handed over.
    if (playerRoammingData) RequestSaveRoamingData(false);
}

void DataUtility::CollectWrites() { engine::FileWriter::Instance().Collect(); }

void DataUtility::FinishWrites() { engine::FileWriter::Instance().Finish(); }

bool DataUtility::SaveRoammingData(bool canSaveCloud) {
    if (!playerRoammingData) {
        Log::Error("[Data] Save data null");
        return false;
    }
    PlayerRoammingData& record = *playerRoammingData;
    const double now = engine::Time::time();
    record.totalTimePlayed += now - lastTimeSavedLocal;
    lastTimeSavedLocal = now;

    // The coin sound and effect come with the change itself (UpdateMoney); the save only says it.
    const std::int32_t difference = record.money - lastMoneyAvailable;
    if (difference != 0) Log::Info("<color=#ff00ff>Money is changed</color> " + std::to_string(difference));
    lastMoneyAvailable = record.money;

    if (savingHeld) return false;
    // The frame only takes a copy of the record (a few microseconds); the JSON text and the disk
    // work (backup, write, sync, rename) are the writer thread's. A newer save replaces one that
    // has not started, and the answer comes back through the main-thread queue.
    auto snapshot = std::make_shared<PlayerRoammingData>();
    engine::CloneContext clone;
    engine::CopyValue(record, *snapshot, clone);
    engine::World::Current().Attachment<WriteNotices>();
    std::string savedLog;
    if (Log::isShowLog) savedLog = "<b>Local PlayerRoammingData is Saved!</b>\n" + MaskedForLog(FileJson(record, nullptr));
    auto problems = std::make_shared<std::vector<std::string>>();
    const std::string path = RoammingDataPath();
    engine::FileWriter::Instance().Submit(
        path,
        [path, snapshot, problems] {
            const engine::Json json = FileJson(*snapshot, problems.get());
            return WriteFile(path, json.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
        },
        [savedLog = std::move(savedLog), problems](const std::string& error) {
            for (const std::string& problem : *problems) Log::Error("[Data] " + problem);
            OnWritten(error, savedLog);
        });
    if (ICloudSave* cloud = ICloudSave::Current(); canSaveCloud && cloud && cloud->CanWrite())
        cloud->Write(ObjectToByteArray(&record));
    return true;
}

void DataUtility::SyncRoammingData(std::shared_ptr<PlayerRoammingData> data) {
    playerRoammingData = std::move(data);
    if (playerRoammingData) playerRoammingData->RefreshData();
    RequestSaveRoamingData(true);
    Log::Info("Synced player roamming data.");
}

bool DataUtility::SyncRoammingDataFromBytes(const std::vector<std::uint8_t>& bytes) {
    std::shared_ptr<PlayerRoammingData> data;
    try {
        data = ByteArrayToObject<PlayerRoammingData>(bytes);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Data] The cloud copy is refused, the local record is kept: ") + e.what());
        return false;
    }
    if (!data) {
        Log::Error("[Data] The cloud copy is empty, the local record is kept");
        return false;
    }
    std::vector<std::string> heldValues;
    SavedRanges::HoldLoaded(*data, "the cloud copy", heldValues);
    for (const std::string& held : heldValues) Log::Alert("[Data] A value of the cloud copy is out of range: " + held);
    SyncRoammingData(std::move(data));
    return true;
}

void DataUtility::ClearData() {
    // A write still on its way would bring the file back.
    FinishWrites();
    const std::string path = RoammingDataPath();
    if (engine::FileSystem::Exists(path)) {
        std::string error;
        if (!engine::FileSystem::Delete(path, &error)) {
            Log::Alert("[Data] The save file cannot be deleted, the player is kept: " + error);
        } else {
            // The backup would otherwise bring the old player back after an unreadable file.
            if (!engine::FileSystem::Delete(BackupPath(), &error))
                Log::Alert("[Data] The backup of the save file cannot be deleted: " + error);
            // The file this run could not open is gone: there is nothing left to protect.
            savingHeld = false;
            CreateNewPlayer();
            playerRoammingData->RefreshData();
            RequestSaveRoamingData(true);
            Log::Info("<b>PlayerRoammingData is Clean!</b>");
        }
    }
    engine::PlayerPrefs::DeleteAll();
}

void DataUtility::Unload() {
    // What is being written belongs to the record that goes.
    FinishWrites();
    playerRoammingData.reset();
    lastMoneyAvailable = 0;
    lastTimeSavedLocal = 0.0;
    loadProblem = LoadProblem::None;
    damagedFilePath.clear();
    damagedBackupPath.clear();
    resetMembers.clear();
    openError.clear();
    savingHeld = false;
    noticeTaken = false;
    saveFailing = false;
    lastWriteError.clear();
}
