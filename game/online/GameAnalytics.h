#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/RollingFile.h"
#include "game/frame/Singleton.h"

enum class UnitType : std::int32_t;
enum class ArtifactType : std::int32_t;

// The one wrapper of the analytics service. While event logging is off every report is dropped.
// With no service linked in, each report goes to the game's log and, as one JSON object a line,
// to the analytics log in the data folder, which is kept open and rolled over at its size limit
// (the older part is kept as "analytics.jsonl.1").
class GameAnalytics : public Singleton<GameAnalytics> {
public:
    using Value = std::variant<std::string, std::int64_t, double>;
    using Parameter = std::pair<std::string, Value>;

    static constexpr const char* kLogFileName = "analytics.jsonl";
    // Names of the service's standard parameters and events.
    static constexpr const char* kLevelName = "level_name";
    static constexpr const char* kSuccess = "success";
    static constexpr const char* kScore = "score";
    static constexpr const char* kContentType = "content_type";
    static constexpr const char* kLocation = "location";
    static constexpr const char* kSource = "source";
    static constexpr const char* kCurrency = "currency";
    static constexpr const char* kValue = "value";
    static constexpr const char* kAchievementId = "achievement_id";
    static constexpr const char* kItemId = "item_id";
    static constexpr const char* kLevel = "level";
    static constexpr const char* kLevelStart = "level_start";
    static constexpr const char* kLevelEnd = "level_end";
    static constexpr const char* kUnlockAchievement = "unlock_achievement";
    static constexpr const char* kTutorialBegin = "tutorial_begin";
    static constexpr const char* kTutorialComplete = "tutorial_complete";
    static constexpr const char* kLogin = "login";

    bool canLogEvent = true;

    void Init(bool canLog) { SetCanLogEvent(canLog); }
    void SetCanLogEvent(bool canLog);

    void LogEvent(const std::string& name) { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    // Nothing for a null value.
    void LogUserProperty(const std::string& name, const std::optional<std::string>& value);
    void LogUserProperty(const std::string& name, std::int64_t value) { LogUserProperty(name, std::to_string(value)); }
    void LogUserProperty(const std::string& name, std::int32_t value) { LogUserProperty(name, std::to_string(value)); }
    void LogUserProperty(const std::string& name, const char* value) {
        LogUserProperty(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    void SetUserId(const std::string& id);
    void LogCurrencyChange(const std::string& name, const std::optional<std::string>& source, float old, float current);

    void AdsImpression(const std::string& contentType, const std::string& location);
    // After an interstitial whatever its result; after a rewarded video only when it finished.
    void AdsComplete(const std::string& contentType, const std::string& location);
    void UnlockAchievement(const std::string& achievementId);
    // A stage newly won at a difficulty.
    void LevelUnlock(const std::string& levelName);
    void LevelStart(const std::string& levelName);
    // The end of a campaign battle: "victory" or "lose" with the stage's name.
    void LevelEnd(const std::string& levelName, bool success);
    void OlympusStart(const std::string& levelName);
    void OlympusEnd(const std::string& levelName, double time, std::int64_t score);
    void EndlessStart(const std::string& levelName);
    void EndlessEnd(const std::string& levelName, double time, std::int64_t score);
    void TutorialBegin() { LogEvent(kTutorialBegin); }
    void TutorialComplete() { LogEvent(kTutorialComplete); }
    void EventLogin() { LogEvent(kLogin); }
    void ArtifactUnlocked(UnitType unit, ArtifactType artifact);
    void SkillUpgraded(UnitType unit, int skillIndex, int level);
    void TalentUpgraded(UnitType unit, int talentIndex, int level);
    // Screen views are not reported.
    void SelectContent(const std::string& screen) { (void)screen; }

    // The service's dependency check; it answers on the main thread with whether the service can
    // be used and a status text.
    void CheckDependencies(std::function<void(bool available, const std::string& status)> callback);
    void SetAnalyticsCollectionEnabled(bool enabled);
    std::string AppName() const { return "hellas"; }

    // The analytics log of the current data folder.
    static std::string LogFilePath();
    void SetLogLimitBytes(std::size_t limitBytes) { logFile_.SetLimitBytes(limitBytes); }

private:
    void Write(const std::string& jsonLine);

    bool collectionEnabled_ = false;
    bool writeFailureReported_ = false;
    engine::RollingFile logFile_;
};
