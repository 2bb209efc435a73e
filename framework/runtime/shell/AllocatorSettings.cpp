// The C library allocator's settings, set in the process itself, and the heap's huge pages.
#include "runtime/shell/AllocatorSettings.h"

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace vux {

#if defined(__GLIBC__) && defined(__linux__)
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Grows the heap by the growth pad at once (one block below the map threshold, larger than the little heap of a
// starting program, asks for it and goes back) and advises the kernel to
// back the whole of it with huge pages: one fault and one clearing for every 2 MiB the pictures fill, not 512.
void AdviseHugePagesForHeap() {
    const auto start = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    void* block = std::malloc(AllocatorMapThreshold / 2);
    std::free(block);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (block == nullptr || end <= first) return;
    (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace
#endif

void ApplyAllocatorSettings() {
#if defined(__GLIBC__) && defined(__linux__)
    // A fixed threshold also ends the allocator's own raising of it after each large free.
    (void)::mallopt(M_MMAP_THRESHOLD, static_cast<int>(AllocatorMapThreshold));
    (void)::mallopt(M_TRIM_THRESHOLD, static_cast<int>(AllocatorKeptTop));
    (void)::mallopt(M_TOP_PAD, static_cast<int>(AllocatorHeapGrowth));
    AdviseHugePagesForHeap();
#endif
}

} // namespace vux
