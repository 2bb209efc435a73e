#pragma once
// Where a part of the city finds the ground map; asked on each use, since the
// running game may have none yet or replace it.

#include "core/RefCounter.h"

namespace CityCore {

class GroundMap;

class GroundMapSource {
public:
    virtual ~GroundMapSource() = default;
    virtual const vux::RefCounterPtr<GroundMap>& GetGroundMap() const = 0;
};

} // namespace CityCore
