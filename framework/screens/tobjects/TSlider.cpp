// TSlider: building from the layout, placing the thumb, hit tests and dragging.
#include "screens/tobjects/TSlider.h"

#include <cmath>

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/render/RendererClock.h"
#include "display/window/MouseInput.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TButtonCore.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

// Builds a slider from its layout: a track of Width × Height that is not drawn, and a thumb
// animated with the button theme and hit-tested through a control mask. Update places the thumb
// along the track in proportion to Value, centred across it. Mouse input goes through HitTest in
// track coordinates. A left press on the thumb's mask starts a drag, and Move turns the distance
// from the press point into a change of Value relative to its value at the press. The release
// fires ThumbReleased, and SetValue fires ValueChanged only when the clamped value differs.
void TSlider::Register() { RegisterTObjectType<TSlider>(L"TSlider"); }

TSlider::TSlider(Screen* owner, SettingsNode* layoutNode) : TControl(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    m_width = ReadSettingValue<float>(node, L"Width", 0.0f);
    m_height = ReadSettingValue<float>(node, L"Height", 0.0f);
    LoadPlacement(node, GetPlacement());
    GameContext& context = owner->GetContext();
    // Without TexturePriority, the owner screen's texture priority is used.
    const std::int32_t priority = ReadSettingValue<std::int32_t>(node, L"TexturePriority", owner->GetTexturePriority());
    RefCounterPtr<impl::TButtonTheme> theme = impl::TButtonTheme::Load(context, node, std::wstring(), priority);
    m_thumb = new impl::TButtonAnimation(context.GetRenderer().Get(), theme);
    RectI frame;
    theme->NormalTexture->GetFrameRect(frame, 0);
    // The mask gets the size of the normal texture's first frame; GetThumbTopLeft and Move measure
    // the thumb by the mask's size.
    m_thumbMask = impl::LoadControlMask(context, node, frame.right - frame.left, frame.bottom - frame.top);
    GetPlacement().ParentCensor = this;
    m_thumb->GetPlacement().ParentCensor = this;
    // Any value other than "horizontal" makes the slider vertical.
    m_horizontal = node.GetValue(L"Orientation", std::wstring(L"horizontal")) == L"horizontal";
}

TSlider::~TSlider() {
    m_thumb->GetPlacement().ParentCensor = nullptr;
    GetPlacement().ParentCensor = nullptr;
}

void TSlider::ConnectControlListSink(TControlListEventSink* sink, bool connect) {
    if (connect)
        AddEventSink(sink);
    else
        RemoveEventSink(sink);
}

void TSlider::GetRect(RectF& rect, bool resolved) { rect = GetPlacement().GetRect(m_width, m_height, resolved); }

void TSlider::SetValue(float value) {
    // Written so that NaN falls to 1.
    float v = value < 1.0f ? value : 1.0f;
    // Negative values become 0: −0.5 gives 0.
    if (!(v > 0.0f)) v = 0.0f;
    const float previous = Value;
    Value = v;
    if (v != previous) {
        // The local reference keeps the slider alive while the sinks run, even if a sink releases
        // it.
        RefCounterPtr<TSlider> self(this);
        FireEvent(&TSliderEventSink::ValueChanged, this);
    }
}

void TSlider::Update() {
    const Vec2F track = GetPlacement().GetTopLeft(m_width, m_height, true);
    float w = 0.0f;
    float h = 0.0f;
    m_thumb->GetFrameSize(w, h);
    Vec2F position;
    if (m_horizontal) {
        // The thumb's travel is the track minus its own length. With a track width of 200, a thumb
        // width of 20 and Value 0.5, the thumb's left edge is 90 past the track's left edge.
        position = {track.x + (m_width - w) * Value, track.y + (m_height - h) * 0.5f};
    } else {
        position = {track.x + (m_width - w) * 0.5f, track.y + (m_height - h) * Value};
    }
    m_thumb->GetPlacement().Position = position;
    m_thumb->Update(GetOwner()->GetClock().Delta);
}

void TSlider::Draw() {
    m_thumb->Draw();
    StampDraw(*GetOwner()->GetContext().GetRenderer());
}

Vec2F TSlider::ToTrack(int x, int y) {
    Screen* owner = GetOwner();
    WorldProjection* projection = owner->GetWorldProjection();
    // Without a world projection, the window point is used as it is.
    Vec2F world{static_cast<float>(x), static_cast<float>(y)};
    if (projection != nullptr)
        world = WorldProjection::ScreenToWorld(
            x, y, WorldProjection::GetMapping(owner->GetContext().GetWindow(), *projection));
    const Vec2F track = GetPlacement().GetTopLeft(m_width, m_height, true);
    return {world.x - track.x, world.y - track.y};
}

Vec2F TSlider::GetThumbTopLeft() const {
    const float mw = static_cast<float>(m_thumbMask->GetWidth());
    const float mh = static_cast<float>(m_thumbMask->GetHeight());
    if (m_horizontal) return {(m_width - mw) * Value, (m_height - mh) * 0.5f};
    return {(m_width - mw) * 0.5f, (m_height - mh) * Value};
}

int TSlider::HitTest(int x, int y) {
    const Vec2F p = ToTrack(x, y);
    // The track's edges count as on the track. The thumb's right and bottom edges below do not
    // count as on the thumb.
    if (p.x < 0.0f || p.x > m_width || p.y < 0.0f || p.y > m_height) return 0;
    const Vec2F thumb = GetThumbTopLeft();
    const float right = thumb.x + static_cast<float>(m_thumbMask->GetWidth());
    const float bottom = thumb.y + static_cast<float>(m_thumbMask->GetHeight());
    if (p.x < thumb.x || p.x >= right || p.y < thumb.y || p.y >= bottom) return 1;
    // Offsets are truncated to whole pixels inside the thumb's box; a point the mask rejects still
    // counts as on the track (1).
    return m_thumbMask->HitTest(static_cast<int>(std::trunc(p.x - thumb.x)),
                                static_cast<int>(std::trunc(p.y - thumb.y)))
               ? 2
               : 1;
}

void TSlider::ButtonDown(MouseInput& input, const MouseButtonEvent& event) {
    // A greyed thumb or any button other than the left one never starts a drag.
    if (m_thumb->GetState() == impl::TButtonStateGrayed || event.Button != MouseButtonLeft) return;
    if (HitTest(input.Position.X, input.Position.Y) != 2) return;
    m_dragging = true;
    m_dragStartValue = Value;
    // Both start values are kept so that Move computes Value from the total distance since the
    // press, not from step to step.
    m_dragStartPoint = ToTrack(input.Position.X, input.Position.Y);
    m_thumb->SetState(impl::TButtonStatePressed);
}

void TSlider::Move(MouseInput& input, const MouseOverInfo& info) {
    if (m_thumb->GetState() == impl::TButtonStateGrayed) return;
    if (!m_dragging) {
        m_thumb->SetState(HitTest(info.X, info.Y) == 2 ? impl::TButtonStateMouseOver : impl::TButtonStateNormal);
        return;
    }
    const Vec2F p = ToTrack(input.Position.X, input.Position.Y);
    // A thumb as long as the track leaves nothing to slide along: the value stays.
    const float free = m_horizontal ? m_width - static_cast<float>(m_thumbMask->GetWidth())
                                    : m_height - static_cast<float>(m_thumbMask->GetHeight());
    const float moved = m_horizontal ? p.x - m_dragStartPoint.x : p.y - m_dragStartPoint.y;
    // Example: a free length of 180, a press at Value 0.25 and the mouse 45 further along give
    // 0.25 + 45 / 180 = 0.5; SetValue clamps past either end.
    SetValue(free > 0.0f ? m_dragStartValue + moved / free : m_dragStartValue);
    m_thumb->SetState(impl::TButtonStatePressed);
}

void TSlider::ButtonUp(MouseInput&, const MouseButtonEvent& event) {
    if (event.Button != MouseButtonLeft || !m_dragging) return;
    m_dragging = false;
    // The thumb shows mouse-over only if the release point is still on its mask.
    m_thumb->SetState(HitTest(event.Info.X, event.Info.Y) == 2 ? impl::TButtonStateMouseOver
                                                               : impl::TButtonStateNormal);
    RefCounterPtr<TSlider> self(this);
    FireEvent(&TSliderEventSink::ThumbReleased, this);
}

void TSlider::Leave(MouseInput&) {
    // Leaving resets the hover look but does not end a drag: m_dragging stays set.
    if (m_thumb->GetState() != impl::TButtonStateGrayed) m_thumb->SetState(impl::TButtonStateNormal);
}

void TSlider::MouseOverQuery(MouseInput&, MouseOverInfo& info) {
    // The slider claims the mouse anywhere on its track, not only on the thumb.
    if (HitTest(info.X, info.Y) != 0) info.Claim(GetDrawStamp(), GetName());
}

} // namespace vux
