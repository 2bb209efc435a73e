// A program's top-level X window: found by title and process, measured, and asked to close like a window manager would.
#include "game/screens/testing/X11ProgramWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace Tidewell::test {

namespace {

// m_display is kept as void* so the header needs no Xlib, and every use casts it back here.
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The name is copied by its byte count nitems, not up to a terminator, and then the Xlib buffer is
// freed. A window without a name gives an empty title, which only an empty `title` prefix matches.
std::string WindowTitle(Display* display, Window window) {
    XTextProperty property;
    std::string title;
    if (XGetWMName(display, window, &property) && property.value) {
        title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

// The process that made the window, as its client states it; 0 when it says nothing.
long WindowPid(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    long pid = 0;
    // Asks for exactly one 32-bit item of the property.
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &value) == Success &&
        value) {
        // Xlib hands format-32 properties back as an array of long, so the value is read as a
        // long. Any other type, format or count leaves pid at 0.
        if (type == XA_CARDINAL && format == 32 && items == 1) pid = *reinterpret_cast<const long*>(value);
        XFree(value);
    }
    return pid;
}

// A depth-first search: each child is tested before its own subtree. Children come in the order
// XQueryTree gives them, bottom to top of the stacking order, so the lowest matching branch wins.
bool FindIn(Display* display, Window parent, const std::string& title, long pid, Window& found) {
    Window root = 0;
    Window ancestor = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &ancestor, &children, &count)) return false;
    // The children are copied and Xlib's list is freed before recursing, so no deeper call keeps
    // the buffer alive.
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    for (Window child : list) {
        XWindowAttributes attributes;
        // rfind at position 0 is a prefix test. A window must be viewable, and a pid of 0 accepts
        // a window from any process.
        if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable &&
            WindowTitle(display, child).rfind(title, 0) == 0 && (pid == 0 || WindowPid(display, child) == pid)) {
            found = child;
            return true;
        }
        if (FindIn(display, child, title, pid, found)) return true;
    }
    return false;
}

} // namespace

// XOpenDisplay(nullptr) uses the DISPLAY environment variable. When it fails, m_display stays null
// and every method returns false.
X11ProgramWindow::X11ProgramWindow() : m_display(XOpenDisplay(nullptr)) {}

X11ProgramWindow::~X11ProgramWindow() {
    if (m_display) XCloseDisplay(AsDisplay(m_display));
}

bool X11ProgramWindow::Find(const std::string& title, long pid) {
    if (!m_display) return false;
    Display* display = AsDisplay(m_display);
    Window found = 0;
    // The search starts at the root and descends, so it also finds client windows a window manager
    // has put inside its frames.
    if (!FindIn(display, DefaultRootWindow(display), title, pid, found)) return false;
    m_window = found;
    return true;
}

bool X11ProgramWindow::GetScreenRect(int& left, int& top, int& width, int& height) {
    if (!m_display || !m_window) return false;
    Display* display = AsDisplay(m_display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, m_window, &attributes)) return false;
    Window child = 0;
    // Translating the window's origin to root coordinates gives its place on the screen, frame
    // offsets included; the attributes supply only the size.
    if (!XTranslateCoordinates(display, m_window, DefaultRootWindow(display), 0, 0, &left, &top, &child)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool X11ProgramWindow::RequestClose() {
    if (!m_display || !m_window) return false;
    Display* display = AsDisplay(m_display);
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    // A WM_PROTOCOLS message whose first data word is WM_DELETE_WINDOW is the standard close
    // request. The program decides for itself whether to close.
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, m_window, False, NoEventMask, &event) != 0;
    // The flush pushes the event out at once. `sent` only says the event was sent; it does not say
    // the window closed.
    XFlush(display);
    return sent;
}

} // namespace Tidewell::test
