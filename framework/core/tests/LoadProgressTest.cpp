// Tests of load progress: overall fractions of sub-ranges, debug reports, copies and detached children
#include "core/Debug.h"
#include "core/LoadProgress.h"

#include "core/testing/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vux {
namespace {

// Keeps every overall fraction passed to the indicator, in order, so a whole sequence of reports
// can be compared at once.
class RecordingIndicator : public ProgressIndicator {
public:
    void SetProgress(float overall) override { values.push_back(overall); }
    std::vector<float> values;
};

// Sets the global debug mode for one test and puts back the earlier value on destruction, so one
// test's flag does not leak into the next.
class DebugModeScope {
public:
    explicit DebugModeScope(bool enabled) : m_previous(IsDebugMode()) { SetDebugMode(enabled); }
    ~DebugModeScope() { SetDebugMode(m_previous); }

private:
    bool m_previous;
};

TEST(LoadProgress, SubRangesReportOverallFractions) {
    RefCounterPtr<RecordingIndicator> indicator(new RecordingIndicator);
    LoadProgress root(indicator.Get(), "root");
    {
        // The child maps its 0..1 onto 0.25..0.5 of the root. Its 0.5 becomes 0.25 + 0.5 * 0.25 =
        // 0.375, the first recorded value.
        LoadProgress child = root.SubRange(0.25f, 0.5f, "child");
        EXPECT_EQ(child.GetDepth(), 1);
        child.SetProgress(0.5f);
        // The grandchild covers the child's upper half, which is 0.375..0.5 overall. Its 0.0 and
        // 1.0 give the recorded 0.375 and 0.5, and then the root's own 1.0 follows.
        LoadProgress grandChild = child.SubRange(0.5f, 1.0f);
        grandChild.SetProgress(0.0f);
        grandChild.SetProgress(1.0f);
    }
    root.SetProgress(1.0f);
    EXPECT_EQ(indicator->values, (std::vector<float>{0.375f, 0.375f, 0.5f, 1.0f}));

    // The default range reports nowhere and a copy keeps the indicator.
    LoadProgress quiet;
    quiet.SetProgress(0.5f);
    // The copy reports to the same indicator as the root, so its 0.0 becomes the last recorded
    // value.
    LoadProgress copy(root);
    copy.SetProgress(0.0f);
    EXPECT_EQ(indicator->values.back(), 0.0f);
}

TEST(LoadProgress, NoReportWithoutDebugFlag) {
    DebugModeScope debug(false);
    ::testing::internal::CaptureStdout();
    {
        LoadProgress root(nullptr, "root");
        // With debug mode off the label passed in is not kept, and the capture below shows that no
        // report is printed.
        EXPECT_TRUE(root.GetLabel().empty());
        LoadProgress child = root.SubRange(0.0f, 1.0f, "child");
        child.SetProgress(1.0f);
        root.SetProgress(1.0f);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(LoadProgress, ReportShowsPlannedAndActualShares) {
    DebugModeScope debug(true);
    test::FakeClock clock;
    ::testing::internal::CaptureStdout();
    {
        // In the expected report, the figure in brackets equals the seconds of a range's children:
        // Load 1 + 3 = 4, City 3, and leaf ranges 0. The last share is a range's seconds over its
        // parent's: Screens 1/4 = 25%, City 3/4 = 75%, Map 3/3 = 100%.
        LoadProgress root(nullptr, "Load");
        {
            LoadProgress first = root.SubRange(0.0f, 0.5f, "Screens");
            clock.Advance(1.0);
        }
        {
            LoadProgress second = root.SubRange(0.5f, 1.0f, "City");
            LoadProgress inner = second.SubRange(0.0f, 0.25f, "Map");
            clock.Advance(3.0);
            inner.SetProgress(1.0f);
            second.SetProgress(1.0f);
        }
        root.SetProgress(1.0f);
        // Finished ranges report once.
        root.SetProgress(1.0f);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Progress Report\n"
              "Load 100% : 4(4) s. 100%\n"
              "  Screens 50% : 1(0) s. 25%\n"
              "  City 50% : 3(3) s. 75%\n"
              "    Map 25% : 3(0) s. 100%\n"
              "\n");
}

TEST(LoadProgress, FinishThresholdAndZeroTimeChildren) {
    DebugModeScope debug(true);
    test::FakeClock clock;
    ::testing::internal::CaptureStdout();
    {
        LoadProgress root(nullptr, "Load");
        // Done is listed before Almost in the expected report. So 0.999995 counts as finished,
        // while 0.9999 does not, and Almost finishes only on the explicit 1.0 below.
        LoadProgress almost = root.SubRange(0.0f, 0.5f, "Almost");
        almost.SetProgress(0.9999f);
        LoadProgress done = root.SubRange(0.5f, 1.0f, "Done");
        done.SetProgress(0.999995f);
        // Both children took no measurable time: no NaN reaches the report.
        almost.SetProgress(1.0f);
        root.SetProgress(1.0f);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Progress Report\n"
              "Load 100% : 0(0) s. 100%\n"
              "  Done 50% : 0(0) s. 0%\n"
              "  Almost 50% : 0(0) s. 0%\n"
              "\n");
}

TEST(LoadProgress, CopyTakesOverTheLabel) {
    DebugModeScope debug(true);
    test::FakeClock clock;
    ::testing::internal::CaptureStdout();
    {
        LoadProgress root(nullptr, "Load");
        {
            LoadProgress original = root.SubRange(0.0f, 1.0f, "Screens");
            // Copying moves the label to the copy and leaves the original with an empty one, so
            // Screens appears once in the report.
            LoadProgress copy(original);
            EXPECT_TRUE(original.GetLabel().empty());
            EXPECT_EQ(copy.GetLabel(), "Screens");
        }
    }
    const std::string report = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(report, "Progress Report\nLoad 100% : 0(0) s. 100%\n  Screens 100% : 0(0) s. 0%\n\n") << report;
}

TEST(LoadProgress, ChildOutlivingItsParentIsDetached) {
    DebugModeScope debug(true);
    test::FakeClock clock;
    ::testing::internal::CaptureStdout();
    {
        // The root is held by a unique_ptr so it can be destroyed while its child is still alive.
        auto root = std::make_unique<LoadProgress>(nullptr, "Load");
        LoadProgress child = root->SubRange(0.0f, 1.0f, "Late");
        root.reset();
        child.SetProgress(1.0f);
    }
    // Only the root's line appears: the child that finishes after its parent is gone adds nothing
    // to the report.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Progress Report\nLoad 100% : 0(0) s. 100%\n\n");
}

} // namespace
} // namespace vux
