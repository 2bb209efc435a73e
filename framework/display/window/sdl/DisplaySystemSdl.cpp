// Displays, display modes and native windows on SDL2.
#include "display/window/sdl/DisplaySystemSdl.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "display/window/WindowMessageHandler.h"
#include "display/window/sdl/SdlEventAdapter.h"

namespace vux::impl {
namespace {

// Results in the manner of the system's display-change answers.
constexpr int ResultBadMode = -2;
// FindMode returns ResultBadMode when no listed mode matches. ApplySettings returns ResultFailed
// when a match exists but a full-screen window refuses it. Both return 0 on success.
constexpr int ResultFailed = -1;

// Padded formats (RGB888 in 32-bit words) count their padding, as the
// players' stored modes and the configured colour bits do.
int BitsOf(Uint32 format) { return static_cast<int>(SDL_BYTESPERPIXEL(format)) * 8; }

// SDL_PIXELFORMAT_RGB888 has 4 bytes per pixel, so a 1280x1024 mode in that format gives
// BitsPerPixel 32.
DisplaySettings SettingsOf(const SDL_DisplayMode& mode) {
    DisplaySettings settings;
    settings.Width = mode.w;
    settings.Height = mode.h;
    settings.BitsPerPixel = BitsOf(mode.format);
    settings.Frequency = mode.refresh_rate;
    return settings;
}

// The right and bottom edges are the x+w and y+h values: x 100 with w 800 gives left 100 and right
// 900.
RectI RectOf(const SDL_Rect& rect) { return RectI(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h); }

// SDL_WINDOW_FULLSCREEN_DESKTOP holds the FULLSCREEN bit plus one more bit, so the masked compare
// is true only for exclusive full screen. It is false for windowed and for desktop-style full
// screen.
bool IsExclusiveFullScreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
}

} // namespace

// The hints are set before the video subsystem starts.
DisplaySystemSdl::DisplaySystemSdl() {
    // The window minimises itself in full screen, with its own bookkeeping.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A window surface stays a plain shared-memory framebuffer: the software
    // device renders in memory anyway, and a hidden GL renderer behind the
    // surface would compete with the OpenGL back end's own context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window asks once (its own close event); a quit event then
    // only comes from SIGINT or SIGTERM.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A failed start throws from the constructor, so the destructor and its SDL_QuitSubSystem do
    // not run.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::wostringstream message;
        message << L"Failed to initialize video. Error: " << Utf8ToWide(SDL_GetError());
        ThrowException(message);
    }
    // SDL that cannot open the X display named settles for a driver that shows
    // nothing (a made-up 1024x768 screen without modes). Only a driver asked
    // for by name may be one of those.
    const char* display = std::getenv("DISPLAY");
    const char* driver = SDL_GetCurrentVideoDriver();
    // The check applies only when DISPLAY is set and not empty, no driver was asked for
    // (SDL_GetHint also reads the SDL_VIDEODRIVER environment variable), and SDL still chose
    // offscreen or dummy. With SDL_VIDEODRIVER set to dummy, the check is skipped.
    if (display != nullptr && *display != '\0' && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // The subsystem is shut here because the destructor will not run for a constructor that
        // throws.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::wostringstream message;
        message << L"Failed to initialize video. Error: the X display " << Utf8ToWide(display)
                << L" could not be opened.";
        ThrowException(message);
    }
    // Text input is enabled once for the process, so SDL_TEXTINPUT events arrive for DispatchEvent
    // to route.
    SDL_StartTextInput();
}

DisplaySystemSdl::~DisplaySystemSdl() {
    // Destroys every SDL window still registered and detaches its handler. The handlers themselves
    // are raw pointers and are not deleted.
    for (const auto& [id, handler] : m_handlers) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) SDL_DestroyWindow(window);
        handler->Attach(nullptr);
    }
    m_handlers.clear();
    // Quit last, after the windows are gone.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<MonitorHandle> DisplaySystemSdl::GetDisplays() {
    std::vector<MonitorHandle> displays;
    const int count = SDL_GetNumVideoDisplays();
    // Handles are the display indices 0 to count-1. A count of 0 or an error (a negative count)
    // gives an empty list.
    for (int index = 0; index < count; ++index) displays.push_back(index);
    return displays;
}

MonitorHandle DisplaySystemSdl::GetDisplayOfWindow(WindowHandle window) {
    // A null window or an SDL failure (a negative index) falls back to display 0.
    const int index = window ? SDL_GetWindowDisplayIndex(window) : -1;
    return index >= 0 ? index : GetPrimaryDisplay();
}

bool DisplaySystemSdl::GetDisplayInfo(MonitorHandle display, DisplayInfo& info) {
    SDL_Rect bounds;
    SDL_Rect usable;
    // An out-of-range handle returns false and leaves info untouched.
    if (display < 0 || display >= SDL_GetNumVideoDisplays()) return false;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
    // If the usable bounds fail, the full bounds are used, so WorkArea is always set when this
    // returns true.
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = bounds;
    const char* name = SDL_GetDisplayName(display);
    // A null name becomes an empty string.
    info.Name = Utf8ToWide(name ? name : "");
    info.Bounds = RectOf(bounds);
    info.WorkArea = RectOf(usable);
    return true;
}

bool DisplaySystemSdl::GetCurrentSettings(MonitorHandle display, DisplaySettings& settings) {
    SDL_DisplayMode mode;
    // On failure, settings is left unchanged.
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    settings = SettingsOf(mode);
    return true;
}

bool DisplaySystemSdl::EnumSettings(MonitorHandle display, int index, DisplaySettings& settings) {
    SDL_DisplayMode mode;
    // An index past the last mode returns false, which ends a loop that counts up from 0.
    if (index < 0 || index >= SDL_GetNumDisplayModes(display)) return false;
    if (SDL_GetDisplayMode(display, index, &mode) != 0) return false;
    settings = SettingsOf(mode);
    return true;
}

// Takes the first mode in SDL's list whose width, height and padded bits match. The refresh rate
// must also match only when UseFrequency is set. For example, 1024x768 at 32 bits without
// UseFrequency matches the first 1024x768 32-bit entry, whatever its rate.
int DisplaySystemSdl::FindMode(MonitorHandle display, const DisplaySettings& settings, SDL_DisplayMode* found) {
    const int count = SDL_GetNumDisplayModes(display);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        // An unreadable entry is skipped instead of ending the search.
        if (SDL_GetDisplayMode(display, index, &mode) != 0) continue;
        if (mode.w != settings.Width || mode.h != settings.Height || BitsOf(mode.format) != settings.BitsPerPixel)
            continue;
        if (settings.UseFrequency && mode.refresh_rate != settings.Frequency) continue;
        if (found) *found = mode;
        return 0;
    }
    return ResultBadMode;
}

int DisplaySystemSdl::TestSettings(MonitorHandle display, const DisplaySettings& settings) {
    // Only looks the mode up; nothing on the display changes.
    return FindMode(display, settings, nullptr);
}

int DisplaySystemSdl::ApplySettings(MonitorHandle display, const DisplaySettings& settings) {
    SDL_DisplayMode mode;
    // When nothing matches, ResultBadMode is returned and m_appliedModes is left as it was.
    if (const int result = FindMode(display, settings, &mode); result != 0) return result;
    // Recorded even when no window is full screen, so PlaceWindow can give the mode to a window
    // that goes full screen on this display later.
    m_appliedModes[display] = mode;
    // A full-screen window already on the display takes the mode at once.
    for (const auto& [id, handler] : m_handlers) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && IsExclusiveFullScreen(window) && SDL_GetWindowDisplayIndex(window) == display) {
            if (SDL_SetWindowDisplayMode(window, &mode) != 0) return ResultFailed;
        }
    }
    return 0;
}

// A negative display means every display.
void DisplaySystemSdl::LeaveExclusiveFullScreen(MonitorHandle display) noexcept {
    for (const auto& entry : m_handlers) {
        SDL_Window* window = SDL_GetWindowFromID(entry.first);
        if (window && IsExclusiveFullScreen(window) && (display < 0 || SDL_GetWindowDisplayIndex(window) == display))
            SDL_SetWindowFullscreen(window, 0);
    }
}

int DisplaySystemSdl::RestoreSettings(MonitorHandle display) {
    // The record is erased first, so a window made full screen later gets no stored mode.
    // Exclusive windows on the display then leave full screen. The result is always 0.
    m_appliedModes.erase(display);
    LeaveExclusiveFullScreen(display);
    return 0;
}

// The settings are ignored; the only action is to take exclusive windows out of full screen.
void DisplaySystemSdl::ForceSettings(MonitorHandle display, const DisplaySettings& settings) noexcept {
    (void)settings;
    // SDL gives the desktop its mode back when no window holds the display.
    LeaveExclusiveFullScreen(display);
}

WindowHandle DisplaySystemSdl::CreateNativeWindow(WindowMessageHandler& handler, const std::wstring& title,
                                                  const RectI& rect, bool fullScreen) {
    const std::string utf8 = WideToUtf8(title);
    // The window is created hidden, and ShowNativeWindow shows it later. SetExtraWindowFlags
    // affects only windows created after it is called.
    SDL_Window* window = SDL_CreateWindow(utf8.c_str(), rect.left, rect.top, rect.Width(), rect.Height(),
                                          SDL_WINDOW_HIDDEN | m_extraWindowFlags);
    // A failure is logged and returned as null; no exception is thrown.
    if (window == nullptr) {
        Log(LogError) << L"Window creation failed. Error: " << Utf8ToWide(SDL_GetError());
        return nullptr;
    }
    // Keyed by SDL window ID, the key that DispatchEvent, ReplaceHandler and DestroyNativeWindow
    // look up.
    m_handlers[SDL_GetWindowID(window)] = &handler;
    handler.Attach(window);
    // Full screen goes through PlaceWindow so that any applied mode for the display is used. A
    // windowed window keeps the rectangle it was created with.
    if (fullScreen) PlaceWindow(window, rect, true);
    return window;
}

WindowMessageHandler* DisplaySystemSdl::ReplaceHandler(WindowHandle window, WindowMessageHandler* handler) {
    // A null window returns null and changes nothing.
    if (window == nullptr) return nullptr;
    const Uint32 id = SDL_GetWindowID(window);
    WindowMessageHandler* previous = nullptr;
    if (auto found = m_handlers.find(id); found != m_handlers.end()) {
        previous = found->second;
        m_handlers.erase(found);
    }
    // A null handler leaves the window unregistered, and DispatchEvent then drops its events.
    if (handler != nullptr) m_handlers[id] = handler;
    return previous;
}

void DisplaySystemSdl::DestroyNativeWindow(WindowHandle window) {
    // The handler is detached before SDL destroys the window. A window that is not registered is
    // still destroyed.
    if (window == nullptr) return;
    const Uint32 id = SDL_GetWindowID(window);
    if (auto found = m_handlers.find(id); found != m_handlers.end()) {
        WindowMessageHandler* handler = found->second;
        m_handlers.erase(found);
        handler->Attach(nullptr);
    }
    SDL_DestroyWindow(window);
}

void DisplaySystemSdl::PlaceWindow(WindowHandle window, const RectI& rect, bool fullScreen) {
    if (window == nullptr) return;
    if (fullScreen) {
        // Only a window that is not yet exclusive is resized.
        if (!IsExclusiveFullScreen(window)) {
            // Without a window manager nobody resizes the native window for
            // full screen: SDL would report the mode's size while the window
            // kept its windowed one, cutting off the right and bottom.
            SDL_SetWindowSize(window, rect.Width(), rect.Height());
        }
        SDL_SetWindowPosition(window, rect.left, rect.top);
        // Looked up after the move, for the display the window is now on.
        const auto applied = m_appliedModes.find(GetDisplayOfWindow(window));
        if (applied != m_appliedModes.end()) SDL_SetWindowDisplayMode(window, &applied->second);
        // Only a window that is not yet exclusive is switched. For a window that is already
        // exclusive, ApplySettings passes on new modes directly.
        if (!IsExclusiveFullScreen(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    } else {
        // The FULLSCREEN bit is set for both exclusive and desktop-style full screen, so either
        // kind is left before the window is resized and moved.
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, rect.Width(), rect.Height());
        SDL_SetWindowPosition(window, rect.left, rect.top);
    }
}

RectI DisplaySystemSdl::GetWindowRect(WindowHandle window) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (window) {
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
    }
    // A null window gives an empty rectangle at 0,0.
    return RectI(x, y, x + width, y + height);
}

void DisplaySystemSdl::GetClientSize(WindowHandle window, int& width, int& height) {
    width = 0;
    height = 0;
    // The client size is the SDL window size; a null window gives 0 by 0.
    if (window) SDL_GetWindowSize(window, &width, &height);
}

void DisplaySystemSdl::ShowNativeWindow(WindowHandle window, NativeShow show) {
    if (window == nullptr) return;
    // Any other NativeShow value does nothing.
    switch (show) {
    case NativeShow::Show:
        SDL_ShowWindow(window);
        break;
    case NativeShow::Hide:
        SDL_HideWindow(window);
        break;
    case NativeShow::Minimize:
        SDL_MinimizeWindow(window);
        break;
    }
}

void DisplaySystemSdl::RaiseWindow(WindowHandle window) {
    if (window) SDL_RaiseWindow(window);
}

bool DisplaySystemSdl::IsMinimized(WindowHandle window) {
    // A null window counts as not minimised.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

void DisplaySystemSdl::SetWindowTitle(WindowHandle window, const std::wstring& title) {
    if (window) SDL_SetWindowTitle(window, WideToUtf8(title).c_str());
}

std::wstring DisplaySystemSdl::GetWindowTitle(WindowHandle window) {
    // A null window gives an empty title.
    return window ? Utf8ToWide(SDL_GetWindowTitle(window)) : std::wstring();
}

void DisplaySystemSdl::ClipCursor(WindowHandle window, bool clip) {
    // Clipping is SDL's window grab, which confines the mouse to the window.
    if (window) SDL_SetWindowGrab(window, clip ? SDL_TRUE : SDL_FALSE);
}

// The pointer counts as over the client area when SDL's mouse focus is this window.
bool DisplaySystemSdl::IsMouseOverClient(WindowHandle window) { return window && SDL_GetMouseFocus() == window; }

// This applies to the whole process, not to one window.
void DisplaySystemSdl::SetSystemCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void DisplaySystemSdl::DispatchEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        // Interrupts and the last window's close ask every window; none
        // closes by itself.
        std::vector<std::pair<SDL_Window*, WindowMessageHandler*>> targets;
        // The pairs are collected first because a handler may erase entries from m_handlers while
        // it runs, and that would break a loop over the map itself.
        for (const auto& [id, handler] : m_handlers) targets.emplace_back(SDL_GetWindowFromID(id), handler);
        for (const auto& [window, handler] : targets) {
            WindowMessage message;
            message.Window = window;
            message.Kind = WindowMessageKind::Close;
            // Skips a window that an earlier handler in this pass unregistered.
            if (m_handlers.count(SDL_GetWindowID(window)) != 0) handler->HandleMessage(message);
        }
        return;
    }

    // Events of other types, which carry no window ID, are dropped.
    Uint32 id = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        id = event.window.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        id = event.key.windowID;
        break;
    case SDL_TEXTINPUT:
        id = event.text.windowID;
        break;
    case SDL_MOUSEMOTION:
        id = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        id = event.button.windowID;
        break;
    default:
        return;
    }
    SDL_Window* window = SDL_GetWindowFromID(id);
    std::vector<WindowMessage> messages;
    // One SDL event may give several messages.
    TranslateSdlEvent(event, window, messages);
    for (WindowMessage& message : messages) {
        // A handler may destroy its window: look it up before every message.
        const auto found = m_handlers.find(id);
        if (found == m_handlers.end()) return;
        found->second->HandleMessage(message);
        // Once a Maximize message has been delivered, a window that still exists is restored, so
        // it never stays maximised. The check uses the ID because the window pointer may no longer
        // be valid.
        if (message.Kind == WindowMessageKind::Maximize && SDL_GetWindowFromID(id) != nullptr)
            SDL_RestoreWindow(window);
    }
}

} // namespace vux::impl
