// The alien window: taking a foreign child window over, its messages, and giving it back; with a fake and on X11.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/Exception.h"
#include "display/testing/FakeForeignWindow.h"
#include "display/testing/RecordingInputSinks.h"
#include "display/testing/ScreenLock.h"
#include "display/testing/X11HostWindows.h"
#include "display/window/Desktop.h"
#include "display/window/WindowMessagePump.h"
#include "display/window/sdl/AlienWindowSdl.h"
#include "display/window/sdl/DisplaySystemSdl.h"
#include "testing/AwaitTrue.h"

namespace vux::test {
namespace {

using impl::WindowMessage;
using impl::WindowMessageKind;
using Kinds = std::vector<WindowMessageKind>;

// Runs the action and returns the text of a thrown vux Exception, or "(no exception)"; exceptions
// of other types pass through to the test.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}

class AlienWindowTest : public ::testing::Test {
protected:
    // The recording handler stands for the host's own handler: wrapping replaces it in the shared
    // state, and destroying the wrapper must put it back.
    void SetUp() override { m_state->Handler = &m_own; }

    // The fake foreign window shares m_state with the test, so the test can set its size, child
    // flag or pointer position and read back the handler, user data, cursors and title it was
    // given.
    RefCounterPtr<impl::AlienWindowSdl> Wrap() {
        RefCounterPtr<impl::AlienWindowSdl> window =
            new impl::AlienWindowSdl(std::make_unique<FakeForeignWindow>(m_state));
        window->AddEventSink(&m_events);
        return window;
    }
    // Through the foreign window's current handler, as the pump delivers it.
    bool Send(WindowMessageKind kind, int x = 0, int y = 0) {
        WindowMessage message;
        message.Window = m_state->Handle;
        message.Kind = kind;
        message.X = x;
        message.Y = y;
        message.Scancode = SDL_SCANCODE_A;
        message.Button = 0;
        // True when the current handler consumed the message itself, false when it passed it on to
        // the handler it replaced, as the paint and size tests show; scancode A and button 0 are
        // the same for every message.
        return m_state->Handler->HandleMessage(message);
    }

    std::shared_ptr<ForeignWindowState> m_state = std::make_shared<ForeignWindowState>();
    RecordingMessageHandler m_own;
    RecordingWindowSink m_events;
};

TEST_F(AlienWindowTest, TopLevelWindowIsRefused) {
    m_state->Child = false;
    // Refusal leaves the window untouched: the own handler keeps its place and no user data is
    // set.
    EXPECT_EQ(MessageOf([&] { Wrap(); }), "Error creating alien window. Only child window can be subclassed.");
    EXPECT_EQ(m_state->Handler, &m_own);
    EXPECT_EQ(m_state->UserData, 0u);
}

TEST_F(AlienWindowTest, WrappingTwiceIsRefused) {
    RefCounterPtr<impl::AlienWindowSdl> first = Wrap();
    // A nonzero user data marks the window as taken; the second wrap quotes it in decimal in its
    // message.
    const std::uintptr_t data = m_state->UserData;
    ASSERT_NE(data, 0u);
    EXPECT_EQ(MessageOf([&] { Wrap(); }),
              "Error creating alien window. Specified window is already subclassed. Window: 0x5a10, UserData: " +
                  std::to_string(data) + ".");
    // The first one still has the window.
    EXPECT_EQ(m_state->Handler, static_cast<impl::WindowMessageHandler*>(first.Get()));
}

TEST_F(AlienWindowTest, ModeFollowsTheClientArea) {
    m_state->Width = 0;
    m_state->Height = 0;
    RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
    // A 0 × 0 client area still yields a 1 × 1 mode, 32 bits deep.
    EXPECT_EQ(window->GetMode(), (VideoMode{1, 1, 32}));
    m_state->Width = 500;
    m_state->Height = 300;
    // The size message re-measures the state's 500 × 300, fires one "changed 1" event and is still
    // passed on, hence false.
    EXPECT_FALSE(Send(WindowMessageKind::Size));
    EXPECT_EQ(window->GetMode(), (VideoMode{500, 300, 32}));
    EXPECT_EQ(m_events.Events, (std::vector<std::string>{"changed 1"}));
    EXPECT_EQ(m_own.Kinds, (Kinds{WindowMessageKind::Size}));
    EXPECT_FALSE(window->IsFullScreen());
    // Setting a mode on a foreign window throws and leaves the measured mode in place.
    EXPECT_EQ(MessageOf([&] {
                  window->SetMode(VideoMode{800, 600, 32}, false);
              }),
              "Function AlienWindowWin32::SetVideoMode is not implemented.");
    EXPECT_EQ(window->GetMode(), (VideoMode{500, 300, 32}));
}

TEST_F(AlienWindowTest, FocusChangesFireActivityOnce) {
    RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
    EXPECT_FALSE(window->IsActive());
    EXPECT_FALSE(Send(WindowMessageKind::SetFocus));
    EXPECT_TRUE(window->IsActive());
    // A second SetFocus while already active fires nothing, so only the gain and the loss show as
    // activity; every focus message is still passed on.
    EXPECT_FALSE(Send(WindowMessageKind::SetFocus));
    EXPECT_FALSE(Send(WindowMessageKind::KillFocus));
    EXPECT_FALSE(window->IsActive());
    EXPECT_EQ(m_events.Events, (std::vector<std::string>{"activity", "activity"}));
    EXPECT_EQ(m_own.Kinds,
              (Kinds{WindowMessageKind::SetFocus, WindowMessageKind::SetFocus, WindowMessageKind::KillFocus}));
    // Losing the focus leaves the keyboard as it was.
    RecordingKeyboardSink keys;
    window->GetKeyboardInput().AddEventSink(&keys);
    // This key down comes after KillFocus and still reaches the keyboard sink.
    EXPECT_FALSE(Send(WindowMessageKind::KeyDown));
    window->GetKeyboardInput().RemoveEventSink(&keys);
    EXPECT_EQ(keys.Events.size(), 1u);
}

TEST_F(AlienWindowTest, InputIsTranslatedAndPassedOn) {
    RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
    RecordingMouseSink mouse;
    window->GetMouseInput().AddEventSink(&mouse);
    // Both messages become mouse events and are still passed on to the own handler.
    EXPECT_FALSE(Send(WindowMessageKind::MouseMove, 12, 34));
    EXPECT_FALSE(Send(WindowMessageKind::MouseButtonDown, 12, 34));
    window->GetMouseInput().RemoveEventSink(&mouse);
    EXPECT_FALSE(mouse.Events.empty());
    EXPECT_EQ(m_own.Kinds, (Kinds{WindowMessageKind::MouseMove, WindowMessageKind::MouseButtonDown}));
}

TEST_F(AlienWindowTest, PaintAndCursorAreHandledHere) {
    RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
    // Paint and SetCursor are consumed and never reach the own handler; each SetCursor applies the
    // current choice, the arrow first and then none after SetSystemCursor(false).
    EXPECT_TRUE(Send(WindowMessageKind::Paint));
    EXPECT_TRUE(Send(WindowMessageKind::SetCursor));
    window->SetSystemCursor(false);
    EXPECT_TRUE(Send(WindowMessageKind::SetCursor));
    EXPECT_TRUE(m_own.Kinds.empty());
    EXPECT_EQ(m_events.Events, (std::vector<std::string>{"paint"}));
    EXPECT_EQ(m_state->Cursors, (std::vector<std::string>{"arrow", "none"}));
}

TEST_F(AlienWindowTest, ShowingTheCursorActsAtOnceOnlyOverTheClient) {
    RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
    window->SetSystemCursor(false);
    window->SetSystemCursor(true); // pointer elsewhere: nothing yet
    EXPECT_TRUE(m_state->Cursors.empty());
    window->SetSystemCursor(false);
    // With the pointer over the client area, turning the system cursor on sets the arrow at once;
    // the repeated call adds nothing, so one cursor is recorded in all.
    m_state->PointerOverClient = true;
    window->SetSystemCursor(true);
    window->SetSystemCursor(true); // no change: nothing more
    EXPECT_EQ(m_state->Cursors, (std::vector<std::string>{"arrow"}));
    EXPECT_TRUE(window->HasSystemCursor());
    EXPECT_FALSE(window->IsCursorShown());
}

TEST_F(AlienWindowTest, TitleGoesToTheForeignWindow) {
    RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
    // The title is read from the foreign window's state, and SetTitle writes it back there.
    EXPECT_EQ(window->GetTitle(), L"host");
    window->SetTitle(L"Bayvane");
    EXPECT_EQ(m_state->Title, L"Bayvane");
    EXPECT_EQ(m_events.Events, (std::vector<std::string>{"title"}));
}

TEST_F(AlienWindowTest, DestructionGivesTheWindowBack) {
    {
        RefCounterPtr<impl::AlienWindowSdl> window = Wrap();
        window->RemoveEventSink(&m_events);
    }
    // Leaving the scope released the last reference; the destructor restored the replaced handler
    // and cleared the user data, so a later Paint reaches the own handler and is not consumed.
    EXPECT_EQ(m_state->Handler, &m_own);
    EXPECT_EQ(m_state->UserData, 0u);
    EXPECT_FALSE(Send(WindowMessageKind::Paint));
    EXPECT_EQ(m_own.Kinds, (Kinds{WindowMessageKind::Paint}));
    // It can be taken over again.
    RefCounterPtr<impl::AlienWindowSdl> again = Wrap();
    // With the user data cleared, a new wrapper can take the same window.
    EXPECT_NE(m_state->UserData, 0u);
}

// --- a real X11 child window through SDL, under Xvfb ---------------------------------------------------------

class AlienWindowX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset or empty DISPLAY skips the test; the screen lock and the host windows are
        // already made by then, the windows closed if no display was reached.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display (run under xvfb-run)";
        // With a display named, not reaching it is a failure of the run, not a reason to skip.
        impl::DisplaySystemSdl::Instance();
        ASSERT_TRUE(m_host.IsOpen()) << "the X display could not be opened";
    }
    void TearDown() override {
        // SDL's wrappers go first, while the X windows they wrap still exist; m_host, declared
        // after m_screenLock, is destroyed before the lock is released.
        for (SDL_Window* window : m_sdlWindows) SDL_DestroyWindow(window);
    }
    SDL_Window* FromX(unsigned long window) {
        // Wraps an existing X window id in an SDL window, null on failure with the reason in
        // SDL_GetError; each wrapper made is kept for TearDown.
        SDL_Window* made = SDL_CreateWindowFrom(reinterpret_cast<void*>(window));
        if (made != nullptr) m_sdlWindows.push_back(made);
        return made;
    }

    // Held while the windows exist: an application window shown here takes the keyboard focus.
    ScreenLock m_screenLock;
    X11HostWindows m_host{240, 160};
    std::vector<SDL_Window*> m_sdlWindows;
};

TEST_F(AlienWindowX11Test, ChildIsWrappedAndTopLevelRefused) {
    SDL_Window* child = FromX(m_host.GetChild());
    SDL_Window* parent = FromX(m_host.GetParent());
    ASSERT_NE(child, nullptr) << SDL_GetError();
    ASSERT_NE(parent, nullptr) << SDL_GetError();

    // The parent is a top-level window, so it is refused with the same message as the fake gives.
    EXPECT_EQ(MessageOf([&] { Desktop::Instance().CreateAlienWindow(parent); }),
              "Error creating alien window. Only child window can be subclassed.");
    RefCounterPtr<Window> alien = Desktop::Instance().CreateAlienWindow(child);
    ASSERT_TRUE(alien);
    EXPECT_EQ(alien->GetHandle(), child);
    // The mode is measured from the X child, 240 × 160 as the host made it.
    EXPECT_EQ(alien->GetMode(), (VideoMode{240, 160, 32}));
    // Only the prefix is compared, since the X window id in the message differs between runs.
    EXPECT_EQ(MessageOf([&] {
                  Desktop::Instance().CreateAlienWindow(child);
              }).rfind("Error creating alien window. Specified window is already subclassed. Window: 0x", 0),
              0u);

    // The host resizes its child: the pump's size message re-measures.
    RecordingWindowSink events;
    alien->AddEventSink(&events);
    m_host.ResizeChild(300, 120);
    // The X server tells of the new size in its own time.
    bayvane::test::AwaitTrue(
        [&] {
            bool wait = false;
            // Each try pumps the pending messages without waiting, so the size message gets
            // handled, then compares the mode.
            PumpWindowMessages(wait, false);
            return alien->GetMode() == VideoMode{300, 120, 32};
        },
        std::chrono::milliseconds(10));
    alien->RemoveEventSink(&events);
    EXPECT_EQ(alien->GetMode(), (VideoMode{300, 120, 32}));
    // Other events may arrive as well, so only the presence of "changed 1" is checked.
    EXPECT_NE(std::find(events.Events.begin(), events.Events.end(), "changed 1"), events.Events.end());

    // Dropping the last reference gives the child back, so it can be wrapped again.
    alien = nullptr;
    // Given back: it can be taken over again.
    EXPECT_TRUE(Desktop::Instance().CreateAlienWindow(child));
}

TEST_F(AlienWindowX11Test, ApplicationWindowIsNoChild) {
    RefCounterPtr<Window> own =
        Desktop::Instance().CreateNewWindow(nullptr, VideoMode{200, 100, 32}, false, false, L"own");
    // A window the application made itself is top-level, and a null handle is refused with the
    // same message.
    EXPECT_EQ(MessageOf([&] { Desktop::Instance().CreateAlienWindow(own->GetHandle()); }),
              "Error creating alien window. Only child window can be subclassed.");
    EXPECT_EQ(MessageOf([&] { Desktop::Instance().CreateAlienWindow(nullptr); }),
              "Error creating alien window. Only child window can be subclassed.");
}

} // namespace
} // namespace vux::test
