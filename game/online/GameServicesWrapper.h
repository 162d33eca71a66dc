#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/frame/Installed.h"
#include "game/online/IGameServices.h"
#include "game/online/Notice.h"

// What the floors above redo when the saved record is replaced by the cloud copy: the quests are
// built again on the new record, and at sign-in the tutorial starts over from its checkpoint.
// The menu floor installs it.
class IRecordAdoption : public Installed<IRecordAdoption> {
public:
    virtual ~IRecordAdoption() = default;
    virtual void RecordReplaced(bool restartTutorial) = 0;
};

// The bridge to the platform's game services (sign-in, leaderboards, achievements, the cloud
// saved game); one instance, kept across scene loads.
class GameServicesWrapper : public engine::Component {
    HELLAS_COMPONENT(GameServicesWrapper)
public:
    static constexpr const char* kEndlessBoard = "Endless Nights Survived";
    static constexpr const char* kOlympusBoard = "Challenge of Olympus";
    static constexpr const char* kChapter1Board = "Story Mode Chapter 1";
    static constexpr const char* kChapter2Board = "Story Mode Chapter 2";
    static constexpr int kTargetFrameRate = 50;

    static GameServicesWrapper* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Raised after a sign-in was handled: the record then holds the platform's user name.
    static Notice& UserSignedIn();
    // The signed-in user's name; empty before sign-in.
    static std::string UserName();
    static bool IsInitialized();
    // The home screen's leaderboard button: the board list once signed in, else a sign-in.
    static void ShowLeaderboardOrSignIn();

    // A complete quest with a non-empty identifier unlocks the platform achievement of that name
    // (and logs it in the analytics); true then, false otherwise.
    bool UnlockAchievementIfNeeded(bool questComplete, const std::string& identifier) const;

    // Writes `data` as the cloud saved game. One write is under way at a time; a write asked for
    // meanwhile waits, and only the newest waiting one is written next: the callers it replaced
    // get its outcome. Writes also wait while the sign-in reads the cloud copy. False at once
    // when the services are not initialised and nothing is open.
    static void WriteSavedGame(const std::vector<std::uint8_t>& data, std::function<void(bool)> callback);
    // The current record as the cloud saved game. False at once before the services are
    // initialised, so a caller's loading indicator never waits for nothing.
    static void Backup(std::function<void(bool)> callback);
    // Takes the cloud copy whatever its play time and reloads "Menu"; true for an empty copy
    // (nothing changes). False at once before initialisation, and for a copy that fails its
    // checks (the local record is kept).
    static void Restore(std::function<void(bool)> callback);
    // The saved-game handle last opened, or none.
    static std::shared_ptr<SavedGameHandle> GetSaveGame();

    // Scores of 0 or less are not reported.
    static void ReportLeaderboardScore(const std::string& leaderboard, std::int64_t score);
    // The local player's best on that board; none when nothing was ever reported there.
    static std::optional<std::int64_t> LeaderboardScore(const std::string& leaderboard);

    // The record's best endless score in nights; setting it also reports it to the endless board.
    // Neither asks for a save.
    static std::int32_t BestScoreHellMode();
    static void SetBestScoreHellMode(std::int32_t nights);
    // The record's best Olympus score in coins; setting it also reports it to the Olympus board.
    static std::int32_t BestScoreGodMode();
    static void SetBestScoreGodMode(std::int32_t coins);

    // Forgets the saved-game handle and any write under way (tests, a new services object).
    static void ResetForTests();

private:
    void OnSignInSucceeded();
    void OnSignInFailed();

    bool duplicate_ = false;

    static inline engine::Handle<GameServicesWrapper> _instance;
};
