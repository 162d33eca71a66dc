/*
 * Forwards messages to the engine log while isShowLog is on; Alert alone ignores the switch.
 */
#include "game/frame/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"

namespace {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

void Log::SetMode(bool value) {
    isShowLog = value;
    // Sent after the switch changes, so turning the log off prints nothing.
    Info(std::string("[Log] Set log: ") + engine::ToString(value));
}

void Log::Info(std::string_view content) {
    if (isShowLog) engine::Debug::Log(content);
}

void Log::Warning(std::string_view content) {
    if (isShowLog) engine::Debug::LogWarning(content);
}

void Log::Error(std::string_view content) {
    if (isShowLog) engine::Debug::LogError(content);
}

void Log::Alert(std::string_view content) { engine::Debug::LogError(content); }

void Log::Exception(const std::exception& e) {
    if (!isShowLog) return;
    // typeid on the reference gives the thrown object's actual class, not std::exception.
    engine::Debug::LogException(TypeName(typeid(e)) + ": " + e.what());
}
