// Tests of number parsing: atoi-like ints, saturating unsigned values, doubles under any locale
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/NumberText.h"
#include "testing/LocaleGuard.h"

namespace {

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
    for (const auto& c : cases) EXPECT_EQ(Kest::ParseDecimalInt(c.text), c.value) << c.text;
}

TEST(NumberText, Unsigned32Saturates) {
    EXPECT_EQ(Kest::ParseUnsigned32("FFFFFFFF", 16), 0xFFFFFFFFu);
    EXPECT_EQ(Kest::ParseUnsigned32("100000000", 16), 0xFFFFFFFFu);
    EXPECT_EQ(Kest::ParseUnsigned32("4294967296", 10), 0xFFFFFFFFu);
    EXPECT_EQ(Kest::ParseUnsigned32("-1", 10), 0xFFFFFFFFu);
}

// Some other part of the process may switch the locale; numbers in data
// never follow it.
TEST(NumberText, DoublesIgnoreTheProcessLocale) {
    bayvane::test::LocaleGuard locale;
    ASSERT_TRUE(locale.UseGerman()) << "no German locale could be made";
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0); // the trap this guards against
    EXPECT_EQ(Kest::ParseDouble("0.5"), 0.5);
    EXPECT_EQ(Kest::ParseDouble("1,5"), 1.0);
    EXPECT_EQ(Kest::ParseDouble("abc"), 0.0);
    EXPECT_EQ(Kest::ParseDouble("  -2.25e1x"), -22.5);
}

} // namespace
