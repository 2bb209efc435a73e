// Tests of the headless decision from BAYVANE_HEADLESS and the display variables
#include "core/Headless.h"
#include "testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Turns a null pointer into an unset variable and any other pointer into a set one, even an empty
// string, so the table can tell "unset" apart from "set but empty".
std::optional<std::string> ValueOrUnset(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(HeadlessTest, FlagAndDisplay) {
    bayvane::test::EnvironmentGuard environment;
    struct Case {
        const char* headless;
        const char* display;
        bool expected;
    };
    // The cases give this rule: BAYVANE_HEADLESS set to anything but "0", even empty, means
    // headless, and "0" means not headless. When it is unset, the result is headless only if
    // DISPLAY is unset or empty.
    const Case cases[] = {
        {"1", ":0", true},        {"", ":0", true},    {"0", ":0", false},    {nullptr, ":0", false},
        {nullptr, nullptr, true}, {nullptr, "", true}, {"0", nullptr, false},
    };
    // WAYLAND_DISPLAY is removed for the whole loop, so DISPLAY is the only display variable the
    // cases vary.
    environment.Unset("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        environment.Assign("BAYVANE_HEADLESS", ValueOrUnset(c.headless));
        environment.Assign("DISPLAY", ValueOrUnset(c.display));
        EXPECT_EQ(vux::IsHeadless(), c.expected) << "BAYVANE_HEADLESS=" << (c.headless ? c.headless : "(unset)")
                                                 << " DISPLAY=" << (c.display ? c.display : "(unset)");
    }
}

} // namespace
