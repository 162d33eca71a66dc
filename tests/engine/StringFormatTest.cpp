/*
 * Pins down the text made by Format, which fills numbered items in a pattern, and by ToString,
 * which turns one value into text. Format takes an optional width and number format for each item
 * and throws FormatError when pattern and arguments do not fit together. ToString aims for the
 * shortest digits that still read back as the same float or double, checked both on chosen values
 * and on random bit patterns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/math/Random.h"
#include "engine/text/StringFormat.h"

using namespace engine;

TEST(StringFormat, FormatsItems) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // Ties round away from zero, so 2.25f gives 2.3 and 2.5 gives 3. A negative number that rounds
    // to zero loses its sign: -0.04 with F1 is 0.0. A trailing comma in the number format divides
    // by a thousand, turning 12345 into 12. A positive width pads on the left, a negative one on
    // the right, and neither cuts longer text. A bool ignores its number format, and a null C
    // string prints as nothing.
    const Case cases[] = {
        {Format("{0}", 5), "5"},
        {Format("{1:00}/{0}", "a", 7), "07/a"},
        {Format("{0:00}:{1:00}:{2:00}", 25, 1, 1), "25:01:01"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:00}", 5.7f), "06"},
        {Format("{0:00}", 999.5), "1000"},
        {Format("{0:0.0}", 12.345f), "12.3"},
        {Format("{0:0.0}", 0.05), "0.1"},
        {Format("{0:0.0}", 2.25f), "2.3"},
        {Format("{0:00.00}", 3.14159), "03.14"},
        {Format("{0:0.##}", 1.5), "1.5"},
        {Format("{0:0.##}", 2.0), "2"},
        {Format("{0:#.##}", 0.5), ".5"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:0%}", 0.25), "25%"},
        {Format("{0:0,}", 12345), "12"},
        {Format("{0:0.}", 5), "5"},
        {Format("{0:0 'ms'}", 16.4f), "16 ms"},
        {Format("{0:D2}", 7), "07"},
        {Format("{0:D2}", -7), "-07"},
        {Format("{0:D}", 123), "123"},
        {Format("{0:F1}", 2.25f), "2.3"},
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:F2}", 1), "1.00"},
        {Format("{0:F}", 1.0 / 3.0), "0.33"},
        {Format("{0:F1}", -0.04), "0.0"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N2}", -1234.5), "-1,234.50"},
        {Format("{0:N0}", 999.5f), "1,000"},
        {Format("{0,5}|", 42), "   42|"},
        {Format("{0,-5}|", 42), "42   |"},
        {Format("{0,5:00}", 3), "   03"},
        {Format("{0,2}", "long"), "long"},
        {Format("{{{0}}}", 1), "{1}"},
        {Format("{{}}"), "{}"},
        {Format("{0} {1} {2}", true, false, std::string("s")), "True False s"},
        {Format("{0:00}", true), "True"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1e20f), "1E+20"},
        {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Format("{0}", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("{0:F2}", std::nan("")), "NaN"},
        {Format("{0}", 'x'), "x"},
        {Format("{0}", static_cast<const char*>(nullptr)), ""},
        {Format("{0}\n{1:0.0}'", "Sword", 2.0f), "Sword\n2.0'"},
        {Format("no items"), "no items"},
        {Format("{0}{0}", 1), "11"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(StringFormat, FaultsThrowFormatError) {
    // All of these are formatted with the single int 3, so "{1}" fails for want of an argument,
    // while others fail on braces, item syntax, oversized numbers or formats that are not
    // supported.
    const char* patterns[] = {"{1}", "{", "}", "{0", "{a}", "{ 0}", "{-1}", "{0,}", "{0,x}", "{0:{}",
                              "a}b", "{0:D2}x{", "{99999999999}", "{0,99999999}", "{0:X}", "{0:G3}",
                              "{0:0.0.0}", "{0:0;0}", "{0:'00}", "{0:0x0}"};
    for (const char* p : patterns) {
        EXPECT_THROW(Format(p, 3), FormatError) << p;
    }
    // D takes whole numbers only; a float is refused, not rounded.
    EXPECT_THROW(Format("{0:D2}", 1.5f), FormatError);
    EXPECT_THROW(Format("{0}"), FormatError);
    // Catching std::runtime_error shows that callers can handle the fault without naming
    // FormatError. FAIL is reached only if nothing was thrown.
    try {
        Format("{2}", 1, 2);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message quotes the item at fault, so a bad pattern can be found from the log text
        // alone.
        EXPECT_NE(std::strstr(e.what(), "{2}"), nullptr);
    }
}

TEST(StringFormat, ShortestFloatTextReadsBack) {
    EXPECT_EQ(ToString(0.4f), "0.4");
    EXPECT_EQ(ToString(3.0f), "3");
    EXPECT_EQ(ToString(-0.0f), "-0");
    // Floats of this size are 8 apart, so eight digits, 12345679, already identify the value; the
    // last place is filled with a zero.
    EXPECT_EQ(ToString(123456792.0f), "123456790");
    EXPECT_EQ(ToString(0.0001f), "0.0001");
    // Small values change to exponent form below 0.0001, with at least two exponent digits.
    EXPECT_EQ(ToString(1e-7f), "1E-07");
    EXPECT_EQ(ToString(0.00001f), "1E-05");
    EXPECT_EQ(ToString(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(ToString(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(ToString(std::nanf("")), "NaN");
    EXPECT_EQ(ToString(0.1), "0.1");
    // The float sum is the float nearest 0.3, so 0.3 is enough. The double sum below misses the
    // double nearest 0.3 and needs 17 digits.
    EXPECT_EQ(ToString(0.1f + 0.2f), "0.3");
    EXPECT_EQ(ToString(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    EXPECT_EQ(ToString(-12), "-12");

    Random::InitState(5);
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach every size of number, both signs and the subnormals, which draws from
        // a plain range would hardly touch.
        const uint32_t bits = Random::NextUInt();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        const std::string text = ToString(f);
        const float back = std::strtof(text.c_str(), nullptr);
        // Comparing bytes also tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
        double d;
        // The float's bits become the upper half, holding sign and exponent, and a fresh draw
        // fills the lower half.
        const uint64_t dbits = (static_cast<uint64_t>(bits) << 32) | Random::NextUInt();
        std::memcpy(&d, &dbits, sizeof d);
        if (!std::isfinite(d)) continue;
        const std::string dtext = ToString(d);
        ASSERT_EQ(std::strtod(dtext.c_str(), nullptr), d) << dtext;
    }
}
