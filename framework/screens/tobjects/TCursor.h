#pragma once
// vux::TCursor: one cursor of the cursor layout, an animated image with a click point and a click effect.

#include <vector>

#include "display/window/MouseInputEventSink.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class MouseInput;
class TParticleEmitter;
class TSpriteAni;

class TCursor : public TObject, public MouseInputEventSink {
public:
    // Listens to the window's mouse itself, so presses count on every screen.
    TCursor(Screen* owner, SettingsNode* layoutNode);
    // Leaves the window's mouse: a reload or shut-down must not leave it calling a dead cursor.
    ~TCursor() override;

    void Reload() override {}
    TObject* Clone() override { return new TCursor(GetOwner(), GetLayoutNode()); }
    // Follows the mouse; finished click effects go.
    void Update() override;
    // The effects, then the image over them.
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out.Reset(); }

    // Any button starts a copy of the click effect.
    void ButtonDown(MouseInput& input, const MouseButtonEvent& event) override;

    TSpriteAni& GetImage() const { return *m_image; }
    const std::vector<RefCounterPtr<TParticleEmitter>>& GetRunningEffects() const { return m_effects; }

    static void RegisterType();

private:
    RefCounterPtr<TSpriteAni> m_image;
    RefCounterPtr<TParticleEmitter> m_template;
    std::vector<RefCounterPtr<TParticleEmitter>> m_effects;
    MouseInput* m_mouse = nullptr;
};

} // namespace vux
