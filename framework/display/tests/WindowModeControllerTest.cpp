// The window-mode controller over the fake desktop: range parsing, mode lists, choices and fallbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"
#include "display/testing/DisplayPrinters.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/window/WindowModeController.h"
#include "display/window/sdl/DesktopSdl.h"

namespace vux {
namespace {

using impl::DisplaySettings;
using test::FakeDisplaySystem;
using test::LogRecorder;
using test::Setting;

// Turns video modes into the fake display's settings, keeping width, height and colour bits.
std::vector<DisplaySettings> Listed(const std::vector<VideoMode>& modes) {
    std::vector<DisplaySettings> listed;
    for (const VideoMode& mode : modes) listed.push_back(Setting(mode.Width, mode.Height, mode.ColorBits));
    return listed;
}

class WindowModeControllerTest : public ::testing::Test {
protected:
    // system is declared before desktop, so it already exists when desktop is built from it.
    WindowModeControllerTest() : desktop(system) {}

    // Adds one fake display with its desktop mode and mode list. panel defaults to 40 and shrinks
    // the area windows may use, as the work-area tests show.
    void AddDisplay(const VideoMode& desktopMode, const std::vector<VideoMode>& modes, int panel = 40) {
        system.AddDisplay(L"Fake", Setting(desktopMode.Width, desktopMode.Height, desktopMode.ColorBits), Listed(modes),
                          0, 0, panel);
    }

    // Limits default to widths 1024-1280 and heights 768-1024 at 32 bits.
    RefCounterPtr<WindowModeController> Make(const VideoMode& asked, bool fullScreen,
                                             const VideoModeLimits& limits = VideoModeLimits()) {
        return RefCounterPtr<WindowModeController>(
            new WindowModeController(limits, asked, nullptr, fullScreen, false, desktop));
    }

    FakeDisplaySystem system;
    impl::DesktopSdl desktop;
};

// With the default limits, 640x480, 800x600 and 1280x720 fall outside this list's usable modes.
const std::vector<VideoMode> DesktopModes = {
    {640, 480, 32},  {800, 600, 32},  {1024, 768, 32}, {1152, 864, 32},
    {1280, 720, 32}, {1280, 800, 32}, {1280, 960, 32}, {1280, 1024, 32},
};

TEST(ParseResolutionRangesTest, Cases) {
    const VideoModeLimits defaults;
    EXPECT_EQ(defaults, VideoModeLimits(1024, 1280, 768, 1024, 32));
    // Expected limits are min and max width, min and max height, then colour bits. Bounds in
    // either order are sorted; '-', ':' and 'x' all separate two numbers; leading blanks and
    // trailing text are ignored. Any empty, zero, single or non-numeric range gives the whole
    // default limits, bits included.
    const struct {
        const wchar_t* x;
        const wchar_t* y;
        int bits;
        VideoModeLimits expected;
    } cases[] = {
        {L"1024-1280", L"768-1024", 16, {1024, 1280, 768, 1024, 16}},
        {L"1280-1024", L"1024:768", 32, {1024, 1280, 768, 1024, 32}},
        // A blank separator: 1024, then the character '1', then 280.
        {L"1024 1280", L"600-800", 32, {280, 1024, 600, 800, 32}},
        {L"  800 x 1280 and more", L"600x1000", 24, {800, 1280, 600, 1000, 24}},
        {L"", L"768-1024", 16, defaults},
        {L"1024-1280", L"", 16, defaults},
        {L"0-1280", L"768-1024", 16, defaults},
        {L"1024-1280", L"768-0", 16, defaults},
        {L"1024", L"768-1024", 16, defaults},
        {L"1024-", L"768-1024", 16, defaults},
        {L"wide", L"768-1024", 16, defaults},
    };
    for (const auto& c : cases) {
        const VideoModeLimits limits = ParseResolutionRanges(c.x, c.y, c.bits);
        EXPECT_EQ(limits, c.expected) << test::Narrow(c.x) << " / " << test::Narrow(c.y);
    }
    // Limits built with reversed bounds compare equal to limits built in order.
    EXPECT_EQ(VideoModeLimits(1280, 1024, 1024, 768, 16), VideoModeLimits(1024, 1280, 768, 1024, 16));
}

TEST_F(WindowModeControllerTest, MonitorModeListKeepsTheFirstAndUsableLandscapeModes) {
    // The list mixes a portrait mode, a 600x400 mode, two colour depths of 640x480 and a mode
    // larger than the desktop.
    AddDisplay({1280, 1024, 32}, {{320, 240, 8},
                                  {640, 480, 16},
                                  {640, 480, 32},
                                  {768, 1024, 32},
                                  {600, 400, 32},
                                  {800, 600, 32},
                                  {1024, 768, 32},
                                  {1280, 1024, 32},
                                  {1600, 1200, 32}});
    // Wide limits at 24 bits leave the desktop and the mode shapes to decide which modes stay.
    RefCounterPtr<WindowModeController> controller = Make({}, false, VideoModeLimits(100, 2000, 100, 2000, 24));
    RefCounterPtr<Monitor> monitor = desktop.GetPrimaryMonitor();
    // Recording starts after construction, so the enumeration is the first line logged.
    LogRecorder log;
    // After the first mode, the listed modes take the limits' 24 bits and the two depths of
    // 640x480 merge into one. 768x1024, 600x400 and 1600x1200 are dropped.
    EXPECT_EQ(ToWString(controller->GetMonitorModeList(*monitor)),
              L"320x240x8, 640x480x24, 800x600x24, 1024x768x24, 1280x1024x24");
    // The log lists every mode the monitor offers, in ascending order, before any filtering.
    EXPECT_EQ(log.Lines().at(0),
              "(Info) WindowModeController enumerate video modes. Monitor: 0: Fake All Modes: 320x240x8, 600x400x32, "
              "640x480x16, 640x480x32, 768x1024x32, 800x600x32, 1024x768x32, 1280x1024x32, 1600x1200x32");
}

TEST_F(WindowModeControllerTest, DefaultDesktopModeIsPreferredAndUsedInFullScreen) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    LogRecorder log;
    // An empty asked mode (0x0x0) falls to the desktop's 1280x1024.
    RefCounterPtr<WindowModeController> controller = Make({}, true);
    EXPECT_EQ(controller->GetPreferredMode(), (VideoMode{1280, 1024, 32}));
    EXPECT_TRUE(controller->GetWindow()->IsFullScreen());
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
    EXPECT_TRUE(
        log.Contains("(Info) WindowModeController created. Monitor: 0: Fake (Primary: 0: Fake) FullScreen: 1 "
                     "CooperativeMode: 0 AskedMode: 0x0x0 PreferredMode: 1280x1024x32 WindowedDisplayMode: "
                     "1280x1024x32"));
    EXPECT_TRUE(log.Contains("(Info) WindowModeController create window. FullScreen: 1 BestMode: 1280x1024x32"));
    // The default limits keep modes from 1024x768 to 1280x1024. 1280x720 is out because 720 is
    // under 768.
    EXPECT_EQ(ToWString(controller->GetAvailableModes()),
              L"1024x768x32, 1152x864x32, 1280x800x32, 1280x960x32, 1280x1024x32");
}

TEST_F(WindowModeControllerTest, StoredModeIsUsedInFullScreen) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    RefCounterPtr<WindowModeController> controller = Make({1024, 768, 32}, true);
    // The display switches to the stored 1024x768.
    EXPECT_EQ(system.Display(0).Current.Width, 1024);
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{1280, 1024, 32})) << "the popup covers the monitor";
}

TEST_F(WindowModeControllerTest, WithoutThePreferredSizeFullScreenTakesTheMonitorsShapeWidestFirst) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    RefCounterPtr<WindowModeController> controller = Make({}, true);
    // 1280x1024 is out now; 1024x768, 1152x864 and 1280x960 are equally far
    // from the monitor's 5:4, 1280x800 further: the widest near-equal wins.
    controller->SetModeLimits(VideoModeLimits(1024, 1280, 768, 1000, 32));
    // The three 4:3 modes have a ratio of 1.333, 0.083 from 1.25, while 1280x800 is 1.6. Among the
    // ties, 1280 is widest.
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
    EXPECT_EQ(system.Display(0).Current.Height, 960);
}

TEST_F(WindowModeControllerTest, SmallDesktopHidesLargerModes) {
    AddDisplay({1024, 768, 32}, DesktopModes);
    // The limits allow up to 1600x1200, but modes larger than the 1024x768 desktop are hidden.
    RefCounterPtr<WindowModeController> controller = Make({}, false, VideoModeLimits(640, 1600, 480, 1200, 32));
    EXPECT_EQ(ToWString(controller->GetAvailableModes()), L"640x480x32, 800x600x32, 1024x768x32");
}

TEST_F(WindowModeControllerTest, WindowedPreferredModeIsShrunkToALaptopsWorkArea) {
    AddDisplay({1366, 768, 32}, {{1024, 768, 32}, {1280, 720, 32}, {1280, 768, 32}, {1366, 768, 32}});
    // 1280 * 684 / 768 = 1140.
    RefCounterPtr<WindowModeController> controller = Make({}, false);
    // Desktop 1366x768 is outside the limits: the closest shape is 1280x768.
    EXPECT_EQ(controller->GetPreferredMode(), (VideoMode{1280, 768, 32}));
    // Area 1342x684 after the panel and frames: scaled by 684/768.
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{1140, 684, 32}));
}

TEST_F(WindowModeControllerTest, NoModeInTheLimitsGivesA800x600WindowAndFullScreenFallsBackToIt) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    LogRecorder log;
    // Minimum sizes of 2000 leave no listed mode, and the fallback window takes the limits' 16
    // bits.
    RefCounterPtr<WindowModeController> controller = Make({}, true, VideoModeLimits(2000, 3000, 2000, 3000, 16));
    EXPECT_FALSE(controller->GetWindow()->IsFullScreen());
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{800, 600, 16}));
    EXPECT_TRUE(log.Contains("(Exception) Cannot find suitable full screen video mode."));
    EXPECT_TRUE(log.Contains("(Info) WindowModeController create window. FullScreen: 0 BestMode: 800x600x16"));
    // The failed full-screen attempt leaves the display at its desktop mode.
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
}

TEST_F(WindowModeControllerTest, FallbackWindowIsShrunkToASmallArea) {
    AddDisplay({800, 600, 32}, {{640, 480, 32}, {800, 600, 32}});
    // The 800x600 desktop is below the default minimum width of 1024, so the 800x600 fallback is
    // used and then shrunk: 800 * 516 / 600 = 688.
    RefCounterPtr<WindowModeController> controller = Make({}, false);
    // Area 776x516: 800x600 scaled by 516/600.
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{688, 516, 32}));
}

TEST_F(WindowModeControllerTest, AreaTooSmallForAFrameStillGivesARealWindow) {
    // A panel of 1000 leaves almost none of the 1024-high desktop for a window with its frame.
    AddDisplay({1280, 1024, 32}, DesktopModes, 1000);
    RefCounterPtr<WindowModeController> controller = Make({}, false);
    const VideoMode mode = controller->GetWindow()->GetMode();
    EXPECT_GT(mode.Width, 0);
    EXPECT_GT(mode.Height, 0);
}

TEST_F(WindowModeControllerTest, FailingFullScreenIsRetriedWindowed) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    // ApplyFailure -1 makes the mode switch fail, so full screen falls back to a window at the
    // asked 1024x768.
    system.Display(0).ApplyFailure = -1;
    RefCounterPtr<WindowModeController> controller = Make({1024, 768, 32}, true);
    EXPECT_FALSE(controller->GetWindow()->IsFullScreen());
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{1024, 768, 32}));
}

TEST_F(WindowModeControllerTest, WindowedFailureLeavesTheConstructor) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    // With window creation refused, even the windowed retry fails and the constructor throws.
    system.RefuseWindowCreation = true;
    EXPECT_EQ(test::MessageOf([&] { Make({}, true); }), "Failed to create system window.");
}

TEST_F(WindowModeControllerTest, SetPreferredModeChoosesTheClosestAndKeepsTheOldOneOnFailure) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    RefCounterPtr<WindowModeController> controller = Make({}, true);

    // 1200x900 is not listed; of the 4:3 modes the widest is taken.
    EXPECT_TRUE(controller->SetPreferredMode({1200, 900, 32}, true));
    EXPECT_EQ(controller->GetPreferredMode(), (VideoMode{1280, 960, 32}));
    EXPECT_EQ(system.Display(0).Current.Height, 960);

    // With switching made to fail, the call returns false and the preferred mode and full screen
    // are both kept.
    system.Display(0).ApplyFailure = -1;
    EXPECT_FALSE(controller->SetPreferredMode({1024, 768, 32}, true));
    EXPECT_EQ(controller->GetPreferredMode(), (VideoMode{1280, 960, 32}));
    EXPECT_TRUE(controller->GetWindow()->IsFullScreen());
}

TEST_F(WindowModeControllerTest, ApplyModeSwitchesBetweenWindowAndFullScreen) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    RefCounterPtr<WindowModeController> controller = Make({1024, 768, 32}, false);
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{1024, 768, 32}));

    // Recording starts after construction, so only the switch itself is checked.
    LogRecorder log;
    EXPECT_TRUE(controller->ApplyMode(true));
    EXPECT_TRUE(controller->GetWindow()->IsFullScreen());
    EXPECT_EQ(system.Display(0).Current.Width, 1024);
    EXPECT_TRUE(
        log.Contains("(Info) WindowModeController change video mode. FullScreen: 1 PreferredMode: 1024x768x32 "
                     "BestMode: 1024x768x32"));

    // Back in windowed mode the window keeps 1024x768, and the display returns to the 1280
    // desktop.
    EXPECT_TRUE(controller->ApplyMode(false));
    EXPECT_FALSE(controller->GetWindow()->IsFullScreen());
    EXPECT_EQ(controller->GetWindow()->GetMode(), (VideoMode{1024, 768, 32}));
    EXPECT_EQ(system.Display(0).Current.Width, 1280);
}

TEST_F(WindowModeControllerTest, ClosestModeOfNothingIsNothing) {
    AddDisplay({1280, 1024, 32}, DesktopModes);
    RefCounterPtr<WindowModeController> controller = Make({}, false);
    RefCounterPtr<Monitor> monitor = desktop.GetPrimaryMonitor();
    // An empty mode has no closest mode, so an empty mode comes back.
    EXPECT_EQ(controller->GetClosestAvailableMode(*monitor, VideoMode{}), VideoMode{});
    // A listed mode within the limits is returned unchanged.
    EXPECT_EQ(controller->GetClosestAvailableMode(*monitor, VideoMode{1280, 1024, 32}), (VideoMode{1280, 1024, 32}));
    // Exact ties of shape go to the larger width.
    EXPECT_EQ(controller->GetClosestAvailableMode(*monitor, VideoMode{1600, 1200, 32}), (VideoMode{1280, 960, 32}));
}

} // namespace
} // namespace vux
