#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    bool talentsAtCap = false;  // every talent of every troop kind at its highest level
    bool log = false;          // warnings and the information log too; errors always
    std::string screenshot;    // a PNG of the battle as the window would show it, when set
    float screenshotAt = 40.0f; // seconds of game time (or the end, when it comes first)
    bool drawAll = false;      // draw every frame, not only the one the screenshot shows
    bool drawMemory = false;   // the resident memory after each minute of game time (with drawAll, drawing too)
    std::string resources;     // empty: found beside the executable, as the game does
    std::string executable;
    std::string dataDir;       // kept across runs when set; else a fresh temporary one, removed after
    int tries = 5;             // a campaign played in order gives up a stage lost this many times
    int lastStage = 0;         // a campaign played in order stops after this stage; 0 plays every one
    bool spend = false;        // a campaign played in order spends coins and experience between battles
    bool inOrder = false;      // the battle is one of a campaign played in order ...
    std::uint32_t campaignSeed = 0;  // ... which began with this seed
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
    std::vector<double> residentMb;  // with drawMemory: after each whole minute of game time
    std::vector<double> heapMb;      // with drawMemory: what the heap held then (0: not known)
    // "castle fallen", "fortress fallen", "time up", "budget collected" or "" (none came)
    std::string reason;
    int coinsPaid = 0;  // into the player's record by the battle
    int expPaid = 0;
    std::array<std::map<std::string, int>, 2> ordered;  // troops built by the player, by the enemy
    std::string upgrades;  // the profile after the battle, one JSON object
    int attempt = 1;       // of the stage, in a campaign played in order
    // Food in the player's castle, looked at twice a second: the median and the most over the
    // battle, and the price of ten of the dearest troops the player can order.
    int foodBankedMedian = 0;
    int foodBankedWorst = 0;
    int tenDearest = 0;
    // The most of its fortress's hit points the player had lost at any moment, 0 to 1: how hard
    // pressed it was, whatever the battle's length.
    double fortressLost = 0.0;
    double totalTimePlayed = 0.0;  // the record's, after the battle
};

RunResult RunStage(const RunOptions& options);

// Plays the campaign in order on options.difficulty from a fresh profile (or the one in
// options.dataDir), carrying the record from battle to battle, retrying a lost stage up to
// options.tries times and, when options.spend is on, spending coins and experience after each
// battle (SpendLikeAPlayer). Each battle is handed
// to `report`; true when the last stage was won. Each battle is seeded with the seed it is reported
// with, so any one of them replays alone from the profile it started on.
bool RunCampaign(const RunOptions& options, const std::function<void(const RunOptions&, const RunResult&)>& report);

// What a careful player buys with the record's coins and experience between battles, cheapest
// first, until nothing more is affordable: talent levels and whole skill levels (the steps up to
// the next one, bought together: a step alone changes nothing in battle) of the kinds it has
// unlocked (experience), and one costume set for all of them, the next dearer set once every
// kind wears the last (coins). Returns the upgrades bought.
int SpendLikeAPlayer();

// "won 3 stars in 95.2 s ..." on one line, or one JSON object.
std::string FormatText(const RunOptions& options, const RunResult& result);
std::string FormatJson(const RunOptions& options, const RunResult& result);

}  // namespace hellas::sim
