// DropdownFrame: reading the look, laying the border and the scroll bar around the rows, drawing them.
#include "runtime/standard/DropdownFrame.h"

#include <algorithm>

#include "core/SettingValue.h"
#include "core/SettingsNode.h"
#include "screens/tobjects/FillRect.h"

namespace vux::impl {

namespace {

// The track is drawn in the frame colour at this alpha, so the thumb, drawn in the full colour,
// stands out against it.
constexpr std::uint8_t kTrackAlpha = 64;

// The rectangle's top-left corner becomes the position.
void Place(FillRect& fill, const RectF& rect) {
    fill.GetPlacement().Position = Vec2F(rect.left, rect.top);
    fill.SetSize(rect.Width(), rect.Height());
}

} // namespace

// Negative widths are clamped to zero.
DropdownFrame::DropdownFrame(Renderer* renderer, const SettingsNode& node)
    : m_border(std::max(0.0f, ReadSettingValue<float>(node, L"FrameWidth", 2.0f))),
      m_barWidth(std::max(0.0f, ReadSettingValue<float>(node, L"ScrollBarWidth", 12.0f))),
      m_frameColor(ReadSettingValue<Color>(node, L"FrameColor", Color(0x1B, 0x4F, 0x72))) {
    m_background =
        new FillRect(renderer, 0.0f, 0.0f, ReadSettingValue<Color>(node, L"BackgroundColor", Color(0, 0, 0, 0)));
    for (auto& edge : m_edges) edge = new FillRect(renderer, 0.0f, 0.0f, m_frameColor);
    Color track = m_frameColor;
    track.a = kTrackAlpha;
    m_track = new FillRect(renderer, 0.0f, 0.0f, track);
    m_thumbFill = new FillRect(renderer, 0.0f, 0.0f, m_frameColor);
}

DropdownFrame::~DropdownFrame() = default;

void DropdownFrame::Layout(const RectF& rows, int first, int visible, int total) {
    // An empty list or zero visible rows hides everything, and the rectangles keep their last
    // values.
    m_shown = total > 0 && visible > 0;
    m_hasBar = m_shown && visible < total;
    if (!m_shown) return;
    RectF inner = rows;
    if (m_hasBar) {
        // The bar sits to the right of the rows and is exactly as tall as they are.
        m_bar = RectF{rows.right, rows.top, rows.right + m_barWidth, rows.bottom};
        // Widening the inner rectangle to the bar's right edge makes the background and the border
        // enclose the bar too.
        inner.right = m_bar.right;
        // The thumb's share of the bar is the share of rows shown, never shorter than the bar is wide.
        const float length = std::max(m_bar.Height() * static_cast<float>(visible) / static_cast<float>(total),
                                      std::min(m_barWidth, m_bar.Height()));
        // Example: a bar 100 tall showing 5 of 20 rows gives a thumb max(25, min(12, 100)) = 25
        // long and 75 of travel.
        const float travel = m_bar.Height() - length;
        // m_hasBar means visible < total, so this divisor is positive. With first 15, the last
        // first that still fills the list, the thumb sits 75 down, at the bottom; with first 0 it
        // is at the top.
        const float at = travel * static_cast<float>(first) / static_cast<float>(total - visible);
        m_thumb = RectF{m_bar.left, m_bar.top + at, m_bar.right, m_bar.top + at + length};
        Place(*m_track, m_bar);
        Place(*m_thumbFill, m_thumb);
    }
    Place(*m_background, inner);
    m_outer = RectF{inner.left - m_border, inner.top - m_border, inner.right + m_border, inner.bottom + m_border};
    // The top and bottom edges span the full outer width, while the side edges cover only the
    // inner height, so the corners are filled once.
    Place(*m_edges[0], RectF{m_outer.left, m_outer.top, m_outer.right, inner.top});
    Place(*m_edges[1], RectF{m_outer.left, inner.bottom, m_outer.right, m_outer.bottom});
    Place(*m_edges[2], RectF{m_outer.left, inner.top, inner.left, inner.bottom});
    Place(*m_edges[3], RectF{inner.right, inner.top, m_outer.right, inner.bottom});
}

void DropdownFrame::DrawBackground() {
    if (m_shown) m_background->Draw();
}

void DropdownFrame::DrawBorder() {
    if (!m_shown) return;
    if (m_hasBar) {
        m_track->Draw();
        m_thumbFill->Draw();
    }
    // A zero border still draws the scroll bar; only the edges are skipped.
    if (m_border <= 0.0f) return;
    for (const auto& edge : m_edges) edge->Draw();
}

DrawStamp DropdownFrame::GetBackgroundStamp() const { return m_background->GetDrawStamp(); }

} // namespace vux::impl
