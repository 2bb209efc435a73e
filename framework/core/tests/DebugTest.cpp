// Tests of the debug mode flag: off until set
//
// Tests of the process-wide debug mode: off when the program starts, and what turning it on changes.
#include "core/Debug.h"
#include "core/LoadProgress.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs in a freshly started copy of the test program, so no earlier test can have set the flag.
int DebugModeAtStartAndAfterSetting() {
    if (vux::IsDebugMode()) return 1;
    if (!vux::LoadProgress(nullptr, "Load").GetLabel().empty()) return 2; // labels are kept only for debug reports
    vux::SetDebugMode(true);
    if (vux::LoadProgress(nullptr, "Load").GetLabel() != "Load") return 3;
    return 0;
}

TEST(DebugTest, DebugModeIsOffUntilSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a re-executed program, not a fork of this one
    EXPECT_EXIT(std::exit(DebugModeAtStartAndAfterSetting()), ::testing::ExitedWithCode(0), "");
}

} // namespace
