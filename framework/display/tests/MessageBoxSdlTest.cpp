// The SDL message box never waits for anybody while headless.
#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"
#include "core/Headless.h"
#include "display/window/sdl/MessageBoxSdl.h"

namespace vux {
namespace {

class MessageBoxHookGuard {
public:
    MessageBoxHookGuard() = default;
    ~MessageBoxHookGuard() { ResetMessageBoxHook(); }
    MessageBoxHookGuard(const MessageBoxHookGuard&) = delete;
    MessageBoxHookGuard& operator=(const MessageBoxHookGuard&) = delete;
};

TEST(MessageBoxSdlTest, HeadlessBoxIsWrittenToStandardErrorInstead) {
    ASSERT_TRUE(IsHeadless()) << "the suites run with BAYVANE_HEADLESS=1";
    MessageBoxHookGuard guard;
    impl::InstallMessageBoxSdl();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox(ExceptionCaption, L"Disk \u00fcberf\u00fcllt."), MessageBoxOk);
    // Only the core's fallback writes the box to standard error; a box on the screen would write nothing and wait
    // for a person.
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written,
              "VUX1 Exception: Disk \xc3\xbc"
              "berf\xc3\xbcllt.\n");
}

} // namespace
} // namespace vux
