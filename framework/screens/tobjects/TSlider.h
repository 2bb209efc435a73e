#pragma once
// vux::TSlider: a value from 0 to 1 set by dragging a thumb along an invisible track.

#include "core/EventSource.h"
#include "display/graphics/Graphic.h"
#include "screens/tobjects/TButtonAnimation.h"
#include "screens/tobjects/TControl.h"
#include "screens/tobjects/TControlEventSinks.h"
#include "screens/tobjects/TControlMask.h"

namespace vux {

class TSlider : public TControl, public Graphic, public EventSourceT<TSliderEventSink> {
public:
    // Keys: "Width", "Height" (the track), the placement keys, "TexturePriority",
    // the thumb's theme keys ("Source" required), "SourceMask", "Orientation".
    TSlider(Screen* owner, SettingsNode* layoutNode);
    ~TSlider() override;

    // Installs the factory of "TSlider" in the registry; start-up calls it
    // with the other framework T-object types.
    static void Register();

    // The thumb keeps its pictures through a language change.
    void Reload() override {}
    TObject* Clone() override { return new TSlider(GetOwner(), GetLayoutNode()); }
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = this; }
    void ConnectControlListSink(TControlListEventSink* sink, bool connect) override;
    void GetRect(RectF& rect, bool resolved) override;

    // Clamps to 0..1 (NaN gives 1); fires ValueChanged on a change.
    void SetValue(float value);

    // 0 off the track (its edges are on it), 1 on the track, 2 on the thumb's mask.
    int HitTest(int x, int y);

    void ButtonDown(MouseInput& input, const MouseButtonEvent& event) override;
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;
    void Move(MouseInput& input, const MouseOverInfo& info) override;
    void Leave(MouseInput& input) override;
    void MouseOverQuery(MouseInput& input, MouseOverInfo& info) override;

    impl::TButtonAnimation& GetThumb() const { return *m_thumb; }
    bool IsDragging() const { return m_dragging; }
    bool IsHorizontal() const { return m_horizontal; }

    // Read by the screens; changed through SetValue.
    float Value = 0.0f;

private:
    // A window point in the track's coordinates.
    Vec2F ToTrack(int x, int y);
    Vec2F GetThumbTopLeft() const;

    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_horizontal = true;
    RefCounterPtr<impl::TButtonAnimation> m_thumb;
    RefCounterPtr<impl::TControlMask> m_thumbMask;
    bool m_dragging = false;
    float m_dragStartValue = 0.0f;
    Vec2F m_dragStartPoint{0.0f, 0.0f};
};

} // namespace vux
