#pragma once
// Displays, display modes and native windows on SDL2.

#include <SDL2/SDL.h>

#include <map>

#include "core/FrameworkSingleton.h"
#include "display/window/DisplaySystem.h"

namespace vux::impl {

// SDL changes a display's mode only through a full-screen window: an applied
// setting is kept per display and given to the full-screen window placed on
// it; restoring takes such windows out of exclusive full screen.
class DisplaySystemSdl : public DisplaySystem, public FrameworkSingleton {
public:
    static DisplaySystemSdl& Instance() { return SingletonHolderT<DisplaySystemSdl>::Instance(); }
    ~DisplaySystemSdl() override;

    MonitorHandle GetPrimaryDisplay() override { return 0; }
    std::vector<MonitorHandle> GetDisplays() override;
    MonitorHandle GetDisplayOfWindow(WindowHandle window) override;
    bool GetDisplayInfo(MonitorHandle display, DisplayInfo& info) override;
    bool GetCurrentSettings(MonitorHandle display, DisplaySettings& settings) override;
    bool EnumSettings(MonitorHandle display, int index, DisplaySettings& settings) override;
    int TestSettings(MonitorHandle display, const DisplaySettings& settings) override;
    int ApplySettings(MonitorHandle display, const DisplaySettings& settings) override;
    int RestoreSettings(MonitorHandle display) override;
    void ForceSettings(MonitorHandle display, const DisplaySettings& settings) noexcept override;

    WindowHandle CreateNativeWindow(WindowMessageHandler& handler, const std::wstring& title, const RectI& rect,
                                    bool fullScreen) override;
    void DestroyNativeWindow(WindowHandle window) override;
    void PlaceWindow(WindowHandle window, const RectI& rect, bool fullScreen) override;
    RectI GetWindowRect(WindowHandle window) override;
    void GetClientSize(WindowHandle window, int& width, int& height) override;
    void ShowNativeWindow(WindowHandle window, NativeShow show) override;
    void RaiseWindow(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;
    void SetWindowTitle(WindowHandle window, const std::wstring& title) override;
    std::wstring GetWindowTitle(WindowHandle window) override;
    void ClipCursor(WindowHandle window, bool clip) override;
    bool IsMouseOverClient(WindowHandle window) override;
    void SetSystemCursorVisible(bool visible) override;

    // Extra SDL window flags for windows created from now on
    // (SDL_WINDOW_OPENGL for the OpenGL renderer, which cannot be added later).
    void SetExtraWindowFlags(Uint32 flags) { m_extraWindowFlags = flags; }
    Uint32 GetExtraWindowFlags() const { return m_extraWindowFlags; }

    // Routes the window's messages to `handler` (none when null) and returns
    // the handler they went to before; alien windows step in front of a
    // foreign window's handler this way and put it back when they go.
    WindowMessageHandler* ReplaceHandler(WindowHandle window, WindowMessageHandler* handler);

    // Hands one SDL event to the handlers of the windows it concerns.
    void DispatchEvent(const SDL_Event& event);

private:
    friend class SingletonHolderT<DisplaySystemSdl>;
    DisplaySystemSdl();

    int FindMode(MonitorHandle display, const DisplaySettings& settings, SDL_DisplayMode* found);
    void LeaveExclusiveFullScreen(MonitorHandle display) noexcept;

    std::map<Uint32, WindowMessageHandler*> m_handlers;
    std::map<MonitorHandle, SDL_DisplayMode> m_appliedModes;
    Uint32 m_extraWindowFlags = 0;
};

} // namespace vux::impl
