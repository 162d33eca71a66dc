#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpTransport.h"
#include "game/online/IRemoteConfigService.h"

// The remote configuration of a desktop: the values a developer writes into a JSON file
// ("remote_config.json" in the data folder unless the settings file's "remoteConfig" names
// another file or an http(s) address, which answers the values to an empty POST),
// an object from key to value. A string value is the value's JSON text as it stands; any other
// value is that JSON. Nothing is fetched unless an address is configured, and a local service
// is never throttled. A missing, unreadable or malformed answer fails the fetch and keeps the
// values there were.
class DesktopRemoteConfig : public IRemoteConfigService, public std::enable_shared_from_this<DesktopRemoteConfig> {
public:
    static constexpr const char* kFileName = "remote_config.json";

    // `source`: a file path, an http(s) address, or empty for the configured one. A null
    // transport is the shared libcurl one.
    explicit DesktopRemoteConfig(std::string source = {}, engine::IHttpTransport* transport = nullptr);

    void FetchAsync(std::chrono::seconds cacheAge, std::function<void(RemoteFetchTask)> done) override;
    RemoteFetchInfo Info() const override { return info_; }
    void Activate() override { active_ = fetched_; }
    std::string GetString(const std::string& key) const override;

    // Where a fetch reads from now.
    std::string Source() const;
    static bool IsAddress(const std::string& source);

private:
    // Takes the text of an answer; false with `error` when it is not an object of values.
    bool Take(const std::string& text, std::string& error);
    void Finish(bool ok, const std::string& error, const std::function<void(RemoteFetchTask)>& done);

    std::string source_;
    engine::IHttpTransport* transport_ = nullptr;
    RemoteFetchInfo info_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
};
