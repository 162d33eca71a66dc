#pragma once
#include <cstdint>
#include <string>

// Plays one battle headless (a campaign stage, an Olympus stage or an endless run) from the
// opening of the battle scene to its end, with a simple player on the player's side, and reports
// how it went.
namespace hellas::sim {

enum class PlayerKind { Scripted, Idle };
enum class Mode { Campaign, Olympus, Hell };

struct RunOptions {
    Mode mode = Mode::Campaign;
    int stage = 1;             // campaign and Olympus stages count from 1; the endless run's first night
    int difficulty = 1;  // 0 easy, 1 normal, 2 hard
    std::uint32_t seed = 1;
    PlayerKind player = PlayerKind::Scripted;
    float speed = 1.0f;        // the time scale the battle runs at
    float maxSeconds = 900.0f; // of game time; the run is a timeout after it
    bool unlockAll = false;
    bool log = false;          // warnings and the information log too; errors always
    std::string screenshot;    // a PNG of the battle as the window would show it, when set
    float screenshotAt = 40.0f; // seconds of game time (or the end, when it comes first)
    bool drawAll = false;      // draw every frame, not only the one the screenshot shows
    std::string resources;     // empty: found beside the executable, as the game does
    std::string executable;
};

struct RunResult {
    // "won", "lost", "ended" (an Olympus result), "timeout", or "error"
    std::string outcome = "timeout";
    std::string error;
    int stars = 0;
    double battleSeconds = 0.0;
    long long frames = 0;
    double meanStepMs = 0.0;
    double p99StepMs = 0.0;
    std::uint64_t stateHash = 0;
    int coins = 0;   // picked up in an Olympus battle
    int nights = 0;  // survived in an endless run
    bool screenshotWritten = false;
    std::string screenshotError;  // why the picture was not written
};

RunResult RunStage(const RunOptions& options);

// "won 3 stars in 95.2 s ..." on one line, or one JSON object.
std::string FormatText(const RunOptions& options, const RunResult& result);
std::string FormatJson(const RunOptions& options, const RunResult& result);

}  // namespace hellas::sim
