#pragma once
// Listener interface of the window's own events.

namespace vux {

class Window;

// Bits of OnWindowChanged's flags. The window fires 1, 3 or 4.
enum WindowChangeFlags : int {
    // The client size may have changed.
    WindowChangedSize = 1,
    // Entered or left full screen, or came back from a full-screen minimise.
    WindowChangedFullScreen = 2,
    WindowChangedCursor = 4,
};

// Listeners query the window for its new state inside the handler.
class WindowEventSink {
public:
    virtual ~WindowEventSink() = default;

    virtual void OnWindowChanged(Window& window, int flags) {
        (void)window;
        (void)flags;
    }
    virtual void OnTitleChanged(Window& window) { (void)window; }
    // The user asked to close; the window stays until its owner destroys it.
    virtual void OnCloseRequested(Window& window) { (void)window; }
    // The user asked to maximise; the window does not maximise by itself.
    virtual void OnMaximizeRequested(Window& window) { (void)window; }
    virtual void OnActivityChanged(Window& window) { (void)window; }
    virtual void OnPaint(Window& window) { (void)window; }
};

} // namespace vux
