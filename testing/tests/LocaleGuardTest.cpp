// Tests of LocaleGuard: the C and C++ locales switch for a scope and come back.
#include "testing/LocaleGuard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <sstream>
#include <string>

namespace bayvane::test {
namespace {

// Querying with a null name changes nothing and returns the current setting of all categories.
std::string CLocale() { return std::setlocale(LC_ALL, nullptr); }

// snprintf takes its decimal point from the C locale's LC_NUMERIC category, so 1.5 reads "1,5"
// under German.
std::string FormattedByC(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A function of its own, since FAIL and ASSERT_TRUE return only from a void function and
// EXPECT_FATAL_FAILURE's statement cannot use locals; returning runs the guard's destructor with
// both locales changed.
void FailUnderDecimalComma() {
    LocaleGuard guard;
    guard.UseDecimalCommaGlobal();
    ASSERT_TRUE(guard.UseGerman());
    FAIL() << "deliberate failure";
}

TEST(LocaleGuard, GermanSwitchesTheCLocaleAndRestoresIt) {
    const std::string before = CLocale();
    {
        LocaleGuard guard;
        ASSERT_TRUE(guard.UseGerman()) << "no German locale could be made";
        EXPECT_EQ(FormattedByC(1.5), "1,5");
        // Only LC_NUMERIC goes back to "C" while the other categories stay German, and that alone
        // brings back the '.'.
        EXPECT_TRUE(guard.UseNamed("C", LC_NUMERIC));
        EXPECT_EQ(FormattedByC(1.5), "1.5");
        EXPECT_TRUE(guard.UseGerman(LC_NUMERIC));
        // An unknown name fails and leaves the locale as it was.
        EXPECT_FALSE(guard.UseNamed("xx_NO.SUCH"));
    }
    EXPECT_EQ(CLocale(), before);
    EXPECT_EQ(FormattedByC(1.5), "1.5");
}

TEST(LocaleGuard, DecimalCommaGlobalFormatsStreamsAndRestores) {
    {
        LocaleGuard guard;
        guard.UseDecimalCommaGlobal();
        std::ostringstream narrow;
        std::wostringstream wide;
        narrow << 1234.5;
        wide << 1234.5;
        // The '.' separator with grouping "\3" splits off thousands: 1234.5 gives "1.234,5".
        EXPECT_EQ(narrow.str(), "1.234,5");
        EXPECT_EQ(wide.str(), L"1.234,5");
    }
    std::ostringstream after;
    after << 1234.5;
    // The classic global locale is back: no grouping and a '.' point.
    EXPECT_EQ(after.str(), "1234.5");
}

TEST(LocaleGuard, RestoresWhenAnAssertionFails) {
    const std::string before = CLocale();
    EXPECT_FATAL_FAILURE(FailUnderDecimalComma(), "deliberate failure");
    EXPECT_EQ(CLocale(), before);
    std::ostringstream after;
    after << 0.5;
    EXPECT_EQ(after.str(), "0.5");
}

} // namespace
} // namespace bayvane::test
