/*
 * Keeps a mutex-guarded list of numbered listeners and hands each published message to a copy of
 * that list, in the order they were added. A per-thread flag marks a delivery in progress, so what
 * a listener logs is not delivered again.
 */
#include "engine/core/LogFeed.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Feed {
    std::mutex mutex;
    std::uint64_t next = 1;
    std::vector<std::pair<std::uint64_t, LogFeed::Listener>> listeners;
};
Feed& TheFeed() {
    static Feed f;
    return f;
}
thread_local bool publishing = false;
}  // namespace

std::uint64_t LogFeed::Add(Listener listener) {
    Feed& f = TheFeed();
    std::lock_guard lock(f.mutex);
    const std::uint64_t id = f.next++;
    f.listeners.emplace_back(id, std::move(listener));
    return id;
}

void LogFeed::Remove(std::uint64_t id) {
    Feed& f = TheFeed();
    std::lock_guard lock(f.mutex);
    std::erase_if(f.listeners, [id](const auto& l) { return l.first == id; });
}

void LogFeed::Publish(LogLevel level, std::string_view message) {
    if (publishing) return;
    Feed& f = TheFeed();
    // A listener removed after this copy is taken still gets the current message.
    std::vector<Listener> now;
    {
        std::lock_guard lock(f.mutex);
        if (f.listeners.empty()) return;
        for (const auto& l : f.listeners) now.push_back(l.second);
    }
    // Called outside the lock, so a listener may add or remove listeners.
    struct Publishing {
        // Tied to a scope so the flag clears even when a listener throws.
        Publishing() { publishing = true; }
        ~Publishing() { publishing = false; }
    } scope;
    for (const auto& l : now) l(level, message);
}

}  // namespace engine
