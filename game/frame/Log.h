#pragma once
#include <exception>
#include <string_view>

// The game's logger: messages reach the engine log only while the show-log switch is on.
class Log {
public:
    // On from process start until the start-up object applies its setting.
    static inline bool isShowLog = true;

    static void SetMode(bool value);
    static void Info(std::string_view content);
    static void Warning(std::string_view content);
    static void Error(std::string_view content);
    static void Exception(const std::exception& e);
    // A message that means the player may lose progress: written as an error whatever the
    // switch says.
    static void Alert(std::string_view content);
};
