#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// The bridge to the platform's game services (sign-in, leaderboards, achievements, the cloud
// saved game); kept across scene loads.
class GameServicesWrapper : public engine::Component {
    HELLAS_COMPONENT(GameServicesWrapper)
public:
    static GameServicesWrapper* Instance();
    // Nothing happens while the game services are not initialised.
    static void WriteSavedGame(const std::vector<std::uint8_t>& data, std::function<void(bool)> callback);
    static bool IsInitialized() { return false; }
    // True when a complete quest's platform achievement was newly unlocked. There are no platform
    // achievements on this machine, so nothing is ever unlocked.
    bool UnlockAchievementIfNeeded(bool questComplete, const std::string& identifier) const;

    // Leaderboards of the local player, in "<data folder>/leaderboards.json": each board keeps
    // the last score reported to it (whether higher or lower is better is the board's own
    // setting on a real platform). Scores of 0 or less are not reported.
    static void ReportLeaderboardScore(const std::string& leaderboard, std::int64_t score);
    // The player's score on that board; none when nothing was ever reported there.
    static std::optional<std::int64_t> LeaderboardScore(const std::string& leaderboard);

    // The record's best endless score in nights; setting it also reports it to the endless board.
    // Neither asks for a save.
    static std::int32_t BestScoreHellMode();
    static void SetBestScoreHellMode(std::int32_t nights);
    static constexpr const char* kEndlessBoard = "Endless Nights Survived";
    // The record's best Olympus score in coins; setting it also reports it to the Olympus board.
    static std::int32_t BestScoreGodMode();
    static void SetBestScoreGodMode(std::int32_t coins);
    static constexpr const char* kOlympusBoard = "Challenge of Olympus";

private:
    static inline engine::Handle<GameServicesWrapper> _instance;
};
