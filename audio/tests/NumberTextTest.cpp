// Tests of number parsing: atoi-like ints, saturating unsigned values, doubles under any locale
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "base/NumberText.h"
#include "testing/LocaleGuard.h"

namespace {

// ParseDecimalInt reads leading digits as atoi does, but saturates instead of wrapping:
// "99999999999" gives INT32_MAX. In "0x10" the reading stops at the 'x', which gives 0. Empty or
// non-numeric text also gives 0.
TEST(NumberText, DecimalIntLikeAtoi) {
    struct {
        const char* text;
        std::int32_t value;
    } const cases[] = {
        {"12", 12},
        {"12abc", 12},
        {"0x10", 0},
        {"  -7", -7},
        {"+3", 3},
        {"", 0},
        {"abc", 0},
        {"-2147483648", INT32_MIN},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    // The text is streamed into the failure message, so a failing row names its own input.
    for (const auto& c : cases) EXPECT_EQ(Kest::ParseDecimalInt(c.text), c.value) << c.text;
}

// Any value past 32 bits clamps to 0xFFFFFFFF in either base. "-1" also gives the maximum rather
// than zero or an error.
TEST(NumberText, Unsigned32Saturates) {
    EXPECT_EQ(Kest::ParseUnsigned32("FFFFFFFF", 16), 0xFFFFFFFFu);
    EXPECT_EQ(Kest::ParseUnsigned32("100000000", 16), 0xFFFFFFFFu);
    EXPECT_EQ(Kest::ParseUnsigned32("4294967296", 10), 0xFFFFFFFFu);
    EXPECT_EQ(Kest::ParseUnsigned32("-1", 10), 0xFFFFFFFFu);
}

// Some other part of the process may switch the locale; numbers in data
// never follow it.
TEST(NumberText, DoublesIgnoreTheProcessLocale) {
    // Switches the process locale to German for the rest of this test.
    bayvane::test::LocaleGuard locale;
    ASSERT_TRUE(locale.UseGerman()) << "no German locale could be made";
    // Under German rules the decimal separator is ',', so strtod stops at the '.' and returns 0.0.
    // This proves the locale switch really took effect before ParseDouble is checked.
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0); // the trap this guards against
    EXPECT_EQ(Kest::ParseDouble("0.5"), 0.5);
    // The comma ends the number instead of acting as a decimal separator, so only the 1 is read.
    EXPECT_EQ(Kest::ParseDouble("1,5"), 1.0);
    EXPECT_EQ(Kest::ParseDouble("abc"), 0.0);
    // Leading spaces and an exponent are accepted and trailing junk is ignored: -2.25e1 is -22.5.
    EXPECT_EQ(Kest::ParseDouble("  -2.25e1x"), -22.5);
}

// Property values are read whole; every rejected text leaves the value alone.
TEST(NumberText, WholeNumbersOnly) {
    struct IntCase {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // Hex is read as 32 bits and reinterpreted, so "0xFFFFFFFF" gives -1. Decimal "2147483648" is
    // out of range and rejected. Any trailing text, a fraction, or a bare "0x" or "-" also fails.
    const IntCase ints[] = {
        {"12", true, 12},         {" -3 ", true, -3},        {"0x10", true, 16},
        {"0XfF", true, 255},      {"0xFFFFFFFF", true, -1},  {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"0x100000000", false, 0}, {"12abc", false, 0},
        {"1e38", false, 0},       {"1.5", false, 0},         {"", false, 0},
        {"0x", false, 0},         {"-", false, 0},
    };
    for (const IntCase& c : ints) {
        // The sentinel 77 shows that a rejected text leaves the output untouched.
        std::int32_t value = 77;
        EXPECT_EQ(Kest::ParseWholeInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 77) << c.text;
    }
    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    // Hex "0x10" is accepted as 16. NaN and infinities are rejected. 1e39 is beyond float range
    // and is rejected rather than clamped.
    const FloatCase floats[] = {
        {"0.5", true, 0.5f}, {" 1e-1 ", true, 0.1f}, {"0x10", true, 16.0f},   {"-2", true, -2.0f},
        {"nan", false, 0},   {"inf", false, 0},      {"-INFINITY", false, 0}, {"1e39", false, 0},
        {"1,5", false, 0},   {"0.5x", false, 0},     {"", false, 0},
    };
    // Under the German locale "0.5" must still parse and "1,5" must still fail.
    bayvane::test::LocaleGuard locale;
    ASSERT_TRUE(locale.UseGerman());
    for (const FloatCase& c : floats) {
        float value = 77.0f;
        EXPECT_EQ(Kest::ParseWholeFloat(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 77.0f) << c.text;
    }
}

} // namespace
