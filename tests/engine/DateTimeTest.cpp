/*
 * Pins down the behaviour of DateTime and TimeSpan: calendar fields, arithmetic, Unix time, text
 * patterns, ISO 8601 and zone conversion. A value is a tick count plus a kind, and comparison
 * looks at the ticks alone, so the tests check Kind separately where it matters. The state shared
 * between tests is the process's TZ variable. The fixture sets it to UTC before a test body runs
 * and restores it afterwards, and tests that need an offset switch to the Athens rules partway
 * through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/text/StringFormat.h"
#include "engine/time/DateTime.h"

using namespace engine;

namespace {

// Runs a test under a chosen time zone and puts the old one back.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv call that follows.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        UseZone("UTC0");
    }
    void TearDown() override {
        // An unset TZ and an empty one can mean different zones to the C library, so a variable
        // that was absent is removed again rather than set to empty text.
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        // The C library caches the zone, so a changed TZ is sure to take effect only after tzset.
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Holds no value when TZ was not set before the test.
    std::optional<std::string> savedTz_;
};

// POSIX rules for Athens, so the test needs no zone database.
constexpr const char* kAthens = "EET-2EEST,M3.5.0/3,M10.5.0/4";

}  // namespace

TEST_F(DateTimeTest, CalendarComponents) {
    const DateTime t(2026, 12, 26, 5, 10, 59, 123);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 26);
    EXPECT_EQ(t.Hour(), 5);
    EXPECT_EQ(t.Minute(), 10);
    EXPECT_EQ(t.Second(), 59);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Saturday);
    // 26 December is five days before the end of a 365-day year, so 365 - 5 = 360.
    EXPECT_EQ(t.DayOfYear(), 360);
    EXPECT_EQ(t.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfYear(), 60);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A tick is 100 ns, so 9999 ticks is the part of a millisecond that the constructor cannot
    // express; adding it reaches the last representable instant.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400 and has 29.
    EXPECT_EQ(DateTime(1900, 3, 1).AddDays(-1).Day(), 28);
    EXPECT_EQ(DateTime(2000, 3, 1).AddDays(-1).Day(), 29);

    EXPECT_THROW(DateTime(2025, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2025, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2025, 1, 1, 24, 0, 0), std::out_of_range);
    // Results are range-checked as well as constructor arguments: one second before year 1 or one
    // day after 9999-12-31 throws, and so does a NaN amount.
    EXPECT_THROW(DateTime(1, 1, 1).AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime(2000, 1, 1).AddDays(std::nan("")), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticAndSpans) {
    const DateTime t(2026, 12, 31, 23, 59, 59, 999, DateTimeKind::Local);
    // The expected value has an Unspecified kind and still compares equal, so the next line has to
    // check that the kind survived.
    EXPECT_EQ(t.AddMilliseconds(1), DateTime(2027, 1, 1));
    EXPECT_EQ(t.AddMilliseconds(1).Kind(), DateTimeKind::Local);
    EXPECT_EQ(t.Date(), DateTime(2026, 12, 31));
    EXPECT_EQ(t.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(t.Date().AddMilliseconds(1).TimeOfDay(), TimeSpan::FromMilliseconds(1));
    // A day that the target month lacks is clamped to its last day, not carried over: 31 January
    // plus one month gives 29 February 2024. Thirteen months back from 31 March 2024 gives 28
    // February 2023, with the time of day kept.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 3, 31, 8, 0, 0).AddMonths(-13), DateTime(2023, 2, 28, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2026, 1, 1).AddHours(1.5), DateTime(2026, 1, 1, 1, 30, 0));
    EXPECT_EQ(DateTime(2026, 1, 1).AddMinutes(-1), DateTime(2025, 12, 31, 23, 59, 0));
    // Half a millisecond is kept, not rounded away.
    EXPECT_EQ(DateTime(2026, 1, 1).AddMilliseconds(0.5).Ticks() - DateTime(2026, 1, 1).Ticks(), 5000);

    // The calendar values are compared, whatever the kinds.
    const DateTime utc(2026, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2026, 5, 1, 12, 30, 0, 0, DateTimeKind::Local);
    // 12:30 minus 10:00 is 150 minutes; no zone offset enters the subtraction although one value
    // is Local and the other Utc.
    EXPECT_EQ((local - utc).TotalMinutes(), 150.0);
    EXPECT_TRUE(utc < local);
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local), utc);

    // 90061.25 is 86400 + 3600 + 60 + 1 + 0.25, so the day, hour, minute and second parts are all
    // 1 and a quarter second is left.
    const TimeSpan span = TimeSpan::FromSeconds(90061.25);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 90061.25);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 90061250.0);
    EXPECT_NEAR(span.TotalDays(), 1.0424, 1e-4);
    EXPECT_EQ(span.ToString(), "1.01:01:01.2500000");
    // Negating a span negates its parts too, while the text carries a single leading minus.
    EXPECT_EQ((-span).Hours(), -1);
    EXPECT_EQ((-span).ToString(), "-1.01:01:01.2500000");
    // The day part and the fraction are left out of the text when they are zero.
    EXPECT_EQ(TimeSpan(0, 0, 0, 5).ToString(), "00:00:05");
    EXPECT_EQ((TimeSpan::FromHours(12) * 0.5), TimeSpan::FromHours(6));
}

TEST_F(DateTimeTest, UnixSeconds) {
    const DateTime t(2026, 12, 26, 5, 10, 59, 900, DateTimeKind::Utc);
    // The 900 ms are dropped here, not rounded up to the next second.
    EXPECT_EQ(t.ToUnixTimeSeconds(), 1798261859);
    EXPECT_EQ(t.ToUnixTimeMilliseconds(), 1798261859900);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1798261859), DateTime(2026, 12, 26, 5, 10, 59));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(900).ToUnixTimeSeconds(), 0);
    // Half a second before the epoch gives -1, not 0: whole seconds round down, also for negative
    // times.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500).ToUnixTimeSeconds(), -1);
    // -62135596800 is the first second of year 1, so one less falls out of range.
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62135596801), std::out_of_range);

    // A local value is an instant in the local zone; as UTC it counts wall time.
    UseZone(kAthens);
    // Athens is two hours ahead of UTC in January, so 02:00 local is midnight UTC. Relabelling the
    // same wall time as Utc moves the instant 7200 seconds later.
    const DateTime wall(2026, 1, 1, 2, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(wall.ToUnixTimeSeconds(), DateTime(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToUnixTimeSeconds());
    EXPECT_EQ(DateTime::SpecifyKind(wall, DateTimeKind::Utc).ToUnixTimeSeconds() - wall.ToUnixTimeSeconds(), 7200);
}

TEST_F(DateTimeTest, Patterns) {
    const DateTime afternoon(2026, 12, 26, 13, 5, 9, 45);
    const DateTime midnight(2026, 3, 7, 0, 30, 0);
    struct Case {
        DateTime t;
        const char* pattern;
        const char* expected;
    };
    // In these patterns hh is the 12-hour clock, so 13 becomes 01 and midnight becomes 12. FFF
    // drops trailing zeros, and the dot before it when nothing is left. A lone d is the standard
    // short date, while %d asks for just the day number.
    const Case cases[] = {
        {afternoon, "yyyyMMdd", "20261226"},
        {afternoon, "yyyyMMddhhmmss", "20261226010509"},
        {midnight, "yyyyMMddhhmmss", "20260307123000"},
        {afternoon, "yyyy-MM-dd", "2026-12-26"},
        {afternoon, "HH:mm:ss", "13:05:09"},
        {afternoon, "dd/MM/yyyy", "26/12/2026"},
        {midnight, "d/M/yy h:m:s tt", "7/3/26 12:30:0 AM"},
        {afternoon, "ddd dddd MMM MMMM", "Sat Saturday Dec December"},
        {afternoon, "HH:mm:ss.fff", "13:05:09.045"},
        {midnight, "HH:mm:ss.FFF", "00:30:00"},
        {afternoon, "'day' d \\y", "day 26 y"},
        {afternoon, "%d", "26"},
        {afternoon, "s", "2026-12-26T13:05:09"},
        {afternoon, "d", "12/26/2026"},
        {DateTime(5, 1, 2), "yyyy/M/d", "0005/1/2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.t.ToString(c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(afternoon.ToString(), "12/26/2026 1:05:09 PM");
    EXPECT_EQ(midnight.ToString(), "3/7/2026 12:30:00 AM");
    // An unclosed quote, an unknown letter and eight fraction digits are refused; ticks provide
    // only seven.
    EXPECT_THROW(afternoon.ToString("yyyy 'open"), FormatError);
    EXPECT_THROW(afternoon.ToString("Q"), FormatError);
    EXPECT_THROW(afternoon.ToString("ffffffff"), FormatError);
}

TEST_F(DateTimeTest, Iso8601WriteAndParse) {
    EXPECT_EQ(DateTime(2026, 12, 26, 5, 10, 59, 0, DateTimeKind::Utc).ToIso8601(), "2026-12-26T05:10:59Z");
    EXPECT_EQ(DateTime(2026, 12, 26, 5, 10, 59, 500, DateTimeKind::Utc).ToIso8601(), "2026-12-26T05:10:59.5Z");
    EXPECT_EQ(DateTime(2026, 12, 26, 5, 10, 59).ToIso8601(), "2026-12-26T05:10:59");
    UseZone(kAthens);
    // The offset belongs to the date being written, not to the day the test runs: +02:00 in
    // December, +03:00 in July.
    EXPECT_EQ(DateTime(2026, 12, 26, 5, 10, 59, 0, DateTimeKind::Local).ToIso8601(), "2026-12-26T05:10:59+02:00");
    EXPECT_EQ(DateTime(2026, 7, 1, 5, 10, 59, 0, DateTimeKind::Local).ToIso8601(), "2026-07-01T05:10:59+03:00");
    EXPECT_EQ(DateTime(2026, 7, 1, 5, 0, 0, 0, DateTimeKind::Local).ToString("zz z"), "+03 +3");

    const DateTime z(2026, 12, 26, 5, 10, 59, 0, DateTimeKind::Utc);
    struct Good {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // An offset is applied and the result is Utc: 03:40:59 at -0130 is 05:10:59Z. Without an
    // offset the kind stays Unspecified. Digits beyond the seventh are cut, so .123456789 gives
    // 1234567 ticks, and missing seconds count as zero.
    const Good good[] = {
        {"2026-12-26T05:10:59Z", z, DateTimeKind::Utc},
        {"2026-12-26T05:10:59.25Z", z.AddMilliseconds(250), DateTimeKind::Utc},
        {"2026-12-26T05:10:59.123456789Z", z.AddTicks(1234567), DateTimeKind::Utc},
        {"2026-12-26T07:10:59+02:00", z, DateTimeKind::Utc},
        {"2026-12-26T03:40:59-0130", z, DateTimeKind::Utc},
        {"2026-12-26T06:10:59+01", z, DateTimeKind::Utc},
        {"2026-12-26T05:10Z", z.AddSeconds(-59), DateTimeKind::Utc},
        {"2026-12-26t05:10:59z", z, DateTimeKind::Utc},
        {"2026-12-26", DateTime(2026, 12, 26), DateTimeKind::Unspecified},
        {"2026-12-26 05:10:59", z, DateTimeKind::Unspecified},
        {"2026-12-26T05:10:59,5", z.AddMilliseconds(500), DateTimeKind::Unspecified},
    };
    for (const Good& g : good) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseIso8601(g.text, parsed)) << g.text;
        EXPECT_EQ(parsed, g.expected) << g.text;
        EXPECT_EQ(parsed.Kind(), g.kind) << g.text;
    }
    // The entry in year 1 with +01:00 is well formed, but its UTC instant would fall before the
    // first tick. Hour 24, one-digit fields and leading or trailing text are refused as well.
    const char* bad[] = {"", "2026", "2026-13-01", "2026-02-30T00:00:00Z", "2026-12-26T24:00:00",
                         "2026-12-26T05:60:00", "2026-12-26T05:10:59Zjunk", "2026-12-26T05:10:59.Z",
                         "abcd-ef-gh", "2026-12-26T05:10:59+2:00", "2026-12-26T5:10:59", "2026-12-26X05:10",
                         "0000-01-01", "0001-01-01T00:00:00+01:00", " 2026-12-26"};
    for (const char* b : bad) {
        // Starts at 5 ticks so that the check below can tell that a failed parse leaves the output
        // untouched.
        DateTime parsed(5);
        EXPECT_FALSE(DateTime::TryParseIso8601(b, parsed)) << b;
        EXPECT_EQ(parsed.Ticks(), 5) << b;
    }
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParse("2026-01-02 03:04:05", parsed));
    EXPECT_EQ(parsed, DateTime(2026, 1, 2, 3, 4, 5));

    // Writing and reading back keeps the instant.
    const DateTime local = DateTime(2026, 7, 1, 5, 10, 59, 0, DateTimeKind::Local).AddTicks(1234);
    // The extra 1234 ticks need all seven fraction digits to survive. The text carries +03:00, so
    // it reads back as Utc and is compared with the converted value.
    ASSERT_TRUE(DateTime::TryParseIso8601(local.ToIso8601(), parsed));
    EXPECT_EQ(parsed, local.ToUniversalTime());
}

TEST_F(DateTimeTest, LocalAndUniversalFollowTheZone) {
    UseZone(kAthens);
    const DateTime winter(2026, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    const DateTime summer(2026, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(winter.ToLocalTime(), DateTime(2026, 1, 15, 14, 0, 0));
    EXPECT_EQ(winter.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToLocalTime(), DateTime(2026, 7, 15, 15, 0, 0));
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(summer.ToUniversalTime(), summer);

    const DateTime utcNow = DateTime::UtcNow();
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utcNow.Kind(), DateTimeKind::Utc);
    // Subtraction ignores kinds, so this is the zone's offset itself, 2 or 3 hours depending on
    // the season of the run. The 0.01 hour tolerance, 36 seconds, covers the time between the two
    // clock reads.
    const double hours = (now - utcNow).TotalHours();
    EXPECT_TRUE(std::abs(hours - 2.0) < 0.01 || std::abs(hours - 3.0) < 0.01) << hours;

    UseZone("UTC0");
    EXPECT_LT(std::abs((DateTime::Now() - DateTime::UtcNow()).TotalSeconds()), 1.0);
    const DateTime today = DateTime::Today();
    EXPECT_EQ(today.TimeOfDay(), TimeSpan());
    EXPECT_EQ(today.Kind(), DateTimeKind::Local);
}
