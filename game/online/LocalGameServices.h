#pragma once
#include <map>
#include <string>

#include "game/frame/Installed.h"
#include "game/online/IGameServices.h"

// Where the desktop's game services show their boards; the menu floor installs its list.
class ILeaderboardScreen : public Installed<ILeaderboardScreen> {
public:
    virtual ~ILeaderboardScreen() = default;
    virtual void ShowLeaderboards() = 0;
};

// The game services of a desktop, which has no platform account: everything stays on this
// machine and says so. The user is the system user; sign-in succeeds by itself unless the
// settings file turns it off ("signInAutomatically": false), and then the leaderboard button
// signs in. Leaderboards ("leaderboards.json", each board keeps its best) and achievements
// ("achievements.json") are files of the data folder. Saved games are files of the cloud folder
// (the settings file's "cloudDir", else "cloud" in the data folder), which stands for the
// account: point two data folders at one cloud folder and they share the saved game, like two
// devices of one player. Files are written whole or not at all; the last completed write wins.
class LocalGameServices : public IGameServices {
public:
    static constexpr const char* kBoardsFile = "leaderboards.json";
    static constexpr const char* kAchievementsFile = "achievements.json";
    static constexpr const char* kProfileFile = "profile.json";

    // The one the game installs.
    static LocalGameServices& Shared();

    void Activate() override;
    bool IsInitialized() const override { return signedIn_; }
    void Authenticate() override;
    std::string UserName() const override { return signedIn_ ? userName_ : std::string(); }
    std::string UserId() const override { return signedIn_ ? userId_ : std::string(); }

    void ReportScore(const std::string& board, std::int64_t score) override;
    void LoadScore(const std::string& board, std::function<void(std::optional<std::int64_t>)> done) override;
    void ShowLeaderboardUI() override;
    void UnlockAchievement(const std::string& id) override;

    void OpenSavedGame(const std::string& name,
                       std::function<void(const std::string& error, std::shared_ptr<SavedGameHandle>)> done) override;
    void ReadSavedGame(const std::shared_ptr<SavedGameHandle>& handle,
                       std::function<void(const std::string& error, std::vector<std::uint8_t>)> done) override;
    void WriteSavedGame(const std::shared_ptr<SavedGameHandle>& handle, std::vector<std::uint8_t> bytes,
                        std::function<void(const std::string& error)> done) override;
    void DeleteSavedGame(const std::shared_ptr<SavedGameHandle>& handle) override;

    // The best score of each board in this data folder, read from its file.
    static std::map<std::string, std::int64_t> Boards();
    static std::map<std::string, std::string> Achievements();
    static std::string CloudFolder();
    // A saved game's file in the cloud folder.
    static std::string SavedGamePath(const std::string& name);
    // The system user's login name; "Player" when the system gives none.
    static std::string SystemUserName();

    // Signed out, as a new run of the game (tests).
    void Reset();

private:
    void SignIn();

    bool activated_ = false;
    bool signedIn_ = false;
    bool signingIn_ = false;
    std::string userName_;
    std::string userId_;
};
