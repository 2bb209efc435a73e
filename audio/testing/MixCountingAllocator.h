#pragma once
// Counting the allocations a thread makes, to show that steady-state mixing allocates nothing

#include <cstddef>

namespace Kest::test {

// Counts the global operator new calls made by this thread while counting is on.
void StartCountingAllocations();
std::size_t StopCountingAllocations();

} // namespace Kest::test
