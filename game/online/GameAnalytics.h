#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/frame/Singleton.h"

// The one wrapper of the analytics service. While event logging is off every report is dropped.
class GameAnalytics : public Singleton<GameAnalytics> {
public:
    bool canLogEvent = true;

    void Init(bool canLog) { SetCanLogEvent(canLog); }
    void SetCanLogEvent(bool canLog);

    // Nothing for a null value.
    void LogUserProperty(const std::string& name, const std::optional<std::string>& value);
    void LogUserProperty(const std::string& name, std::int64_t value) { LogUserProperty(name, std::to_string(value)); }
    void LogUserProperty(const std::string& name, std::int32_t value) { LogUserProperty(name, std::to_string(value)); }
    void LogUserProperty(const std::string& name, const char* value) {
        LogUserProperty(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // The end of a campaign battle: "victory" or "lose" with the stage's name.
    void LevelEnd(const std::string& levelName, bool success);
    // A stage newly won at a difficulty.
    void LevelUnlock(const std::string& levelName);
    void LogCurrencyChange(const std::string& name, const std::optional<std::string>& source, float old, float current);

    // The service's dependency check; it answers on the main thread with whether the service can
    // be used and a status text.
    void CheckDependencies(std::function<void(bool available, const std::string& status)> callback);
    void SetAnalyticsCollectionEnabled(bool enabled);
    std::string AppName() const { return "hellas"; }

private:
    bool collectionEnabled_ = false;
};
