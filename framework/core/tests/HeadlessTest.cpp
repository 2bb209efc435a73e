#include "core/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Restores one environment variable when it goes.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvGuard() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(HeadlessTest, FlagAndDisplay) {
    EnvGuard headless("BAYVANE_HEADLESS"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    struct Case {
        const char* headless;
        const char* display;
        bool expected;
    };
    const Case cases[] = {
        {"1", ":0", true},        {"", ":0", true},    {"0", ":0", false},    {nullptr, ":0", false},
        {nullptr, nullptr, true}, {nullptr, "", true}, {"0", nullptr, false},
    };
    wayland.Set(nullptr);
    for (const Case& c : cases) {
        headless.Set(c.headless);
        display.Set(c.display);
        EXPECT_EQ(vux::IsHeadless(), c.expected) << "BAYVANE_HEADLESS=" << (c.headless ? c.headless : "(unset)")
                                                 << " DISPLAY=" << (c.display ? c.display : "(unset)");
    }
}

} // namespace
