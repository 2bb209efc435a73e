#pragma once
// vux::impl::ScreenShade: the darkening drawn over a screen behind a modal screen.

#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "screens/core/Screen.h"
#include "screens/core/ScreenEventSink.h"

namespace vux::impl {

class ScreenShade : public Screen, public ScreenEventSink {
public:
    // Reads "framework/PauseShade" ("Transparency", "ShowDuration",
    // "RemoveDuration"); a missing or broken resource keeps the defaults.
    ScreenShade(GameContext& context, Screen* shaded);
    ~ScreenShade() override;

    void Reload(LoadProgress) override {}
    void Update() override {}
    void PreDraw() override {}
    // Black over the visible world at alpha × the current global alpha.
    void Draw() override;

    // A colour fade of the shaded screen makes the shade step aside; a
    // closing fade to black starts from the shade's darkness.
    void TransitionBegan(Screen* screen, RefCounterPtr<ScreenTransition> transition) override;

    float GetAlpha() const { return m_alpha; }
    float GetLastDarkness() const { return m_lastDarkness; }
    bool IsSteppedAside() const { return m_steppedAside; }

private:
    float m_alpha = 0.5f;
    RefCounterPtr<Screen> m_shaded;
    RefCounterPtr<PrimitiveRenderer> m_quad;
    RenderState m_state;
    float m_lastDarkness = 0.0f;
    bool m_steppedAside = false;
};

} // namespace vux::impl
