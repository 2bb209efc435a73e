// A real SDL window under Xvfb: size, title, events through the pump, and what the screen shows.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/Exception.h"
#include "core/testing/MessageOf.h"
#include "display/testing/DisplayPrinters.h"
#include "display/testing/RecordingInputSinks.h"
#include "display/testing/ScreenCapture.h"
#include "display/testing/ScreenLock.h"
#include "display/window/Desktop.h"
#include "display/window/WindowMessagePump.h"
#include "display/window/WindowModeController.h"
#include "display/window/sdl/DisplaySystemSdl.h"
#include "display/window/sdl/MonitorsSuperSentry.h"
#include "testing/AwaitTrue.h"
#include "testing/EnvironmentGuard.h"

namespace vux {
namespace {

using bayvane::test::AwaitTrue;
using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

bool HasXDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Clears the pump's wait flag when the window is asked to paint (once armed,
// when given an arming flag).
class WaitClearer : public WindowEventSink {
public:
    explicit WaitClearer(bool& waitFlag, const std::atomic<bool>* armed = nullptr)
        : m_waitFlag(waitFlag), m_armed(armed) {}
    void OnPaint(Window&) override {
        if (m_armed == nullptr || *m_armed) m_waitFlag = false;
    }

private:
    bool& m_waitFlag;
    const std::atomic<bool>* m_armed;
};

class WindowSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasXDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        // With a display named, not reaching it is a failure of the run, not a reason to skip.
        impl::DisplaySystemSdl::Instance();
        window = Desktop::Instance().CreateNewWindow(nullptr, VideoMode{640, 480, 32}, false, false,
                                                     L"Bayvane \u2013 Pr\u00fcfung");
        window->AddEventSink(&events);
        Drain();
        events.Events.clear();
    }
    void TearDown() override {
        if (window) window->RemoveEventSink(&events);
        window = nullptr;
    }

    void Drain() {
        bool wait = false;
        PumpWindowMessages(wait, false);
    }

    Uint32 WindowId() { return SDL_GetWindowID(window->GetHandle()); }

    void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId();
        event.window.event = kind;
        SDL_PushEvent(&event);
    }

    test::ScreenLock screenLock;
    RefCounterPtr<Window> window;
    test::RecordingWindowSink events;
};

TEST_F(WindowSdlTest, OpensWithTheRequestedClientSizeAndTitle) {
    ASSERT_NE(window->GetHandle(), nullptr);
    EXPECT_EQ(window->GetMode(), (VideoMode{640, 480, 32}));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->GetHandle(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(window->GetHandle()),
                 "Bayvane \xe2\x80\x93 Pr\xc3\xbc"
                 "fung");
    EXPECT_EQ(window->GetTitle(), L"Bayvane \u2013 Pr\u00fcfung");
    EXPECT_TRUE((SDL_GetWindowFlags(window->GetHandle()) & SDL_WINDOW_SHOWN) != 0);
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(WindowSdlTest, PumpReturnsAtOnceWhenNotAllowedToWait) {
    std::atomic<bool> finished{false};
    std::atomic<bool> rescued{false};
    bool wait = true;
    // A pump that waits ends only by the watchdog's rescue, after half a minute: a bound for a pump that never
    // returns, far above what a busy machine takes to let one return.
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!finished) {
            // Only when the pump wrongly blocks: wake it so the test can fail.
            rescued = true;
            PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
        }
    });
    // Armed only by the rescue: a paint the X server sends the new window meanwhile leaves the flag.
    WaitClearer clearer(wait, &rescued);
    window->AddEventSink(&clearer);
    PumpWindowMessages(wait, false);
    finished = true;
    watchdog.join();
    window->RemoveEventSink(&clearer);
    EXPECT_FALSE(rescued) << "the pump waited until the watchdog woke it";
    EXPECT_TRUE(wait) << "nothing cleared the flag: the pump simply found the queue empty";
}

TEST_F(WindowSdlTest, WaitingPumpEndsWhenAHandlerClearsTheFlag) {
    // The X server may still send the new window a paint of its own: only the
    // paint posted below clears the flag, so the pump ends on it and no other.
    bool wait = true;
    std::atomic<bool> posted{false};
    WaitClearer clearer(wait, &posted);
    window->AddEventSink(&clearer);
    const Uint32 id = WindowId();
    const auto start = Clock::now();
    std::thread poster([id, &posted] {
        // Time for the pump to find the queue empty and block on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        posted = true;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&event);
    });
    PumpWindowMessages(wait, true);
    const auto elapsed = Clock::now() - start;
    const bool postedBeforeTheEnd = posted;
    poster.join();
    window->RemoveEventSink(&clearer);
    EXPECT_FALSE(wait);
    EXPECT_TRUE(postedBeforeTheEnd) << "it waited for the message";
    EXPECT_GE(elapsed, std::chrono::milliseconds(150)) << "it waited for the message";
}

TEST_F(WindowSdlTest, CloseAndQuitOnlyAskAndMaximiseIsUndone) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    Drain();
    Lines asked;
    for (const std::string& event : events.Events)
        if (event == "close" || event == "maximize") asked.push_back(event);
    EXPECT_EQ(asked, (Lines{"close", "close", "maximize"}));
    EXPECT_NE(SDL_GetWindowFromID(WindowId()), nullptr) << "the window stays until its owner destroys it";
    EXPECT_EQ(SDL_GetWindowFlags(window->GetHandle()) & SDL_WINDOW_MAXIMIZED, 0u);
}

TEST_F(WindowSdlTest, KeyAndTextEventsReachTheKeyboard) {
    test::RecordingKeyboardSink keys;
    window->GetKeyboardInput().GetRelay().AddEventSink(&keys);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = WindowId();
    key.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = WindowId();
    SDL_strlcpy(text.text.text, "a\xc3\xa9", sizeof(text.text.text));
    SDL_PushEvent(&text);
    Drain();
    EXPECT_EQ(keys.Events, (Lines{"down 89", "down 93", "char 97", "char 233"}));
    window->GetKeyboardInput().GetRelay().RemoveEventSink(&keys);
}

TEST_F(WindowSdlTest, ScreenShowsWhatTheWindowDrew) {
    SDL_Surface* surface = SDL_GetWindowSurface(window->GetHandle());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    const SDL_Rect left{0, 0, 320, 480};
    const SDL_Rect right{320, 0, 320, 480};
    const SDL_Rect middle{270, 190, 100, 100};
    SDL_FillRect(surface, &left, SDL_MapRGB(surface->format, 0x2E, 0x8B, 0x57));
    SDL_FillRect(surface, &right, SDL_MapRGB(surface->format, 0xFF, 0x8C, 0x00));
    SDL_FillRect(surface, &middle, SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF));
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window->GetHandle(), &x, &y);
    test::Picture picture;
    const auto shows = [&picture] {
        return picture.RgbAt(10, 10) == 0x2E8B57u && picture.RgbAt(630, 470) == 0xFF8C00u &&
               picture.RgbAt(320, 240) == 0xFFFFFFu;
    };
    // The X server maps and paints the window in its own time: look again until it shows, under a hang guard.
    bool updated = true;
    bool captured = true;
    AwaitTrue(
        [&] {
            SDL_RaiseWindow(window->GetHandle());
            updated = SDL_UpdateWindowSurface(window->GetHandle()) == 0;
            Drain();
            captured = test::CaptureScreen(x, y, 640, 480, picture);
            return !updated || !captured || shows();
        },
        std::chrono::milliseconds(100));
    ASSERT_TRUE(updated) << SDL_GetError();
    ASSERT_TRUE(captured);
    EXPECT_TRUE(test::WritePng("WindowSdlTest-capture.png", picture));
    EXPECT_EQ(picture.RgbAt(10, 10), 0x2E8B57u);
    EXPECT_EQ(picture.RgbAt(630, 470), 0xFF8C00u);
    EXPECT_EQ(picture.RgbAt(320, 240), 0xFFFFFFu);
    EXPECT_EQ(picture.RgbAt(260, 240), 0x2E8B57u);

    // The whole screen, for a look at where the window sits: centred in the
    // work area below the least title-bar room.
    test::Picture whole;
    ASSERT_TRUE(test::CaptureScreen(0, 0, 1280, 1024, whole));
    EXPECT_TRUE(test::WritePng("WindowSdlTest-screen.png", whole));
    EXPECT_EQ(whole.RgbAt(x + 10, y + 10), 0x2E8B57u);
    EXPECT_NE(whole.RgbAt(x - 1, y - 1), 0x2E8B57u);
}

} // namespace
} // namespace vux

namespace vux {
namespace {

class RealDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasXDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        // With a display named, not reaching it is a failure of the run, not a reason to skip.
        impl::DisplaySystemSdl::Instance();
    }

    test::ScreenLock screenLock;
};

TEST_F(RealDesktopTest, MonitorReportsTheScreen) {
    RefCounterPtr<Monitor> monitor = Desktop::Instance().GetPrimaryMonitor();
    EXPECT_TRUE(monitor->IsAttached());
    EXPECT_EQ(monitor->GetId().rfind(L"0: ", 0), 0u);
    EXPECT_EQ(monitor->GetCurrentMode(), (VideoMode{1280, 1024, 32})) << "24-bit colour in 32-bit pixels";
    std::vector<VideoMode> modes;
    monitor->GetModes(modes);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), (VideoMode{1280, 1024, 32}));
    EXPECT_EQ(monitor->GetClientArea(), RectI(12, 32, 1268, 1012)) << "no panel under Xvfb";
}

TEST_F(RealDesktopTest, ControllerOpensAWindowFittedToTheScreen) {
    WindowModeController controller(VideoModeLimits(), VideoMode{}, nullptr, false, false);
    EXPECT_EQ(controller.GetPreferredMode(), (VideoMode{1280, 1024, 32}));
    // 1280x1024 does not fit 1256x980: scaled by 980/1024.
    EXPECT_EQ(controller.GetWindow()->GetMode(), (VideoMode{1225, 980, 32}));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(controller.GetWindow()->GetHandle(), &width, &height);
    EXPECT_EQ(width, 1225);
    EXPECT_EQ(height, 980);
}

TEST_F(RealDesktopTest, FullScreenAtTheDesktopsOwnModeAndBack) {
    WindowModeController controller(VideoModeLimits(), VideoMode{}, nullptr, true, false);
    const RefCounterPtr<Window>& window = controller.GetWindow();
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE((SDL_GetWindowFlags(window->GetHandle()) & SDL_WINDOW_FULLSCREEN) != 0);
    EXPECT_TRUE(impl::MonitorsSuperSentry::Instance().IsRecorded(impl::DisplaySystemSdl::Instance(), 0));

    EXPECT_TRUE(controller.ApplyMode(false));
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(window->GetHandle()) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(impl::MonitorsSuperSentry::Instance().IsRecorded(impl::DisplaySystemSdl::Instance(), 0));
}

TEST_F(RealDesktopTest, AWindowSwitchedToFullScreenCoversTheWholeScreen) {
    // There is no window manager under Xvfb to resize the window for full screen.
    WindowModeController controller(VideoModeLimits(), VideoMode{}, nullptr, false, false);
    const RefCounterPtr<Window>& window = controller.GetWindow();
    ASSERT_EQ(window->GetMode(), (VideoMode{1225, 980, 32}));
    ASSERT_TRUE(controller.ApplyMode(true));
    EXPECT_EQ(window->GetMode(), (VideoMode{1280, 1024, 32}));
    test::Picture picture;
    const auto filled = [&picture] {
        return picture.RgbAt(0, 0) == 0xFF8C00u && picture.RgbAt(1279, 1023) == 0xFF8C00u &&
               picture.RgbAt(1250, 1000) == 0xFF8C00u;
    };
    // Shown in the X server's own time, under a hang guard.
    bool drawn = true;
    bool captured = true;
    AwaitTrue(
        [&] {
            SDL_Surface* surface = SDL_GetWindowSurface(window->GetHandle());
            drawn = surface != nullptr &&
                    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xFF, 0x8C, 0x00)) == 0 &&
                    SDL_UpdateWindowSurface(window->GetHandle()) == 0;
            bool wait = false;
            PumpWindowMessages(wait, false);
            captured = test::CaptureScreen(0, 0, 1280, 1024, picture);
            return !drawn || !captured || filled();
        },
        std::chrono::milliseconds(100));
    ASSERT_TRUE(drawn) << SDL_GetError();
    ASSERT_TRUE(captured);
    EXPECT_EQ(picture.RgbAt(0, 0), 0xFF8C00u);
    EXPECT_EQ(picture.RgbAt(1250, 1000), 0xFF8C00u) << "beyond the windowed size";
    EXPECT_EQ(picture.RgbAt(1279, 1023), 0xFF8C00u);
    if (!filled()) {
        EXPECT_TRUE(test::WritePng("WindowSdlTest-fullscreen.png", picture));
    }
    EXPECT_TRUE(controller.ApplyMode(false));
    EXPECT_EQ(window->GetMode(), (VideoMode{1225, 980, 32}));
}

// SDL settles for an invisible offscreen screen when it cannot open the X
// display (as when it connects just while the X server resets).
TEST(DisplaySystemSdlTest, AnXDisplayThatCannotBeOpenedIsAnErrorNotAnInvisibleScreen) {
    // SDL picks its driver once per process; ctest runs each test in a process of its own.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video already up in this process: run the test alone";
    bayvane::test::EnvironmentGuard environment("DISPLAY", ":4093");
    environment.Unset("SDL_VIDEODRIVER");
    EXPECT_EQ(test::MessageOf([] { impl::DisplaySystemSdl::Instance(); }),
              "Failed to initialize video. Error: the X display :4093 could not be opened.");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "video is shut down again";
}

} // namespace
} // namespace vux
