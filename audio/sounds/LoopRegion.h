#pragma once
// Where a timeline position lies in a resource region that loops over [loopStart, loopEnd)

#include <cstdint>

namespace Kest {

// Where timeline position p (frames from the region start) lies in a resource
// whose region starts at `start` and loops over [loopStart, loopEnd). Past the
// loop end it wraps into the loop; an empty or inverted loop, or an open
// loop end (all ones), does not wrap.
std::uint32_t MapToResource(std::uint32_t p, std::uint32_t start, std::uint32_t loopStart, std::uint32_t loopEnd);

} // namespace Kest
