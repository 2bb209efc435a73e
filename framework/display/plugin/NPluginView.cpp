// The plug-in's buffer view: rectangles, the plug-in's window and per-frame painting.
#include "display/plugin/NPluginView.h"

#include <cstring>

#include "display/media/ImageSizeLimit.h"

namespace vux::impl {

namespace {
// Compares every field ApplyRect sets, plus x and y, so that ApplyRect can skip a setwindow that
// would hand the plug-in the same window again.
bool SameWindow(const NPWindow& a, const NPWindow& b) {
    return a.window == b.window && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.clipRect.top == b.clipRect.top && a.clipRect.left == b.clipRect.left &&
           a.clipRect.bottom == b.clipRect.bottom && a.clipRect.right == b.clipRect.right && a.type == b.type;
}
} // namespace

NPluginView::NPluginView(const RectI& rect, Window& gameWindow, NPluginInstanceEventHandler& instance)
    : m_instance(instance), m_gameWindow(&gameWindow), m_current(rect), m_pending(rect) {
    // m_pending starts equal to rect, so ApplyRect hands the plug-in its first window at once,
    // unless rect is the empty RectI(), which counts as nothing pending.
    m_gameWindow->ShowCursor(true);
    ApplyRect();
}

// Undoes the constructor's ShowCursor(true).
NPluginView::~NPluginView() { m_gameWindow->ShowCursor(false); }

void NPluginView::SetRect(const RectI& rect) {
    // An equal rectangle changes nothing, not even visibility.
    if (rect == m_current) return;
    m_current = rect;
    m_pending = rect;
    // The caller must show the view again with SetVisible after the new rectangle is applied.
    m_visible = false;
}

void NPluginView::ApplyRect() {
    if (!HasPendingRect()) return;
    // A negative width or height becomes 0.
    int width = m_pending.Width() > 0 ? m_pending.Width() : 0;
    int height = m_pending.Height() > 0 ? m_pending.Height() : 0;
    // The buffer is bounded like pictures: a view beyond the limit gets none.
    if ((width != 0 || height != 0) && !IsAcceptableImageSize(width, height)) width = height = 0;
    // The buffer is replaced only on a size change, zero-filled at 4 bytes per pixel; 300×200
    // gives 240000 bytes with a row stride of 1200. An unchanged size keeps the pixels and the
    // pointer.
    if (width != m_drawable.width || height != m_drawable.height) {
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        m_drawable = NPDrawable{m_pixels.data(), width, height, width * 4};
    }
    NPWindow window{};
    window.window = &m_drawable;
    window.width = static_cast<std::uint32_t>(width);
    window.height = static_cast<std::uint32_t>(height);
    window.clipRect = {0, 0, static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(width)};
    window.type = NPWindowTypeDrawable;
    // Cleared before the early return, so a second ApplyRect without a new SetRect does nothing.
    m_pending = RectI();
    // The first window always goes out. After that, a rectangle that moves without resizing yields
    // an equal window, because x and y stay 0, and the plug-in is not called.
    if (m_setWindowCount > 0 && SameWindow(window, m_npWindow)) return;
    m_npWindow = window;
    ++m_setWindowCount;
    m_instance.GetPluginFunctions().setwindow(m_instance.GetNPP(), &m_npWindow);
}

void NPluginView::Tick() {
    // A plug-in without an event function is simply not ticked.
    if (!m_instance.GetPluginFunctions().event) return;
    NPTickEvent tick{1};
    m_instance.GetPluginFunctions().event(m_instance.GetNPP(), &tick);
}

} // namespace vux::impl
