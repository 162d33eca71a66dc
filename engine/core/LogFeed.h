#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// Every message the log lets through, handed also to listeners (an in-game log viewer) whatever
// sink is installed. A listener may be called from any thread that logs, and a message it logs
// itself is not handed back to it.
class LogFeed {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;
    // A number to remove it by; never 0.
    static std::uint64_t Add(Listener listener);
    static void Remove(std::uint64_t id);
    // Called by the log.
    static void Publish(LogLevel level, std::string_view message);
};

}  // namespace engine
