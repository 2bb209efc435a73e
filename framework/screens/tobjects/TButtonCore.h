#pragma once
// vux::impl::TButtonCore: a button's state machine over mouse events and flags, with its picture and hit mask.

#include "core/EventSource.h"
#include "display/graphics/Graphic.h"
#include "display/window/MouseInputEventSink.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/tobjects/TButtonAnimation.h"
#include "screens/tobjects/TControlMask.h"
#include "screens/tobjects/TTavoSound.h"

namespace vux {
class Screen;
class SettingsNode;
class TObject;
class MouseInputEventRelay;
} // namespace vux

namespace vux::impl {

class TButtonCore;

class TButtonCoreEventSink {
public:
    virtual ~TButtonCoreEventSink() = default;
    virtual void StateChanged(TButtonCore* core, int state) {
        (void)core;
        (void)state;
    }
    virtual void Click(TButtonCore* core, int mouseButton) {
        (void)core;
        (void)mouseButton;
    }
};

class TButtonCore : public Graphic,
                    public EventSourceT<TButtonCoreEventSink>,
                    public MouseInputEventSink,
                    public ScreenEventSink {
public:
    // Listens to the owner screen's events and to `mouseSource` (the
    // button's own relay, so only while the button is interactive).
    TButtonCore(Screen* owner, TObject* button, MouseInputEventRelay* mouseSource,
                const RefCounterPtr<TButtonTheme>& theme, const RefCounterPtr<TControlMask>& mask);
    ~TButtonCore() override;

    DrawStamp& GetDrawStamp() override { return m_animation->GetDrawStamp(); }
    const GraphicPlacement& GetPlacement() const override { return m_animation->GetPlacement(); }
    GraphicPlacement& GetPlacement() override { return m_animation->GetPlacement(); }
    void GetRect(RectF& rect, bool resolved) override { m_animation->GetRect(rect, resolved); }

    // Vanishing > Grayed > under the mouse (pressed while the left button
    // is down) > Depressed > Highlighted > Normal.
    int ComputeState(const DrawStamp& mouseOverStamp);
    void SetState(int state);
    // Recomputes the state from a mouse-over query at the last mouse position.
    void UpdateState();
    // A point in client-area pixels, through the owner's world mapping and the mask.
    bool HitTest(int x, int y);
    void Update();
    void Draw() { m_animation->Draw(); }
    // The two sounds from the child elements "SoundMouseover" and "SoundPressed" (any layer), when present.
    void LoadSounds(const SettingsNode& layoutNode);
    // Draws the sounds that are present (after the picture, as buttons and check boxes do).
    void DrawSounds();

    void ButtonDown(MouseInput& input, const MouseButtonEvent& event) override;
    void ButtonUp(MouseInput& input, const MouseButtonEvent& event) override;
    void Move(MouseInput& input, const MouseOverInfo& info) override;
    void Leave(MouseInput& input) override;
    void MouseOverQuery(MouseInput& input, MouseOverInfo& info) override;
    void Hidden(Screen* screen) override;
    void Deactivated(Screen* screen) override;

    void SetTheme(const RefCounterPtr<TButtonTheme>& theme) { m_animation->SetTheme(theme); }
    void SetMask(const RefCounterPtr<TControlMask>& mask) { m_mask = mask; }

    TButtonAnimation& GetAnimation() const { return *m_animation; }
    TControlMask& GetMask() const { return *m_mask; }
    int GetState() const { return m_animation->GetState(); }

    bool Grayed = false;
    bool Depressed = false;
    // One way: a vanished button never clicks again.
    bool Vanishing = false;
    bool Highlighted = false;
    // Optional: started on mouse-over and on a press over the button.
    RefCounterPtr<TTavoSound> MouseOverSound;
    RefCounterPtr<TTavoSound> PressedSound;

private:
    // The state without the mouse.
    void RestState();

    Screen* m_owner;
    TObject* m_button;
    MouseInputEventRelay* m_mouseSource;
    RefCounterPtr<TButtonAnimation> m_animation;
    RefCounterPtr<TControlMask> m_mask;
};

} // namespace vux::impl
