// Monitors over the fake display system: mode lists, client area, mode changes, restores and the sentry.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"
#include "display/testing/DisplayPrinters.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/window/sdl/DesktopSdl.h"
#include "display/window/sdl/MonitorSdl.h"
#include "display/window/sdl/MonitorsSuperSentry.h"

namespace vux {
namespace {

using impl::DisplaySettings;
using impl::MonitorSdl;
using impl::MonitorsSuperSentry;
using test::FakeDisplaySystem;
using test::LogRecorder;
using test::Setting;
using Lines = std::vector<std::string>;

// One fake display at 1280 × 1024 × 32, 60 Hz, listing three modes; NewMonitor wraps display index
// 0 of it.
class MonitorTest : public ::testing::Test {
protected:
    MonitorTest() {
        system.AddDisplay(L"Fake", Setting(1280, 1024, 32, 60),
                          {Setting(1280, 1024, 32, 60), Setting(1024, 768, 32, 60), Setting(800, 600, 32, 60)});
    }

    RefCounterPtr<MonitorSdl> NewMonitor() { return RefCounterPtr<MonitorSdl>(new MonitorSdl(system, 0)); }

    FakeDisplaySystem system;
};

TEST_F(MonitorTest, ModesAreUniqueAndSortedByWidthHeightThenBits) {
    // The list holds modes that differ only in frequency (1024 × 768 at 85 and 60, 1280 × 1024 at
    // 60 and 75); the expected result has each size and depth once with frequency dropped, and 16
    // bits before 32.
    system.Display(0).Listed = {Setting(1280, 1024, 32, 60), Setting(1024, 768, 32, 85), Setting(1024, 768, 32, 60),
                                Setting(1152, 864, 32, 75),  Setting(1280, 720, 32, 60), Setting(800, 600, 32, 60),
                                Setting(800, 600, 16, 60),   Setting(1024, 768, 16, 60), Setting(1280, 1024, 32, 75)};
    std::vector<VideoMode> modes;
    NewMonitor()->GetModes(modes);
    EXPECT_EQ(ToWString(modes),
              L"800x600x16, 800x600x32, 1024x768x16, 1024x768x32, 1152x864x32, 1280x720x32, "
              L"1280x1024x32");
}

TEST_F(MonitorTest, IdentityAreaAndCurrentMode) {
    RefCounterPtr<MonitorSdl> monitor = NewMonitor();
    EXPECT_EQ(monitor->GetId(), L"0: Fake");
    EXPECT_TRUE(monitor->IsAttached());
    EXPECT_EQ(monitor->GetCurrentMode(), (VideoMode{1280, 1024, 32}));
    EXPECT_EQ(monitor->GetMonitorRect(), RectI(0, 0, 1280, 1024));
    // Work area 0,0-1280,984 less the least frame: 12 left, right, bottom, 32 on top.
    EXPECT_EQ(monitor->GetClientArea(), RectI(12, 32, 1268, 972));

    // Once detached, the id is empty, the mode is the default VideoMode and the monitor rect falls
    // back to 640 × 480.
    system.Display(0).Attached = false;
    EXPECT_EQ(monitor->GetId(), L"");
    EXPECT_FALSE(monitor->IsAttached());
    EXPECT_EQ(monitor->GetCurrentMode(), VideoMode{});
    EXPECT_EQ(monitor->GetMonitorRect(), RectI(0, 0, 640, 480));
}

TEST_F(MonitorTest, RefreshRateStepsDownBy5UntilAccepted) {
    // The desktop frequency is tried first and each refusal logs and lowers it by 5; after 75 or
    // 60 is refused the system default ("@-") is applied, so 75 and 70 in the last row are never
    // tried. Rows starting at 85 test the accepted frequency twice before applying it; the 60 rows
    // test once.
    const struct {
        int desktopFrequency;
        std::set<int> accepted; // frequencies the device takes for the new size
        Lines calls;
        Lines logs;
    } cases[] = {
        {85, {85}, {"test 0 1024x768x32@85", "test 0 1024x768x32@85", "apply 0 1024x768x32@85"}, {}},
        {85,
         {80},
         {"test 0 1024x768x32@85", "test 0 1024x768x32@80", "test 0 1024x768x32@80", "apply 0 1024x768x32@80"},
         {"(Info) 85Hz display frequency is not supported. Frequency will be decreased by 5Hz."}},
        {85,
         {75},
         {"test 0 1024x768x32@85", "test 0 1024x768x32@80", "test 0 1024x768x32@75", "apply 0 1024x768x32@75"},
         {"(Info) 85Hz display frequency is not supported. Frequency will be decreased by 5Hz.",
          "(Info) 80Hz display frequency is not supported. Frequency will be decreased by 5Hz."}},
        {85,
         {},
         {"test 0 1024x768x32@85", "test 0 1024x768x32@80", "test 0 1024x768x32@75", "apply 0 1024x768x32@-"},
         {"(Info) 85Hz display frequency is not supported. Frequency will be decreased by 5Hz.",
          "(Info) 80Hz display frequency is not supported. Frequency will be decreased by 5Hz.",
          "(Info) 75Hz display frequency is not supported. System default will be used."}},
        {60, {60}, {"test 0 1024x768x32@60", "apply 0 1024x768x32@60"}, {}},
        {60,
         {75, 70},
         {"test 0 1024x768x32@60", "apply 0 1024x768x32@-"},
         {"(Info) 60Hz display frequency is not supported. System default will be used."}},
    };
    for (const auto& c : cases) {
        FakeDisplaySystem fake;
        fake.AddDisplay(L"Fake", Setting(1280, 1024, 32, c.desktopFrequency), {});
        const std::set<int> accepted = c.accepted;
        // Settings without a frequency always pass, so the fallback apply with the system default
        // always succeeds.
        fake.Display(0).Accepts = [accepted](const DisplaySettings& s) {
            return !s.UseFrequency || accepted.count(s.Frequency) != 0;
        };
        RefCounterPtr<MonitorSdl> monitor(new MonitorSdl(fake, 0));
        LogRecorder log;
        monitor->ChangeDisplayMode(VideoMode{1024, 768, 32});
        EXPECT_EQ(fake.Calls, c.calls) << c.desktopFrequency;
        Lines stepLines;
        for (const std::string& line : log.Lines())
            if (line.find("Hz display frequency") != std::string::npos) stepLines.push_back(line);
        EXPECT_EQ(stepLines, c.logs) << c.desktopFrequency;
        // Puts the mode back before the next case builds a fresh fake.
        monitor->RestoreOriginalMode();
    }
}

TEST_F(MonitorTest, ChangeLogsTheOriginalAndTheNewMode) {
    RefCounterPtr<MonitorSdl> monitor = NewMonitor();
    LogRecorder log;
    monitor->ChangeDisplayMode(VideoMode{1024, 768, 32});
    EXPECT_EQ(
        log.Lines(),
        (Lines{"(Info) Original display mode retrieved. Display device: 0: Fake. Mode: 1280x1024x32. Frequency: 60.",
               "(Info) New display mode applied. Display device: 0: Fake. Mode: 1024x768x32. Frequency: 60."}));
    EXPECT_EQ(system.Display(0).Current.Width, 1024);
    // The change is recorded with the sentry under this system and display index until a restore
    // succeeds.
    EXPECT_TRUE(MonitorsSuperSentry::Instance().IsRecorded(system, 0));

    log.Clear();
    monitor->RestoreOriginalMode();
    EXPECT_EQ(log.Lines(), (Lines{"(Info) Original display mode restored. Display device: 0: Fake"}));
    EXPECT_FALSE(MonitorsSuperSentry::Instance().IsRecorded(system, 0));
}

TEST_F(MonitorTest, FailedChangeThrowsAndKeepsTheSavedSettings) {
    // The apply fails with code -1, which appears at the end of the thrown message.
    system.Display(0).ApplyFailure = -1;
    RefCounterPtr<MonitorSdl> monitor = NewMonitor();
    EXPECT_EQ(test::MessageOf([&] {
                  monitor->ChangeDisplayMode(VideoMode{1024, 768, 32});
              }),
              "Failed to change display settings. Display device: 0: Fake. Mode: 1024x768x32. Frequency: 60. "
              "Error: -1");
    // The settings saved before the attempt are kept although the change failed; the display stays
    // at 1280 and the sentry holds no record.
    EXPECT_TRUE(monitor->HasSavedSettings());
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
    EXPECT_FALSE(MonitorsSuperSentry::Instance().IsRecorded(system, 0));
}

TEST_F(MonitorTest, TwoChangesKeepTheFirstSavedSettingsAndRestoreBringsTheDesktopBack) {
    RefCounterPtr<MonitorSdl> monitor = NewMonitor();
    monitor->ChangeDisplayMode(VideoMode{1024, 768, 32});
    monitor->ChangeDisplayMode(VideoMode{800, 600, 32});
    // The second change keeps the settings saved by the first, so restoring returns to 1280 ×
    // 1024, not 1024 × 768.
    EXPECT_EQ(monitor->GetSavedSettings().Width, 1280);
    monitor->RestoreOriginalMode();
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
    EXPECT_EQ(system.Display(0).Current.Height, 1024);
}

TEST_F(MonitorTest, RestoreWithoutChangeDoesNothing) {
    LogRecorder log;
    NewMonitor()->RestoreOriginalMode();
    // With nothing saved, restore makes no system call and writes no log line.
    EXPECT_TRUE(system.Calls.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MonitorTest, FailedRestoreIsLoggedAndTheSentryPutsTheModeBackLater) {
    RefCounterPtr<MonitorSdl> monitor = NewMonitor();
    monitor->ChangeDisplayMode(VideoMode{1024, 768, 32});
    // Restore fails with -5: this is logged, not thrown, and the sentry keeps its record.
    system.Display(0).RestoreFailure = -5;
    LogRecorder log;
    monitor->RestoreOriginalMode();
    EXPECT_EQ(log.Lines(), (Lines{"(Info) Failed to restore original display video mode. Display device: 0: Fake. "
                                  "Error: -5."}));
    EXPECT_TRUE(MonitorsSuperSentry::Instance().IsRecorded(system, 0));

    system.Calls.clear();
    MonitorsSuperSentry::Instance().RestoreOriginalModes();
    // The sentry forces the saved 1280 × 1024 at 60 Hz back and empties its records.
    EXPECT_EQ(system.Calls, (Lines{"force 0 1280x1024x32@60"}));
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
    EXPECT_EQ(MonitorsSuperSentry::Instance().GetRecordCount(), 0u);
    // The only line is still the one from the failed restore.
    EXPECT_TRUE(log.Lines().size() == 1u) << "the sentry never logs";
}

TEST_F(MonitorTest, SentryRestoresAfterACrashWithoutAnyDestructor) {
    {
        // A full-screen session whose objects never get to restore anything.
        RefCounterPtr<MonitorSdl> monitor = NewMonitor();
        monitor->ChangeDisplayMode(VideoMode{800, 600, 32});
    }
    // Releasing the monitor did not restore the mode; only the sentry's call below brings the
    // desktop back.
    ASSERT_EQ(system.Display(0).Current.Width, 800);
    MonitorsSuperSentry::Instance().RestoreOriginalModes();
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
    EXPECT_FALSE(MonitorsSuperSentry::Instance().IsRecorded(system, 0));
}

TEST_F(MonitorTest, SentryForgetsASystemThatGoesAway) {
    {
        FakeDisplaySystem shortLived;
        shortLived.AddDisplay(L"Gone", Setting(1024, 768, 32), {Setting(800, 600, 32)});
        RefCounterPtr<MonitorSdl> monitor(new MonitorSdl(shortLived, 0));
        monitor->ChangeDisplayMode(VideoMode{800, 600, 32});
        EXPECT_TRUE(MonitorsSuperSentry::Instance().IsRecorded(shortLived, 0));
    }
    // Nothing recorded through it may be touched any more.
    EXPECT_EQ(MonitorsSuperSentry::Instance().GetRecordCount(), 0u);
}

TEST_F(MonitorTest, DesktopMakesNewMonitorObjectsPerQuery) {
    // A second display placed at x 1280.
    system.AddDisplay(L"Second", Setting(1920, 1080, 32), {}, 1280, 0);
    impl::DesktopSdl desktop(system);
    std::vector<RefCounterPtr<Monitor>> monitors;
    desktop.GetMonitors(monitors);
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0]->GetId(), L"0: Fake");
    EXPECT_EQ(monitors[1]->GetId(), L"1: Second");
    RefCounterPtr<Monitor> primary = desktop.GetPrimaryMonitor();
    // The primary monitor is a new object, not the one in the list, yet has the same id.
    EXPECT_NE(primary.Get(), monitors[0].Get());
    EXPECT_EQ(primary->GetId(), monitors[0]->GetId());
}

} // namespace
} // namespace vux
