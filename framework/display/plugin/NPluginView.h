#pragma once
// vux::impl::NPluginView: the plug-in's view, a pixel buffer standing in for a child window of the game window.

#include <cstdint>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/plugin/NPluginInstanceEventHandler.h"
#include "display/window/Window.h"
#include "npapi_min.h"

namespace vux::impl {

// The plug-in paints into the buffer when ticked; the player composites it over the game picture. Input
// never reaches the plug-in: the game window receives mouse and keyboard itself.
class NPluginView {
public:
    // Asks the game window to show the system cursor while the view exists.
    NPluginView(const RectI& rect, Window& gameWindow, NPluginInstanceEventHandler& instance);
    ~NPluginView();
    NPluginView(const NPluginView&) = delete;
    NPluginView& operator=(const NPluginView&) = delete;

    // A changed rectangle becomes pending, and a shown view is hidden until it is applied.
    void SetRect(const RectI& rect);
    // Sizes the buffer to the pending rectangle and hands the plug-in its window when that changed.
    void ApplyRect();
    // One movie frame: the plug-in advances and paints into the buffer.
    void Tick();

    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    bool HasPendingRect() const { return m_pending != RectI(); }
    const RectI& GetRect() const { return m_current; }
    const NPDrawable& GetDrawable() const { return m_drawable; }
    // Window handed to the plug-in by the last NPP_SetWindow.
    const NPWindow& GetNPWindow() const { return m_npWindow; }
    int GetSetWindowCount() const { return m_setWindowCount; }

private:
    NPluginInstanceEventHandler& m_instance;
    RefCounterPtr<Window> m_gameWindow;
    NPWindow m_npWindow{};
    std::vector<std::uint8_t> m_pixels;
    NPDrawable m_drawable{};
    bool m_visible = false;
    RectI m_current;
    RectI m_pending;
    int m_setWindowCount = 0;
};

} // namespace vux::impl
