#pragma once
// The system service on Linux: a monotonic millisecond clock kept in 32 bits
// (the wrap arithmetic stays that of a tick counter), nanosleep, and machine
// descriptions from uname, sysconf, sysinfo and /proc/cpuinfo.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/FrameworkSingleton.h"
#include "core/System.h"

namespace vux::impl {

class SystemPosix : public FrameworkSingleton, public System {
public:
    using TickSource = std::function<std::uint32_t()>;
    using Sleeper = std::function<void(std::uint32_t milliseconds)>;

    SystemPosix();
    // Tests drive the clock and watch the sleeps.
    SystemPosix(TickSource ticks, Sleeper sleeper);
    ~SystemPosix() override;

    double GetTime() override;
    void Sleep(double seconds) override;
    std::wstring GetOperatingSystemInfo() override;
    std::wstring GetHardwareInfo() override;

    // Replace the clock or the sleeper of a running service; the elapsed
    // time so far is kept.
    void SetTickSource(TickSource ticks);
    void SetSleeper(Sleeper sleeper);

    // Linux timers are fine-grained already; kept for the log and callers.
    std::uint32_t GetTimerPeriod() const { return m_timerPeriod; }

    static std::uint32_t ReadMonotonicMilliseconds();
    static void SleepMilliseconds(std::uint32_t milliseconds);

private:
    TickSource m_ticks;
    Sleeper m_sleeper;
    std::uint32_t m_timerPeriod = 1;
    std::uint32_t m_lastTick = 0;
    std::uint64_t m_elapsed = 0;
};

struct OperatingSystemFacts {
    bool known = false; // uname succeeded
    std::string sysname;
    std::string release;
    std::string version;
    std::string machine;
    bool pointer32 = sizeof(void*) == 4;
};

struct HardwareFacts {
    long processorCount = 0;
    std::string machine;
    std::string cpuInfo; // text of /proc/cpuinfo, may be empty
    bool memoryKnown = false;
    std::uint64_t memoryBytes = 0;
};

OperatingSystemFacts ReadOperatingSystemFacts();
HardwareFacts ReadHardwareFacts();

// "Linux v.6.1, build 0, platform x86_64, #1 SMP ... v.0.0, WOW64 is not detected."
std::wstring DescribeOperatingSystem(const OperatingSystemFacts& facts);
// "Processor count: 8 architecture: 9 level: 6 revision: 4353, Memory size: 15890 MB"
std::wstring DescribeHardware(const HardwareFacts& facts);

// The processor architecture numbers the log has always used:
// x86 0, ARM 5, AMD64 9, ARM64 12, anything else 0xFFFF.
int ArchitectureCode(std::string_view machine);
// Level = "cpu family", revision = (model << 8) | stepping; 0 when absent.
void ParseCpuIdentity(std::string_view cpuInfo, int& level, int& revision);

} // namespace vux::impl
