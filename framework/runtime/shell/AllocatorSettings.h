#pragma once
// The C library allocator's settings for the program's process: kept memory for the large picture buffers that
// loading makes and frees by the hundred.

#include <cstddef>

namespace vux {

// Blocks up to this size come from the allocator's heap, not from maps of their own that the kernel clears page by
// page at every use.
inline constexpr std::size_t AllocatorMapThreshold = std::size_t{32} << 20;
// Freed memory at the heap's top that stays with the process.
inline constexpr std::size_t AllocatorKeptTop = std::size_t{128} << 20;
// What the heap grows by beyond each request; the first growth, made at once, is backed by huge pages.
inline constexpr std::size_t AllocatorHeapGrowth = std::size_t{256} << 20;

// Sets the settings above for the whole process; called first in main, before loading allocates. With the GNU C
// library only (elsewhere nothing is done); the caller's "GLIBC_TUNABLES" for the same settings are overridden.
void ApplyAllocatorSettings();

} // namespace vux
