// vux::TScrollPanel: content measure, the scroll offset over the screen clock and the clipped drawing.

#include "screens/tobjects/TScrollPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "screens/core/Screen.h"

namespace vux {

namespace {

// Smallest top and largest bottom of the graphics of `list`, looking through nested panels.
void MeasureList(TObjectList& list, float& top, float& bottom) {
    // Measures the vertical extent of the children, looking through nested panels, to set how far
    // the content rolls and where it starts. Each frame it then moves the panel's rectangle by
    // m_offset, stepped with the screen clock. Because GetRect adds the offset, and the container
    // rectangle children anchor on comes from GetRect, anchored children move with it. Draw clips
    // the panel's drawing to its unshifted rectangle through a world projection of its own.
    // Activation and deactivation of the owner screen reset the offset to its start. MeasureList
    // folds in each graphic's resolved top and bottom, and for a nested panel it takes the panel's
    // children, not the panel's own rectangle.
    for (const auto& object : list.GetObjects()) {
        if (auto* panel = dynamic_cast<TPanel*>(object.Get())) {
            MeasureList(panel->GetChildList(), top, bottom);
            continue;
        }
        RefCounterPtr<Graphic> graphic;
        object->GetGraphic(graphic);
        if (!graphic) continue;
        RectF rect;
        graphic->GetRect(rect, true);
        top = std::min(top, rect.top);
        bottom = std::max(bottom, rect.bottom);
    }
}

} // namespace

TScrollPanel::TScrollPanel(Screen* owner, SettingsNode* layoutNode) : TPanel(owner, layoutNode) {
    if (GetWidth() == 0.0f) layoutNode->RaiseMissingChild(L"Width");
    if (GetHeight() == 0.0f) layoutNode->RaiseMissingChild(L"Height");
    m_scrollSpeed = ReadSettingValue<float>(*layoutNode, L"ScrollSpeed", 0.0f);
    // The offset is zero while measuring, so children anchored on the shifted rectangle are read
    // without a shift.
    m_offset = 0.0f;
    if (m_scrollSpeed != 0.0f) MeasureContent();
    m_offset = m_startOffset;
    owner->GetEventSource().AddEventSink(this);
}

TScrollPanel::~TScrollPanel() { GetOwner()->GetEventSource().RemoveEventSink(this); }

void TScrollPanel::MeasureContent() {
    float top = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::lowest();
    MeasureList(GetChildList(), top, bottom);
    if (top > bottom) {
        // Nothing to measure: an empty content starts at the panel's own edge.
        top = 0.0f;
        bottom = 0.0f;
    }
    const float panelY = GetPlacement().GetAnchoredPosition().y;
    m_range = std::max(bottom - top, 0.0f);
    // A negative speed (rolling up) starts the content's top at the panel's bottom edge; otherwise
    // the content's bottom starts at the top edge. With panelY 100, height 200 and content from
    // 150 to 450, the upward start is 200 − 50 = 150 and the downward start is −350.
    m_startOffset = m_scrollSpeed < 0.0f ? GetHeight() - (top - panelY) : -(bottom - panelY);
}

TObject* TScrollPanel::Clone() { return new TScrollPanel(GetOwner(), GetLayoutNode()); }

void TScrollPanel::Update() {
    if (m_scrollSpeed != 0.0f) {
        // Once the offset is further from its start than the content plus the panel height, the
        // content has passed fully through and starts over. With range 300 and height 200, that
        // happens after more than 500 units.
        if (std::fabs(m_offset - m_startOffset) > m_range + GetHeight())
            m_offset = m_startOffset;
        else
            m_offset += GetOwner()->GetClock().Delta * m_scrollSpeed;
    }
    TPanel::Update();
}

void TScrollPanel::Draw() {
    if (m_scrollSpeed == 0.0f) {
        DrawPanel();
        return;
    }
    const Vec2F topLeft = GetPlacement().GetTopLeft(GetWidth(), GetHeight(), true);
    const RectF clip(topLeft.x, topLeft.y, topLeft.x + GetWidth(), topLeft.y + GetHeight());
    // A new projection is built only when the clip rectangle differs from the current one's
    // visible rectangle, for example after the panel moved.
    if (!m_clipProjection || !(m_clipProjection->GetView().GetVisibleRect() == clip)) {
        m_clipProjection = new WorldProjection(clip);
        m_clipProjection->GetViewport().Set(clip, GetOwner()->GetWorldProjection());
    }
    Renderer& renderer = *GetOwner()->GetContext().GetRenderer();
    // The previous projection is restored after drawing so that objects drawn later are not
    // clipped.
    RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(m_clipProjection.Get());
    DrawPanel();
    renderer.SetWorldProjection(previous.Get());
}

void TScrollPanel::GetRect(RectF& rect, bool resolved) {
    TPanel::GetRect(rect, resolved);
    rect.top += m_offset;
    rect.bottom += m_offset;
}

void TScrollPanel::Activated(Screen* screen) {
    (void)screen;
    m_offset = m_startOffset;
}

void TScrollPanel::Deactivated(Screen* screen) {
    (void)screen;
    m_offset = m_startOffset;
}

} // namespace vux
