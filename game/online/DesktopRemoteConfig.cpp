/*
 * Reads key-value settings from a JSON file or an http(s) address and keeps them in two maps: a
 * fetch fills fetched_, while GetString reads active_, so new values appear only after Activate. A
 * file fetch finishes before FetchAsync returns; an address answers through the transport's
 * callback. Text that could be read goes through Take, and Finish then records the outcome in
 * info_ and calls done. The object must be owned by a shared_ptr for an address fetch, since the
 * callback holds it only weakly.
 */
#include "game/online/DesktopRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/net/CurlHttpTransport.h"
#include "engine/platform/FileSystem.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"

DesktopRemoteConfig::DesktopRemoteConfig(std::string source, engine::IHttpTransport* transport)
    : source_(std::move(source)), transport_(transport) {}

std::string DesktopRemoteConfig::Source() const {
    // The constructor's source wins over the setup's remoteConfig, which wins over the file in the
    // data folder. Each fetch works this out again, so a setting that changes later is picked up.
    if (!source_.empty()) return source_;
    if (const GameSetup* setup = GameSetup::Instance(); setup && !setup->remoteConfig.empty()) return setup->remoteConfig;
    return engine::FileSystem::Combine(engine::FileSystem::DataFolder(), kFileName);
}

bool DesktopRemoteConfig::IsAddress(const std::string& source) {
    // The match is case-sensitive, so a scheme written in capitals is taken for a file path.
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

std::string DesktopRemoteConfig::GetString(const std::string& key) const {
    const auto found = active_.find(key);
    // An unknown key gives empty text, just as a key whose value is an empty string does.
    return found == active_.end() ? std::string() : found->second;
}

void DesktopRemoteConfig::FetchAsync(std::chrono::seconds /*cacheAge*/, std::function<void(RemoteFetchTask)> done) {
    // Nothing is cached here: every fetch reads its source afresh, whatever age is asked for.
    const std::string source = Source();
    if (IsAddress(source)) {
        engine::HttpRequest request;
        request.url = source;
        engine::IHttpTransport& transport = transport_ ? *transport_ : engine::CurlHttpTransport::Shared();
        // The service may be replaced while the answer is on its way.
        transport.Post(std::move(request), [self = weak_from_this(), source, done = std::move(done)](
                                               const engine::HttpResponse& response) {
            const std::shared_ptr<DesktopRemoteConfig> service = self.lock();
            // When the service is gone or the world has ended, done is not called, so a caller
            // must not depend on it for clean-up.
            if (!service || response.worldEnded) return;
            std::string error;
            if (response.state != engine::HttpState::Finished)
                error = std::string(engine::ToString(response.state)) + (response.error.empty() ? "" : ": " + response.error);
            else if (response.status != 200)
                error = "status " + std::to_string(response.status);
            // Take needs its own statement before Finish, because it fills the error text from
            // which Finish's argument is built.
            const bool ok = error.empty() && service->Take(response.body, error);
            service->Finish(ok, source + ": " + error, done);
        });
        return;
    }
    std::string text;
    std::string error;
    bool ok = false;
    if (!engine::FileSystem::Exists(source))
        error = "no such file";
    else if (engine::FileSystem::ReadAllText(source, text, &error))
        ok = Take(text, error);
    Finish(ok, source + ": " + error, done);
}

bool DesktopRemoteConfig::Take(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "not a JSON object of values";
        return false;
    }
    // A string is kept without its quotes and anything else is written back as compact JSON: {"a":
    // "x", "b": 5, "c": [1, 2]} gives x, 5 and [1,2]. The finished map replaces the old one whole,
    // so a key absent from the new answer disappears.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : root.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    fetched_ = std::move(values);
    return true;
}

void DesktopRemoteConfig::Finish(bool ok, const std::string& error, const std::function<void(RemoteFetchTask)>& done) {
    if (ok) {
        info_.status = RemoteLastFetchStatus::Success;
        info_.reason = RemoteFetchFailureReason::Unknown;
        // Set only on success, so after a failure it still tells when the last good fetch was.
        info_.fetchTime = engine::DateTime::Now();
    } else {
        Log::Warning("[RemoteConfig] Cannot fetch " + error);
        info_.status = RemoteLastFetchStatus::Failure;
        info_.reason = RemoteFetchFailureReason::Error;
    }
    if (done) done(ok ? RemoteFetchTask::Completed : RemoteFetchTask::Faulted);
}
