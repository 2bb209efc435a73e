// The allocator settings the program sets at its start: large blocks from the kept heap, the heap on huge pages.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/posix/AllocatorSettings.h"
#include "testing/ChildRun.h"

namespace vux {
namespace {

// The bytes of this process's "[heap]" mappings marked for huge pages ("hg" among their flags in smaps).
std::size_t HeapBytesAdvisedForHugePages() {
    std::ifstream smaps("/proc/self/smaps");
    bool inHeap = false;
    std::size_t kilobytes = 0, advised = 0;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find(" [heap]") != std::string::npos) {
            inHeap = true;
        } else if (inHeap && line.rfind("Size:", 0) == 0) {
            kilobytes = std::stoul(line.substr(5));
        } else if (inHeap && line.rfind("VmFlags:", 0) == 0) {
            if ((line + " ").find(" hg ") != std::string::npos) advised += kilobytes << 10;
            inHeap = false;
        }
    }
    return advised;
}

// What the allocator does with blocks up to the map threshold once the settings are set, written as "name value"
// lines: they come from the heap, which keeps them when freed and hands the same memory to the next block of the
// size; and how much of the heap is marked for huge pages.
void ReportAllocations(const std::filesystem::path& report) {
    ::unsetenv("GLIBC_TUNABLES");
    ApplyAllocatorSettings();
    std::ofstream out(report);
    out << "advised_mib " << (HeapBytesAdvisedForHugePages() >> 20) << "\n";
    const struct {
        const char* name;
        std::size_t bytes;
    } blocks[] = {{"picture", std::size_t{8} << 20}, {"largest", AllocatorMapThreshold - (std::size_t{1} << 20)}};
    for (const auto& block : blocks) {
        const std::size_t mapsBefore = ::mallinfo2().hblks;
        auto* bytes = static_cast<char*>(std::malloc(block.bytes));
        if (bytes == nullptr) std::_Exit(2);
        std::memset(bytes, 1, block.bytes);
        out << block.name << "_maps " << ::mallinfo2().hblks - mapsBefore << "\n";
        const std::size_t heapBefore = ::mallinfo2().arena;
        const auto address = reinterpret_cast<std::uintptr_t>(bytes);
        std::free(bytes);
        out << block.name << "_kept " << (::mallinfo2().arena >= heapBefore) << "\n";
        void* again = std::malloc(block.bytes);
        out << block.name << "_reused " << (reinterpret_cast<std::uintptr_t>(again) == address) << "\n";
        std::free(again);
    }
}

// Runs ReportAllocations in a child (the settings are the whole process's) and returns its figures by name.
std::map<std::string, std::size_t> AllocationsInChild() {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("bayvane-allocator-" + std::to_string(::getpid()) + ".txt");
    struct Remove {
        std::filesystem::path path;
        ~Remove() { std::filesystem::remove(path); }
    } removeReport{report};
    const int status = bayvane::test::RunInChild([&report] { ReportAllocations(report); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child: " << bayvane::test::DescribeWaitStatus(status);
    std::map<std::string, std::size_t> found;
    std::ifstream in(report);
    for (std::string name; in >> name;) in >> found[name];
    return found;
}

TEST(AllocatorSettingsTest, TheCallersOwnTunablesAreNeverOverridden) {
    using enum AllocatorSetting;
    const std::vector<AllocatorSetting> all = {MapThreshold, KeptTop, HeapGrowth, HugePages};
    const struct {
        const char* tunables;
        std::vector<AllocatorSetting> left;
    } cases[] = {
        {nullptr, all},
        {"", all},
        {"glibc.malloc.arena_max=2", all},
        {"glibc.malloc.mmap_threshold=65536", {KeptTop, HeapGrowth, HugePages}},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", {MapThreshold, KeptTop, HeapGrowth}},
        {"glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1:glibc.malloc.trim_threshold=1:glibc.malloc.top_pad=1",
         {}},
        // A name that only begins like one of the program's is another setting; a name without a value is named.
        {"glibc.malloc.hugetlbx=1:glibc.malloc.top_pad", {MapThreshold, KeptTop, HugePages}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tunables != nullptr ? c.tunables : "(unset)");
        EXPECT_EQ(SettingsLeftToProgram(c.tunables), c.left);
    }
}

TEST(AllocatorSettingsTest, LargeBlocksComeFromTheKeptHeapOnHugePages) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's: its settings do not apply";
#endif
    std::map<std::string, std::size_t> found = AllocationsInChild();
    ASSERT_FALSE(found.empty()) << "the child wrote no figures";

    // The heap's first growth, the growth pad, is marked whole: but for what lies below its first huge page boundary
    // (under 2 MiB) and the free top the heap held before it grew (a few hundred KiB at most).
    EXPECT_GE(found["advised_mib"], (AllocatorHeapGrowth >> 20) - 4) << "the heap is not marked for huge pages";
    // Picture buffers, up to the threshold, are heap blocks; the heap keeps them when they are freed, for the next.
    EXPECT_EQ(found["picture_maps"], 0u);
    EXPECT_EQ(found["picture_kept"], 1u);
    EXPECT_EQ(found["largest_maps"], 0u);
    EXPECT_EQ(found["largest_kept"], 1u);
    EXPECT_EQ(found["picture_reused"], 1u);
    EXPECT_EQ(found["largest_reused"], 1u);
}

} // namespace
} // namespace vux
