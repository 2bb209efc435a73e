// What image loads take and what happens when memory runs out, each load in a child process of its own with its
// address space bounded: the hostile JPEG 2000 codestreams are refused before OpenJPEG allocates for them, and an
// allocation that fails inside a load is that load's failure. A program of its own that the memcheck run of
// scripts/test runs natively: valgrind cannot hand an allocation failure to the program, and the sanitizers reserve
// far more address space than any limit here.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "core/testing/MessageOf.h"
#include "display/testing/HostileJpeg2000.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/ImageLoadInChild.h"

namespace vux {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr long long kMegabyte = 1024 * 1024;

// "+12 MB", or "unknown" for a child that did not report.
std::string Megabytes(long long bytes) {
    return bytes < 0 ? "unknown" : "+" + std::to_string((bytes + kMegabyte / 2) / kMegabyte) + " MB";
}

// Each hostile file through the image loader in a child whose address space can grow by 4 GB, and by half a
// gigabyte: the load fails with its reason, the child goes on, and neither its address space nor its resident
// memory rises by more than a few megabytes. Unchecked, OpenJPEG takes 2.3 GB for the first precinct file and
// ends the program on std::bad_alloc for the same at 4096 x 4096; it copies the transform records' file into a
// gigabyte and, under the smaller bound, ends the program on a double free after the allocation that fails. The
// tile-part files take the same 2.3 GB as the first precinct file when the check stops where the decoder reads on.
TEST(ImageMemoryTest, HostileJpeg2000FilesAreRefusedWithinAnAddressSpaceLimit) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than any bound";
    for (const test::HostileJpeg2000& file : test::HostileJpeg2000Files()) {
        for (const long long room : {4096 * kMegabyte, 512 * kMegabyte}) {
            SCOPED_TRACE(test::Narrow(file.name) + ": " + file.declares + ", room " + std::to_string(room / kMegabyte) +
                         " MB");
            const test::ChildImageLoad load = test::LoadImageInChild(file.name, file.bytes, room);
            EXPECT_EQ(load.ending, "exit 0");
            EXPECT_EQ(load.message, file.message);
            EXPECT_GE(load.peakRise, 0);
            EXPECT_LT(load.peakRise, 16 * kMegabyte);
            EXPECT_GE(load.residentRise, 0);
            EXPECT_LT(load.residentRise, 16 * kMegabyte);
            std::cout << test::Narrow(file.name) << " (" << file.bytes.size() << " bytes; " << file.declares
                      << "), room " << room / kMegabyte << " MB: " << load.ending << ", peak address space "
                      << Megabytes(load.peakRise) << ", peak resident " << Megabytes(load.residentRise) << "; "
                      << load.message << '\n';
        }
    }
}

// A picture the limits admit whose decoding needs more than the process may take: OpenJPEG's planes fit, the
// picture made from them may not. Tried with a few bounds around that point: every load ends with a message
// naming the file or with the picture, the child always goes on, and at least one bound runs out of memory in the
// loader's own allocations (std::bad_alloc), which is the load's failure.
TEST(ImageMemoryTest, AnAllocationFailureInsideALoadIsTheLoadsFailure) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator ends the program when an allocation fails";
    // 2048 x 2048 RGB: OpenJPEG's planes take 48 MB, the picture 12 MB more.
    const auto bytes = test::MakeEmptyJpeg2000Codestream(2048, 2048, 3);
    const std::string outOfMemory = "Failed to load image \"m/rgb.j2k\". Reason: not enough memory to decode it.";
    int outOfMemoryLoads = 0;
    for (long long room = 44; room <= 68; room += 4) {
        SCOPED_TRACE(std::to_string(room) + " MB");
        const test::ChildImageLoad load = test::LoadImageInChild(L"m/rgb.j2k", bytes, room * kMegabyte);
        EXPECT_EQ(load.ending, "exit 0");
        if (load.ending != "exit 0") continue;
        if (load.message == outOfMemory) {
            ++outOfMemoryLoads;
        } else if (load.message != "no error") {
            EXPECT_EQ(load.message.rfind("Failed to load image data \"m/rgb.j2k\".", 0), 0u) << load.message;
        }
    }
    EXPECT_GT(outOfMemoryLoads, 0);
}

} // namespace
} // namespace vux
