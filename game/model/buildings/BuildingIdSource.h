#pragma once
// Where new buildings take their ids: the platform's GUID factory, unless a
// test installs a deterministic one.

#include "core/Guid.h"

namespace CityCore {

// Null restores the platform's factory. The caller keeps the factory alive
// while it is installed.
void SetBuildingIdFactory(vux::GuidFactory* factory);
vux::Guid NewBuildingId();

} // namespace CityCore
