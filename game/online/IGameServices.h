#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/Installed.h"
#include "game/online/Notice.h"

// A saved game the platform opened by name; it stays the game's until the platform closes it.
class SavedGameHandle {
public:
    explicit SavedGameHandle(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool IsOpen() const { return open_; }
    void Close() { open_ = false; }

private:
    std::string name_;
    bool open_ = true;
};

// The platform's game services: sign-in, the local user, leaderboards, achievements and saved
// games. Every answer arrives once, on the main thread, possibly in a later frame. An error is a
// non-empty text.
class IGameServices : public Installed<IGameServices> {
public:
    virtual ~IGameServices() = default;

    // Starts the runtime; when its settings say so it signs in by itself.
    virtual void Activate() = 0;
    virtual bool IsInitialized() const = 0;
    // Asks for sign-in; the outcome is one of the two notices.
    virtual void Authenticate() = 0;
    Notice signInSucceeded;
    Notice signInFailed;
    // The signed-in user; empty texts before sign-in.
    virtual std::string UserName() const = 0;
    virtual std::string UserId() const = 0;

    virtual void ReportScore(const std::string& board, std::int64_t score) = 0;
    // The local user's score on that board; none when there is none.
    virtual void LoadScore(const std::string& board, std::function<void(std::optional<std::int64_t>)> done) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void UnlockAchievement(const std::string& id) = 0;

    // Opens the named saved game; conflicts between copies are the platform's to settle.
    virtual void OpenSavedGame(const std::string& name,
                               std::function<void(const std::string& error, std::shared_ptr<SavedGameHandle>)> done) = 0;
    virtual void ReadSavedGame(const std::shared_ptr<SavedGameHandle>& handle,
                               std::function<void(const std::string& error, std::vector<std::uint8_t>)> done) = 0;
    virtual void WriteSavedGame(const std::shared_ptr<SavedGameHandle>& handle, std::vector<std::uint8_t> bytes,
                                std::function<void(const std::string& error)> done) = 0;
    virtual void DeleteSavedGame(const std::shared_ptr<SavedGameHandle>& handle) = 0;
};
