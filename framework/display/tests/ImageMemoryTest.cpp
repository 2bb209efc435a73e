// What image loads take and what happens when memory runs out, each load in a child process of its own with its
// address space bounded: the hostile JPEG 2000 codestreams are refused before OpenJPEG allocates for them, and an
// allocation that fails inside a load is that load's failure. A program of its own that the memcheck run of
// scripts/test runs natively: valgrind cannot hand an allocation failure to the program, and the sanitizers reserve
// far more address space than any limit here.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "display/testing/HostileJpeg2000.h"
#include "display/testing/ImageFixtures.h"
#include "testing/ChildRun.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr long long kMegabyte = 1024 * 1024;

// The process's address space and resident memory now, in bytes.
struct MemoryNow {
    long long addressSpace = 0;
    long long resident = 0;
};

MemoryNow ReadMemoryNow() {
    MemoryNow now;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    const long long page = ::sysconf(_SC_PAGESIZE);
    now.addressSpace = pages * page;
    now.resident = resident * page;
    return now;
}

// One load in a child process whose address space may grow by `room` bytes at most.
struct ChildLoad {
    // The load's failure message, or "no error"; empty when the child ended before it reported.
    std::string message;
    // How far the child's resident memory rose above what it held when it began the load.
    long long riseBytes = -1;
    // "exit 0" for a child that ended normally.
    std::string ending;
};

ChildLoad LoadInChild(const std::wstring& name, const std::vector<std::uint8_t>& bytes, long long room) {
    bayvane::test::TempFolder folder;
    const std::string report = folder.Path("report.txt").string();
    ChildLoad load;
    const int status = bayvane::test::RunInChild([&] {
        test::FakeInputStream stream(name, bytes);
        Image image;
        const MemoryNow start = ReadMemoryNow();
        const auto limit = static_cast<rlim_t>(start.addressSpace + room);
        const rlimit bound{limit, limit};
        std::ofstream out(report);
        if (::setrlimit(RLIMIT_AS, &bound) != 0) {
            out << "the address space could not be bounded\n-1\n";
            return;
        }
        const std::string message = test::MessageOf([&] { ImageLoader::Instance().Load(stream, image); });
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        out << message << '\n' << static_cast<long long>(usage.ru_maxrss) * 1024 - start.resident << '\n';
    });
    load.ending = bayvane::test::DescribeWaitStatus(status);
    std::ifstream in(report);
    std::getline(in, load.message);
    in >> load.riseBytes;
    return load;
}

// Half a gigabyte over what the process holds: every picture the limits admit decodes within it.
constexpr long long kLoadRoom = 512 * kMegabyte;

// Each hostile file in a child whose address space can grow by half a gigabyte: the load fails with its reason,
// the child goes on, and its resident memory rises by a few megabytes at most. Before the limits, the first
// precinct file took 2.3 GB, and the same at 4096 x 4096 ended the program on std::bad_alloc.
TEST(ImageMemoryTest, HostileJpeg2000FilesAreRefusedWithinAnAddressSpaceLimit) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than any bound";
    for (const test::HostileJpeg2000& file : test::HostileJpeg2000Files()) {
        SCOPED_TRACE(test::Narrow(file.name) + ": " + file.declares);
        const ChildLoad load = LoadInChild(file.name, file.bytes, kLoadRoom);
        EXPECT_EQ(load.ending, "exit 0");
        EXPECT_EQ(load.message, file.message);
        EXPECT_GE(load.riseBytes, 0);
        EXPECT_LT(load.riseBytes, 16 * kMegabyte);
        std::cout << test::Narrow(file.name) << " (" << file.bytes.size() << " bytes; " << file.declares
                  << "): resident memory rose by " << (load.riseBytes + kMegabyte / 2) / kMegabyte << " MB; "
                  << load.message << '\n';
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
        const ChildLoad load = LoadInChild(L"m/rgb.j2k", bytes, room * kMegabyte);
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
