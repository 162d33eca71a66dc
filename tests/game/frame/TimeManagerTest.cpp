/*
 * Checks TimeManager's clock and its static date conversions against a time source the test
 * controls. SetUp installs lambdas that read the fixture's static fields, so a test moves the
 * clock by changing realtime. Most tests build an unsynced clock with At, anchored at a known date
 * and day length, and compare its day boundaries, rounding and text with values worked out by
 * hand. The time source is shared by clocks, so it is installed before a clock is built and
 * replaced after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/frame/Log.h"
#include "game/frame/TimeManager.h"
#include "harness/EngineFixture.h"

using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Clocks read a fake real time and fake device dates that only the test moves.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::isShowLog = true;
        realtime = 100.0;
        // Both date sources return the same fake value, so a new clock's date does not depend on
        // the machine's time zone.
        TimeManager::SetTimeSource({[] { return realtime; }, [] { return deviceUtc; }, [] { return deviceUtc; }});
    }
    // The source is static and its lambdas read this fixture's fields, so left in place it would
    // feed fake time to later tests.
    void TearDown() override { TimeManager::SetTimeSource({}); }

    // Gives an unsynced clock standing at anchor. Since it is unsynced, another Setup on it would
    // still take effect.
    static TimeManager At(const DateTime& anchor, std::int64_t dayLength = 86400) {
        TimeManager clock;
        clock.Setup(anchor, false, dayLength);
        return clock;
    }
    static std::string Text(const DateTime& d) { return d.ToString("yyyy-MM-dd HH:mm:ss.fffffff"); }

    // Static so that the lambdas in SetUp, which capture nothing, can read it. SetUp puts it back
    // to 100 before each test.
    static inline double realtime = 0.0;
    static inline DateTime deviceUtc{2026, 3, 15, 8, 30, 0, 0, DateTimeKind::Utc};
};

TEST_F(TimeManagerTest, ConstructedOnTheDeviceUtcClockAndRunsOnRealTimeOnly) {
    TimeManager clock;
    EXPECT_FALSE(clock.IsSyncedTime());
    EXPECT_EQ(clock.Now(), deviceUtc);
    EXPECT_FLOAT_EQ(clock.TimeSecondsInDay(), 86400.0f);

    const DateTime anchor(2026, 3, 15, 10, 0, 0, 0);
    hellas::test::LogCapture log;
    clock.Setup(anchor, false, 86400);
    // Setup reports through the log, which is shown only because SetUp turned isShowLog on.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].second, "[Time] Current time UTC: " + anchor.ToString());
    EXPECT_EQ(log.lines()[1].second, "[Time] Is sync time success: False");
    EXPECT_EQ(clock.Now(), anchor);

    // Game time does not move it; real time does, paused or not.
    engine::Time::SetTimeScale(0.0f);
    // The clock is its anchor plus the real time passed since Setup: 101 - 100 gives one second,
    // even with the time scale at 0.
    realtime += 1.0;
    EXPECT_EQ(clock.Now(), anchor.AddSeconds(1));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TimeManagerTest, ASynchronisedClockKeepsItsFirstServerTime) {
    TimeManager clock;
    const DateTime local(2026, 3, 15, 10, 0, 0, 0);
    clock.Setup(local, false, 86400);
    // A clock set without a sync can be set again.
    const DateTime server(2026, 3, 15, 9, 0, 0, 0, DateTimeKind::Utc);
    // The server time is an hour behind the first setting, so this also shows that a sync may move
    // an unsynced clock backwards.
    clock.Setup(server, true, 43200);
    EXPECT_TRUE(clock.IsSyncedTime());
    EXPECT_EQ(clock.Now(), server);

    // The capture starts after the accepted calls, so an empty log means both later calls were
    // ignored entirely, synced or not.
    hellas::test::LogCapture log;
    clock.Setup(DateTime(2030, 1, 1), true, 600);
    clock.Setup(DateTime(2030, 1, 1), false, 600);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(clock.Now(), server);
    EXPECT_FLOAT_EQ(clock.TimeSecondsInDay(), 43200.0f);
}

TEST_F(TimeManagerTest, DayBoundariesScaleWithTheDayLength) {
    struct Case {
        std::int64_t dayLength;
        const char* start;
        const char* end;
        std::int64_t remain;
    };
    // At ten, midnight is 10 h back and the day's end 14 h ahead. With a 43200 s day these become
    // 5 h and 7 h, giving 05:00 and 17:00, and the millisecond margin shrinks to half a
    // millisecond.
    const DateTime ten(2026, 3, 15, 10, 0, 0, 0);
    const std::vector<Case> cases = {
        // The game day is the calendar day, a millisecond inside both ends.
        {86400, "2026-03-15 00:00:00.0010000", "2026-03-15 23:59:59.9990000", 50399},
        // Half a day: the distance to each end is halved.
        {43200, "2026-03-15 05:00:00.0005000", "2026-03-15 16:59:59.9995000", 25199},
    };
    for (const Case& c : cases) {
        TimeManager clock = At(ten, c.dayLength);
        EXPECT_EQ(Text(clock.StartTimeOfDay()), c.start) << c.dayLength;
        EXPECT_EQ(Text(clock.EndTimeOfDay()), c.end) << c.dayLength;
        // The remainder is cut to whole seconds: 50399.999 becomes 50399, and its half,
        // 25199.9995, becomes 25199.
        EXPECT_EQ(clock.TimeRemainOfDaySeconds(), c.remain) << c.dayLength;
        EXPECT_EQ(clock.GetTimeOfDayRemainSeconds(), c.remain) << c.dayLength;
        EXPECT_EQ(clock.EndTimeOfDaySeconds() - clock.NowInSeconds(), c.remain);
    }
}

TEST_F(TimeManagerTest, ADayLengthOfZeroOrLessIsAWholeDay) {
    const DateTime tenOClock(2026, 3, 15, 10, 0, 0, 0);
    // The smallest 64-bit value is included because it has no positive counterpart in its type.
    for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(bad);
        hellas::test::LogCapture log;
        const TimeManager clock = At(tenOClock, bad);
        EXPECT_TRUE(log.Contains("[Time] Day length " + std::to_string(bad) + " s is not a length"));
        EXPECT_FLOAT_EQ(clock.TimeSecondsInDay(), 86400.0f);
        EXPECT_EQ(Text(clock.EndTimeOfDay()), "2026-03-15 23:59:59.9990000");
        // The stamp lies 129600 s back, which is 1.5 whole days and rounds to the even 2. It would
        // be another number if the bad length were used as the divisor.
        EXPECT_EQ(clock.GetDayTimeToNow(clock.NowInSeconds() - 3 * 86400 / 2), 2);
        EXPECT_EQ(clock.AddDayToSeconds(1.0f), clock.NowInSeconds() + 86400);
    }
}

TEST_F(TimeManagerTest, SecondsSince1970CutTowardZero) {
    TimeManager early = At(DateTime(1970, 1, 1, 0, 0, 0, 900));
    EXPECT_EQ(early.NowInSeconds(), 0);
    EXPECT_EQ(TimeManager::GetTimeInMiniseconds(DateTime(1970, 1, 1, 0, 0, 1, 250)), 1250);
    // Before 1970 the fraction is cut toward zero too, not floored.
    EXPECT_EQ(TimeManager::GetTimeInSeconds(DateTime(1969, 12, 31, 23, 59, 59, 500)), 0);

    const DateTime stamp(2026, 3, 15, 10, 0, 0, 0);
    const std::int64_t seconds = TimeManager::GetTimeInSeconds(stamp);
    EXPECT_EQ(seconds, 1773568800);
    EXPECT_EQ(TimeManager::GetDateTimeFromSeconds(seconds), stamp);
    EXPECT_EQ(TimeManager::GetDateTimeFromMiliseconds(seconds * 1000 + 5), stamp.AddMilliseconds(5));
    EXPECT_EQ(Text(TimeManager::GetTimeEndDay(stamp)), "2026-03-15 23:59:59.9990000");
    EXPECT_EQ(TimeManager::GetTimeEndDayInSeconds(seconds), seconds + 50399);

    TimeManager clock = At(stamp);
    EXPECT_EQ(clock.GetTimeRemainInSeconds(seconds + 30), 30);
    // A fractional count of days is allowed: 1.5 * 86400 is 129600.
    EXPECT_EQ(clock.AddDayToSeconds(1.5f), seconds + 129600);
    // With a 43200 s day, the result is the current second plus one such day; the time left until
    // the day's end is not added.
    EXPECT_EQ(At(stamp, 43200).AddDayToSecondsFromEndDay(1.0f), seconds + 43200);
}

TEST_F(TimeManagerTest, WholeDaysSinceAStampRoundHalvesToEven) {
    const DateTime stamp(2026, 3, 15, 10, 0, 0, 0);
    TimeManager clock = At(stamp);
    const std::int64_t now = clock.NowInSeconds();
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2 and 0.5 gives 0. A negative count
    // is a stamp in the future.
    const std::vector<std::pair<double, int>> cases = {{1.5, 2}, {2.5, 2}, {0.5, 0}, {0.6, 1}, {3.49, 3}, {-1.5, -2}};
    for (const auto& [daysAgo, expected] : cases)
        EXPECT_EQ(clock.GetDayTimeToNow(now - static_cast<std::int64_t>(daysAgo * 86400)), expected) << daysAgo;
    // With a half-length day, one calendar day is two game days.
    EXPECT_EQ(At(stamp, 43200).GetDayTimeToNow(now - 86400), 2);
}

TEST_F(TimeManagerTest, TextForms) {
    // Hours are not wrapped into days and may take three digits: 90061 s is 25 h, 1 min and 1 s.
    // Negative durations read as zero.
    const std::vector<std::pair<std::int64_t, std::string>> durations = {
        {90061, "25:01:01"}, {0, "00:00:00"}, {-5, "00:00:00"}, {59, "00:00:59"}, {360000, "100:00:00"}};
    for (const auto& [seconds, text] : durations) EXPECT_EQ(TimeManager::FormatSecondsToHHMMSS(seconds), text);

    const DateTime afternoon(2026, 3, 15, 13, 5, 9, 0);
    // The hour is written on a twelve-hour clock, so 13:05:09 ends in 010509 and 00:05:09 in
    // 120509.
    EXPECT_EQ(TimeManager::FormatTimeToSeconds(afternoon), 20260315010509);
    EXPECT_EQ(TimeManager::FormatTimeToSeconds(DateTime(2026, 3, 15, 0, 5, 9)), 20260315120509);
    EXPECT_EQ(TimeManager::FormatTimeToDays(afternoon), 20260315);
    EXPECT_EQ(TimeManager::FormatSecondsToYYYYMMDD(TimeManager::GetTimeInSeconds(afternoon)), "2026-03-15");

    // The labelled forms do not pad with zeros. Only the form with a day label splits 25 h into 1
    // d and 1 h.
    EXPECT_EQ(TimeManager::FormatSecondsToHHMMSS(90061, "h", "m", "s"), "25h : 1m : 1s");
    EXPECT_EQ(TimeManager::FormatSecondsToDDHHMMSS(90061, "d", "h", "m", "s"), "1d : 1h : 1m : 1s");

    // A duration beyond what a time span holds falls back to zeros and reports the fault.
    hellas::test::LogCapture log;
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(TimeManager::FormatSecondsToHHMMSS(huge, "h", "m", "s"), "0h : 0m : 0s");
    EXPECT_EQ(TimeManager::FormatSecondsToDDHHMMSS(huge, "d", "h", "m", "s"), "0d : 0h : 0m : 0s");
    // One report for each of the two calls above, so neither failure is silent and neither
    // exception reaches the caller.
    EXPECT_EQ(log.Count("out_of_range"), 2u);
}

}  // namespace
