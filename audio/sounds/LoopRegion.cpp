// Mapping a timeline position into a resource's region, wrapping into its loop
#include "sounds/LoopRegion.h"

#include <algorithm>

namespace Kest {

std::uint32_t MapToResource(std::uint32_t p, std::uint32_t start, std::uint32_t loopStart, std::uint32_t loopEnd) {
    const std::int64_t s = start;
    const std::int64_t position = p;
    const std::int64_t ls = loopStart;
    const std::int64_t le = loopEnd;
    std::int64_t result = s + position;
    // A zero-length loop would divide by zero; an open loop end (all ones) never comes.
    if (loopEnd != 0xFFFFFFFFu && le > ls && position >= le - s) {
        // Wraps to the loop start, so an intro before the loop plays once.
        result = ls + (position + s - le) % (le - ls);
    }
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(result, 0, 0xFFFFFFFFll));
}

} // namespace Kest
