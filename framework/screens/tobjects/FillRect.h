#pragma once
// vux::FillRect: a rectangle filled with one colour, the background of panels and texts.

#include "core/Color.h"
#include "display/graphics/Graphic.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"

namespace vux {

class Renderer;

class FillRect : public Graphic {
public:
    // The renderer is not counted: it outlives every graphic.
    FillRect(Renderer* renderer, float width, float height, const Color& color);

    void GetRect(RectF& rect, bool resolved) override;
    void Draw();

    void SetSize(float width, float height) {
        m_width = width;
        m_height = height;
    }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    const Color& GetColor() const { return m_state.Color; }
    PrimitiveRenderer& GetPrimitiveRenderer() const { return *m_quad; }

private:
    Renderer* m_renderer;
    float m_width;
    float m_height;
    RenderState m_state;
    RefCounterPtr<PrimitiveRenderer> m_quad;
};

} // namespace vux
