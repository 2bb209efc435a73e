// The screen shade: its settings, its fades, drawing, and stepping aside for the shaded screen's colour fades.
#include "screens/core/ScreenShade.h"

#include <cstring>

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/render/GraphicFactory.h"
#include "display/render/RenderTarget.h"
#include "display/render/Renderer.h"
#include "screens/core/ScreenTransitions.h"

namespace vux::impl {

ScreenShade::ScreenShade(GameContext& context, Screen* shaded) : Screen(context), m_shaded(shaded) {
    context.GetRenderer()->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, m_quad);
    m_state.Color = Color(0, 0, 0, 255);
    float showDuration = 0.5f;
    float removeDuration = 0.5f;
    try {
        RefCounterPtr<SettingsNode> node;
        if (TryLoadSettingsNode(L"framework/PauseShade", node) && node) {
            m_alpha = 1.0f - ReadSettingValue<float>(*node, L"Transparency", 1.0f - m_alpha);
            showDuration = ReadSettingValue<float>(*node, L"ShowDuration", showDuration);
            removeDuration = ReadSettingValue<float>(*node, L"RemoveDuration", removeDuration);
        }
    } catch (const std::exception&) {
        // A broken settings file leaves the defaults.
    }
    ScreenTransitionInfo& opening = GetTransitionInfo(0);
    opening.Type = TransitionFade;
    opening.Duration = showDuration;
    ScreenTransitionInfo& closing = GetTransitionInfo(1);
    closing.Type = TransitionFade;
    closing.Duration = removeDuration;
    if (m_shaded) m_shaded->GetEventSource().AddEventSink(this);
}

ScreenShade::~ScreenShade() {
    if (m_shaded) m_shaded->GetEventSource().RemoveEventSink(this);
}

void ScreenShade::Draw() {
    Screen::Draw();
    if (m_steppedAside) return;
    Renderer& renderer = *GetContext().GetRenderer();
    const float global = renderer.SetGlobalAlpha(1.0f);
    const float a = m_alpha * global;
    m_lastDarkness = a;
    if (a != 0.0f && m_quad) {
        renderer.SetGlobalAlpha(a);
        int width = 0;
        int height = 0;
        renderer.GetRenderTarget()->GetSize(width, height);
        // The whole render target, strips beside a letter-boxed picture included: the map behind a popup fills the
        // window, and the default projection's world is the window itself.
        const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(nullptr);
        RectF world;
        RectF screen;
        renderer.GetWorldProjection().GetRects(width, height, world, screen);
        const float corners[4][3] = {{world.left, world.top, 0.0f},
                                     {world.right, world.top, 0.0f},
                                     {world.right, world.bottom, 0.0f},
                                     {world.left, world.bottom, 0.0f}};
        if (void* vertices = m_quad->LockVertices(0, 4, false)) {
            std::memcpy(vertices, corners, sizeof corners);
            m_quad->UnlockVertices();
            m_quad->DrawQuads(0, 4, m_state);
        }
        renderer.SetWorldProjection(previous.Get());
    }
    renderer.SetGlobalAlpha(global);
}

void ScreenShade::TransitionBegan(Screen*, RefCounterPtr<ScreenTransition> transition) {
    auto* fade = dynamic_cast<ScreenTransitionColorFade*>(transition.Get());
    if (fade == nullptr) return;
    if (fade->GetColor() == Color(0, 0, 0, 255) && !fade->IsOpening())
        // The fade covers this much at its start: exactly the shade's darkness, so nothing flashes.
        fade->SetCoverAtProgressOne(m_lastDarkness);
    m_steppedAside = true;
}

} // namespace vux::impl
