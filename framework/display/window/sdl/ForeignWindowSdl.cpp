// The foreign window over SDL: the child test through X11, the taken-over mark in the SDL window's data.

#include "display/window/sdl/ForeignWindowSdl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include "core/Conversions.h"
#include "display/window/sdl/DisplaySystemSdl.h"

namespace vux::impl {

namespace {

// The SDL window data key of the object that has taken the window over.
constexpr const char* UserDataKey = "vux.UserData";

// The events added to the window's own selection while it is taken over: structure, focus, pointer
// enter and leave, exposure, buttons, motion, keys and property changes. They are OR-ed onto the
// mask already there, so nothing selected before is lost.
constexpr long SelectedEvents = StructureNotifyMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask |
                                ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                                KeyReleaseMask | PropertyChangeMask;

// False off X11.
bool GetX11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    // A null window has no system info to ask for, so it counts as not being on X11.
    if (window == nullptr) return false;
    // SDL_GetWindowWMInfo needs the version field filled with the compiled SDL version before the
    // call, or the query fails.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

bool ForeignWindowSdl::IsChild() {
    SDL_SysWMinfo info;
    if (!GetX11Info(m_window, info)) return false;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree returns zero on failure, and the window then counts as not a child. On success it
    // allocates the child list, which is freed at once because only the parent is used.
    if (XQueryTree(info.info.x11.display, info.info.x11.window, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    // A child here has a parent window other than the screen's root.
    return parent != 0 && parent != root;
}

std::uintptr_t ForeignWindowSdl::GetUserData() {
    // Reads back what SetUserData stored under UserDataKey. With no window or nothing stored the
    // result is 0.
    return m_window ? reinterpret_cast<std::uintptr_t>(SDL_GetWindowData(m_window, UserDataKey)) : 0;
}

void ForeignWindowSdl::SetUserData(std::uintptr_t data) {
    // With no window nothing is stored, so GetUserData keeps returning 0.
    if (m_window) SDL_SetWindowData(m_window, UserDataKey, reinterpret_cast<void*>(data));
}

WindowMessageHandler* ForeignWindowSdl::Subclass(WindowMessageHandler& handler) {
    SDL_SysWMinfo info;
    XWindowAttributes attributes;
    if (GetX11Info(m_window, info) &&
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
        // your_event_mask is the selection made on SDL's own display connection, so Restore can
        // put back exactly what was there.
        m_previousEventMask = attributes.your_event_mask;
        // Set only when the mask was really changed, so Restore leaves the X selection alone when
        // the X11 query failed.
        m_eventsSelected = true;
        XSelectInput(info.info.x11.display, info.info.x11.window, m_previousEventMask | SelectedEvents);
        // Sends the selection to the server now rather than with a later request.
        XFlush(info.info.x11.display);
    }
    // The handler is replaced even off X11. The previous handler returned here is what Restore
    // expects back.
    return m_system.ReplaceHandler(m_window, &handler);
}

void ForeignWindowSdl::Restore(WindowMessageHandler* previous) {
    // The flag is cleared whatever happens below, so a second Restore does not select the old mask
    // again.
    m_system.ReplaceHandler(m_window, previous);
    SDL_SysWMinfo info;
    if (m_eventsSelected && GetX11Info(m_window, info)) {
        XSelectInput(info.info.x11.display, info.info.x11.window, m_previousEventMask);
        XFlush(info.info.x11.display);
    }
    m_eventsSelected = false;
}

void ForeignWindowSdl::GetClientSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (m_window) SDL_GetWindowSize(m_window, &width, &height);
}

std::wstring ForeignWindowSdl::GetTitle() { return m_system.GetWindowTitle(m_window); }

void ForeignWindowSdl::SetTitle(const std::wstring& title) { m_system.SetWindowTitle(m_window, title); }

bool ForeignWindowSdl::IsPointerOverClient() { return m_system.IsMouseOverClient(m_window); }

void ForeignWindowSdl::SetClassCursor(bool show) {
    if (show) SDL_SetCursor(SDL_GetDefaultCursor());
    m_system.SetSystemCursorVisible(show);
}

} // namespace vux::impl
