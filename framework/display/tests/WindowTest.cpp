// The window over the fake display system: creation, SetMode transitions, full-screen activity, cursor, messages.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"
#include "display/testing/DisplayPrinters.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/testing/RecordingInputSinks.h"
#include "display/window/sdl/DesktopSdl.h"
#include "display/window/sdl/MonitorsSuperSentry.h"
#include "display/window/sdl/WindowSdl.h"

namespace vux {
namespace {

using impl::WindowActivation;
using impl::WindowMessage;
using impl::WindowMessageKind;
using impl::WindowSizeKind;
using test::FakeDisplaySystem;
using test::LogRecorder;
using test::RecordingWindowSink;
using test::Setting;
using Lines = std::vector<std::string>;

// Both modes are in the fake display's mode list, so full screen can switch the display to either,
// and 32 bits matches every listed setting.
constexpr VideoMode Mode1024{1024, 768, 32};
constexpr VideoMode Mode800{800, 600, 32};

// Builds an activation message. Minimized tells the window it is still minimised when activated,
// and the focus test shows that in full screen such an activation leaves the display mode alone.
WindowMessage Activate(WindowActivation activation, bool minimized = false) {
    WindowMessage message;
    message.Kind = WindowMessageKind::Activate;
    message.Activation = activation;
    message.Minimized = minimized;
    return message;
}

// Builds a size message of the given kind. Restored makes the window drop its cached client size,
// and Minimized starts the full-screen minimise path.
WindowMessage Size(WindowSizeKind kind) {
    WindowMessage message;
    message.Kind = WindowMessageKind::Size;
    message.SizeKind = kind;
    return message;
}

// A message with only its kind set, for kinds whose handling reads no other field.
WindowMessage Plain(WindowMessageKind kind) {
    WindowMessage message;
    message.Kind = kind;
    return message;
}

// Each test gets one fake display at 1280x1024 with three modes, a desktop that reaches it only
// through the fake, and a sink recording window events. Members are destroyed in reverse order, so
// the window is released while the desktop and the fake still exist, and a full-screen window can
// still give display 0 its mode back.
class WindowTest : public ::testing::Test {
protected:
    // The display added first is index 0, the one that Display(0), DisplayWidth and the "0: Fake"
    // device name in error messages refer to.
    WindowTest() : desktop(system) {
        system.AddDisplay(L"Fake", Setting(1280, 1024, 32, 60),
                          {Setting(1280, 1024, 32, 60), Setting(1024, 768, 32, 60), Setting(800, 600, 32, 60)});
    }
    // This runs before the members are destroyed, so the sink is detached while the window still
    // exists. A test that releases the window itself must detach the sink first.
    ~WindowTest() override {
        if (window) window->RemoveEventSink(&sink);
    }

    // No parent monitor is given, and the sink is attached only after creation, so any event fired
    // during creation is not recorded.
    void Create(const VideoMode& mode, bool fullScreen, bool cooperative = false) {
        window = desktop.CreateNewWindow(nullptr, mode, fullScreen, cooperative, L"Bayvane");
        window->AddEventSink(&sink);
    }

    // Delivers the message to the window through the fake and returns the window's answer. The
    // tests check it per kind: input, size and full-screen deactivation give false, while close,
    // maximise, paint, cursor and size-move messages give true.
    bool Send(const WindowMessage& message) { return system.Send(window->GetHandle(), message); }
    // The fake's record for this window holds its rectangle and its visible, full-screen,
    // minimised, raised and cursor-clip flags, which tests read and may overwrite.
    test::FakeNativeWindow& Native() { return system.Native(window->GetHandle()); }
    // The current width of display 0 tells which mode the display is in: 1280 is the desktop's own
    // mode, and 1024 or 800 means a full-screen switch.
    int DisplayWidth() { return system.Display(0).Current.Width; }

    FakeDisplaySystem system;
    impl::DesktopSdl desktop;
    RefCounterPtr<Window> window;
    RecordingWindowSink sink;
};

TEST_F(WindowTest, WindowedCreationCentresTheClientInTheMonitorsArea) {
    Create(Mode1024, false);
    // Client area 12,32-1268,972: centre 640,502.
    EXPECT_EQ(Native().Rect, RectI(128, 118, 1152, 886));
    EXPECT_TRUE(Native().Visible);
    EXPECT_FALSE(Native().FullScreen);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(window->IsActive()) << "inactive until the first activation";
    EXPECT_EQ(window->GetMode(), Mode1024);
    EXPECT_EQ(window->GetTitle(), L"Bayvane");
    EXPECT_EQ(DisplayWidth(), 1280);
}

// Centred on 502, a window 1000 high would start at 2, above the area's top of 32. It moves down
// to 32 and keeps its full height even though it then runs past the area's bottom.
TEST_F(WindowTest, WindowTallerThanTheAreaIsPushedDownToItsTop) {
    Create(VideoMode{800, 1000, 32}, false);
    EXPECT_EQ(Native().Rect.top, 32);
    EXPECT_EQ(Native().Rect.Height(), 1000);
}

// The display is switched to 800x600, yet the native window covers the monitor's rectangle in the
// desktop's 1280x1024 coordinates.
TEST_F(WindowTest, FullScreenCreationSwitchesTheDisplayAndCoversTheMonitor) {
    Create(Mode800, true);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(Native().FullScreen);
    EXPECT_EQ(Native().Rect, RectI(0, 0, 1280, 1024));
    EXPECT_EQ(DisplayWidth(), 800);
    // The fixture's destructor skips a null window, so the sink is detached here before the last
    // reference is dropped.
    window->RemoveEventSink(&sink);
    window = nullptr;
    EXPECT_EQ(DisplayWidth(), 1280) << "destroying the window gives the desktop its mode back";
    EXPECT_EQ(system.GetWindowCount(), 0u);
}

// ApplyFailure makes the fake's mode change fail with that code, and the code ends up in the
// message along with the device, mode and frequency.
TEST_F(WindowTest, FailedCreationLeavesTheDesktopModeAndNoWindow) {
    system.Display(0).ApplyFailure = -1;
    EXPECT_EQ(test::MessageOf([&] { desktop.CreateNewWindow(nullptr, Mode800, true, false, L""); }),
              "Failed to change display settings. Display device: 0: Fake. Mode: 800x600x32. Frequency: 60. Error: -1");
    EXPECT_EQ(system.GetWindowCount(), 0u);

    system.Display(0).ApplyFailure = 0;
    // With the mode change allowed but creation refused, the mode already applied has to be
    // undone. The windowed attempt then fails the same way with no mode change involved.
    system.RefuseWindowCreation = true;
    EXPECT_EQ(test::MessageOf([&] { desktop.CreateNewWindow(nullptr, Mode800, true, false, L""); }),
              "Failed to create system window.");
    EXPECT_EQ(DisplayWidth(), 1280) << "the hold is dropped before the error goes on";
    EXPECT_EQ(test::MessageOf([&] { desktop.CreateNewWindow(nullptr, Mode800, false, false, L""); }),
              "Failed to create system window.");
}

// A monitor built over a different display system is rejected even though an index 0 also exists
// there.
TEST_F(WindowTest, ForeignMonitorIsAnInvalidArgument) {
    FakeDisplaySystem other;
    other.AddDisplay(L"Other", Setting(1024, 768, 32), {});
    RefCounterPtr<Monitor> foreign(new impl::MonitorSdl(other, 0));
    EXPECT_EQ(test::MessageOf([&] { desktop.CreateNewWindow(foreign.Get(), Mode800, false, false, L""); }),
              "Invalid argument. Function DesktopSdl::CreateNewWindow(pParentMonitor).");
}

// Each case builds its own fake and desktop, so the display mode and the sentry's record start
// fresh. In the recorded events a size-only change shows as "changed 1" and a switch between
// windowed and full screen as "changed 3". Keeping the same mode and flag fires nothing.
TEST_F(WindowTest, SetModeTransitions) {
    const struct {
        const char* name;
        VideoMode fromMode;
        bool fromFullScreen;
        VideoMode toMode;
        bool toFullScreen;
        Lines events;
        int displayWidth;
    } cases[] = {
        {"same windowed", Mode1024, false, Mode1024, false, {}, 1280},
        {"same full screen", Mode1024, true, Mode1024, true, {}, 1024},
        {"windowed resize", Mode1024, false, Mode800, false, {"changed 1"}, 1280},
        {"full-screen resize", Mode1024, true, Mode800, true, {"changed 1"}, 800},
        {"to full screen", Mode1024, false, Mode1024, true, {"changed 3"}, 1024},
        {"to windowed", Mode1024, true, Mode1024, false, {"changed 3"}, 1280},
        {"to full screen at another mode", Mode1024, false, Mode800, true, {"changed 3"}, 800},
    };
    for (const auto& c : cases) {
        FakeDisplaySystem fake;
        fake.AddDisplay(L"Fake", Setting(1280, 1024, 32, 60),
                        {Setting(1280, 1024, 32, 60), Setting(1024, 768, 32, 60), Setting(800, 600, 32, 60)});
        impl::DesktopSdl fakeDesktop(fake);
        RefCounterPtr<Window> subject = fakeDesktop.CreateNewWindow(nullptr, c.fromMode, c.fromFullScreen, false, L"");
        RecordingWindowSink recorder;
        subject->AddEventSink(&recorder);

        subject->SetMode(c.toMode, c.toFullScreen);
        EXPECT_EQ(recorder.Events, c.events) << c.name;
        EXPECT_EQ(subject->IsFullScreen(), c.toFullScreen) << c.name;
        EXPECT_EQ(fake.Native(subject->GetHandle()).FullScreen, c.toFullScreen) << c.name;
        EXPECT_EQ(fake.Display(0).Current.Width, c.displayWidth) << c.name;
        // In full screen the client is the whole monitor, 1280x1024, whatever mode was asked. Only
        // the display's width follows the asked mode.
        const VideoMode expectedClient = c.toFullScreen ? VideoMode{1280, 1024, 32} : c.toMode;
        EXPECT_EQ(subject->GetMode(), expectedClient) << c.name;
        // The sentry records display 0 of this fake exactly while a full-screen window holds it,
        // and no longer records it once the window is windowed.
        EXPECT_EQ(impl::MonitorsSuperSentry::Instance().IsRecorded(fake, 0), c.toFullScreen) << c.name;
        // The recorder is destroyed before the subject at the end of each pass, so it is detached
        // first.
        subject->RemoveEventSink(&recorder);
    }
}

// Leaving full screen raises the native window, which the fake records in its Raised flag.
TEST_F(WindowTest, LeavingFullScreenRaisesTheWindowFirst) {
    Create(Mode1024, true);
    window->SetMode(Mode1024, false);
    EXPECT_TRUE(Native().Raised);
}

// ApplyFailure makes the switch to full screen fail, and the window must stay windowed and fire no
// event.
TEST_F(WindowTest, FailedModeChangeKeepsTheWindowAsItWas) {
    Create(Mode1024, false);
    system.Display(0).ApplyFailure = -3;
    EXPECT_NE(test::MessageOf([&] { window->SetMode(Mode800, true); }), "no error");
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_TRUE(sink.Events.empty());
    // The requested mode is still the old one: asking for it again changes nothing.
    window->SetMode(Mode1024, false);
    EXPECT_TRUE(sink.Events.empty());
}

TEST_F(WindowTest, RefusedWidthIsCentredOnTheAskedRectangle) {
    Create(Mode800, false);
    system.MaximumWindowWidth = 1000;
    window->SetMode(VideoMode{1200, 700, 32}, false);
    // Asked 40..1240 around centre 640; the 1000 granted are centred there.
    EXPECT_EQ(Native().Rect.left, 140);
    EXPECT_EQ(Native().Rect.Width(), 1000);
    // GetMode reports the 1000 granted, not the 1200 asked; the height of 700 was granted in full.
    EXPECT_EQ(window->GetMode(), (VideoMode{1000, 700, 32}));
}

// A full-screen window that loses focus gives the desktop its mode back and minimises itself, but
// stays full screen. Regaining focus must therefore switch the display back.
TEST_F(WindowTest, FullScreenFocusLossRestoresTheDesktopAndRegainSwitchesBack) {
    Create(Mode800, true);
    Send(Activate(WindowActivation::Active));
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(Native().Clipped) << "the cursor stays inside while full screen and active";
    sink.Events.clear();

    LogRecorder log;
    // The inactive activation returns false, fires one "activity" event and releases the cursor
    // clip.
    EXPECT_FALSE(Send(Activate(WindowActivation::Inactive)));
    EXPECT_EQ(DisplayWidth(), 1280);
    EXPECT_TRUE(Native().Minimized);
    EXPECT_FALSE(Native().Clipped);
    EXPECT_FALSE(window->IsActive());
    EXPECT_TRUE(window->IsFullScreen()) << "still full screen, only minimised";
    EXPECT_EQ(sink.Events, (Lines{"activity"}));
    EXPECT_EQ(log.Lines(), (Lines{"(Info) Window activated. Minimized: 0 Action: 0",
                                  "(Info) Window activity changed: 0", "(Info) Window fullscreen minimizing.",
                                  "(Info) Original display mode restored. Display device: 0: Fake",
                                  "(Info) Window fullscreen minimized."}));

    // Activation while still minimised changes nothing.
    log.Clear();
    sink.Events.clear();
    // The native window is still minimised, so this activation is logged but fires no event and
    // leaves the mode alone.
    Send(Activate(WindowActivation::Active, true));
    EXPECT_EQ(DisplayWidth(), 1280);
    EXPECT_TRUE(sink.Events.empty());

    // Once the native window is no longer minimised, the next activation switches to 800x600
    // again, covers the monitor again, clips the cursor and fires "changed 3" after "activity".
    Native().Minimized = false;
    Send(Activate(WindowActivation::Active));
    EXPECT_EQ(DisplayWidth(), 800);
    EXPECT_EQ(Native().Rect, RectI(0, 0, 1280, 1024));
    EXPECT_TRUE(Native().Clipped);
    EXPECT_EQ(sink.Events, (Lines{"activity", "changed 3"}));
    EXPECT_EQ(
        log.Lines(),
        (Lines{"(Info) Window activated. Minimized: 1 Action: 1", "(Info) Window activated. Minimized: 0 Action: 1",
               "(Info) Window activity changed: 1", "(Info) Window restoring from fullscreen minimized.",
               "(Info) New display mode applied. Display device: 0: Fake. Mode: 800x600x32. Frequency: 60.",
               "(Info) Window restored from fullscreen minimized."}));
}

// Minimising by a size message and then losing focus could each trigger the full-screen minimise.
// It must run only once, so the desktop mode is restored a single time.
TEST_F(WindowTest, MinimisingInFullScreenRestoresTheDesktopOnce) {
    Create(Mode800, true);
    Send(Activate(WindowActivation::Active));
    LogRecorder log;
    Send(Size(WindowSizeKind::Minimized));
    Send(Activate(WindowActivation::Inactive));
    EXPECT_EQ(DisplayWidth(), 1280);
    EXPECT_EQ(log.Lines().at(0), "(Info) Window resized. WPARAM: 1");
    EXPECT_EQ(log.Lines().at(1), "(Info) Window minimized. From fullscreen: 0");
    // Counts the log lines announcing the full-screen minimise, taken across both messages.
    int minimizing = 0;
    for (const std::string& line : log.Lines()) minimizing += line == "(Info) Window fullscreen minimizing." ? 1 : 0;
    EXPECT_EQ(minimizing, 1);
}

// In windowed mode activation changes only the active flag: there is no minimise, no cursor clip
// and no mode change.
TEST_F(WindowTest, WindowedActivityOnlyTogglesTheFlag) {
    Create(Mode1024, false);
    // ClickActive with Minimized set still activates here and fires "activity", unlike the
    // minimised activation in full screen, which fires nothing.
    Send(Activate(WindowActivation::ClickActive, true));
    EXPECT_TRUE(window->IsActive());
    Send(Activate(WindowActivation::Inactive));
    EXPECT_FALSE(window->IsActive());
    EXPECT_FALSE(Native().Minimized);
    EXPECT_FALSE(Native().Clipped);
    EXPECT_EQ(DisplayWidth(), 1280);
    EXPECT_EQ(sink.Events, (Lines{"activity", "activity"}));

    sink.Events.clear();
    // Ending a size-move counts as activating and starting one as deactivating. Each returns true
    // and fires "activity".
    EXPECT_TRUE(Send(Plain(WindowMessageKind::ExitSizeMove)));
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(Send(Plain(WindowMessageKind::EnterSizeMove)));
    EXPECT_FALSE(window->IsActive());
    EXPECT_EQ(sink.Events, (Lines{"activity", "activity"}));
}

// Close and maximise are only requests, passed on as events and logged, while paint is passed on
// without a log line. The window is neither destroyed nor resized.
TEST_F(WindowTest, CloseMaximiseAndPaintOnlyFireEvents) {
    Create(Mode1024, false);
    LogRecorder log;
    EXPECT_TRUE(Send(Plain(WindowMessageKind::Close)));
    EXPECT_TRUE(Send(Plain(WindowMessageKind::Maximize)));
    EXPECT_TRUE(Send(Plain(WindowMessageKind::Paint)));
    EXPECT_EQ(sink.Events, (Lines{"close", "maximize", "paint"}));
    EXPECT_EQ(log.Lines(), (Lines{"(Info) Window want to close.", "(Info) Window want to maximize."}));
    EXPECT_EQ(system.GetWindowCount(), 1u) << "the window stays until its owner destroys it";
    EXPECT_EQ(window->GetMode(), Mode1024);
}

// GetMode caches the client size, and only a size message makes the window read the native
// rectangle again.
TEST_F(WindowTest, ResizeClearsTheCachedClientSize) {
    Create(Mode1024, false);
    EXPECT_EQ(window->GetMode(), Mode1024);
    Native().Rect = RectI(0, 0, 900, 700);
    EXPECT_EQ(window->GetMode(), Mode1024) << "cached until told";
    // Restored returns false and fires "changed 1". The next GetMode then gives 900x700 and keeps
    // 32 bits.
    EXPECT_FALSE(Send(Size(WindowSizeKind::Restored)));
    EXPECT_EQ(sink.Events, (Lines{"changed 1"}));
    EXPECT_EQ(window->GetMode(), (VideoMode{900, 700, 32}));
}

// ShowCursor keeps a count, and the cursor shows while more shows than hides have been asked. So
// true, true, false leaves it shown, and a second false hides it. In windowed mode none of these
// calls fires an event.
TEST_F(WindowTest, CursorRequestsCountAndFireOnlyInFullScreenOnRealChanges) {
    Create(Mode1024, false);
    window->ShowCursor(true);
    window->ShowCursor(true);
    window->ShowCursor(false);
    EXPECT_TRUE(window->IsCursorShown());
    EXPECT_TRUE(sink.Events.empty());
    window->ShowCursor(false);
    EXPECT_FALSE(window->IsCursorShown());

    // In full screen only crossings of the count fire. The first true (0 to 1) and the last false
    // (1 to 0) each give "changed 4"; the middle two give nothing.
    window->SetMode(Mode1024, true);
    sink.Events.clear();
    window->ShowCursor(true);
    window->ShowCursor(true);
    window->ShowCursor(false);
    window->ShowCursor(false);
    EXPECT_EQ(sink.Events, (Lines{"changed 4", "changed 4"}));
}

// A cooperative window starts with the cursor shown without any ShowCursor call.
TEST_F(WindowTest, CooperativeWindowShowsTheCursorFromTheStart) {
    Create(Mode1024, false, true);
    EXPECT_TRUE(window->IsCursorShown());
}

// SetSystemCursor stores the choice and passes it to the system only while the pointer is over the
// client, and only when the choice changes.
TEST_F(WindowTest, SystemCursorFollowsChoiceAndActivity) {
    Create(Mode1024, false);
    EXPECT_TRUE(window->HasSystemCursor());
    window->SetSystemCursor(false);
    EXPECT_EQ(system.SystemCursorChanges, 0) << "applied only while the pointer is over the client";
    system.MouseOverClient = true;
    // The stored choice was false, so the first true is a change and is counted once; the repeat
    // is not counted.
    window->SetSystemCursor(true);
    window->SetSystemCursor(true);
    EXPECT_EQ(system.SystemCursorChanges, 1);
    window->SetSystemCursor(false);
    EXPECT_FALSE(system.SystemCursorVisible);

    // Inactive: the arrow; active: the chosen cursor (none).
    EXPECT_TRUE(Send(Plain(WindowMessageKind::SetCursor)));
    EXPECT_TRUE(system.SystemCursorVisible);
    Send(Activate(WindowActivation::Active));
    Send(Plain(WindowMessageKind::SetCursor));
    EXPECT_FALSE(system.SystemCursorVisible);
}

// Setting the title fires "title", and hiding the window only clears the native window's
// visibility.
TEST_F(WindowTest, TitleChangeFires) {
    Create(Mode1024, false);
    window->SetTitle(L"Bayvane \u00e9");
    EXPECT_EQ(window->GetTitle(), L"Bayvane \u00e9");
    EXPECT_EQ(sink.Events, (Lines{"title"}));
    window->Hide();
    EXPECT_FALSE(Native().Visible);
}

// Key and mouse messages are handed to the window's keyboard and mouse inputs, and Send reports
// them as not handled (false).
TEST_F(WindowTest, InputMessagesReachTheInputsUnhandled) {
    Create(Mode1024, false);
    test::RecordingKeyboardSink keys;
    test::RecordingMouseSink mouse;
    window->GetKeyboardInput().GetRelay().AddEventSink(&keys);
    window->GetMouseInput().GetRelay().AddEventSink(&mouse);

    WindowMessage key = Plain(WindowMessageKind::KeyDown);
    key.Scancode = SDL_SCANCODE_RETURN;
    EXPECT_FALSE(Send(key));
    WindowMessage move = Plain(WindowMessageKind::MouseMove);
    move.X = 5;
    move.Y = 6;
    EXPECT_FALSE(Send(move));
    // One key-down message records two key-downs, as the keypad Enter does in the SDL test. The
    // first mouse move reports the pointer entering at its position.
    EXPECT_EQ(keys.Events, (Lines{"down 48", "down 93"}));
    EXPECT_EQ(mouse.Events, (Lines{"enter @5,6"}));

    window->GetKeyboardInput().GetRelay().RemoveEventSink(&keys);
    window->GetMouseInput().GetRelay().RemoveEventSink(&mouse);
}

} // namespace
} // namespace vux
