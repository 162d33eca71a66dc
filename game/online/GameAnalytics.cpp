/*
 * Turns game happenings into analytics records, each written to the game's log and appended to a
 * file as one JSON object a line. The named reports only choose an event name and parameters and
 * pass them to LogEvent. LogEvent, LogUserProperty and SetUserId each test canLogEvent, format
 * their record and call Write. Write does not test the switch itself, so a new kind of record has
 * to do so first. Balance and counter changes arrive through RecordReports, which passes them on
 * to the shared instance.
 */
#include "game/online/GameAnalytics.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/text/StringFormat.h"
#include "game/data/RecordServices.h"
#include "game/defs/ArtifactType.h"
#include "game/frame/Log.h"
#include "game/online/AnalyticsConstants.h"
#include "game/defs/UnitEnums.h"

namespace {

using Json = nlohmann::ordered_json;

// The same name serves as the currency of an earn or spend event and as the name of the user
// property holding the balance. A value outside the enum gives an empty name.
const char* CurrencyName(RecordCurrency currency) {
    switch (currency) {
    case RecordCurrency::Coin: return AnalyticsConstants::coin;
    case RecordCurrency::Exp: return AnalyticsConstants::exp;
    case RecordCurrency::TreasureChest: return AnalyticsConstants::treasure_chest;
    }
    return "";
}

// The record's balances are currencies and user properties at once.
class RecordReports : public IRecordAnalytics {
public:
    // An unchanged balance still writes the user property, while LogCurrencyChange drops it: 50 to
    // 50 gives one record, 50 to 80 gives two.
    void CurrencyChanged(RecordCurrency currency, const std::optional<std::string>& source, std::int32_t before,
                         std::int32_t after) override {
        GameAnalytics& analytics = GameAnalytics::Instance();
        analytics.LogCurrencyChange(CurrencyName(currency), source, static_cast<float>(before), static_cast<float>(after));
        analytics.LogUserProperty(CurrencyName(currency), after);
    }
    // Every counter other than RewardAdsShown is filed under number_show_inter_ad, so a further
    // counter would need a branch of its own.
    void CounterChanged(RecordCounter counter, std::int64_t value) override {
        GameAnalytics::Instance().LogUserProperty(counter == RecordCounter::RewardAdsShown
                                                      ? AnalyticsConstants::number_show_reward_ad
                                                      : AnalyticsConstants::number_show_inter_ad,
                                                  value);
    }
};

// Initialising this constant is what installs the reporter; removing it would remove the
// installation with it.
const bool recordReportsInstalled = IRecordAnalytics::InstallStatic<RecordReports>();

// After the two checks only double is left. A further type in the variant needs its own branch, or
// std::get throws here.
std::string ValueText(const GameAnalytics::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return engine::ToString(std::get<double>(value));
}

// Keeps the value's type, so a level of 3 is written as the number 3 and not as text. User
// properties differ: their numbers are turned into text before they get here.
Json ValueJson(const GameAnalytics::Value& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

// Unix time in whole seconds; the cast drops the fraction, so 12.9 gives 12.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so a
// record cannot spill over into the next line of the file.
std::string Dump(const Json& line) {
    // Texts that are not valid UTF-8 are written with replacement characters, not thrown on.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Asks for the data folder on each call, so Write follows the folder in force at that moment.
std::string GameAnalytics::LogFilePath() { return engine::FileSystem::Combine(engine::FileSystem::DataFolder(), kLogFileName); }

void GameAnalytics::SetCanLogEvent(bool canLog) {
    canLogEvent = canLog;
    Log::Info("[Analytics] Can log event: " + engine::ToString(canLog));
}

void GameAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (!canLogEvent) return;
    std::string text = "[Analytics] Event " + name;
    Json params = Json::object();
    for (const auto& [key, value] : parameters) {
        text += " " + key + "=" + ValueText(value);
        // A key given twice keeps its last value in the file, while the text line above shows
        // both.
        params[key] = ValueJson(value);
    }
    Log::Info(text);
    // The parameters sit in an object of their own, so one named like an outer member, such as
    // "time", cannot overwrite it.
    Write(Dump(Json{{"time", NowSeconds()}, {"event", name}, {"params", std::move(params)}}));
}

// The overloads for numbers and C strings all end here, so the switch and the null check are made
// in one place.
void GameAnalytics::LogUserProperty(const std::string& name, const std::optional<std::string>& value) {
    if (!canLogEvent || !value) return;
    Log::Info("[Analytics] User property " + name + " = " + *value);
    Write(Dump(Json{{"time", NowSeconds()}, {"user_property", name}, {"value", *value}}));
}

void GameAnalytics::SetUserId(const std::string& id) {
    if (!canLogEvent) return;
    Log::Info("[Analytics] User id " + id);
    Write(Dump(Json{{"time", NowSeconds()}, {"user_id", id}}));
}

// Splits a balance change into a direction, told by the event name, and a size that is never
// negative. From 100 to 70 the difference is -30, which is logged as spend_currency with the value
// 30.
void GameAnalytics::LogCurrencyChange(const std::string& name, const std::optional<std::string>& source, float old,
                                      float current) {
    if (!canLogEvent) return;
    const float difference = current - old;
    if (difference == 0.0f) return;
    // Rounds to a whole number, with halves going to the even neighbour in the default rounding
    // mode: 2.5 gives 2 and 3.5 gives 4. It stays a double, so the file shows 30.0.
    const double value = std::nearbyint(std::fabs(static_cast<double>(difference)));
    LogEvent(difference > 0 ? AnalyticsConstants::earn_currency : AnalyticsConstants::spend_currency,
             {{kSource, source.value_or("")}, {kCurrency, name}, {kValue, value}});
}

void GameAnalytics::AdsImpression(const std::string& contentType, const std::string& location) {
    LogEvent(AnalyticsConstants::ads_impression, {{kContentType, contentType}, {kLocation, location}});
}

void GameAnalytics::AdsComplete(const std::string& contentType, const std::string& location) {
    LogEvent(AnalyticsConstants::ads_complete, {{kContentType, contentType}, {kLocation, location}});
}

void GameAnalytics::UnlockAchievement(const std::string& achievementId) {
    LogEvent(kUnlockAchievement, {{kAchievementId, achievementId}});
}

void GameAnalytics::LevelUnlock(const std::string& levelName) {
    LogEvent(AnalyticsConstants::level_unlocked, {{kLevelName, levelName}});
}

void GameAnalytics::LevelStart(const std::string& levelName) { LogEvent(kLevelStart, {{kLevelName, levelName}}); }

void GameAnalytics::LevelEnd(const std::string& levelName, bool success) {
    // The outcome goes out as a word under the success parameter, not as a boolean.
    LogEvent(kLevelEnd, {{kLevelName, levelName},
                         {kSuccess, std::string(success ? AnalyticsConstants::victory : AnalyticsConstants::lose)}});
}

void GameAnalytics::OlympusStart(const std::string& levelName) {
    LogEvent(AnalyticsConstants::olympus_start, {{kLevelName, levelName}});
}

void GameAnalytics::OlympusEnd(const std::string& levelName, double time, std::int64_t score) {
    LogEvent(AnalyticsConstants::olympus_end, {{kLevelName, levelName}, {AnalyticsConstants::time, time}, {kScore, score}});
}

void GameAnalytics::EndlessStart(const std::string& levelName) {
    LogEvent(AnalyticsConstants::endless_start, {{kLevelName, levelName}});
}

void GameAnalytics::EndlessEnd(const std::string& levelName, double time, std::int64_t score) {
    LogEvent(AnalyticsConstants::endless_end, {{kLevelName, levelName}, {AnalyticsConstants::time, time}, {kScore, score}});
}

void GameAnalytics::ArtifactUnlocked(UnitType unit, ArtifactType artifact) {
    (void)unit;
    (void)artifact;
    LogEvent(AnalyticsConstants::artifact_unlocked, {{kContentType, std::string(AnalyticsConstants::spent)}});
}

void GameAnalytics::SkillUpgraded(UnitType unit, int skillIndex, int level) {
    // Joins the unit's number and the index into one id: unit 3 with skill 1 gives "3_1". Talents
    // build theirs the same way, so only the event name tells the two apart.
    LogEvent(AnalyticsConstants::skill_upgraded,
             {{kItemId, std::to_string(static_cast<int>(unit)) + "_" + std::to_string(skillIndex)},
              {kLevel, std::int64_t{level}}});
}

void GameAnalytics::TalentUpgraded(UnitType unit, int talentIndex, int level) {
    LogEvent(AnalyticsConstants::talent_upgraded,
             {{kItemId, std::to_string(static_cast<int>(unit)) + "_" + std::to_string(talentIndex)},
              {kLevel, std::int64_t{level}}});
}

void GameAnalytics::Write(const std::string& jsonLine) {
    const std::string path = LogFilePath();
    std::string error;
    if (logFile_.AppendLine(path, jsonLine, &error)) {
        // A success ends the run of failures, so the next failure is reported again: fail, fail,
        // success, fail gives two warnings.
        writeFailureReported_ = false;
        return;
    }
    // Once per run of failures: the game goes on without its analytics log.
    if (writeFailureReported_) return;
    writeFailureReported_ = true;
    Log::Warning("[Analytics] Cannot write the analytics log: " + error);
}

void GameAnalytics::CheckDependencies(std::function<void(bool, const std::string&)> callback) {
    // The services of this build are its local ones (the analytics log, the remote configuration
    // file), which need nothing the machine could lack; the answer comes a frame later, as a
    // real check's would.
    auto answer = [callback = std::move(callback)] {
        if (callback) callback(true, "local services");
    };
    // With no world there is no later frame to wait for, so the callback runs before this method
    // returns. Callers must be ready for both orders.
    if (engine::World* world = engine::World::CurrentOrNull()) world->PostToMainThread(std::move(answer));
    else answer();
}

void GameAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
