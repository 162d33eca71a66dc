#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/frame/Log.h"
#include "game/online/GameAnalytics.h"
#include "harness/EngineFixture.h"

namespace {

class GameAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    analytics.LogUserProperty("exp", std::optional<std::string>());
    analytics.LogUserProperty("exp", static_cast<const char*>(nullptr));
    EXPECT_TRUE(log.lines().empty());
    analytics.LogUserProperty("exp", std::int64_t{40});
    EXPECT_TRUE(log.Contains("[Analytics] User property exp = 40"));

    analytics.SetCanLogEvent(false);
    log.Clear();
    analytics.LogUserProperty("exp", std::int64_t{41});
    analytics.LogCurrencyChange("exp", std::nullopt, 0, 10);
    EXPECT_TRUE(log.lines().empty());
    analytics.SetCanLogEvent(true);
}

}  // namespace
