/*
 * Filters messages and sends them out from one shared LogState holding the on/off switch, the
 * minimum level and the optional sink. The Log functions are thin fronts that fix a level and go
 * through Write, which hands what passes the filter to LogFeed and then to the sink or standard
 * error. LogErrorAlways goes round that filter.
 */
#include "engine/core/Log.h"

#include "engine/core/LogFeed.h"

#include <cstdio>
#include <typeinfo>

namespace engine {
namespace {
struct LogState {
    bool enabled = true;
    LogLevel minimum = LogLevel::Info;
    Debug::Sink sink;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Relies on the order of LogLevel: with a minimum of Warning (1), Info (0) is dropped.
    if (!s.enabled || level < s.minimum) return;
    LogFeed::Publish(level, message);
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
}

void Debug::LogErrorAlways(std::string_view message) {
    LogState& s = State();
    std::fprintf(stderr, "[%s] %.*s\n", ToString(LogLevel::Error), static_cast<int>(message.size()), message.data());
    // The enabled switch silences only the sink here; the minimum level is not consulted.
    if (s.sink && s.enabled) s.sink(LogLevel::Error, message);
    LogFeed::Publish(LogLevel::Error, message);
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }
void Debug::LogException(std::string_view what) { Write(LogLevel::Exception, what); }
void Debug::LogException(const std::exception& e) {
    std::string text = typeid(e).name();
    text += ": ";
    text += e.what();
    Write(LogLevel::Exception, text);
}
void Debug::SetMinimumLevel(LogLevel level) { State().minimum = level; }
void Debug::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Debug::Enabled() { return State().enabled; }
void Debug::SetSink(Sink sink) { State().sink = std::move(sink); }

}  // namespace engine
