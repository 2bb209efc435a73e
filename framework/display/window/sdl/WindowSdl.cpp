// The application window over the display system.
#include "display/window/sdl/WindowSdl.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "display/window/WindowMessageTranslation.h"

namespace vux::impl {
namespace {

// The code written to the log on each resize: 0 restored, 1 minimized, 2 maximized.
int SizeKindCode(WindowSizeKind kind) {
    switch (kind) {
    case WindowSizeKind::Minimized:
        return 1;
    case WindowSizeKind::Maximized:
        return 2;
    default:
        return 0;
    }
}

// The code written to the log on each activation: 0 inactive, 1 active, 2 click-active.
int ActivationCode(WindowActivation activation) {
    switch (activation) {
    case WindowActivation::Active:
        return 1;
    case WindowActivation::ClickActive:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// The cursor request count starts at 1 for a cooperative window and at 0 otherwise. ShowCursor
// raises and lowers it.
WindowSdl::WindowSdl(DisplaySystem& system, const RefCounterPtr<MonitorSdl>& monitor, const VideoMode& mode,
                     bool fullScreen, bool cooperative, const std::wstring& title)
    : m_system(system), m_requestedMode(mode), m_cursorRequests(cooperative ? 1 : 0) {
    if (fullScreen) {
        try {
            // In full screen the display mode is changed first, and the window is then created
            // over the monitor's whole rectangle. CreateNativeWindow is given this window and sets
            // m_handle; a handle still null afterwards is a failure.
            m_fullScreenHold = std::make_unique<DisplayModeHold>(monitor, mode);
            m_system.CreateNativeWindow(*this, title, monitor->GetMonitorRect(), true);
            if (m_handle == nullptr) ThrowException(L"Failed to create system window.");
        } catch (...) {
            // The desktop gets its mode back before the error goes on.
            m_fullScreenHold.reset();
            throw;
        }
    } else {
        // A windowed window is centred on the monitor's client area; see GetWindowedRect.
        m_system.CreateNativeWindow(*this, title, GetWindowedRect(*monitor, mode), false);
        if (m_handle == nullptr) ThrowException(L"Failed to create system window.");
    }
    // Empties the client-size cache, so GetMode asks the system again.
    m_clientMode = VideoMode{};
    m_system.ShowNativeWindow(m_handle, NativeShow::Show);
    // Runs after showing; the cursor is clipped only when full screen and active.
    UpdateCursorClip();
}

WindowSdl::~WindowSdl() {
    // The hold is released first, so the desktop mode comes back before the window goes. The
    // cursor is unclipped before the window is destroyed.
    m_fullScreenHold.reset();
    if (m_handle != nullptr) {
        m_system.ClipCursor(m_handle, false);
        m_system.DestroyNativeWindow(m_handle);
        m_handle = nullptr;
    }
}

RectI WindowSdl::GetWindowedRect(MonitorSdl& monitor, const VideoMode& mode) {
    const RectI area = monitor.GetClientArea();
    const int centreX = (area.left + area.right) / 2;
    const int centreY = (area.top + area.bottom) / 2;
    // Example: an area of 12, 32, 1908, 1028 with 800x600 has its centre at 960, 530 and gives
    // 560, 230, 1360, 830.
    RectI rect(centreX - mode.Width / 2, centreY - mode.Height / 2, 0, 0);
    rect.right = rect.left + mode.Width;
    rect.bottom = rect.top + mode.Height;
    // The title bar must stay reachable: never above the area's top.
    if (rect.top < area.top) rect.Offset(0, area.top - rect.top);
    return rect;
}

RefCounterPtr<MonitorSdl> WindowSdl::GetPresentMonitor() {
    // Each call makes a new MonitorSdl with nothing saved yet, owned by the returned pointer.
    return RefCounterPtr<MonitorSdl>(new MonitorSdl(m_system, m_system.GetDisplayOfWindow(m_handle)));
}

void WindowSdl::Place(const RectI& rect, bool fullScreen) {
    m_system.PlaceWindow(m_handle, rect, fullScreen);
    const RectI placed = m_system.GetWindowRect(m_handle);
    // Only the width is checked. Example: asked 100 to 900 but given 780 wide, centre 500 gives
    // 110 to 890 on the second placement.
    if (placed.Width() != rect.Width()) {
        // The system refused the width: centre what it gave on what was asked.
        const int centreX = (rect.left + rect.right) / 2;
        const RectI again(centreX - placed.Width() / 2, rect.top, centreX - placed.Width() / 2 + placed.Width(),
                          rect.bottom);
        m_system.PlaceWindow(m_handle, again, fullScreen);
    }
    m_clientMode = VideoMode{};
}

void WindowSdl::SetMode(const VideoMode& mode, bool fullScreen) {
    // Nothing happens, and no event fires, when neither the mode nor the full-screen state
    // changes.
    if (mode == m_requestedMode && fullScreen == IsFullScreen()) return;
    int flags = WindowChangedSize;
    // Staying full screen: the held monitor changes mode, keeping its first saved desktop
    // settings, and the window covers its new rectangle.
    if (IsFullScreen() && fullScreen) {
        m_fullScreenHold->GetMonitor().ChangeDisplayMode(mode);
        Place(m_fullScreenHold->GetMonitor().GetMonitorRect(), true);
    } else if (!IsFullScreen() && !fullScreen) {
        RefCounterPtr<MonitorSdl> monitor = GetPresentMonitor();
        Place(GetWindowedRect(*monitor, mode), false);
    } else if (IsFullScreen()) {
        // Leaving full screen: releasing the hold gives the desktop its mode back before the
        // window is placed on whichever monitor it now sits on.
        m_system.RaiseWindow(m_handle);
        m_fullScreenHold.reset();
        RefCounterPtr<MonitorSdl> monitor = GetPresentMonitor();
        Place(GetWindowedRect(*monitor, mode), false);
        flags |= WindowChangedFullScreen;
    } else {
        // Entering full screen on the monitor the window is on now.
        RefCounterPtr<MonitorSdl> monitor = GetPresentMonitor();
        m_fullScreenHold = std::make_unique<DisplayModeHold>(monitor, mode);
        Place(monitor->GetMonitorRect(), true);
        flags |= WindowChangedFullScreen;
    }
    UpdateCursorClip();
    // Stored only after every step succeeded. If a mode change throws, the old requested mode
    // stays and no event fires.
    m_requestedMode = mode;
    FireEvent(&WindowEventSink::OnWindowChanged, static_cast<Window&>(*this), flags);
}

VideoMode WindowSdl::GetMode() {
    if (m_clientMode.IsEmpty()) {
        int width = 0;
        int height = 0;
        m_system.GetClientSize(m_handle, width, height);
        // The client size carries no colour depth, so the requested mode's bits are used.
        m_clientMode = VideoMode{width, height, m_requestedMode.ColorBits};
    }
    return m_clientMode;
}

void WindowSdl::ShowCursor(bool show) {
    const bool wasShown = IsCursorShown();
    // The count is not clamped. The event fires only when visibility flips while in full screen.
    m_cursorRequests += show ? 1 : -1;
    if (IsCursorShown() != wasShown && IsFullScreen())
        FireEvent(&WindowEventSink::OnWindowChanged, static_cast<Window&>(*this),
                  static_cast<int>(WindowChangedCursor));
}

void WindowSdl::SetTitle(const std::wstring& title) {
    m_system.SetWindowTitle(m_handle, title);
    FireEvent(&WindowEventSink::OnTitleChanged, static_cast<Window&>(*this));
}

std::wstring WindowSdl::GetTitle() { return m_system.GetWindowTitle(m_handle); }

void WindowSdl::SetSystemCursor(bool show) {
    // Stored even when the pointer is elsewhere; the SetCursor message sent when the pointer
    // enters applies it.
    if (m_systemCursor == show) return;
    m_systemCursor = show;
    if (m_system.IsMouseOverClient(m_handle)) m_system.SetSystemCursorVisible(show);
}

void WindowSdl::Hide() { m_system.ShowNativeWindow(m_handle, NativeShow::Hide); }

void WindowSdl::UpdateCursorClip() { m_system.ClipCursor(m_handle, IsFullScreen() && m_active); }

void WindowSdl::SetActive(bool active) {
    // Setting the same value again gives no log line and no event.
    if (m_active == active) return;
    m_active = active;
    Log(LogInfo) << L"Window activity changed: " << active;
    FireEvent(&WindowEventSink::OnActivityChanged, static_cast<Window&>(*this));
}

void WindowSdl::OnFullScreenActivity(bool active) {
    if (!IsFullScreen()) return;
    // Runs once per deactivation: the flag makes the Minimized size message, which the minimize
    // itself can cause, do nothing here.
    if (!active && !m_minimizedFromFullScreen) {
        Log(LogInfo) << L"Window fullscreen minimizing.";
        m_minimizedFromFullScreen = true;
        m_fullScreenHold->GetMonitor().RestoreOriginalMode();
        m_system.ShowNativeWindow(m_handle, NativeShow::Minimize);
        Log(LogInfo) << L"Window fullscreen minimized.";
    } else if (active && m_minimizedFromFullScreen) {
        Log(LogInfo) << L"Window restoring from fullscreen minimized.";
        m_minimizedFromFullScreen = false;
        MonitorSdl& monitor = m_fullScreenHold->GetMonitor();
        monitor.ChangeDisplayMode(m_requestedMode);
        m_system.PlaceWindow(m_handle, monitor.GetMonitorRect(), true);
        m_clientMode = VideoMode{};
        FireEvent(&WindowEventSink::OnWindowChanged, static_cast<Window&>(*this),
                  static_cast<int>(WindowChangedSize | WindowChangedFullScreen));
        Log(LogInfo) << L"Window restored from fullscreen minimized.";
    }
}

bool WindowSdl::HandleMessage(WindowMessage& message) {
    switch (message.Kind) {
    case WindowMessageKind::Size:
        Log(LogInfo) << L"Window resized. WPARAM: " << SizeKindCode(message.SizeKind);
        // Minimizing counts as losing activity and, in full screen, as leaving it.
        if (message.SizeKind == WindowSizeKind::Minimized) {
            Log(LogInfo) << L"Window minimized. From fullscreen: " << m_minimizedFromFullScreen;
            SetActive(false);
            OnFullScreenActivity(false);
        } else {
            m_clientMode = VideoMode{};
            FireEvent(&WindowEventSink::OnWindowChanged, static_cast<Window&>(*this),
                      static_cast<int>(WindowChangedSize));
        }
        return false;
    case WindowMessageKind::Activate:
        Log(LogInfo) << L"Window activated. Minimized: " << message.Minimized << L" Action: "
                     << ActivationCode(message.Activation);
        if (message.Activation == WindowActivation::Inactive) {
            SetActive(false);
            OnFullScreenActivity(false);
        } else if (message.Activation == WindowActivation::ClickActive || !message.Minimized) {
            SetActive(true);
            OnFullScreenActivity(true);
        }
        // Runs on every activation change, so the clip follows both activity and full screen.
        UpdateCursorClip();
        return false;
    case WindowMessageKind::Paint:
        FireEvent(&WindowEventSink::OnPaint, static_cast<Window&>(*this));
        return true;
    case WindowMessageKind::Close:
        Log(LogInfo) << L"Window want to close.";
        FireEvent(&WindowEventSink::OnCloseRequested, static_cast<Window&>(*this));
        return true;
    case WindowMessageKind::SetCursor:
        // An inactive window always shows the system cursor; an active one follows
        // SetSystemCursor.
        m_system.SetSystemCursorVisible(m_active ? m_systemCursor : true);
        return true;
    case WindowMessageKind::Maximize:
        Log(LogInfo) << L"Window want to maximize.";
        FireEvent(&WindowEventSink::OnMaximizeRequested, static_cast<Window&>(*this));
        return true;
    case WindowMessageKind::EnterSizeMove:
        // While sized or moved the window counts as inactive, unless it is minimized.
        if (!m_system.IsMinimized(m_handle)) SetActive(false);
        return true;
    case WindowMessageKind::ExitSizeMove:
        if (!m_system.IsMinimized(m_handle)) SetActive(true);
        return true;
    default:
        // Every other kind goes to keyboard translation. Mouse translation is tried only when the
        // keyboard does not take the message.
        return TranslateKeyboardMessage(message, GetKeyboardInput()) ||
               TranslateMouseMessage(message, GetMouseInput(), m_leaveTracking);
    }
}

} // namespace vux::impl
