// vux::Viewport and the scale-mode names.

#include "display/image/Viewport.h"

#include "display/image/WorldProjection.h"

namespace vux {

WorldScaleMode ParseWorldScaleMode(std::wstring_view text) {
    if (text == L"stripes") return WorldScaleStripes;
    if (text == L"cut") return WorldScaleCut;
    if (text == L"window") return WorldScaleWindow;
    if (text == L"expand") return WorldScaleExpand;
    return WorldScaleStretch;
}

// Switches to parent placement before notifying, so WorldProjection listeners recompute from
// ParentRect instead of RelativeRect. ScaleMode and RelativeRect are left untouched.
void Viewport::Set(const RectF& rect, WorldProjection* parentProjection) {
    Relative = false;
    ParentProjection = parentProjection;
    ParentRect = rect;
    FireEvent(&ViewportEventSink::ViewportChanged, *this);
}

} // namespace vux
