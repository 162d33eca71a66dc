/*
 * Turns numbers, bools and strings into text by .NET-style format patterns. FormatList walks the
 * pattern, copies plain text and passes each {index,width:format} item to FormatValue, which picks
 * the default text, a standard format such as F2, or a custom pattern such as #,##0.00. Numeric
 * formatting works on Decimal, a string of digits with a point position, so rounding, scaling and
 * grouping are done on text without floating-point arithmetic. Malformed patterns throw
 * FormatError.
 */
#include "engine/text/StringFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Limits that keep a hostile pattern from asking for huge strings.
constexpr int kMaxIndex = 1000000;
// The limits on index and width are exclusive, since readNumber fails once a number reaches them;
// a precision of exactly kMaxPrecision still passes.
constexpr int kMaxWidth = 1000000;
constexpr int kMaxPrecision = 340;

// A non-negative decimal: value = digits x 10^(point - digits.size()), digits without leading zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Where the decimal point falls, counted from the first digit: 1234.5 is "12345" with point 4,
    // 0.05 is "5" with point -1, and 1200 can be "12" with point 4, the missing zeros being
    // implied.
    int point = 0;

    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Needs a finite value, because the text of NaN or infinity has no exponent to find. Without a
// precision, to_chars writes the fewest digits that read back as the same F, so 1234.5 arrives as
// "1.2345e+03" and becomes digits "12345" with point 4.
template <typename F>
Decimal FromFloating(F value) {
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero is held as no digits at all, and the other functions rely on getting along with an
    // empty string.
    if (d.digits.empty()) d.point = 0;
    return d;
}

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude != 0) d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

Decimal FromInteger(int64_t v) {
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit the signed type.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

// Keeps `decimals` fraction digits, ties away from zero on the decimal text.
void RoundTo(Decimal& d, int decimals) {
    // The number of leading digits that survive: 9.96 to one decimal has digits "996" and point 1,
    // so two are kept and the third decides the rounding.
    const long keep = static_cast<long>(d.point) + decimals;
    if (keep >= static_cast<long>(d.digits.size())) return;
    // The cut lies before the first digit's own neighbour, as with 0.004 to one decimal, so the
    // value is below half a unit and becomes zero. At keep == 0 the first digit still decides: 0.5
    // to no decimals gives 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    size_t i = d.digits.size();
    // Carries to the left through nines: "129" becomes "130" and stops at the 2.
    while (i > 0) {
        --i;
        if (d.digits[i] == '9') {
            d.digits[i] = '0';
        } else {
            ++d.digits[i];
            return;
        }
    }
    // All kept digits were nines, or none were kept, so the number grows by a place: 9.96 ends as
    // "100" with point 2, which is 10.0.
    d.digits.insert(d.digits.begin(), '1');
    ++d.point;
}

// Integer digits, empty for a value below one.
std::string IntPart(const Decimal& d) {
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.point)));
    // Restores implied zeros: "12" with point 4 gives "1200".
    s.append(static_cast<size_t>(d.point) - s.size(), '0');
    const size_t nz = s.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : s.substr(nz);
}

std::string FracPart(const Decimal& d, int decimals) {
    std::string s;
    s.reserve(static_cast<size_t>(decimals));
    for (int i = 0; i < decimals; ++i) {
        // Positions outside the digits read as zero. For 0.05 with two decimals the positions are
        // -1 and 0, giving "05".
        const long pos = static_cast<long>(d.point) + i;
        s += (pos >= 0 && pos < static_cast<long>(d.digits.size())) ? d.digits[static_cast<size_t>(pos)] : '0';
    }
    return s;
}

std::string Group(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so 1234567 gets a comma before its second and fifth
        // digits: "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string PadLeft(std::string s, size_t width, char fill) {
    if (s.size() < width) s.insert(0, width - s.size(), fill);
    return s;
}

template <typename F>
std::string ShortestText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Must follow the two tests above, as FromFloating cannot take NaN or infinity.
    const Decimal d = FromFloating(value);
    std::string out = d.negative ? "-" : "";
    if (d.digits.empty()) return out + "0";
    // The exponent of the first digit. From -4 to 14 the number is written out, so 0.0001 stays
    // "0.0001"; outside that range it takes the scientific form, so 0.00001 becomes "1E-05" and
    // 1e15 becomes "1E+15".
    const int exponent = d.point - 1;
    if (exponent > -5 && exponent < 15) {
        const std::string ip = IntPart(d);
        out += ip.empty() ? "0" : ip;
        const int fracDigits = static_cast<int>(d.digits.size()) - d.point;
        if (fracDigits > 0) out.append(1, '.').append(FracPart(d, fracDigits));
        return out;
    }
    out += d.digits[0];
    if (d.digits.size() > 1) out.append(1, '.').append(d.digits, 1);
    out += exponent < 0 ? "E-" : "E+";
    out += PadLeft(std::to_string(std::abs(exponent)), 2, '0');
    return out;
}

bool IsIntegerKind(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt;
}

Decimal ToDecimal(const FormatArg& a) {
    switch (a.kind()) {
    case FormatArg::Kind::Int: return FromInteger(a.asInt());
    case FormatArg::Kind::UInt: return FromUnsigned(a.asUInt(), false);
    case FormatArg::Kind::Float: return FromFloating(a.asFloat());
    case FormatArg::Kind::Double: return FromFloating(a.asDouble());
    // Bools and strings would count as zero, but FormatValue answers for them before a numeric
    // format is tried.
    default: return {};
    }
}

std::string DefaultText(const FormatArg& a) {
    switch (a.kind()) {
    case FormatArg::Kind::Int: return std::to_string(a.asInt());
    case FormatArg::Kind::UInt: return std::to_string(a.asUInt());
    case FormatArg::Kind::Float: return ShortestText(a.asFloat());
    case FormatArg::Kind::Double: return ShortestText(a.asDouble());
    case FormatArg::Kind::Bool: return a.asBool() ? "True" : "False";
    case FormatArg::Kind::String: return std::string(a.asString());
    }
    return {};
}

bool NonFinite(const FormatArg& a) {
    if (a.kind() == FormatArg::Kind::Float) return !std::isfinite(a.asFloat());
    if (a.kind() == FormatArg::Kind::Double) return !std::isfinite(a.asDouble());
    return false;
}

// Tests the value after rounding, so -0.001 with two decimals gives "0.00" and not "-0.00".
// Callers must round `d` first.
std::string Signed(const Decimal& d, std::string body) {
    return (d.negative && !d.IsZero()) ? "-" + body : body;
}

std::string Standard(const FormatArg& a, char letter, int precision) {
    // Clears the bit that separates lower from upper case in ASCII. This holds only for letters,
    // which FormatValue has checked.
    const char up = static_cast<char>(letter & ~0x20);
    switch (up) {
    case 'D': {
        if (!IsIntegerKind(a)) throw FormatError("format D needs an integer");
        const Decimal d = ToDecimal(a);
        // The minimum of one digit makes zero print as "0", since IntPart gives it no digits. The
        // sign is not counted in the width: D5 turns -42 into "-00042".
        return Signed(d, PadLeft(IntPart(d), static_cast<size_t>(std::max(precision, 1)), '0'));
    }
    case 'F':
    case 'N': {
        Decimal d = ToDecimal(a);
        const int decimals = precision < 0 ? 2 : precision;
        // Rounding comes before the split because a carry can reach the integer part. For N1,
        // 1234.567 becomes "12346" with point 4 and prints as "1,234.6".
        RoundTo(d, decimals);
        std::string ip = IntPart(d);
        if (ip.empty()) ip.push_back('0');
        if (up == 'N') ip = Group(ip);
        if (decimals > 0) ip.append(1, '.').append(FracPart(d, decimals));
        return Signed(d, ip);
    }
    case 'G':
    case 'R':
        if (precision >= 0) throw FormatError("format G with a precision is not supported");
        return DefaultText(a);
    default:
        throw FormatError(std::string("unsupported format '") + letter + "'");
    }
}

enum class Tok { Literal, Zero, Hash, Point, Comma, Percent };

// Works in two passes: the pattern is first cut into tokens, so that quoted or escaped characters
// can no longer act as placeholders, then the tokens are split into prefix, number and suffix. The
// counts gathered from the number part drive the formatting at the end.
std::string Custom(const FormatArg& a, std::string_view fmt) {
    std::vector<std::pair<Tok, std::string>> toks;
    for (size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        switch (c) {
        case '0': toks.push_back({Tok::Zero, {}}); break;
        case '#': toks.push_back({Tok::Hash, {}}); break;
        case '.': toks.push_back({Tok::Point, {}}); break;
        case ',': toks.push_back({Tok::Comma, {}}); break;
        case '%': toks.push_back({Tok::Percent, "%"}); break;
        case ';': throw FormatError("format sections are not supported");
        case '\\':
            if (i + 1 >= fmt.size()) throw FormatError("format ends in an escape");
            toks.push_back({Tok::Literal, std::string(1, fmt[++i])});
            break;
        case '\'':
        case '"': {
            const size_t end = fmt.find(c, i + 1);
            if (end == std::string_view::npos) throw FormatError("unterminated quote in format");
            toks.push_back({Tok::Literal, std::string(fmt.substr(i + 1, end - i - 1))});
            i = end;
            break;
        }
        default: toks.push_back({Tok::Literal, std::string(1, c)});
        }
    }

    // `first` equal to the token count means not found yet. It can be a point, so ".00" starts its
    // number there, while `last` is always a digit placeholder.
    size_t first = toks.size(), last = 0;
    bool any = false;
    for (size_t i = 0; i < toks.size(); ++i) {
        const Tok t = toks[i].first;
        if (t == Tok::Zero || t == Tok::Hash || t == Tok::Point) {
            if (first == toks.size()) first = i;
        }
        if (t == Tok::Zero || t == Tok::Hash) {
            last = i;
            any = true;
        }
    }
    std::string prefix, suffix;
    bool percent = false;
    auto literal = [&](const std::pair<Tok, std::string>& t, std::string& out) {
        // Noted for a percent sign before or after the number, and applied to the value later.
        if (t.first == Tok::Percent) percent = true;
        out += t.first == Tok::Comma ? "," : t.first == Tok::Point ? "." : t.second;
    };
    // Without a digit placeholder the pattern is plain text, and the value does not show in it.
    if (!any) {
        for (const auto& t : toks) literal(t, prefix);
        return prefix;
    }
    for (size_t i = 0; i < first; ++i) literal(toks[i], prefix);

    int intPlaceholders = 0, minInt = 0, minFrac = 0, maxFrac = 0, scale = 0;
    bool inFrac = false, group = false, seenZero = false;
    int pendingCommas = 0;
    size_t i = first;
    for (; i <= last; ++i) {
        const Tok t = toks[i].first;
        if (t == Tok::Literal || t == Tok::Percent) throw FormatError("text between digit placeholders is not supported");
        if (inFrac) {
            if (t == Tok::Point) throw FormatError("two decimal points in format");
            if (t == Tok::Zero || t == Tok::Hash) {
                ++maxFrac;
                // A zero makes every fraction place up to its own mandatory: "0.0#" has a minimum
                // of 1 and a maximum of 2, while "0.#0" has 2 for both.
                if (t == Tok::Zero) minFrac = maxFrac;
            }
            continue;
        }
        if (t == Tok::Point) {
            inFrac = true;
            // Commas directly before the point scale the value instead of grouping it: "0,.0"
            // shows 1500 as "1.5".
            scale += pendingCommas;
            pendingCommas = 0;
            continue;
        }
        if (t == Tok::Comma) {
            ++pendingCommas;
            continue;
        }
        // A comma with integer placeholders on both sides turns on grouping for the whole number,
        // wherever it stands. Commas are held back in pendingCommas because only the next token
        // tells grouping from scaling.
        if (pendingCommas > 0 && intPlaceholders > 0) group = true;
        pendingCommas = 0;
        ++intPlaceholders;
        if (t == Tok::Zero) seenZero = true;
        // From the first zero on, each integer placeholder demands a digit, so "#0" needs one and
        // "0##" needs three.
        if (seenZero) ++minInt;
    }
    // Commas right after the last integer placeholder divide by a thousand each.
    for (; i < toks.size() && !inFrac && toks[i].first == Tok::Comma; ++i) ++pendingCommas;
    if (!inFrac) scale += pendingCommas;
    for (; i < toks.size(); ++i) {
        // A point after the last placeholder is still the decimal point, just with no digits.
        if (toks[i].first == Tok::Point && !inFrac) {
            inFrac = true;
            continue;
        }
        literal(toks[i], suffix);
    }

    Decimal d = ToDecimal(a);
    // Multiplying by a power of ten only moves the point: "0%" turns 0.256 into 25.6, and "0,,"
    // turns 12345678 into 12.345678. Zero has no digits and its point stays 0.
    if (!d.digits.empty()) d.point += (percent ? 2 : 0) - 3 * scale;
    // Has to follow the scaling, so that digits are cut from the value as shown: the two cases
    // above end as "26%" and "12".
    RoundTo(d, maxFrac);
    // With no mandatory digit an integer part of zero stays empty, so "#.0" shows 0.5 as ".5".
    std::string ip = PadLeft(IntPart(d), static_cast<size_t>(minInt), '0');
    // Grouping after the padding puts commas among the added zeros as well: "0,000" shows 5 as
    // "0,005".
    if (group) ip = Group(ip);
    std::string fp = FracPart(d, maxFrac);
    while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0') fp.pop_back();
    std::string body = prefix + ip;
    if (!fp.empty()) body += "." + fp;
    body += suffix;
    // The sign goes before the prefix, so "$0" shows -5 as "-$5".
    return Signed(d, body);
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    // Bools and strings ignore their format. NaN and infinity must leave here too, since the code
    // below needs a value with digits.
    if (format.empty() || value.kind() == FormatArg::Kind::Bool || value.kind() == FormatArg::Kind::String ||
        NonFinite(value))
        return DefaultText(value);
    const char c = format[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        bool standard = true;
        // A letter followed by nothing but digits is a standard format, as in "F" or "N2";
        // anything else, "F2x" for one, is read as a custom pattern.
        for (size_t i = 1; i < format.size(); ++i)
            if (format[i] < '0' || format[i] > '9') standard = false;
        if (standard) {
            int precision = -1;
            if (format.size() > 1) {
                // At most three digits get through to stoi, so it cannot overflow. The -1 above
                // means no precision was given, which is not the same as 0.
                if (format.size() > 4) throw FormatError("format precision too large");
                precision = std::stoi(std::string(format.substr(1)));
                if (precision > kMaxPrecision) throw FormatError("format precision too large");
            }
            return Standard(value, c, precision);
        }
    }
    return Custom(value, format);
}

// One index `i` walks the pattern, shared with the lambdas, which advance it past what they read.
// `fail` always throws, so the code after a call to it runs only for a well-formed pattern. For
// example "{0,6:F1}" with 2.25 gives "2.3" with three spaces before it.
std::string FormatList(std::string_view p, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(p.size() + 16);
    const size_t n = p.size();
    size_t i = 0;
    auto fail = [&](const char* what) {
        throw FormatError(std::string(what) + " in format \"" + std::string(p) + "\"");
    };
    auto readNumber = [&](int limit) {
        if (i >= n || p[i] < '0' || p[i] > '9') fail("expected a number");
        long v = 0;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            v = v * 10 + (p[i] - '0');
            // Checked after each digit, so v stays small and cannot overflow however long the run
            // of digits is.
            if (v >= limit) fail("number too large");
            ++i;
        }
        return static_cast<int>(v);
    };
    auto skipSpaces = [&] {
        while (i < n && p[i] == ' ') ++i;
    };
    while (i < n) {
        const char c = p[i];
        if (c == '}') {
            // Two closing braces outside an item stand for one, just as "{{" below stands for an
            // opening one.
            if (i + 1 < n && p[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            fail("unmatched '}'");
        }
        if (c != '{') {
            const size_t next = p.find_first_of("{}", i);
            const size_t end = next == std::string_view::npos ? n : next;
            out.append(p.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 < n && p[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        const int index = readNumber(kMaxIndex);
        skipSpaces();
        int width = 0;
        bool leftAlign = false;
        if (i < n && p[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && p[i] == '-') {
                leftAlign = true;
                ++i;
            }
            width = readNumber(kMaxWidth);
            skipSpaces();
        }
        std::string_view format;
        if (i < n && p[i] == ':') {
            const size_t start = ++i;
            // The format runs to the first closing brace, so neither kind of brace can be part of
            // it. An empty one, as in "{0:}", means the default text.
            while (i < n && p[i] != '}') {
                if (p[i] == '{') fail("'{' inside a format item");
                ++i;
            }
            format = p.substr(start, i - start);
        }
        if (i >= n || p[i] != '}') fail("unterminated format item");
        ++i;
        // Compared only now because the index comes from the pattern and may name an argument that
        // was not passed.
        if (static_cast<size_t>(index) >= args.size())
            throw FormatError("index " + std::to_string(index) + " is past the " + std::to_string(args.size()) +
                              " argument(s) of format \"" + std::string(p) + "\"");
        std::string text = FormatValue(args[static_cast<size_t>(index)], format);
        // The width is a minimum counted in bytes: longer text is kept whole, and a UTF-8
        // character of several bytes counts as several.
        if (text.size() < static_cast<size_t>(width)) {
            const std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = leftAlign ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

// Stays a float all the way, so 0.1f gives "0.1"; widened to double first, it would show the extra
// digits of the wider type.
std::string ToString(float value) { return ShortestText(value); }
std::string ToString(double value) { return ShortestText(value); }
std::string ToString(bool value) { return value ? "True" : "False"; }

}  // namespace engine
