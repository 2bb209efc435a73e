// The alien window: taking the foreign window over, its message handling, and giving it back.

#include "display/window/sdl/AlienWindowSdl.h"

#include <algorithm>
#include <sstream>

#include "core/Exception.h"
#include "display/window/WindowMessageTranslation.h"

namespace vux::impl {

// The order matters: both checks run before anything is changed, so a throw leaves the foreign
// window as it was. Then the handler address is stored as user data, and only after that are the
// messages routed here. Measure runs last, so GetMode is right from the start.
AlienWindowSdl::AlienWindowSdl(std::unique_ptr<ForeignWindow> foreign) : m_foreign(std::move(foreign)) {
    if (!m_foreign->IsChild()) {
        ThrowException(std::wstring(L"Error creating alien window.") + L" Only child window can be subclassed.");
    }
    if (const std::uintptr_t data = m_foreign->GetUserData(); data != 0) {
        std::wostringstream message;
        message << L"Error creating alien window. Specified window is already subclassed." << L" Window: 0x" << std::hex
                << reinterpret_cast<std::uintptr_t>(m_foreign->GetHandle()) << std::dec << L", UserData: " << data
                << L".";
        ThrowException(message);
    }
    // The cast to WindowMessageHandler* comes first. With two base classes, the stored value is
    // the address of the handler base, which may differ from the address of the AlienWindow part.
    m_foreign->SetUserData(reinterpret_cast<std::uintptr_t>(static_cast<WindowMessageHandler*>(this)));
    // Subclass returns the handler that had the window until now. HandleMessage forwards unhandled
    // messages to it, and the destructor hands it back.
    m_previous = m_foreign->Subclass(*this);
    Measure();
}

// Undoes the constructor in reverse order: the user data is cleared, then the earlier handler gets
// the messages again.
AlienWindowSdl::~AlienWindowSdl() {
    m_foreign->SetUserData(0);
    m_foreign->Restore(m_previous);
}

void AlienWindowSdl::SetMode(const VideoMode& mode, bool fullScreen) {
    (void)mode;
    (void)fullScreen;
    RaiseNotImplemented(L"AlienWindowWin32::SetVideoMode");
}

void AlienWindowSdl::SetTitle(const std::wstring& title) {
    m_foreign->SetTitle(title);
    FireEvent(&WindowEventSink::OnTitleChanged, static_cast<Window&>(*this));
}

void AlienWindowSdl::SetSystemCursor(bool show) {
    // Compared before storing, so only a hidden-to-shown change sets the cursor at once.
    const bool changed = show != m_systemCursor;
    m_systemCursor = show;
    if (changed && show && m_foreign->IsPointerOverClient()) m_foreign->SetClassCursor(true);
}

void AlienWindowSdl::Measure() {
    int width = 0;
    int height = 0;
    m_foreign->GetClientSize(width, height);
    // Each side is at least 1 and the colour bits are always 32. A client size of 0 by 600 gives
    // the mode 1 by 600.
    m_mode = VideoMode{std::max(width, 1), std::max(height, 1), 32};
}

void AlienWindowSdl::SetActive(bool active) {
    // A repeated focus message with the same state fires no event.
    if (active == m_active) return;
    m_active = active;
    FireEvent(&WindowEventSink::OnActivityChanged, static_cast<Window&>(*this));
}

bool AlienWindowSdl::HandleOwn(WindowMessage& message) {
    // True means the message is consumed here: HandleMessage sets its result to 0 and does not
    // pass it on. Paint and SetCursor are consumed; size, focus and input messages also reach the
    // earlier handler.
    switch (message.Kind) {
    case WindowMessageKind::Size:
        Measure();
        FireEvent(&WindowEventSink::OnWindowChanged, static_cast<Window&>(*this), int{WindowChangedSize});
        return false;
    // Focus is not given to the keyboard translation: the keyboard stays
    // enabled whatever the host does with the focus.
    case WindowMessageKind::SetFocus:
        SetActive(true);
        return false;
    case WindowMessageKind::KillFocus:
        SetActive(false);
        return false;
    case WindowMessageKind::Paint:
        FireEvent(&WindowEventSink::OnPaint, static_cast<Window&>(*this));
        return true;
    case WindowMessageKind::SetCursor:
        // Each cursor request is answered with the current m_systemCursor, which is how hiding
        // takes effect.
        m_foreign->SetClassCursor(m_systemCursor);
        return true;
    default:
        TranslateKeyboardMessage(message, GetKeyboardInput());
        TranslateMouseMessage(message, GetMouseInput(), m_leaveTracking);
        return false;
    }
}

bool AlienWindowSdl::HandleMessage(WindowMessage& message) {
    // Handlers may destroy this window: keep it alive for the call.
    RefCounterPtr<AlienWindowSdl> keep(this);
    // Read before HandleOwn, so the message goes to the handler that was in place when it arrived.
    WindowMessageHandler* previous = m_previous;
    if (HandleOwn(message)) {
        message.Result = 0;
        return true;
    }
    // With no earlier handler, an unhandled message reports false.
    return previous != nullptr && previous->HandleMessage(message);
}

} // namespace vux::impl
