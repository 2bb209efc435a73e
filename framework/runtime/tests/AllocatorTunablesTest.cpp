// The allocator settings the program starts with: how they join the caller's, and the one restart that sets them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/shell/AllocatorTunables.h"
#include "runtime/testing/ChildProcess.h"

namespace vux {
namespace {

TEST(AllocatorTunablesTest, JoinTheCallersOwnAndNeverOverrideThem) {
    const std::string own = ProgramAllocatorTunables;
    const struct {
        const char* present;
        std::string expected;
    } cases[] = {
        {nullptr, own},
        {"", own},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:" + own},
        // Each setting the caller gives stays theirs.
        {"glibc.malloc.mmap_threshold=65536",
         "glibc.malloc.mmap_threshold=65536:glibc.malloc.hugetlb=1:glibc.malloc.trim_threshold=134217728"},
        // Huge pages chosen by the caller, either way: nothing to add, no restart.
        {"glibc.malloc.hugetlb=0", ""},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", ""},
        {own.c_str(), ""},
        // A name that only begins like one of the program's is another setting.
        {"glibc.malloc.hugetlbx=1", std::string("glibc.malloc.hugetlbx=1:") + own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present != nullptr ? c.present : "(unset)");
        EXPECT_EQ(CompleteAllocatorTunables(c.present), c.expected);
    }
}

// Run only by the test below, in the program it restarts: writes what the restarted process found, and whether a
// second call returns at once.
TEST(AllocatorTunablesTest, DISABLED_RestartedProcessReports) {
    const char* out = std::getenv("BAYVANE_TUNABLES_REPORT");
    ASSERT_NE(out, nullptr);
    const char* settings = std::getenv("GLIBC_TUNABLES");
    char program[] = "restarted";
    char* argv[] = {program, nullptr};
    RestartWithAllocatorTunables(argv);
    std::ofstream(out) << (settings != nullptr ? settings : "(unset)") << "\nreturned\n";
}

TEST(AllocatorTunablesTest, ProgramStartsOnceMoreWithTheSettingsAndThenRuns) {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("bayvane-tunables-" + std::to_string(::getpid()) + ".txt");
    struct Remove {
        std::filesystem::path path;
        ~Remove() { std::filesystem::remove(path); }
    } removeReport{report};
    const int status = test::RunInChild([&] {
        // The child's own environment: the caller's GLIBC_TUNABLES is not set, the report goes to `report`.
        ::unsetenv("GLIBC_TUNABLES");
        ::setenv("BAYVANE_TUNABLES_REPORT", report.c_str(), 1);
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=AllocatorTunablesTest.DISABLED_RestartedProcessReports";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
        RestartWithAllocatorTunables(argv);
        // Reached only when the restart failed.
        std::_Exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << test::DescribeWaitStatus(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << test::DescribeWaitStatus(status);
    std::ifstream in(report);
    std::string settings;
    std::string returned;
    std::getline(in, settings);
    std::getline(in, returned);
    EXPECT_EQ(settings, ProgramAllocatorTunables);
    EXPECT_EQ(returned, "returned") << "the restarted program restarts no further";
}

} // namespace
} // namespace vux
