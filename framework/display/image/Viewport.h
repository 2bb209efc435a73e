#pragma once
// vux::Viewport: where a world view lands on the render target, and how
// aspect ratios are reconciled.

#include <cstdint>
#include <string_view>

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/WorldProjectionEventSinks.h"

namespace vux {

enum WorldScaleMode : std::int32_t {
    WorldScaleStretch = 0, // the view fills the screen rectangle
    WorldScaleStripes = 1, // the screen rectangle shrinks to the view's ratio
    WorldScaleCut = 2,     // the view shrinks to the screen rectangle's ratio
    WorldScaleWindow = 3,  // one world unit per pixel when close to the view's size, else cut
    WorldScaleExpand = 4,  // the view grows to the screen rectangle's ratio: more world shows beside it
};

// "stripes", "cut", "window", "expand" (exact, case-sensitive); anything else stretches.
WorldScaleMode ParseWorldScaleMode(std::wstring_view text);

class Viewport : public virtual RefCounter, public EventSourceT<ViewportEventSink> {
public:
    Viewport() = default;

    // Places the viewport at `rect` in the world of `parentProjection`; notifies.
    void Set(const RectF& rect, WorldProjection* parentProjection);

    // Written directly by the application context; takes effect at the next
    // notification or size change.
    WorldScaleMode ScaleMode = WorldScaleStretch;
    // true: RelativeRect in fractions of the target; false: ParentRect in
    // ParentProjection's world.
    bool Relative = true;
    RectF RelativeRect{0.0f, 0.0f, 1.0f, 1.0f};
    RefCounterPtr<WorldProjection> ParentProjection;
    RectF ParentRect;
};

} // namespace vux
