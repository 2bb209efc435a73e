#pragma once
// vux::impl::DropdownFrame: the background, the border and the scroll bar around the rows of a drop-down list.

#include "core/Color.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/window/DrawStamp.h"

namespace vux {

class FillRect;
class Renderer;
class SettingsNode;

namespace impl {

// Read from the node of the list's row images: "FrameWidth" (default 2) and "FrameColor" (default 1B4F72) for the
// border, "BackgroundColor" (default none) for the paper behind the rows, "ScrollBarWidth" (default 12) for the
// bar beside the rows when not every row fits. The border encloses the rows and the bar on all four sides.
class DropdownFrame {
public:
    DropdownFrame(Renderer* renderer, const SettingsNode& node);
    ~DropdownFrame();
    DropdownFrame(const DropdownFrame&) = delete;
    DropdownFrame& operator=(const DropdownFrame&) = delete;

    float GetBorderWidth() const { return m_border; }
    float GetScrollBarWidth() const { return m_barWidth; }

    // Lays the frame around the rows' rectangle; a bar whose thumb shows rows first to first + visible of total
    // when visible < total. An empty list has no frame.
    void Layout(const RectF& rows, int first, int visible, int total);

    // The whole list: rows, bar and border.
    const RectF& GetOuterRect() const { return m_outer; }
    bool HasScrollBar() const { return m_hasBar; }
    const RectF& GetBarRect() const { return m_bar; }
    const RectF& GetThumbRect() const { return m_thumb; }
    bool Contains(const Vec2F& point) const { return m_shown && m_outer.Contains(point.x, point.y); }

    // Before the rows: the paper under them (its stamp is the list's claim on the mouse).
    void DrawBackground();
    // After the rows: the border and the scroll bar.
    void DrawBorder();
    DrawStamp GetBackgroundStamp() const;

private:
    float m_border;
    float m_barWidth;
    Color m_frameColor;
    RefCounterPtr<FillRect> m_background;
    RefCounterPtr<FillRect> m_edges[4];
    RefCounterPtr<FillRect> m_track;
    RefCounterPtr<FillRect> m_thumbFill;
    bool m_shown = false;
    bool m_hasBar = false;
    RectF m_outer;
    RectF m_bar;
    RectF m_thumb;
};

} // namespace impl
} // namespace vux
