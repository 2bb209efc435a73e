// The host windows of the alien-window tests, through Xlib.

#include "display/testing/X11HostWindows.h"

#include <X11/Xlib.h>

namespace vux::test {

namespace {

// Tests hold the display only as a void*, so Xlib's headers stay out of them; this casts it back.
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

} // namespace

X11HostWindows::X11HostWindows(int childWidth, int childHeight) {
    Display* display = XOpenDisplay(nullptr);
    // With no X server reached the object stays closed: IsOpen is false, both ids stay 0, and the
    // destructor and ResizeChild return at once.
    if (display == nullptr) return;
    m_display = display;
    const int screen = DefaultScreen(display);
    m_parent = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 400, 300, 0, 0, 0);
    m_child = XCreateSimpleWindow(display, m_parent, 10, 10, static_cast<unsigned>(childWidth),
                                  static_cast<unsigned>(childHeight), 0, 0, 0);
    // The child is mapped first so it appears together with its parent; XSync then waits until the
    // server has handled every request sent so far.
    XMapWindow(display, m_child);
    XMapWindow(display, m_parent);
    XSync(display, False);
}

X11HostWindows::~X11HostWindows() {
    if (m_display == nullptr) return;
    // Destroying the parent also destroys its child, so one call frees both windows.
    XDestroyWindow(AsDisplay(m_display), m_parent);
    XCloseDisplay(AsDisplay(m_display));
}

void X11HostWindows::ResizeChild(int width, int height) {
    if (m_display == nullptr) return;
    XResizeWindow(AsDisplay(m_display), m_child, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(AsDisplay(m_display), False);
}

} // namespace vux::test
