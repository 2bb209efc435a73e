#pragma once
// vux::Graphic: the base of everything drawable, with its draw stamp and placement.

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/graphics/GraphicPlacement.h"
#include "display/window/DrawStamp.h"

namespace vux {

class Renderer;

class Graphic : public virtual RefCounter {
public:
    Graphic() = default;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    // Wrappers of another graphic forward these three to it.
    virtual DrawStamp& GetDrawStamp() { return m_drawStamp; }
    virtual const GraphicPlacement& GetPlacement() const { return m_placement; }
    virtual GraphicPlacement& GetPlacement() { return m_placement; }
    // The rectangle covered when drawn; `resolved` lets the parent's anchors
    // and Translation take part.
    virtual void GetRect(RectF& rect, bool resolved) = 0;

protected:
    // Counts the draw on the renderer and records its counters in the stamp.
    void StampDraw(Renderer& renderer);

private:
    DrawStamp m_drawStamp = DrawStamp::NeverDrawn();
    GraphicPlacement m_placement;
};

// Adds (dx, dy) × factor to the graphic's Position: a velocity times the elapsed time.
void MoveGraphicPosition(Graphic& graphic, float dx, float dy, float factor);

} // namespace vux
