#pragma once
// Moving the window's mouse to points given in world coordinates of the context's world projection.

#include <cmath>

#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"

namespace vux::test {

// The client pixel nearest to a world point.
inline MousePoint WorldToWindow(GameContext& context, float x, float y) {
    const ProjectionMapping mapping = WorldProjection::GetMapping(context.GetWindow(), *context.GetWorldProjection());
    const auto along = [](float v, float w0, float w1, float s0, float s1) {
        return static_cast<int>(std::lround(s0 + (v - w0) / (w1 - w0) * (s1 - s0)));
    };
    return {along(x, mapping.World.left, mapping.World.right, mapping.Screen.left, mapping.Screen.right),
            along(y, mapping.World.top, mapping.World.bottom, mapping.Screen.top, mapping.Screen.bottom)};
}

// Enters the window first (at a corner; the move follows) when the mouse is outside.
inline void MoveMouseTo(GameContext& context, float x, float y) {
    MouseInput& mouse = context.GetWindow().GetMouseInput();
    const MousePoint point = WorldToWindow(context, x, y);
    if (!mouse.Inside) {
        const bool buttons[MouseButtonCount] = {};
        mouse.OnEnter(buttons, 0, 0);
    }
    mouse.OnMove(point.X, point.Y);
}

} // namespace vux::test
