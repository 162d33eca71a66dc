/*
 * Implements tick arithmetic, calendar conversion, zone lookup, text output and ISO 8601 parsing
 * for a duration and a date-time, both counted in 100 ns ticks. Year, month and day are not
 * stored: ticks are divided into days, and a pair of helpers converts day numbers counted from
 * 1970 to civil dates and back. The constructors keep a date-time's ticks within 0 to MaxTicks,
 * and the other methods rely on that. Zone conversions go through the C library and the
 * process-wide time zone setting, while the Add methods never consult a zone. Formatting expands a
 * one-letter pattern to a custom one, then scans it from left to right.
 */
#include "engine/time/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/text/StringFormat.h"

namespace engine {
namespace {

// Bridges the day helpers, which count from 1970, and ticks, which count from year 1. Multiplied
// by TicksPerDay it equals DateTime::UnixEpochTicks, so the two constants must agree.
constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 to 1970-01-01

// Indexed by month minus one. The first three letters double as the abbreviation written for
// "MMM".
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Indexed by the numeric value of DayOfWeek, so the order must match that enum, Sunday first.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Division rounding toward negative infinity, where C++ rounds toward zero: -1 / 400 is 0, but
// here the remainder is nonzero and the signs differ, so the result is -1. This keeps a - q * b
// non-negative for a positive b, which the calendar code needs for dates before its reference
// points. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of a year.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Days since March 1. The month is renumbered from March = 0, and (153 * month + 2) / 5 yields
    // the days before it: 0, 31, 61, 92 and so on.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // The year within the era runs from 0 to 399, so the leap-year rule for multiples of 400 needs
    // no term here.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01.
    // For 1970-01-01 the era is 4 and the day in it 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, working through the same March-based years and 400-year eras.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Removes the leap days before dividing by 365. The last term matters only on the final day of
    // an era: for 146096 the sum is 146096 - 100 + 4 - 1 = 145999, giving year 399, where 146000
    // would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, still March, and day
    // 31 gives 157 / 153 = 1, April.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following civil year, so month has to be computed before
    // this line.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Returns its argument so that the tick constructor can validate inside its initializer list.
int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("date-time outside years 1 to 9999");
    return ticks;
}

int64_t RoundTicks(double value, double ticksPerUnit) {
    // In the default rounding mode a tie goes to the even tick, so a product of exactly 2.5
    // becomes 2. The range test below is written negated because NaN fails both comparisons and
    // must be rejected too.
    const double t = std::nearbyint(value * ticksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it overflows int64.
    if (!(t > -9223372036854775808.0 && t < 9223372036854775808.0)) throw std::out_of_range("time value out of range");
    return static_cast<int64_t>(t);
}

// Reads the system clock, whose epoch is 1970, and cuts finer resolution down to whole ticks.
int64_t NowUtcTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const auto since = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::UnixEpochTicks + since.count();
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
long LocalOffsetAtUtc(int64_t utcTicks) {
    // localtime_r need not reread the zone setting by itself, so this call makes a changed TZ take
    // effect.
    tzset();
    // Floored, so that an instant with a fraction before 1970 falls in the second that contains
    // it.
    const std::time_t t =
        static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm tm{};
    // If the C library cannot represent the instant, the offset is taken as zero and local time
    // equals UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Zone shifts near the ends of the calendar saturate instead of throwing. With local time behind
// UTC, the first instant of year 1 would become negative and stays at 0.
int64_t ClampTicks(int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

int64_t UtcToLocalTicks(int64_t utcTicks) {
    return ClampTicks(utcTicks + LocalOffsetAtUtc(utcTicks) * TimeSpan::TicksPerSecond);
}

// A wall time that does not exist (skipped by a daylight-saving jump) or exists twice is
// resolved the way the C library's mktime resolves it.
int64_t LocalToUtcTicks(int64_t localTicks) {
    tzset();
    const int64_t secs = FloorDiv(localTicks, TimeSpan::TicksPerSecond);
    // std::tm holds whole seconds only, so the fraction is set aside here and added back after the
    // conversion.
    const int64_t sub = localTicks - secs * TimeSpan::TicksPerSecond;
    int y, m, d;
    CivilFromDays(FloorDiv(secs, 86400) - kDaysTo1970, y, m, d);
    const int64_t sod = secs - FloorDiv(secs, 86400) * 86400;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = static_cast<int>(sod / 3600);
    tm.tm_min = static_cast<int>(sod / 60 % 60);
    tm.tm_sec = static_cast<int>(sod % 60);
    // A negative value makes mktime work out for itself whether daylight saving applies at this
    // wall time.
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
        return localTicks;
    return ClampTicks(DateTime::UnixEpochTicks + static_cast<int64_t>(t) * TimeSpan::TicksPerSecond + sub);
}

// Pads with zeros to at least width digits and never cuts: Pad(123, 2) is "123". The sign is added
// last and does not count toward the width, so Pad(-5, 2) is "-05".
std::string Pad(int64_t value, int width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width - static_cast<int>(s.size())), '0');
    if (value < 0) s.insert(s.begin(), '-');
    return s;
}

// The style is the length of the "z" run: 1 gives "+2", 2 gives "+02", 3 gives "+02:00". The sign
// is taken from the whole offset, because the hour part alone would lose it: -1800 seconds has
// hour 0 and must read "-00:30".
std::string OffsetText(long offsetSeconds, int style) {
    const char sign = offsetSeconds < 0 ? '-' : '+';
    const long a = std::labs(offsetSeconds);
    const long h = a / 3600, m = a / 60 % 60;
    std::string s(1, sign);
    if (style == 1) return s + std::to_string(h);
    s += Pad(h, 2);
    if (style == 3) {
        s += ':';
        s += Pad(m, 2);
    }
    return s;
}

// Wall time minus its UTC equivalent, in seconds. An unspecified kind is treated as local here.
long OffsetOf(const DateTime& dt) {
    if (dt.Kind() == DateTimeKind::Utc) return 0;
    // The offset in force at this wall time.
    return static_cast<long>((dt.Ticks() - LocalToUtcTicks(dt.Ticks())) / TimeSpan::TicksPerSecond);
}

// An unknown letter yields an empty view, which ToString turns into a FormatError. The 'Z' in the
// "u" pattern is quoted text: it is written whatever the kind, and the value is not converted.
std::string_view StandardPattern(char c) {
    switch (c) {
    case 'd': return "M/d/yyyy";
    case 'D': return "dddd, MMMM d, yyyy";
    case 't': return "h:mm tt";
    case 'T': return "h:mm:ss tt";
    case 'g': return "M/d/yyyy h:mm tt";
    case 'G': return "M/d/yyyy h:mm:ss tt";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'o':
    case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    default: return {};
    }
}

}  // namespace

// The factories below differ only in the unit. Fractions are kept down to one tick, and RoundTicks
// throws for results that do not fit.
TimeSpan TimeSpan::FromDays(double v) { return TimeSpan(RoundTicks(v, static_cast<double>(TicksPerDay))); }
TimeSpan TimeSpan::FromHours(double v) { return TimeSpan(RoundTicks(v, static_cast<double>(TicksPerHour))); }
TimeSpan TimeSpan::FromMinutes(double v) { return TimeSpan(RoundTicks(v, static_cast<double>(TicksPerMinute))); }
TimeSpan TimeSpan::FromSeconds(double v) { return TimeSpan(RoundTicks(v, static_cast<double>(TicksPerSecond))); }
TimeSpan TimeSpan::FromMilliseconds(double v) {
    return TimeSpan(RoundTicks(v, static_cast<double>(TicksPerMillisecond)));
}
// The ticks pass through double, which is exact only up to 2^53, about 28 years. A longer span may
// shift by some ticks even with a factor of 1.
TimeSpan TimeSpan::operator*(double factor) const { return TimeSpan(RoundTicks(static_cast<double>(ticks_), factor)); }
// A zero divisor produces an infinity or NaN, which RoundTicks rejects with std::out_of_range.
TimeSpan TimeSpan::operator/(double divisor) const {
    return TimeSpan(RoundTicks(static_cast<double>(ticks_) / divisor, 1.0));
}

std::string TimeSpan::ToString() const {
    std::string s = ticks_ < 0 ? "-" : "";
    // The magnitude is formed in unsigned arithmetic because the smallest int64 has no positive
    // counterpart.
    const uint64_t a = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    const uint64_t days = a / TicksPerDay;
    if (days > 0) s += std::to_string(days) + ".";
    // Appended piece by piece: GCC 12 misreads `"." + std::string` as an overlapping copy.
    s += Pad(static_cast<int64_t>(a / TicksPerHour % 24), 2);
    s += ':';
    s += Pad(static_cast<int64_t>(a / TicksPerMinute % 60), 2);
    s += ':';
    s += Pad(static_cast<int64_t>(a / TicksPerSecond % 60), 2);
    // The fraction has all seven digits or is left out: half a second ends in ".5000000", a single
    // tick in ".0000001".
    const uint64_t frac = a % TicksPerSecond;
    if (frac > 0) {
        s += '.';
        s += Pad(static_cast<int64_t>(frac), 7);
    }
    return s;
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before DaysInMonth indexes by it, so the order of these conditions
    // matters. Second 60 is refused, so leap seconds cannot be represented.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("date-time component out of range");
    const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return DateTime(NowUtcTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return DateTime(UtcToLocalTicks(NowUtcTicks()), DateTimeKind::Local); }
DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("month out of range");
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Plain division is enough here because ticks_ is never negative. Each call repeats the whole
// conversion, so code that needs several fields should call this once instead of Year, Month and
// Day.
void DateTime::Civil(int& year, int& month, int& day) const {
    CivilFromDays(ticks_ / TimeSpan::TicksPerDay - kDaysTo1970, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

// Day 0 gives (0 + 1) % 7 = 1, which is Monday because the enum starts with Sunday at 0.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

// Counts from 1, so March 1 of a leap year is 31 + 29 + 1 = 61.
int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    return static_cast<int>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares against the room left on either side before adding, so the sum itself cannot
    // overflow.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_))
        throw std::out_of_range("date-time outside years 1 to 9999");
    return DateTime(ticks_ + ticks, kind_);
}
// These round the amount to a whole tick and then add elapsed ticks. A day is always 24 hours,
// even for a local value whose zone changes its offset in between.
DateTime DateTime::AddMilliseconds(double v) const { return Add(TimeSpan::FromMilliseconds(v)); }
DateTime DateTime::AddSeconds(double v) const { return Add(TimeSpan::FromSeconds(v)); }
DateTime DateTime::AddMinutes(double v) const { return Add(TimeSpan::FromMinutes(v)); }
DateTime DateTime::AddHours(double v) const { return Add(TimeSpan::FromHours(v)); }
DateTime DateTime::AddDays(double v) const { return Add(TimeSpan::FromDays(v)); }

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(y, m, d);
    // Months since year 0, in 64 bits so that no int argument overflows. January 2026 minus one
    // month is 24312 - 1 = 24311, which splits into year 2025 and remainder 11, December.
    const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    const int64_t ny = FloorDiv(total, 12);
    const int nm = static_cast<int>(total - ny * 12) + 1;
    if (ny < 1 || ny > 9999) throw std::out_of_range("date-time outside years 1 to 9999");
    const int nd = std::min(d, DaysInMonth(static_cast<int>(ny), nm));
    // Builds midnight of the new date, then adds the original time of day as ticks, because the
    // component constructor takes nothing finer than a millisecond.
    return DateTime(static_cast<int>(ny), nm, nd, 0, 0, 0, 0, kind_)
        .AddTicks(ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(UtcToLocalTicks(ticks_), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

int64_t DateTime::ToUnixTimeSeconds() const {
    const int64_t utc = kind_ == DateTimeKind::Local ? LocalToUtcTicks(ticks_) : ticks_;
    // Floored, so half a second before 1970 counts as -1, not 0.
    return FloorDiv(utc - UnixEpochTicks, TimeSpan::TicksPerSecond);
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    const int64_t utc = kind_ == DateTimeKind::Local ? LocalToUtcTicks(ticks_) : ticks_;
    return FloorDiv(utc - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds, DateTimeKind kind) {
    // Checked before the multiplication below, which could otherwise overflow. The kind is only
    // attached to the result; no zone conversion takes place.
    if (seconds < -UnixEpochTicks / TimeSpan::TicksPerSecond || seconds > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond)
        throw std::out_of_range("seconds since 1970 out of range");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, kind);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t ms, DateTimeKind kind) {
    if (ms < -UnixEpochTicks / TimeSpan::TicksPerMillisecond ||
        ms > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond)
        throw std::out_of_range("milliseconds since 1970 out of range");
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, kind);
}

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view pattern) const {
    if (pattern.empty()) pattern = "G";
    // A single character is always a standard pattern, so "d" is the short date and the bare day
    // number needs "%d".
    if (pattern.size() == 1) {
        pattern = StandardPattern(pattern[0]);
        if (pattern.empty()) throw FormatError("unknown date-time format");
    }
    int y, mo, d;
    Civil(y, mo, d);
    const int h = Hour();
    const int64_t frac = ticks_ % TimeSpan::TicksPerSecond;
    std::string out;
    const size_t n = pattern.size();
    for (size_t i = 0; i < n;) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < n && pattern[i + run] == c) ++run;
        auto count = static_cast<int>(run);
        switch (c) {
        case 'y':
            // One or two letters keep the last two digits: 2005 gives "5" for "y" and "05" for
            // "yy". Longer runs set a minimum width for the full year, so "yyyyy" gives "02005".
            if (count <= 2) out += Pad(y % 100, count);
            else out += Pad(y, count);
            break;
        case 'M':
            if (count <= 2) out += Pad(mo, count);
            else if (count == 3) out += std::string_view(kMonthNames[mo - 1]).substr(0, 3);
            else out += kMonthNames[mo - 1];
            break;
        case 'd':
            if (count <= 2) out += Pad(d, count);
            else if (count == 3) out += std::string_view(kDayNames[static_cast<int>(DayOfWeek())]).substr(0, 3);
            else out += kDayNames[static_cast<int>(DayOfWeek())];
            break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1. A run longer than two letters is
        // consumed whole but still pads to two digits.
        case 'h': out += Pad(h % 12 == 0 ? 12 : h % 12, std::min(count, 2)); break;
        case 'H': out += Pad(h, std::min(count, 2)); break;
        case 'm': out += Pad(Minute(), std::min(count, 2)); break;
        case 's': out += Pad(Second(), std::min(count, 2)); break;
        case 'f':
        case 'F': {
            if (count > 7) throw FormatError("too many fraction digits in date-time format");
            // The fraction is cut, not rounded: 1234567 ticks with "fff" gives "123". It is padded
            // to seven digits first so that leading zeros survive.
            std::string digits = Pad(frac, 7).substr(0, static_cast<size_t>(count));
            if (c == 'F') {
                while (!digits.empty() && digits.back() == '0') digits.pop_back();
                // No fraction also drops the point written before it.
                if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += digits;
            break;
        }
        case 't':
            out += count == 1 ? (h < 12 ? "A" : "P") : (h < 12 ? "AM" : "PM");
            break;
        case 'z': out += OffsetText(OffsetOf(*this), std::min(count, 3)); break;
        case 'K':
            // Only one letter is consumed, so each K of a run writes its own suffix. An
            // unspecified kind writes nothing.
            count = 1;
            if (kind_ == DateTimeKind::Utc) out += 'Z';
            else if (kind_ == DateTimeKind::Local) out += OffsetText(OffsetOf(*this), 3);
            break;
        case '\'':
        case '"': {
            // Text runs to the next quote of the same kind, so the other kind may appear inside
            // it, and a backslash has no special meaning there.
            const size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) throw FormatError("unterminated quote in date-time format");
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        case '\\':
            if (i + 1 >= n) throw FormatError("date-time format ends in an escape");
            out += pattern[i + 1];
            i += 2;
            continue;
        case '%':
            // Marks a lone one-letter specifier as custom ("%d").
            i += 1;
            continue;
        // Everything else, including ':' and '/', is copied as it stands. The count is reset so
        // that each character of a repeated run is written.
        default:
            out += c;
            count = 1;
        }
        i += static_cast<size_t>(count);
    }
    return out;
}

std::string DateTime::ToIso8601() const { return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"); }

// Reads from left to right with one shared position. Failure returns false, and result is assigned
// only on success.
bool DateTime::TryParseIso8601(std::string_view s, DateTime& result) {
    size_t i = 0;
    // Reads exactly count digits and moves the position only on success, though value may already
    // be overwritten on failure.
    auto digits = [&](int count, int& value) {
        if (i + static_cast<size_t>(count) > s.size()) return false;
        value = 0;
        for (int k = 0; k < count; ++k) {
            const char c = s[i + static_cast<size_t>(k)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        i += static_cast<size_t>(count);
        return true;
    };
    // Consumes the character only if it matches, so it serves for optional separators as well as
    // required ones.
    auto expect = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return false;
    // Validated here because the constructor used further down would throw, and this method
    // reports bad input by returning false.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return false;
    int64_t fracTicks = 0;
    bool zoned = false;
    long offset = 0;
    if (i < s.size()) {
        if (!(expect('T') || expect('t') || expect(' '))) return false;
        if (!digits(2, h) || !expect(':') || !digits(2, mi)) return false;
        if (expect(':')) {
            if (!digits(2, sec)) return false;
            if (expect('.') || expect(',')) {
                // Value of the current digit in ticks: for ".25" the digits add 2 * 1000000 and 5
                // * 100000, giving 2500000. Digits after the seventh are consumed but dropped.
                int64_t scale = TimeSpan::TicksPerSecond;
                size_t count = 0;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                    if (scale > 1) {
                        scale /= 10;
                        fracTicks += (s[i] - '0') * scale;
                    }
                    ++i;
                    ++count;
                }
                if (count == 0) return false;
            }
        }
        if (h > 23 || mi > 59 || sec > 59) return false;
        if (expect('Z') || expect('z')) {
            zoned = true;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            const bool negative = s[i] == '-';
            ++i;
            int oh = 0, om = 0;
            if (!digits(2, oh)) return false;
            if (i < s.size()) {
                // The result is ignored because the colon is optional: "+02:00" and "+0200" both
                // pass, while "+02:" fails for lack of minutes.
                expect(':');
                if (!digits(2, om)) return false;
            }
            if (oh > 23 || om > 59) return false;
            offset = (oh * 3600L + om * 60L) * (negative ? -1 : 1);
            zoned = true;
        }
        // Leftover characters make the whole text invalid.
        if (i != s.size()) return false;
    }
    const int64_t wall = DateTime(y, mo, d, h, mi, sec).Ticks() + fracTicks;
    // The offset is subtracted to reach UTC: 05:10:59+02:00 becomes 03:10:59. This can leave the
    // calendar at either end, as 0001-01-01T00:00+01:00 does, hence the check that follows.
    const int64_t ticks = zoned ? wall - offset * TimeSpan::TicksPerSecond : wall;
    if (ticks < 0 || ticks > MaxTicks) return false;
    result = DateTime(ticks, zoned ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    return true;
}

bool DateTime::TryParse(std::string_view text, DateTime& result) { return TryParseIso8601(text, result); }

}  // namespace engine
