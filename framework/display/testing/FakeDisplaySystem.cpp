// The scriptable display system of the window and monitor tests.
#include "display/testing/FakeDisplaySystem.h"

namespace vux::test {

// Setting(1024, 768, 32) gives "1024x768x32@60"; with UseFrequency false the tail is "@-".
std::string SettingsText(const impl::DisplaySettings& settings) {
    std::string text = std::to_string(settings.Width) + "x" + std::to_string(settings.Height) + "x" +
                       std::to_string(settings.BitsPerPixel) + "@";
    text += settings.UseFrequency ? std::to_string(settings.Frequency) : std::string("-");
    return text;
}

// The handle is the index in m_displays, so the first display added is 0. The work area loses
// `panel` rows at the bottom: a 1280x1024 display with the default 40 has its work area end at
// 984.
impl::MonitorHandle FakeDisplaySystem::AddDisplay(const std::wstring& name, const impl::DisplaySettings& desktop,
                                                  std::vector<impl::DisplaySettings> listed, int left, int top,
                                                  int panel) {
    FakeDisplay display;
    display.Info.Name = name;
    display.Info.Bounds = RectI(left, top, left + desktop.Width, top + desktop.Height);
    display.Info.WorkArea = RectI(left, top, left + desktop.Width, top + desktop.Height - panel);
    display.Current = desktop;
    display.Desktop = desktop;
    display.Listed = std::move(listed);
    m_displays.push_back(std::move(display));
    return static_cast<impl::MonitorHandle>(m_displays.size() - 1);
}

// Fills in the target window before delivery. Native uses map::at, so an unknown handle throws
// std::out_of_range.
bool FakeDisplaySystem::Send(WindowHandle window, impl::WindowMessage message) {
    message.Window = window;
    return Native(window).Handler->HandleMessage(message);
}

// Handles run from 0 to the display count minus one, detached displays included.
std::vector<impl::MonitorHandle> FakeDisplaySystem::GetDisplays() {
    std::vector<impl::MonitorHandle> displays;
    for (std::size_t i = 0; i < m_displays.size(); ++i) displays.push_back(static_cast<impl::MonitorHandle>(i));
    return displays;
}

// An unknown window is reported on display 0, the primary.
impl::MonitorHandle FakeDisplaySystem::GetDisplayOfWindow(WindowHandle window) {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? 0 : found->second.Display;
}

// A detached display reports failure, as does a handle outside the list.
bool FakeDisplaySystem::GetDisplayInfo(impl::MonitorHandle display, impl::DisplayInfo& info) {
    if (!IsKnown(display) || !Display(display).Attached) return false;
    info = Display(display).Info;
    return true;
}

bool FakeDisplaySystem::GetCurrentSettings(impl::MonitorHandle display, impl::DisplaySettings& settings) {
    if (!IsKnown(display) || !Display(display).Attached) return false;
    settings = Display(display).Current;
    return true;
}

// Still lists the modes of detached displays. An index past the end returns false, which ends
// enumeration.
bool FakeDisplaySystem::EnumSettings(impl::MonitorHandle display, int index, impl::DisplaySettings& settings) {
    if (!IsKnown(display) || index < 0) return false;
    const auto& listed = Display(display).Listed;
    if (static_cast<std::size_t>(index) >= listed.size()) return false;
    settings = listed[static_cast<std::size_t>(index)];
    return true;
}

// A custom Accepts predicate replaces the list check entirely. Otherwise width, height and depth
// must match a listed entry, and the frequency is compared only when one is asked for. Against a
// list of @60 entries, 1024x768x32@85 is refused, but the same size with UseFrequency false is
// accepted.
bool FakeDisplaySystem::Accepts(impl::MonitorHandle display, const impl::DisplaySettings& settings) {
    if (!IsKnown(display)) return false;
    FakeDisplay& fake = Display(display);
    if (fake.Accepts) return fake.Accepts(settings);
    for (const impl::DisplaySettings& listed : fake.Listed) {
        if (listed.Width == settings.Width && listed.Height == settings.Height &&
            listed.BitsPerPixel == settings.BitsPerPixel &&
            (!settings.UseFrequency || listed.Frequency == settings.Frequency))
            return true;
    }
    return false;
}

// Records the call before checking it; 0 means accepted, -2 refused.
int FakeDisplaySystem::TestSettings(impl::MonitorHandle display, const impl::DisplaySettings& settings) {
    Calls.push_back("test " + std::to_string(display) + " " + SettingsText(settings));
    return Accepts(display, settings) ? 0 : -2;
}

// Failures are checked in order: unknown display gives -1, then the scripted ApplyFailure, then a
// refusal gives -2. Each failure leaves Current unchanged.
int FakeDisplaySystem::ApplySettings(impl::MonitorHandle display, const impl::DisplaySettings& settings) {
    Calls.push_back("apply " + std::to_string(display) + " " + SettingsText(settings));
    if (!IsKnown(display)) return -1;
    if (Display(display).ApplyFailure != 0) return Display(display).ApplyFailure;
    if (!Accepts(display, settings)) return -2;
    Display(display).Current = settings;
    // A setting applied without a frequency then reads back as 60 Hz.
    if (!settings.UseFrequency) Display(display).Current.Frequency = 60;
    return 0;
}

// Puts back the desktop setting unless RestoreFailure is scripted, in which case Current is
// untouched.
int FakeDisplaySystem::RestoreSettings(impl::MonitorHandle display) {
    Calls.push_back("restore " + std::to_string(display));
    if (!IsKnown(display)) return -1;
    if (Display(display).RestoreFailure != 0) return Display(display).RestoreFailure;
    Display(display).Current = Display(display).Desktop;
    return 0;
}

void FakeDisplaySystem::ForceSettings(impl::MonitorHandle display, const impl::DisplaySettings& settings) noexcept {
    Calls.push_back("force " + std::to_string(display) + " " + SettingsText(settings));
    // An unknown display is only recorded.
    if (IsKnown(display)) Display(display).Current = settings;
}

WindowHandle FakeDisplaySystem::CreateNativeWindow(impl::WindowMessageHandler& handler, const std::wstring& title,
                                                   const RectI& rect, bool fullScreen) {
    // A refused creation returns null without recording a window or attaching the handler.
    if (RefuseWindowCreation) return nullptr;
    // Never dereferenced: a distinct, aligned value per window.
    WindowHandle handle = reinterpret_cast<WindowHandle>(m_nextWindow++ * 64);
    // operator[] creates the entry for the new handle.
    FakeNativeWindow& window = m_windows[handle];
    window.Handler = &handler;
    window.Title = title;
    window.Rect = rect;
    window.FullScreen = fullScreen;
    // The display is the last one whose bounds contain the top-left corner. A window outside every
    // display keeps display 0.
    for (std::size_t i = 0; i < m_displays.size(); ++i) {
        if (m_displays[i].Info.Bounds.Contains(rect.left, rect.top)) window.Display = static_cast<int>(i);
    }
    // The handler is attached only after the window is fully recorded.
    handler.Attach(handle);
    return handle;
}

void FakeDisplaySystem::DestroyNativeWindow(WindowHandle window) {
    const auto found = m_windows.find(window);
    if (found == m_windows.end()) return;
    // The handler pointer is copied first because erasing the entry destroys it.
    impl::WindowMessageHandler* handler = found->second.Handler;
    m_windows.erase(found);
    handler->Attach(nullptr);
}

void FakeDisplaySystem::PlaceWindow(WindowHandle window, const RectI& rect, bool fullScreen) {
    FakeNativeWindow& native = Native(window);
    native.Rect = rect;
    // Clamps the width as a system would: with MaximumWindowWidth 1920, a rect from 100 to 2500
    // ends at 2020. Placements counts every call.
    if (native.Rect.Width() > MaximumWindowWidth) native.Rect.right = native.Rect.left + MaximumWindowWidth;
    native.FullScreen = fullScreen;
    ++native.Placements;
}

RectI FakeDisplaySystem::GetWindowRect(WindowHandle window) { return Native(window).Rect; }

// The client size is the whole window rect, since the fake has no frame.
void FakeDisplaySystem::GetClientSize(WindowHandle window, int& width, int& height) {
    width = Native(window).Rect.Width();
    height = Native(window).Rect.Height();
}

void FakeDisplaySystem::ShowNativeWindow(WindowHandle window, impl::NativeShow show) {
    FakeNativeWindow& native = Native(window);
    // Minimize leaves Visible as it is; Show clears Minimized; Hide leaves Minimized set.
    switch (show) {
    case impl::NativeShow::Show:
        native.Visible = true;
        native.Minimized = false;
        break;
    case impl::NativeShow::Hide:
        native.Visible = false;
        break;
    case impl::NativeShow::Minimize:
        native.Minimized = true;
        break;
    }
}

void FakeDisplaySystem::RaiseWindow(WindowHandle window) { Native(window).Raised = true; }

bool FakeDisplaySystem::IsMinimized(WindowHandle window) { return Native(window).Minimized; }

void FakeDisplaySystem::SetWindowTitle(WindowHandle window, const std::wstring& title) { Native(window).Title = title; }

std::wstring FakeDisplaySystem::GetWindowTitle(WindowHandle window) { return Native(window).Title; }

void FakeDisplaySystem::ClipCursor(WindowHandle window, bool clip) { Native(window).Clipped = clip; }

// One flag answers for every window.
bool FakeDisplaySystem::IsMouseOverClient(WindowHandle window) {
    (void)window;
    return MouseOverClient;
}

// Counts every call, even one that leaves the visibility unchanged.
void FakeDisplaySystem::SetSystemCursorVisible(bool visible) {
    SystemCursorVisible = visible;
    ++SystemCursorChanges;
}

} // namespace vux::test
