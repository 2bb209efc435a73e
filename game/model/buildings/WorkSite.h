#pragma once
// What the character's tasks see of their target. Tasks on the same target
// report the same work site; the actor compares work sites by identity.

#include "core/Rect.h"
#include "model/base/ValueTypes.h"

namespace CityCore {

class WorkSite {
public:
    virtual ~WorkSite() = default;
    // Cells covered by the target; right and bottom exclusive.
    virtual vux::RectI GetFootprint() const = 0;
    virtual FloatPair GetMapPoint() const = 0;
    // The 1-based place of a task on this target in the actor's queue.
    virtual void SetQueueNumber(int number) = 0;
};

} // namespace CityCore
