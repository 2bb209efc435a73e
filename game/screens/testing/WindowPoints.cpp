// Window pixels of world points and of layout objects.
#include "game/screens/testing/WindowPoints.h"

#include <cmath>
#include <stdexcept>

#include "display/context/GameContext.h"
#include "display/graphics/Graphic.h"
#include "display/window/Window.h"
#include "screens/tobjects/TObject.h"

namespace Tidewell::test {

// Maps each axis linearly from the mapping's world rectangle onto its screen rectangle, then
// rounds. For example, world x 0..100 onto screen 0..800 takes x = 12.5 to 0 + 12.5 * 800 / 100 =
// 100.
vux::MousePoint WorldToWindow(float x, float y, const vux::ProjectionMapping& mapping) {
    const vux::RectF& w = mapping.World;
    const vux::RectF& s = mapping.Screen;
    const double px = s.left + (x - w.left) * (s.right - s.left) / (w.right - w.left);
    const double py = s.top + (y - w.top) * (s.bottom - s.top) / (w.bottom - w.top);
    // std::lround rounds halves away from zero, so 100.5 becomes 101 and -0.5 becomes -1.
    return vux::MousePoint{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

vux::MousePoint CentreOf(vux::TObject& object, vux::GameContext& context) {
    vux::RefCounterPtr<vux::Graphic> graphic;
    object.GetGraphic(graphic);
    // Without a graphic there is no rectangle to take a centre from, so the test stops here rather
    // than clicking some other point.
    if (!graphic) throw std::runtime_error("the object draws no picture");
    vux::RectF rect;
    graphic->GetRect(rect, true);
    // The midpoint is mapped through the context's own world projection.
    return WorldToWindow((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f,
                         vux::WorldProjection::GetMapping(context.GetWindow(), *context.GetWorldProjection()));
}

} // namespace Tidewell::test
