#pragma once
// The C library allocator's settings for the program's process: kept memory on huge pages for the large picture
// buffers that loading makes and frees by the hundred.

#include <cstddef>
#include <vector>

namespace vux {

// Blocks up to this size come from the allocator's heap, not from maps of their own that the kernel clears page by
// page at every use.
inline constexpr std::size_t AllocatorMapThreshold = std::size_t{32} << 20;
// Free memory at the heap's top beyond which the heap is trimmed (given back down to the growth pad).
inline constexpr std::size_t AllocatorKeptTop = std::size_t{128} << 20;
// What the heap grows by beyond each request, and what a trim leaves free at its top: the first growth, made at once
// and backed by huge pages, stays with the process (resident only where pictures have filled it).
inline constexpr std::size_t AllocatorHeapGrowth = std::size_t{256} << 20;

enum class AllocatorSetting {
    MapThreshold, // "glibc.malloc.mmap_threshold"
    KeptTop,      // "glibc.malloc.trim_threshold"
    HeapGrowth,   // "glibc.malloc.top_pad"
    HugePages,    // "glibc.malloc.hugetlb"
};

// The program's settings that a "GLIBC_TUNABLES" value (null when unset) leaves to it: those it does not name. The
// caller's own choices stay theirs.
std::vector<AllocatorSetting> SettingsLeftToProgram(const char* tunables);

// Sets the settings the environment's "GLIBC_TUNABLES" leaves to the program, for the whole process; called first
// in main, before loading allocates. With the GNU C library only (elsewhere nothing is done).
void ApplyAllocatorSettings();

} // namespace vux
