// Global operator new and delete that count this thread's allocations while asked to
#include "testing/MixCountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
// Both flags are thread_local, so allocations made by other threads never reach this thread's
// count.
thread_local bool tCounting = false;
thread_local std::size_t tCount = 0;

// Every global new and new[] passes through here; the count rises only while counting is on, and a
// zero-byte request still takes one byte, so it gets a distinct pointer.
void* Allocate(std::size_t size) {
    if (tCounting) ++tCount;
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Kest::test {

// The count is reset before counting is switched on, so each measurement starts from zero rather
// than adding to an earlier one.
void StartCountingAllocations() {
    tCount = 0;
    tCounting = true;
}

std::size_t StopCountingAllocations() {
    tCounting = false;
    return tCount;
}

} // namespace Kest::test
