#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

// The engine's log sink. Everything goes to standard error unless a test installs a capture.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::string_view what);
    static void Write(LogLevel level, std::string_view message);
    // An error the player must see (a failed scene load, progress at risk): standard error
    // whatever the switches say, and the installed sink too.
    static void LogErrorAlways(std::string_view message);

    // Levels below this are dropped (Info lets everything through).
    static void SetMinimumLevel(LogLevel level);
    static void SetEnabled(bool enabled);
    static bool Enabled();

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Replaces the standard error sink; an empty sink restores it.
    static void SetSink(Sink sink);
};

const char* ToString(LogLevel level);

}  // namespace engine
