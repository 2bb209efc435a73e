// vux::Graphic: stamping and the movement step.

#include "display/graphics/Graphic.h"

#include "display/render/Renderer.h"

namespace vux {

void Graphic::StampDraw(Renderer& renderer) { GetDrawStamp() = renderer.StampDraw(); }

void MoveGraphicPosition(Graphic& graphic, float dx, float dy, float factor) {
    Vec2F& position = graphic.GetPlacement().Position;
    position.x += dx * factor;
    position.y += dy * factor;
}

} // namespace vux
