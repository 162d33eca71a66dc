#include "game/online/LocalGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "engine/time/DateTime.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/GameServicesWrapper.h"

namespace {

const bool localServicesInstalled = [] {
    IGameServices::Install(&LocalGameServices::Shared());
    return true;
}();

// Every answer comes on a later frame, as a platform's would; with no world running there is no
// later frame, so it comes at once.
void Later(std::function<void()> answer) {
    if (engine::World* world = engine::World::CurrentOrNull())
        world->PostToMainThread(std::move(answer));
    else
        answer();
}

// Collects the writer's answers each frame until it has nothing left, so a cloud write is
// answered even in a world where the record itself was never saved.
void CollectWriterAnswers() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    const bool idle = engine::FileWriter::Instance().Idle();
    engine::FileWriter::Instance().Collect();
    if (!idle) world->PostToMainThread(&CollectWriterAnswers);
}

std::string DataFile(const char* name) {
    return engine::FileSystem::Combine(engine::FileSystem::DataFolder(), name);
}

// A JSON object file of the data folder; an empty object when it is missing. A damaged file is
// reported and read as empty: only the local copy of boards or achievements is at stake.
nlohmann::json ReadObjectFile(const std::string& path) {
    std::string text;
    std::string error;
    int errorNumber = 0;
    if (!engine::FileSystem::ReadAllText(path, text, &error, &errorNumber)) {
        if (errorNumber != ENOENT) Log::Error("[GameServices] " + path + " cannot be read: " + error);
        return nlohmann::json::object();
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("[GameServices] " + path + " is not a JSON object; it is written anew");
        return nlohmann::json::object();
    }
    return json;
}

void WriteObjectFile(const std::string& path, const nlohmann::json& json) {
    engine::FileWriter::Instance().Submit(
        path,
        [path, text = json.dump(1)] {
            std::string error;
            engine::FileSystem::WriteAllTextAtomic(path, text, &error);
            return error;
        },
        [path](const std::string& error) {
            if (!error.empty()) Log::Error("[GameServices] " + path + " not written: " + error);
        });
}

// The boards and the achievements as last written: a read of the file could miss a write that
// the writer thread has not finished. Read again when the data folder changes.
struct CachedFile {
    std::string path;
    nlohmann::json json;
};

nlohmann::json& Cached(CachedFile& cache, const char* name) {
    const std::string path = DataFile(name);
    if (cache.path != path) {
        cache.path = path;
        cache.json = ReadObjectFile(path);
    }
    return cache.json;
}

CachedFile& BoardsCache() {
    static CachedFile cache;
    return cache;
}

CachedFile& AchievementsCache() {
    static CachedFile cache;
    return cache;
}

// A saved game's name is the game's own constant; still, only a plain file name may become a path.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The account's id, made once and kept with the account's saved games so that every data folder
// sharing the cloud folder signs in as the same user. Not game chance: the seeded random source
// plays no part.
std::string AccountId(const std::string& cloudFolder) {
    const std::string path = engine::FileSystem::Combine(cloudFolder, LocalGameServices::kProfileFile);
    nlohmann::json profile = ReadObjectFile(path);
    if (auto it = profile.find("id"); it != profile.end() && it->is_string() && !it->get<std::string>().empty())
        return it->get<std::string>();
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    char id[40];
    unsigned b[16];
    for (unsigned& v : b) v = byte(device);
    b[6] = (b[6] & 0x0fu) | 0x40u;  // a version-4 UUID
    b[8] = (b[8] & 0x3fu) | 0x80u;
    std::snprintf(id, sizeof id, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    profile["id"] = id;
    std::string error;
    if (!engine::FileSystem::CreateDirectories(cloudFolder, &error) ||
        !engine::FileSystem::WriteAllTextAtomic(path, profile.dump(1), &error))
        Log::Error("[GameServices] The account file " + path + " cannot be written (the id is new each run): " + error);
    return id;
}

}  // namespace

LocalGameServices& LocalGameServices::Shared() {
    static LocalGameServices services;
    return services;
}

std::string LocalGameServices::SystemUserName() {
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "Player";
}

std::string LocalGameServices::CloudFolder() {
    GameSetup* setup = GameSetup::Instance();
    if (setup && !setup->cloudDir.empty()) return setup->cloudDir;
    return DataFile("cloud");
}

std::string LocalGameServices::SavedGamePath(const std::string& name) {
    return engine::FileSystem::Combine(CloudFolder(), name);
}

void LocalGameServices::Activate() {
    if (activated_) return;
    activated_ = true;
    Log::Info("[GameServices] Local game services of this computer: no platform account, the cloud copy is the folder " +
              CloudFolder());
    GameSetup* setup = GameSetup::Instance();
    if (!setup || setup->signInAutomatically)
        Authenticate();
    else
        Log::Info("[GameServices] Automatic sign-in is off in the settings");
}

void LocalGameServices::Authenticate() {
    if (signingIn_) return;
    signingIn_ = true;
    Later([this] { SignIn(); });
}

void LocalGameServices::SignIn() {
    if (!signingIn_) return;  // reset meanwhile
    signingIn_ = false;
    userName_ = SystemUserName();
    userId_ = AccountId(CloudFolder());
    signedIn_ = true;
    signInSucceeded.Raise();
}

void LocalGameServices::ReportScore(const std::string& board, std::int64_t score) {
    nlohmann::json& boards = Cached(BoardsCache(), kBoardsFile);
    auto it = boards.find(board);
    // A board keeps the player's best: the story boards count minutes, the fewer the better.
    const bool fewerIsBetter = board == GameServicesWrapper::kChapter1Board || board == GameServicesWrapper::kChapter2Board;
    if (it != boards.end() && it->is_number_integer()) {
        const std::int64_t kept = it->get<std::int64_t>();
        if (fewerIsBetter ? kept <= score : kept >= score) return;
    }
    boards[board] = score;
    WriteObjectFile(BoardsCache().path, boards);
}

std::map<std::string, std::int64_t> LocalGameServices::Boards() {
    std::map<std::string, std::int64_t> out;
    for (const auto& [name, value] : Cached(BoardsCache(), kBoardsFile).items())
        if (value.is_number_integer()) out[name] = value.get<std::int64_t>();
    return out;
}

void LocalGameServices::LoadScore(const std::string& board, std::function<void(std::optional<std::int64_t>)> done) {
    std::optional<std::int64_t> score;
    const auto boards = Boards();
    if (auto it = boards.find(board); it != boards.end()) score = it->second;
    Later([done = std::move(done), score] { done(score); });
}

void LocalGameServices::ShowLeaderboardUI() {
    if (ILeaderboardScreen* screen = ILeaderboardScreen::Current())
        screen->ShowLeaderboards();
    else
        Log::Info("[GameServices] No leaderboard screen in this scene");
}

void LocalGameServices::UnlockAchievement(const std::string& id) {
    nlohmann::json& unlocked = Cached(AchievementsCache(), kAchievementsFile);
    if (unlocked.contains(id)) return;
    unlocked[id] = engine::DateTime::UtcNow().ToString("o");
    WriteObjectFile(AchievementsCache().path, unlocked);
}

std::map<std::string, std::string> LocalGameServices::Achievements() {
    std::map<std::string, std::string> out;
    for (const auto& [id, when] : Cached(AchievementsCache(), kAchievementsFile).items())
        out[id] = when.is_string() ? when.get<std::string>() : std::string();
    return out;
}

void LocalGameServices::OpenSavedGame(
    const std::string& name, std::function<void(const std::string& error, std::shared_ptr<SavedGameHandle>)> done) {
    std::string error;
    std::shared_ptr<SavedGameHandle> handle;
    if (!signedIn_)
        error = "not signed in";
    else if (!PlainFileName(name))
        error = "\"" + name + "\" is not a saved game's name";
    else if (!engine::FileSystem::CreateDirectories(CloudFolder(), &error))
        error = "the cloud folder " + CloudFolder() + " cannot be made: " + error;
    else
        handle = std::make_shared<SavedGameHandle>(name);
    Later([done = std::move(done), error, handle] { done(error, handle); });
}

void LocalGameServices::ReadSavedGame(const std::shared_ptr<SavedGameHandle>& handle,
                                      std::function<void(const std::string& error, std::vector<std::uint8_t>)> done) {
    std::string error;
    std::vector<std::uint8_t> bytes;
    if (!handle || !handle->IsOpen()) {
        error = "the saved game is not open";
    } else {
        const std::string path = SavedGamePath(handle->Name());
        std::string text;
        int errorNumber = 0;
        // No file yet is a saved game with no data.
        if (engine::FileSystem::ReadAllText(path, text, &error, &errorNumber))
            bytes.assign(text.begin(), text.end());
        else if (errorNumber == ENOENT)
            error.clear();
        else
            error = path + ": " + error;
    }
    Later([done = std::move(done), error, bytes = std::move(bytes)]() mutable { done(error, std::move(bytes)); });
}

void LocalGameServices::WriteSavedGame(const std::shared_ptr<SavedGameHandle>& handle, std::vector<std::uint8_t> bytes,
                                       std::function<void(const std::string& error)> done) {
    if (!handle || !handle->IsOpen()) {
        Later([done = std::move(done)] { done("the saved game is not open"); });
        return;
    }
    const std::string path = SavedGamePath(handle->Name());
    // A key of its own: the writer drops waiting work for newer work of the same key, and this
    // write's caller waits for its answer.
    static std::uint64_t writes = 0;
    engine::FileWriter::Instance().Submit(
        path + "#" + std::to_string(++writes),
        [path, text = std::string(bytes.begin(), bytes.end())] {
            std::string error;
            if (!engine::FileSystem::WriteAllTextAtomic(path, text, &error)) return path + ": " + error;
            return std::string();
        },
        [done = std::move(done)](const std::string& error) { done(error); });
    if (engine::World* world = engine::World::CurrentOrNull()) world->PostToMainThread(&CollectWriterAnswers);
}

void LocalGameServices::DeleteSavedGame(const std::shared_ptr<SavedGameHandle>& handle) {
    if (!handle) return;
    std::string error;
    if (!engine::FileSystem::Delete(SavedGamePath(handle->Name()), &error))
        Log::Error("[GameServices] The saved game cannot be deleted: " + error);
    handle->Close();
}

void LocalGameServices::Reset() {
    // A test's data folder may come back under the same name.
    BoardsCache().path.clear();
    AchievementsCache().path.clear();
    activated_ = false;
    signedIn_ = false;
    signingIn_ = false;
    userName_.clear();
    userId_.clear();
}
