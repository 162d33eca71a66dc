#include "game/online/GameServicesWrapper.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "game/data/DataUtility.h"
#include "game/data/RecordServices.h"
#include "game/frame/Log.h"

HELLAS_REGISTER_COMPONENT(GameServicesWrapper, engine::Component)

namespace {

// The saved record's cloud copy is the platform's saved game.
class CloudSavedGame : public ICloudSave {
public:
    bool CanWrite() const override { return GameServicesWrapper::IsInitialized(); }
    void Write(const std::vector<std::uint8_t>& bytes) override { GameServicesWrapper::WriteSavedGame(bytes, nullptr); }
};

const bool cloudSaveInstalled = ICloudSave::InstallStatic<CloudSavedGame>();

}  // namespace

GameServicesWrapper* GameServicesWrapper::Instance() {
    if (!_instance) {
        engine::World* world = engine::World::CurrentOrNull();
        _instance.Reset(world ? world->FindObjectOfType<GameServicesWrapper>() : nullptr);
    }
    return _instance.Get();
}

bool GameServicesWrapper::UnlockAchievementIfNeeded(bool, const std::string&) const { return false; }

void GameServicesWrapper::WriteSavedGame(const std::vector<std::uint8_t>&, std::function<void(bool)>) {
    // No platform game services are linked into this build: they are never initialised, so
    // there is no cloud saved game to write and, as on a device that is not signed in, nothing
    // is reported.
}

namespace {

// The boards of the current data folder; read again when the folder changes (tests, --data-dir).
struct LocalBoards {
    std::string folder;
    std::map<std::string, std::int64_t> best;  // by board
};

LocalBoards& Boards() {
    static LocalBoards boards;
    const std::string folder = engine::FileSystem::DataFolder();
    if (boards.folder == folder) return boards;
    boards.folder = folder;
    boards.best.clear();
    const std::string path = engine::FileSystem::Combine(folder, "leaderboards.json");
    std::string text;
    if (!engine::FileSystem::Exists(path) || !engine::FileSystem::ReadAllText(path, text)) return boards;
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        for (const auto& [name, value] : json.items())
            if (value.is_number_integer()) boards.best[name] = value.get<std::int64_t>();
    } catch (const std::exception& e) {
        // Only the local copy of the boards is lost; the next report writes a fresh file.
        Log::Error("[GameServices] Leaderboards file " + path + " cannot be read: " + e.what());
    }
    return boards;
}

}  // namespace

void GameServicesWrapper::ReportLeaderboardScore(const std::string& leaderboard, std::int64_t score) {
    if (leaderboard.empty() || score <= 0) return;
    Log::Info("[GameServices] Report score " + std::to_string(score) + " to leaderboard " + leaderboard);
    LocalBoards& boards = Boards();
    auto it = boards.best.find(leaderboard);
    if (it != boards.best.end() && it->second == score) return;
    boards.best[leaderboard] = score;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, value] : boards.best) json[name] = value;
    const std::string path = engine::FileSystem::Combine(boards.folder, "leaderboards.json");
    engine::FileWriter::Instance().Submit(
        path,
        [path, text = json.dump(1)] {
            std::string error;
            engine::FileSystem::WriteAllTextAtomic(path, text, &error);
            return error;
        },
        [path](const std::string& error) {
            if (!error.empty()) Log::Error("[GameServices] Leaderboards file " + path + " not written: " + error);
        });
}

std::optional<std::int64_t> GameServicesWrapper::LeaderboardScore(const std::string& leaderboard) {
    const LocalBoards& boards = Boards();
    auto it = boards.best.find(leaderboard);
    if (it == boards.best.end()) return std::nullopt;
    return it->second;
}

std::int32_t GameServicesWrapper::BestScoreHellMode() {
    return DataUtility::RoammingData().MapUserRomaingData().BestScoreHellMode();
}

void GameServicesWrapper::SetBestScoreHellMode(std::int32_t nights) {
    DataUtility::RoammingData().MapUserRomaingData().SetBestScoreHellMode(nights);
    ReportLeaderboardScore(kEndlessBoard, nights);
}

std::int32_t GameServicesWrapper::BestScoreGodMode() {
    return DataUtility::RoammingData().MapUserRomaingData().BestScoreOlumpusMode();
}

void GameServicesWrapper::SetBestScoreGodMode(std::int32_t coins) {
    DataUtility::RoammingData().MapUserRomaingData().SetBestScoreOlumpusMode(coins);
    ReportLeaderboardScore(kOlympusBoard, coins);
}
