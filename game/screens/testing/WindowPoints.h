#pragma once
// Window pixels of world points and of layout objects, for tests that click as a person does.

#include "display/image/WorldProjection.h"
#include "display/window/MouseOverInfo.h"

namespace vux {
class GameContext;
class TObject;
} // namespace vux

namespace Tidewell::test {

// The window pixel nearest to a world point (the inverse of ScreenToWorld).
vux::MousePoint WorldToWindow(float x, float y, const vux::ProjectionMapping& mapping);
// The window pixel at the centre of the object's picture, drawn on the context's world projection.
vux::MousePoint CentreOf(vux::TObject& object, vux::GameContext& context);

} // namespace Tidewell::test
