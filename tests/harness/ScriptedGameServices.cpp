/*
 * Plays the game services with answers held in a queue until the test releases them. Score loads
 * and saved-game opens, reads and writes wait there in call order, while score reports, sign-in
 * and deletion take effect at once. Errors and saved bytes are looked up when an answer is
 * released, so a test can change them after the call was made.
 */
#include "harness/ScriptedGameServices.h"

#include "game/online/GameServicesWrapper.h"

namespace hellas::test {

// The services in use are remembered before this object takes their place, so the destructor can
// put them back.
ScriptedGameServices::ScriptedGameServices() : replaced_(IGameServices::Current()) {
    GameServicesWrapper::ResetForTests();
    IGameServices::Install(this);
}

ScriptedGameServices::~ScriptedGameServices() {
    GameServicesWrapper::ResetForTests();
    IGameServices::Install(replaced_);
}

void ScriptedGameServices::SignIn() {
    // Set before the notice, because UserName and UserId are empty until then and a listener may
    // ask for them.
    initialized = true;
    signInSucceeded.Raise();
}

void ScriptedGameServices::FailSignIn() {
    initialized = false;
    signInFailed.Raise();
}

bool ScriptedGameServices::AnswerNext() {
    if (answers.empty()) return false;
    // Taken off the queue before it runs: an answer may queue more or call AnswerNext itself, and
    // must not meet itself at the front.
    std::function<void()> answer = std::move(answers.front());
    answers.pop_front();
    answer();
    return true;
}

void ScriptedGameServices::AnswerAll() {
    while (AnswerNext()) {
    }
}

void ScriptedGameServices::ReportScore(const std::string& board, std::int64_t score) {
    reported.emplace_back(board, score);
    // The latest report replaces the score even when lower: 50 after 80 leaves 50.
    scores[board] = score;
}

void ScriptedGameServices::LoadScore(const std::string& board,
                                     std::function<void(std::optional<std::int64_t>)> done) {
    // Read at the call, not at the answer, so a score reported in between is not seen. A board
    // without a score gives an empty value, which differs from 0.
    std::optional<std::int64_t> score;
    if (auto it = scores.find(board); it != scores.end()) score = it->second;
    answers.push_back([done = std::move(done), score] { done(score); });
}

void ScriptedGameServices::OpenSavedGame(
    const std::string& name, std::function<void(const std::string&, std::shared_ptr<SavedGameHandle>)> done) {
    ++opens;
    answers.push_back([this, name, done = std::move(done)] {
        if (!openError.empty())
            done(openError, nullptr);
        else
            done("", std::make_shared<SavedGameHandle>(name));
    });
}

void ScriptedGameServices::ReadSavedGame(const std::shared_ptr<SavedGameHandle>&,
                                         std::function<void(const std::string&, std::vector<std::uint8_t>)> done) {
    ++reads;
    // The copy as it is when the answer comes.
    answers.push_back([this, done = std::move(done)] {
        if (!readError.empty())
            done(readError, {});
        else
            done("", cloud);
    });
}

void ScriptedGameServices::WriteSavedGame(const std::shared_ptr<SavedGameHandle>&, std::vector<std::uint8_t> bytes,
                                          std::function<void(const std::string&)> done) {
    answers.push_back([this, bytes = std::move(bytes), done = std::move(done)] {
        // A failed write leaves the saved bytes and the written list untouched. With two writes
        // waiting, the later call lands last and its bytes stay.
        if (writeError.empty()) {
            cloud = bytes;
            written.push_back(bytes);
        }
        done(writeError);
    });
}

void ScriptedGameServices::DeleteSavedGame(const std::shared_ptr<SavedGameHandle>& handle) {
    // Deletion is not queued, so a read still waiting will answer with no bytes.
    cloud.clear();
    if (handle) handle->Close();
}

}  // namespace hellas::test
