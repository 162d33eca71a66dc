#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/IGameServices.h"

namespace hellas::test {

// Game services whose answers a test gives: each answer waits in `answers` until the test lets
// it through (`AnswerNext`, `AnswerAll`), so the order in which calls meet their answers is the
// test's to choose. Installed while alive; the shipped local side comes back afterwards.
class ScriptedGameServices : public IGameServices {
public:
    ScriptedGameServices();
    ~ScriptedGameServices() override;

    // Scripted state.
    bool initialized = false;
    std::string userName = "hero";
    std::string userId = "id-1";
    std::map<std::string, std::int64_t> scores;
    std::vector<std::uint8_t> cloud;  // the saved game's bytes
    std::string openError, readError, writeError;

    // What the game asked for.
    int activations = 0;
    int authentications = 0;
    int boardScreens = 0;
    std::vector<std::pair<std::string, std::int64_t>> reported;
    std::vector<std::string> unlocked;
    std::vector<std::vector<std::uint8_t>> written;  // in the order the writes landed
    int opens = 0;
    int reads = 0;

    // Signs in now: initialised, then the succeeded notice.
    void SignIn();
    void FailSignIn();

    std::deque<std::function<void()>> answers;
    bool AnswerNext();
    // Until nothing waits, answers that come of answers included.
    void AnswerAll();

    void Activate() override { ++activations; }
    bool IsInitialized() const override { return initialized; }
    void Authenticate() override { ++authentications; }
    std::string UserName() const override { return initialized ? userName : std::string(); }
    std::string UserId() const override { return initialized ? userId : std::string(); }
    void ReportScore(const std::string& board, std::int64_t score) override;
    void LoadScore(const std::string& board, std::function<void(std::optional<std::int64_t>)> done) override;
    void ShowLeaderboardUI() override { ++boardScreens; }
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    void OpenSavedGame(const std::string& name,
                       std::function<void(const std::string&, std::shared_ptr<SavedGameHandle>)> done) override;
    void ReadSavedGame(const std::shared_ptr<SavedGameHandle>& handle,
                       std::function<void(const std::string&, std::vector<std::uint8_t>)> done) override;
    void WriteSavedGame(const std::shared_ptr<SavedGameHandle>& handle, std::vector<std::uint8_t> bytes,
                        std::function<void(const std::string&)> done) override;
    void DeleteSavedGame(const std::shared_ptr<SavedGameHandle>& handle) override;

private:
    IGameServices* replaced_ = nullptr;
};

}  // namespace hellas::test
