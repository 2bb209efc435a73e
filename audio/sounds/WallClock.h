#pragma once
// A wrapping 32-bit millisecond wall clock for repeaters, unaffected by a paused output

#include <cstdint>
#include <functional>

namespace Kest {

// Milliseconds of a steady clock as an unsigned 32-bit count that wraps like
// the system millisecond timer; repeaters measure their intervals on it, so
// a paused output does not hold them.
std::uint32_t GetWallClockMilliseconds();

// Replaces the clock (tests step it by hand); an empty function restores it.
void SetWallClockSource(std::function<std::uint32_t()> source);

} // namespace Kest
