// vux::FillRect: one quad of position-only vertices drawn with the fill colour.

#include "screens/tobjects/FillRect.h"

#include <cstring>

#include "display/render/Renderer.h"

namespace vux {

FillRect::FillRect(Renderer* renderer, float width, float height, const Color& color)
    : m_renderer(renderer), m_width(width), m_height(height) {
    // The fill colour lives in the render state passed to every draw.
    InitRenderState(1, m_state);
    m_state.Color = color;
    // The primitive renderer takes position-only vertices, matching the three floats per corner
    // that Draw writes.
    m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, m_quad);
}

void FillRect::GetRect(RectF& rect, bool resolved) { rect = GetPlacement().GetRect(m_width, m_height, resolved); }

void FillRect::Draw() {
    StampDraw(*m_renderer);
    RectF r;
    GetRect(r, true);
    // The corners go bottom-left, top-left, top-right, bottom-right, in the resolved rectangle.
    float vertices[4][3] = {
        {r.left, r.bottom, 0.0f}, {r.left, r.top, 0.0f}, {r.right, r.top, 0.0f}, {r.right, r.bottom, 0.0f}};
    m_quad->PrepareVertices(vertices, 4, ColorOrderRGBA);
    void* store = m_quad->LockVertices(0, 4, false);
    // If the vertex store cannot be locked, nothing is drawn this frame.
    if (!store) return;
    std::memcpy(store, vertices, sizeof vertices);
    m_quad->UnlockVertices();
    m_quad->DrawQuads(0, 4, m_state);
}

} // namespace vux
