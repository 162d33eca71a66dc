/*
 * Checks what GameAnalytics reports, both as lines in the game log and as JSON objects in a file
 * in the data folder. Reports go through a singleton whose switch, canLogEvent, decides whether
 * they are made. Tests that change the switch or the file limit set them back, since later tests
 * use the same object. The last fixture adds a scene, because there GameSetup sets the switch at
 * start-up.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include <optional>
#include <string>
#include <vector>

#include "game/frame/Log.h"
#include "game/online/GameAnalytics.h"
#include "engine/platform/FileSystem.h"
#include "engine/text/StringFormat.h"
#include "game/frame/GameSetup.h"
#include "game/online/AnalyticsConstants.h"
#include "game/player/PlayerDataFixture.h"
#include "harness/EngineFixture.h"

namespace {

// Over a data folder of the test's own, where the analytics log goes.
class GameAnalyticsTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        analytics.canLogEvent = true;
    }
    GameAnalytics& analytics = GameAnalytics::Instance();
};

TEST_F(GameAnalyticsTest, CurrencyChangesReportTheRoundedDifference) {
    struct Case {
        float old, current;
        std::string line;  // empty: nothing is sent
    };
    // The sign of the difference picks the event, and the value is its size: 150 to 120 is a spend
    // of 30. A difference of 2.5 rounds to 2 and 3.5 to 4.
    const std::vector<Case> cases = {
        {100, 150, "[Analytics] Event earn_currency source=home currency=金币 value=50"},
        {150, 120, "[Analytics] Event spend_currency source=home currency=金币 value=30"},
        {10, 12.5f, "[Analytics] Event earn_currency source=home currency=金币 value=2"},  // halves to even
        {10, 13.5f, "[Analytics] Event earn_currency source=home currency=金币 value=4"},
        {75, 75, ""},
    };
    for (const Case& c : cases) {
        hellas::test::LogCapture log;
        analytics.LogCurrencyChange("金币", std::string("home"), c.old, c.current);
        if (c.line.empty()) {
            EXPECT_TRUE(log.lines().empty()) << c.old;
        } else {
            ASSERT_EQ(log.lines().size(), 1u) << c.line;
            EXPECT_EQ(log.lines()[0].second, c.line);
        }
    }
}

TEST_F(GameAnalyticsTest, NothingIsSentWhileLoggingIsOffOrForANullValue) {
    hellas::test::LogCapture log;
    // Null comes in two forms, an empty optional and a null pointer; the cast picks the text
    // overload for the second.
    analytics.LogUserProperty("exp", std::optional<std::string>());
    analytics.LogUserProperty("exp", static_cast<const char*>(nullptr));
    EXPECT_TRUE(log.lines().empty());
    analytics.LogUserProperty("exp", std::int64_t{40});
    EXPECT_TRUE(log.Contains("[Analytics] User property exp = 40"));

    analytics.SetCanLogEvent(false);
    // Removes the line for value 40, so the empty log afterwards speaks only of the calls made
    // while switched off.
    log.Clear();
    analytics.LogUserProperty("exp", std::int64_t{41});
    analytics.LogCurrencyChange("exp", std::nullopt, 0, 10);
    EXPECT_TRUE(log.lines().empty());
    analytics.SetCanLogEvent(true);
}


// One JSON object a line in the data folder, in the order the reports were made.
TEST_F(GameAnalyticsTest, ReportsAreWrittenToTheAnalyticsLogAsJsonLines) {
    analytics.LevelUnlock(AnalyticsConstants::GetStageName(12, 1));
    analytics.OlympusEnd("0", 12.5, 30);
    analytics.LogUserProperty(AnalyticsConstants::coin, std::int64_t{400});
    analytics.AdsImpression(AnalyticsConstants::interstitial, AnalyticsConstants::victory);
    // The quote and the line break must be escaped in the file. A raw line break would split this
    // object over two lines, and neither half would parse.
    analytics.LogEvent("quote\"and\nnewline");
    std::string written;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(engine::FileSystem::Combine(dataDir(), "analytics.jsonl"), written));
    std::istringstream in(written);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "level_unlocked");
    EXPECT_EQ(lines[0]["params"]["level_name"], "12_1");
    EXPECT_EQ(lines[1]["event"], "olympus_end");
    EXPECT_EQ(lines[1]["params"]["level_name"], "0");
    EXPECT_EQ(lines[1]["params"]["time"], 12.5);
    EXPECT_EQ(lines[1]["params"]["score"], 30);
    EXPECT_EQ(lines[2]["user_property"], "金币");
    // The property was given as the integer 400 but is stored as text.
    EXPECT_EQ(lines[2]["value"], "400");
    EXPECT_EQ(lines[3]["params"]["content_type"], "interstitial");
    EXPECT_EQ(lines[3]["params"]["location"], "victory");
    EXPECT_EQ(lines[4]["event"], "quote\"and\nnewline");
    // This is the report's own time beside the event name, not the "time" parameter of
    // olympus_end, which is 12.5.
    for (const auto& line : lines) EXPECT_TRUE(line["time"].is_number_integer());
}

// The log is kept open and, past its limit, rolled over: whole lines in two files at most.
TEST_F(GameAnalyticsTest, TheLogRollsOverAtItsLimitKeepingOneOlderFile) {
    // Restores the default limit in its destructor, so a failed ASSERT that leaves the test early
    // does not leave the small limit behind.
    struct Limit {
        GameAnalytics& analytics;
        ~Limit() { analytics.SetLogLimitBytes(engine::RollingFile::kDefaultLimitBytes); }
    } limit{analytics};
    // Two files of at most 400 bytes cannot hold all 40 reports, so the log has to roll over and
    // drop the oldest.
    analytics.SetLogLimitBytes(400);
    for (int i = 0; i < 40; ++i) analytics.LevelUnlock(AnalyticsConstants::GetStageName(i, 1));
    const std::string path = GameAnalytics::LogFilePath();
    std::vector<nlohmann::json> lines;
    // The older file is read first, so the joined lines run from oldest to newest.
    for (const std::string& file : {engine::RollingFile::OlderPath(path), path}) {
        std::string written;
        ASSERT_TRUE(engine::FileSystem::ReadAllText(file, written)) << file;
        EXPECT_LE(written.size(), 400u);
        std::istringstream in(written);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    }
    EXPECT_FALSE(engine::FileSystem::Exists(path + ".2"));
    // The newest reports, in order, up to the last.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_LT(lines.size(), 40u);
    // The kept lines must be the last ones without a gap. If 6 were left, the first would be 40 -
    // 6 = 34, and they would run from 34_1 to 39_1.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["params"]["level_name"], std::to_string(40 - lines.size() + i) + "_1");
}

class AnalyticsSwitchTest : public hellas::test::PlayerDataFixture {};

// The start-up sequence turns analytics off in test mode or with the log shown: nothing reaches
// the analytics log then.
TEST_F(AnalyticsSwitchTest, NothingIsWrittenInTestModeOrWithTheLogShown) {
    struct Case {
        bool isTest;
        bool showLog;
        bool written;
    };
    const Case cases[] = {{true, false, false}, {false, true, false}, {true, true, false}, {false, false, true}};
    MakeScene(true);
    const std::string path = GameAnalytics::LogFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Format("test {0} log {1}", c.isTest, c.showLog));
        // With the file gone at the start of a row, its existence afterwards shows that this row
        // wrote something.
        engine::FileSystem::Delete(path);
        setup->SetIsTest(c.isTest);
        setup->showLog = c.showLog;
        // Has to follow both settings, because this call turns them into the analytics switch.
        setup->InitFirebase();
        GameAnalytics::Instance().LevelUnlock("12_1");
        GameAnalytics::Instance().LogUserProperty("exp", std::int64_t{3});
        EXPECT_EQ(engine::FileSystem::Exists(path), c.written);
    }
    // The switch outlives this test in the singleton, so it is left on whatever row ran last.
    GameAnalytics::Instance().canLogEvent = true;
}

}  // namespace
