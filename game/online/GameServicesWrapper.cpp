/*
 * Ties the game to the platform's services: it handles sign-in, moves the player's record to and
 * from the cloud saved game, and reports scores and achievements. The cloud state sits in State(),
 * outside the component, so the static methods work without an instance. Writes go through
 * QueueWrite, StartWrite and Push, and the answer to one write starts the one waiting behind it.
 * Sign-in reads the cloud copy first and holds writes back until EndCloudCheck. Asynchronous
 * answers carry the run number they were asked under and are ignored once it has changed.
 */
#include "game/online/GameServicesWrapper.h"

#include <optional>

#include "engine/app/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/data/DataSaveConstants.h"
#include "game/data/DataUtility.h"
#include "game/data/RecordServices.h"
#include "game/frame/Log.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/online/LocalGameServices.h"

HELLAS_REGISTER_COMPONENT(GameServicesWrapper, engine::Component)

namespace {

// The saved record's cloud copy is the platform's saved game.
class CloudSavedGame : public ICloudSave {
public:
    bool CanWrite() const override { return GameServicesWrapper::IsInitialized(); }
    // No callback is passed, so a failed write shows up only in the log.
    void Write(const std::vector<std::uint8_t>& bytes) override { GameServicesWrapper::WriteSavedGame(bytes, nullptr); }
};

// The variable exists for its initialiser, which installs the cloud copy during static
// initialisation, before any game code asks for it.
const bool cloudSaveInstalled = ICloudSave::InstallStatic<CloudSavedGame>();

using Bytes = std::vector<std::uint8_t>;
using Answer = std::function<void(bool)>;

// One cloud write: its bytes are taken when it starts, so a backup that waited writes the record
// as it is then. A newer write that replaces a waiting one takes over its callers too.
struct CloudWrite {
    std::function<Bytes()> bytes;
    std::vector<Answer> callers;
};

struct CloudState {
    // Replaced only by a successful open; a failed one leaves the earlier handle in place.
    std::shared_ptr<SavedGameHandle> mySavedGame;
    // True from StartWrite until the answer to its Push, which covers the time a reopen takes.
    bool writing = false;
    // The sign-in read of the cloud copy is under way: the cloud may hold a longer-played record
    // than this one, so writes wait for its outcome.
    bool checkingCloud = false;
    // A single slot, not a queue: a newer write replaces the one in it.
    std::optional<CloudWrite> waiting;
    // Answers of an earlier run (tests) find another number here and are dropped.
    std::uint64_t run = 0;
    Notice userSignedIn;
};

CloudState& State() {
    static CloudState state;
    return state;
}

IGameServices* Services() { return IGameServices::Current(); }

void Answer_(const std::vector<Answer>& callers, bool ok) {
    // Callers may be empty functions, since the public methods accept a null callback and pass it
    // on unchecked.
    for (const Answer& caller : callers)
        if (caller) caller(ok);
}

// Opens "My_Saved_Game" and keeps the handle; `opened` gets it, or none after an error (logged).
void OpenMySavedGame(std::function<void(std::shared_ptr<SavedGameHandle>)> opened) {
    IGameServices* services = Services();
    if (!services) {
        opened(nullptr);
        return;
    }
    const std::uint64_t run = State().run;
    services->OpenSavedGame(DataSaveConstants::MySavedGame,
                            [run, opened = std::move(opened)](const std::string& error,
                                                              std::shared_ptr<SavedGameHandle> handle) {
                                // After a change of run `opened` is not called at all, not even
                                // with null.
                                if (run != State().run) return;
                                if (!error.empty() || !handle) {
                                    Log::Error("Open saved game failed with error: " +
                                               (error.empty() ? std::string("no saved game") : error));
                                    opened(nullptr);
                                    return;
                                }
                                Log::Info("Saved game opened successfully!");
                                State().mySavedGame = handle;
                                opened(handle);
                            });
}

// Writes to the open saved game, reopening it once the services are initialised.
void Push(Bytes bytes, Answer done, bool reopened = false) {
    IGameServices* services = Services();
    const auto& handle = State().mySavedGame;
    if (services && handle && handle->IsOpen()) {
        const std::uint64_t run = State().run;
        services->WriteSavedGame(handle, std::move(bytes), [run, done = std::move(done)](const std::string& error) {
            if (run != State().run) return;
            if (error.empty()) {
                Log::Info("Saved game data has been written successfully!");
                done(true);
            } else {
                Log::Error("Writing saved game data failed with error: " + error);
                done(false);
            }
        });
        return;
    }
    // `reopened` limits this to one reopen. Without it, a handle that arrives but does not report
    // itself open would send Push and OpenMySavedGame round in circles.
    if (!services || !services->IsInitialized() || reopened) {
        done(false);
        return;
    }
    Log::Info("Reopening cloud saved game for push...");
    OpenMySavedGame([bytes = std::move(bytes), done](std::shared_ptr<SavedGameHandle> opened) mutable {
        if (!opened) {
            done(false);
            return;
        }
        Push(std::move(bytes), std::move(done), true);
    });
}

// Declared early because StartWrite and StartNextWrite call each other.
void StartNextWrite();

void StartWrite(CloudWrite write) {
    CloudState& state = State();
    // Set before Push, which can answer before it returns, for example with false when there are
    // no services. Set afterwards, the flag would stay true and block later writes.
    state.writing = true;
    const std::uint64_t run = state.run;
    Push(write.bytes(), [run, callers = std::move(write.callers)](bool ok) {
        if (run != State().run) return;
        State().writing = false;
        Answer_(callers, ok);
        StartNextWrite();
    });
}

void StartNextWrite() {
    CloudState& state = State();
    // Called after a write ends and after the cloud check ends, so whichever of the two finishes
    // last starts the waiting write.
    if (state.writing || state.checkingCloud || !state.waiting) return;
    // The slot is emptied before the write starts: StartWrite can finish at once and come back
    // here, and a slot still filled would be started a second time.
    CloudWrite next = std::move(*state.waiting);
    state.waiting.reset();
    StartWrite(std::move(next));
}

// One write at a time, the newest waiting one next: an older record never lands last.
void QueueWrite(CloudWrite write) {
    CloudState& state = State();
    if (state.writing || state.checkingCloud) {
        // With A being written and B waiting, a new write C takes the slot and puts B's callers
        // ahead of its own. B's bytes are never sent, and the callers of B and C both get C's
        // outcome, while A's callers get A's.
        if (state.waiting)
            write.callers.insert(write.callers.begin(), state.waiting->callers.begin(), state.waiting->callers.end());
        state.waiting = std::move(write);
        return;
    }
    StartWrite(std::move(write));
}

// A waiting write carries the record that was just replaced: it must not reach the cloud.
void DropWaitingWrite() {
    CloudState& state = State();
    if (!state.waiting) return;
    // The callers are moved out first and told only once the slot is empty, so one that asks for a
    // new write from its callback does not have it wiped by the reset.
    const std::vector<Answer> callers = std::move(state.waiting->callers);
    state.waiting.reset();
    Answer_(callers, false);
}

void RecordReplaced(bool restartTutorial) {
    // The adoption is told before the menu is loaded, so what it rebuilds on the new record is
    // asked for ahead of the scene. With none installed, only the scene load happens.
    if (IRecordAdoption* adoption = IRecordAdoption::Current()) adoption->RecordReplaced(restartTutorial);
    engine::SceneManager::LoadScene(SceneNameConstants::Menu);
}

// The cloud copy read at sign-in; taken over only when it has played strictly longer.
void AdoptIfPlayedLonger(const Bytes& bytes) {
    std::shared_ptr<PlayerRoammingData> cloud;
    try {
        // This decoded copy serves only to compare play times; the takeover itself works from the
        // raw bytes below.
        cloud = DataUtility::ByteArrayToObject<PlayerRoammingData>(bytes);
    } catch (const std::exception& e) {
        Log::Error(std::string("[GameServices] The cloud copy is damaged; the record of this computer is kept: ") +
                   e.what());
        return;
    }
    // A tie keeps the local record: with 500 played here, a cloud copy of 500 is ignored and one
    // of 501 is adopted.
    if (!cloud || cloud->totalTimePlayed <= DataUtility::RoammingData().totalTimePlayed) return;
    if (!DataUtility::SyncRoammingDataFromBytes(bytes)) return;
    // Must happen before EndCloudCheck, which the caller runs next and which would otherwise start
    // the waiting write.
    DropWaitingWrite();
    RecordReplaced(true);
}

void EndCloudCheck() {
    // The flag has to drop first, because StartNextWrite returns while it is set.
    State().checkingCloud = false;
    StartNextWrite();
}

}  // namespace

GameServicesWrapper* GameServicesWrapper::Instance() {
    // Covers calls made before Awake has stored the instance: the world is searched and the find
    // is kept. Null without a world or a component in it.
    if (!_instance) {
        engine::World* world = engine::World::CurrentOrNull();
        _instance.Reset(world ? world->FindObjectOfType<GameServicesWrapper>() : nullptr);
    }
    return _instance.Get();
}

void GameServicesWrapper::Awake() {
    GameServicesWrapper* live = _instance.Get();
    // Instance() may already have found this very component, which is why a filled handle alone
    // does not make it a duplicate. The flag keeps the extra one from subscribing to the sign-in
    // events or removing anything from them.
    if (live && live != this) {
        duplicate_ = true;
        engine::GameObject::Destroy(gameObject());
        return;
    }
    _instance.Reset(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

void GameServicesWrapper::OnEnable() {
    if (duplicate_) return;
    IGameServices* services = Services();
    if (!services) return;
    services->signInSucceeded.Add(engine::Delegate<void()>::Bind(this, &GameServicesWrapper::OnSignInSucceeded));
    services->signInFailed.Add(engine::Delegate<void()>::Bind(this, &GameServicesWrapper::OnSignInFailed));
    // Activation comes after both subscriptions so that a sign-in answered during the call is
    // still heard.
    if (!services->IsInitialized()) services->Activate();
}

void GameServicesWrapper::OnDisable() {
    if (duplicate_) return;
    IGameServices* services = Services();
    if (!services) return;
    services->signInSucceeded.Remove(engine::Delegate<void()>::Bind(this, &GameServicesWrapper::OnSignInSucceeded));
    services->signInFailed.Remove(engine::Delegate<void()>::Bind(this, &GameServicesWrapper::OnSignInFailed));
}

void GameServicesWrapper::OnDestroy() {
    // A duplicate being destroyed must leave the handle to the live instance alone.
    if (_instance.Get() == this) _instance.Reset(nullptr);
}

Notice& GameServicesWrapper::UserSignedIn() { return State().userSignedIn; }

std::string GameServicesWrapper::UserName() {
    IGameServices* services = Services();
    return services ? services->UserName() : std::string();
}

bool GameServicesWrapper::IsInitialized() {
    IGameServices* services = Services();
    return services && services->IsInitialized();
}

void GameServicesWrapper::ShowLeaderboardOrSignIn() {
    IGameServices* services = Services();
    if (!services) return;
    if (services->IsInitialized())
        services->ShowLeaderboardUI();
    else
        services->Authenticate();
}

void GameServicesWrapper::OnSignInSucceeded() {
    IGameServices* services = Services();
    if (!services) return;
    const std::string name = services->UserName();
    const std::string id = services->UserId();
    if (!name.empty() || !id.empty()) {
        Log::Info("User logged in successfully. " + name);
        PlayerRoammingData& record = DataUtility::RoammingData();
        // An unchanged name is not set again, and an empty one does not overwrite the name the
        // record has.
        if (!name.empty() && name != record.PlayerName()) record.SetPlayerName(name);
        if (!id.empty()) {
            GameAnalytics::Instance().SetUserId(id);
            record.SetAuthToken(id);
        }
    }

    // Raised before the open, which may answer immediately. From here each path of the current run
    // has to reach EndCloudCheck, or the waiting writes would never start.
    State().checkingCloud = true;
    OpenMySavedGame([](std::shared_ptr<SavedGameHandle> handle) {
        if (!handle) {
            EndCloudCheck();
            return;
        }
        if (!handle->IsOpen()) {
            Log::Error("You must open the saved game before reading its data.");
            EndCloudCheck();
            return;
        }
        const std::uint64_t run = State().run;
        Services()->ReadSavedGame(handle, [run](const std::string& error, Bytes bytes) {
            if (run != State().run) return;
            if (!error.empty())
                Log::Error("Reading saved game data failed with error: " + error);
            else if (bytes.empty())
                Log::Info("The saved game has no data!");
            else
                AdoptIfPlayedLonger(bytes);
            EndCloudCheck();
        });
    });

    // Right after the open is asked for, not after its answer.
    GameAnalytics::Instance().EventLogin();
    const std::uint64_t run = State().run;
    // A board score only raises the record's best: 40 on the board against 25 in the record gives
    // 40, while 20 leaves 25. The setter also reports the adopted score back to the board.
    services->LoadScore(kEndlessBoard, [run](std::optional<std::int64_t> score) {
        if (run == State().run && score && *score > BestScoreHellMode())
            SetBestScoreHellMode(static_cast<std::int32_t>(*score));
    });
    services->LoadScore(kOlympusBoard, [run](std::optional<std::int64_t> score) {
        if (run == State().run && score && *score > BestScoreGodMode())
            SetBestScoreGodMode(static_cast<std::int32_t>(*score));
    });
    // Does not wait for the cloud read or the scores, so listeners can run before the record is
    // replaced or a best score is raised.
    State().userSignedIn.Raise();
}

void GameServicesWrapper::OnSignInFailed() {
    Log::Info("User login failed.");
    // Only the analytics user is cleared; the name and token stored in the record at an earlier
    // sign-in stay.
    GameAnalytics::Instance().SetUserId("");
}

bool GameServicesWrapper::UnlockAchievementIfNeeded(bool questComplete, const std::string& identifier) const {
    if (!questComplete || identifier.empty()) return false;
    if (IGameServices* services = Services(); services && services->IsInitialized())
        services->UnlockAchievement(identifier);
    // Logged even when the services are not initialised, so a true result means the quest
    // qualified, not that the platform unlocked anything.
    GameAnalytics::Instance().UnlockAchievement(identifier);
    return true;
}

void GameServicesWrapper::WriteSavedGame(const std::vector<std::uint8_t>& data, std::function<void(bool)> callback) {
    const auto& handle = State().mySavedGame;
    // An open handle is enough by itself, matching Push, which tries the handle before it looks at
    // initialisation.
    if (!(handle && handle->IsOpen()) && !IsInitialized()) {
        if (callback) callback(false);
        return;
    }
    // The bytes are copied into the closure because the write may wait long after the caller's
    // vector is gone. Unlike in Backup, they stay as they were when asked for.
    QueueWrite(CloudWrite{[data] { return data; }, {std::move(callback)}});
}

void GameServicesWrapper::Backup(std::function<void(bool)> callback) {
    if (!IsInitialized()) {
        if (callback) callback(false);
        return;
    }
    // The record is serialised only when the write starts. A backup still waiting when a cloud
    // copy is adopted is dropped and answered with false.
    QueueWrite(CloudWrite{[] { return DataUtility::ObjectToByteArray(&DataUtility::RoammingData()); },
                          {std::move(callback)}});
}

void GameServicesWrapper::Restore(std::function<void(bool)> callback) {
    // Wrapping the callback lets each path below call `done` without testing for null.
    Answer done = [callback = std::move(callback)](bool ok) {
        if (callback) callback(ok);
    };
    if (!IsInitialized()) {
        done(false);
        return;
    }
    OpenMySavedGame([done](std::shared_ptr<SavedGameHandle> handle) {
        if (!handle) {
            done(false);
            return;
        }
        const std::uint64_t run = State().run;
        Services()->ReadSavedGame(handle, [run, done](const std::string& error, Bytes bytes) {
            if (run != State().run) return;
            if (!error.empty()) {
                Log::Error("Reading saved game data failed with error: " + error);
                done(false);
                return;
            }
            if (bytes.empty()) {
                Log::Info("The saved game has no data!");
                done(true);
                return;
            }
            // Nothing else is touched until the copy has been accepted, so after a refusal a
            // waiting write of the local record still goes out.
            if (!DataUtility::SyncRoammingDataFromBytes(bytes)) {
                done(false);
                return;
            }
            DropWaitingWrite();
            // Unlike the adoption at sign-in, a restore does not ask for the tutorial to start
            // over.
            RecordReplaced(false);
            done(true);
        });
    });
}

std::shared_ptr<SavedGameHandle> GameServicesWrapper::GetSaveGame() { return State().mySavedGame; }

void GameServicesWrapper::ReportLeaderboardScore(const std::string& leaderboard, std::int64_t score) {
    if (leaderboard.empty() || score <= 0) return;
    Log::Info("[GameServices] Report score " + std::to_string(score) + " to leaderboard " + leaderboard);
    if (IGameServices* services = Services()) services->ReportScore(leaderboard, score);
}

std::optional<std::int64_t> GameServicesWrapper::LeaderboardScore(const std::string& leaderboard) {
    // Read from LocalGameServices rather than from Services(), so the answer comes directly and
    // needs no callback.
    const auto boards = LocalGameServices::Boards();
    auto it = boards.find(leaderboard);
    if (it == boards.end()) return std::nullopt;
    return it->second;
}

std::int32_t GameServicesWrapper::BestScoreHellMode() {
    return DataUtility::RoammingData().MapUserRomaingData().BestScoreHellMode();
}

void GameServicesWrapper::SetBestScoreHellMode(std::int32_t nights) {
    // No comparison is made here: a caller that wants to keep the higher score checks first, as
    // the sign-in does. A value of 0 or less is still passed to the record but not reported.
    DataUtility::RoammingData().MapUserRomaingData().SetBestScoreHellMode(nights);
    ReportLeaderboardScore(kEndlessBoard, nights);
}

std::int32_t GameServicesWrapper::BestScoreGodMode() {
    // The Olympus score goes by two names: GodMode in this class and OlumpusMode in the record.
    return DataUtility::RoammingData().MapUserRomaingData().BestScoreOlumpusMode();
}

void GameServicesWrapper::SetBestScoreGodMode(std::int32_t coins) {
    DataUtility::RoammingData().MapUserRomaingData().SetBestScoreOlumpusMode(coins);
    ReportLeaderboardScore(kOlympusBoard, coins);
}

void GameServicesWrapper::ResetForTests() {
    CloudState& state = State();
    // The new number makes outstanding answers return without effect, so they cannot clear
    // `writing` or refill the handle later. Callers of dropped writes are not told anything.
    ++state.run;
    state.mySavedGame.reset();
    state.writing = false;
    state.checkingCloud = false;
    state.waiting.reset();
    LocalGameServices::Shared().Reset();
    // Whatever services object was installed before, the local one is current again afterwards.
    IGameServices::Install(&LocalGameServices::Shared());
}
