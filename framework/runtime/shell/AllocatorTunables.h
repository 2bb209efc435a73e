#pragma once
// The C library allocator's settings for the program's process: huge pages and kept memory for the large picture
// buffers that loading makes and frees by the hundred.

#include <string>

namespace vux {

// The allocator settings the program runs with, in the form of the GNU C library's "GLIBC_TUNABLES".
inline constexpr const char* ProgramAllocatorTunables =
    "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=134217728";

// The value "GLIBC_TUNABLES" must take for the program's settings, given its present value (null when unset):
// the present settings first, then each of the program's that names an allocator setting not given yet. Empty when
// nothing is to be added, also when the present value already chooses how huge pages are used.
std::string CompleteAllocatorTunables(const char* present);

// Started without the settings, the process starts its own program again with them ("/proc/self/exe", the same
// arguments and environment besides); this returns only when they are in place, or when the C library is not GNU's
// or the new start fails (the program then runs as it is).
void RestartWithAllocatorTunables(char** argv);

} // namespace vux
