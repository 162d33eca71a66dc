#include "game/online/GameAnalytics.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/text/StringFormat.h"
#include "game/frame/Log.h"
#include "game/online/AnalyticsConstants.h"

void GameAnalytics::SetCanLogEvent(bool canLog) {
    canLogEvent = canLog;
    Log::Info("[Analytics] Can log event: " + engine::ToString(canLog));
}

void GameAnalytics::LogUserProperty(const std::string& name, const std::optional<std::string>& value) {
    if (!canLogEvent || !value) return;
    Log::Info("[Analytics] User property " + name + " = " + *value);
}

void GameAnalytics::LevelEnd(const std::string& levelName, bool success) {
    if (!canLogEvent) return;
    Log::Info("[Analytics] Event level_end level_name=" + levelName + " success=" + (success ? "victory" : "lose"));
}

void GameAnalytics::LevelUnlock(const std::string& levelName) {
    if (!canLogEvent) return;
    Log::Info("[Analytics] Event level_unlocked level_name=" + levelName);
}

void GameAnalytics::LogCurrencyChange(const std::string& name, const std::optional<std::string>& source, float old,
                                      float current) {
    if (!canLogEvent) return;
    const float difference = current - old;
    if (difference == 0.0f) return;
    const double value = std::nearbyint(std::fabs(static_cast<double>(difference)));
    Log::Info(std::string("[Analytics] Event ") +
              (difference > 0 ? AnalyticsConstants::earn_currency : AnalyticsConstants::spend_currency) +
              " source=" + source.value_or("") + " currency=" + name + " value=" + engine::ToString(value));
}

void GameAnalytics::CheckDependencies(std::function<void(bool, const std::string&)> callback) {
    // No analytics service is linked into this build; the answer says so, a frame later as a
    // real check would.
    auto answer = [callback = std::move(callback)] {
        if (callback) callback(false, "no analytics service in this build");
    };
    if (engine::World* world = engine::World::CurrentOrNull()) world->PostToMainThread(std::move(answer));
    else answer();
}

void GameAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
