#pragma once
// One image load through the image loader in a forked child process whose memory is bounded, with what the load
// took: for the memory suite and for the JPEG 2000 fuzz target's bound.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vux {
class Image;
}

namespace vux::test {

struct ChildImageLoad {
    // The load's failure message, or "no error"; empty when the child ended before it reported.
    std::string message;
    // How far the memory the child asked for (its address space; under AddressSanitizer, the heap it was handed)
    // and its resident memory rose at their peaks above what it held when it began the load; -1 when the child did
    // not report.
    long long peakRise = -1;
    long long residentRise = -1;
    // "exit 0" for a child that ended normally.
    std::string ending;
};

// The exit status of a child under AddressSanitizer whose heap went past its room.
inline constexpr int kChildPastItsMemory = 121;

// Loads `bytes` under `name` in a child process whose memory may grow by `room` bytes at most: its address space,
// or under AddressSanitizer (whose shadow memory takes more address space than any bound) its heap, the child
// ending with kChildPastItsMemory at the allocation that passes the room. `inspect`, when given, sees the decoded
// picture in the child (after the peaks are taken); it reports a fault by ending the child.
ChildImageLoad LoadImageInChild(const std::wstring& name, const std::vector<std::uint8_t>& bytes, long long room,
                                const std::function<void(Image&)>& inspect = {});

// Whether LoadImageInChild bounds what it says: not under ThreadSanitizer, nor under valgrind, which keeps the
// program's memory in its own.
bool ChildMemoryCanBeBounded();

} // namespace vux::test
