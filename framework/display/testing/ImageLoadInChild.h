#pragma once
// One image load through the image loader in a forked child process whose address space is bounded, with what the
// load took: for the memory suite and for the JPEG 2000 fuzz target's bound.

#include <cstdint>
#include <string>
#include <vector>

namespace vux::test {

struct ChildImageLoad {
    // The load's failure message, or "no error"; empty when the child ended before it reported.
    std::string message;
    // How far the child's address space (its peak) and its resident memory (its peak) rose above what it held when
    // it began the load; -1 when the child did not report.
    long long addressSpaceRise = -1;
    long long residentRise = -1;
    // "exit 0" for a child that ended normally.
    std::string ending;
};

// Loads `bytes` under `name` in a child process whose address space may grow by `room` bytes at most.
ChildImageLoad LoadImageInChild(const std::wstring& name, const std::vector<std::uint8_t>& bytes, long long room);

// Whether an address-space bound means here what it says: not under the sanitizers, whose shadow memory takes
// more address space than any bound and whose allocator ends the program when an allocation fails, and not under
// valgrind, which keeps the program's memory in its own.
bool AddressSpaceCanBeBounded();

} // namespace vux::test
