#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/time/DateTime.h"

// How a fetch task ended, and what the service says of its last fetch.
enum class RemoteFetchTask { Canceled, Faulted, Completed };
enum class RemoteLastFetchStatus { Success, Failure, Pending };
enum class RemoteFetchFailureReason { Unknown, Error, Throttled };

struct RemoteFetchInfo {
    RemoteLastFetchStatus status = RemoteLastFetchStatus::Failure;
    RemoteFetchFailureReason reason = RemoteFetchFailureReason::Unknown;
    engine::DateTime throttledEndTime;
    engine::DateTime fetchTime;
};

// A remote-configuration service: fetches values, keeps them apart until activated, and hands
// out the activated ones as JSON text by key. Its completion may come on any thread.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual void FetchAsync(std::chrono::seconds cacheAge, std::function<void(RemoteFetchTask)> done) = 0;
    virtual RemoteFetchInfo Info() const = 0;
    // Makes the last fetched values the current ones.
    virtual void Activate() = 0;
    // The current value's text; empty when the key has none.
    virtual std::string GetString(const std::string& key) const = 0;
};
