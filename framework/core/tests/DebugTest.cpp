#include "core/Debug.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugTest, DebugModeIsOffUntilSet) {
    EXPECT_FALSE(vux::IsDebugMode());
    vux::SetDebugMode(true);
    EXPECT_TRUE(vux::IsDebugMode());
    vux::SetDebugMode(false);
    EXPECT_FALSE(vux::IsDebugMode());
}

} // namespace
