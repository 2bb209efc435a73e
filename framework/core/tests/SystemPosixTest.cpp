// Tests of the Linux system service: the wrapping clock, sleeping and machine descriptions
#include "core/posix/SystemPosix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <vector>

#include "core/Conversions.h"

namespace {

using vux::impl::SystemPosix;

// The constructor takes a clock callback giving milliseconds and a sleep callback. The first
// reading becomes time zero, so 5000 ms at creation and 6250 ms later give (6250 − 5000) / 1000 =
// 1.25 s.
TEST(SystemPosixTest, TimeIsMillisecondsSinceCreation) {
    struct {
        std::uint32_t now = 0;
    } clock;
    clock.now = 5000;
    SystemPosix system([&clock] { return clock.now; }, [](std::uint32_t) {});
    EXPECT_EQ(system.GetTime(), 0.0);
    clock.now = 6250;
    EXPECT_DOUBLE_EQ(system.GetTime(), 1.25);
    EXPECT_DOUBLE_EQ(system.GetTime(), 1.25); // no time passed: the same value
}

TEST(SystemPosixTest, WrappingCounterAddsTheForwardStep) {
    struct {
        std::uint32_t now = 0;
    } clock;
    // The counter is created 16 ms before its 32-bit value wraps.
    clock.now = 0xFFFFFFF0u;
    SystemPosix system([&clock] { return clock.now; }, [](std::uint32_t) {});
    clock.now = 0x10;
    // From 0xFFFFFFF0 to 0x10 the forward step is 0x10 + 0x10 = 32 ms, so 0.032 s. The next
    // reading at 0x20 adds 16 ms and gives 0.048 s, not a wrapped or negative time.
    EXPECT_DOUBLE_EQ(system.GetTime(), 0.032);
    clock.now = 0x20;
    EXPECT_DOUBLE_EQ(system.GetTime(), 0.048);
}

TEST(SystemPosixTest, DifferencesOfTimesAreWholeMillisecondsAtAnyUptime) {
    // A plain difference of two readings carries their rounding: 2.5 s after a start of
    // 2 ms reads as a little more than 2.5, 60 s after 1 ms as a little more than 60.
    struct Case {
        std::uint32_t start;
        std::uint32_t later;
        double seconds;
    };
    // Each case is checked with exact equality, not a tolerance, so Between must give the step in
    // whole milliseconds. A start of 86400123 ms checks that a long uptime still turns a 1 ms step
    // into exactly 0.001.
    for (const Case c : {Case{0, 2500, 2.5}, Case{2, 2500, 2.5}, Case{1, 60000, 60.0}, Case{32, 60000, 60.0},
                         Case{86400123, 2500, 2.5}, Case{86400123, 1, 0.001}}) {
        std::uint32_t now = 0;
        // A fresh system per case reads 0 at creation, so from is simply start / 1000.
        SystemPosix system([&now] { return now; }, [](std::uint32_t) {});
        now = c.start;
        const double from = system.GetTime();
        now += c.later;
        EXPECT_EQ(vux::System::Between(from, system.GetTime()), c.seconds) << c.start << " + " << c.later;
    }
}

TEST(SystemPosixTest, SleepTruncatesToMilliseconds) {
    struct Case {
        double seconds;
        std::vector<std::uint32_t> expected;
    };
    // The sleep callback records the milliseconds asked for. 0.0005 s truncates to one call of 0
    // ms and 0.0019 s to 1 ms. Zero and negative times make no call at all. 1e12 s is clamped to
    // the largest 32-bit count.
    const Case cases[] = {
        {0.0005, {0}}, {0.0019, {1}}, {1.5, {1500}}, {0.0, {}}, {-1.0, {}}, {1e12, {0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> sleeps;
        // The clock stays at 0 here, because only the requested sleeps matter.
        SystemPosix system([] { return 0u; }, [&sleeps](std::uint32_t ms) { sleeps.push_back(ms); });
        system.Sleep(c.seconds);
        EXPECT_EQ(sleeps, c.expected) << c.seconds;
    }
}

TEST(SystemPosixTest, RealClockAndSleep) {
    SystemPosix system;
    // The real clock is expected to report a timer period of 1 ms.
    EXPECT_EQ(system.GetTimerPeriod(), 1u);
    const double before = system.GetTime();
    system.Sleep(0.02);
    const double after = system.GetTime();
    // 0.019 leaves one millisecond of slack below the requested 0.02 s.
    EXPECT_GE(after - before, 0.019);
    system.Sleep(0.0001); // yields only
    EXPECT_GE(system.GetTime(), after);
}

TEST(SystemPosixTest, OperatingSystemDescription) {
    vux::impl::OperatingSystemFacts facts;
    facts.known = true;
    facts.sysname = "Linux";
    facts.release = "6.1.0-13-amd64";
    facts.version = "#1 SMP PREEMPT_DYNAMIC Debian 6.1.55-1 (2023-09-29)";
    facts.machine = "x86_64";
    facts.pointer32 = false;
    // Only the first two numbers of the release are kept, so "6.1.0-13-amd64" gives "v.6.1", and
    // the build is 0. The version string is followed by a fixed "v.0.0", and pointer32 false
    // selects "WOW64 is not detected."
    EXPECT_EQ(vux::impl::DescribeOperatingSystem(facts),
              L"Linux v.6.1, build 0, platform x86_64, #1 SMP PREEMPT_DYNAMIC Debian 6.1.55-1 (2023-09-29) v.0.0, "
              L"WOW64 is not detected.");

    facts.pointer32 = true;
    facts.release = "5.10";
    // The first 40 characters are exactly "Linux v.5.10, build 0, platform x86_64, ", so a
    // two-part release is printed as it stands.
    EXPECT_EQ(vux::impl::DescribeOperatingSystem(facts).substr(0, 40), L"Linux v.5.10, build 0, platform x86_64, ");
    EXPECT_NE(vux::impl::DescribeOperatingSystem(facts).find(L", WOW64 detected."), std::wstring::npos);

    facts.known = false;
    // Without known facts the description becomes one fixed sentence, with no release, machine or
    // pointer size.
    EXPECT_EQ(vux::impl::DescribeOperatingSystem(facts), L"Unknown version of Linux, WOW64 detecting error.");

    // The real machine's text varies, so only its layout is matched, and either WOW64 ending
    // passes.
    const std::string real = vux::NarrowString(SystemPosix().GetOperatingSystemInfo());
    EXPECT_TRUE(std::regex_match(
        real, std::regex(R"(\S+ v\.\d+\.\d+, build \d+, platform \S+, .* v\.0\.0, WOW64 (is not )?detected\.)")))
        << real;
}

TEST(SystemPosixTest, HardwareDescription) {
    vux::impl::HardwareFacts facts;
    facts.processorCount = 8;
    facts.machine = "x86_64";
    facts.cpuInfo =
        "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
        "model name\t: Intel(R) Core(TM)\nstepping\t: 10\n";
    facts.memoryKnown = true;
    facts.memoryBytes = 16ull << 30;
    // Level 6 matches the cpu family line. Revision 40458 equals 158 × 256 + 10, from the model
    // and stepping lines. 16 << 30 bytes is 16384 MB.
    EXPECT_EQ(vux::impl::DescribeHardware(facts),
              L"Processor count: 8 architecture: 9 level: 6 revision: 40458, Memory size: 16384 MB");

    facts.cpuInfo.clear();
    facts.memoryKnown = false;
    facts.machine = "riscv64";
    // Without cpuInfo the level and revision are 0, riscv64 gets 65535 as its architecture, and
    // unknown memory prints "Unknown" in place of a size.
    EXPECT_EQ(vux::impl::DescribeHardware(facts),
              L"Processor count: 8 architecture: 65535 level: 0 revision: 0, Memory size: Unknown");

    const std::string real = vux::NarrowString(SystemPosix().GetHardwareInfo());
    EXPECT_TRUE(std::regex_match(
        real,
        std::regex(R"(Processor count: [1-9]\d* architecture: \d+ level: \d+ revision: \d+, Memory size: \d+ MB)")))
        << real;
}

TEST(SystemPosixTest, ArchitectureCodes) {
    // Both 32-bit x86 names share code 0, and an unlisted or empty machine name gives 0xFFFF.
    const std::pair<const char*, int> cases[] = {
        {"x86_64", 9}, {"i686", 0}, {"i386", 0}, {"aarch64", 12}, {"armv7l", 5}, {"riscv64", 0xFFFF}, {"", 0xFFFF},
    };
    for (auto [machine, code] : cases) EXPECT_EQ(vux::impl::ArchitectureCode(machine), code) << machine;
}

TEST(SystemPosixTest, InstanceIsTheSingleton) {
    vux::System& first = vux::System::Instance();
    EXPECT_EQ(&first, &vux::System::Instance());
    // Instance returns the same object on both calls, and its dynamic type is the POSIX
    // implementation.
    EXPECT_NE(dynamic_cast<SystemPosix*>(&first), nullptr);
    EXPECT_GE(first.GetTime(), 0.0);
}

} // namespace
