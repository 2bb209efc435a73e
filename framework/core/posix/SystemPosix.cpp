// The Linux system service: a wrapping 32-bit millisecond clock, sleeping and machine descriptions
#include "core/posix/SystemPosix.h"

#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "core/Conversions.h"

namespace vux {

System& System::Instance() { return SingletonHolderT<impl::SystemPosix>::Instance(); }

namespace impl {

SystemPosix::SystemPosix() : SystemPosix(&ReadMonotonicMilliseconds, &SleepMilliseconds) {}

SystemPosix::SystemPosix(TickSource ticks, Sleeper sleeper) : m_ticks(std::move(ticks)), m_sleeper(std::move(sleeper)) {
    // The first tick is read here, so the first GetTime measures from construction, with the
    // elapsed time starting at zero.
    m_lastTick = m_ticks();
}

SystemPosix::~SystemPosix() = default;

double SystemPosix::GetTime() {
    const std::uint32_t now = m_ticks();
    // Unsigned 32-bit difference: a counter that wrapped still adds the small
    // forward step.
    m_elapsed += static_cast<std::uint32_t>(now - m_lastTick);
    // For example, a last tick of 0xFFFFFFF0 and a new tick of 0x00000010 add 32 ms. The 64-bit
    // total does not wrap. Steps between calls must stay under 2^32 ms, or they are lost.
    m_lastTick = now;
    return static_cast<double>(m_elapsed) * 0.001;
}

void SystemPosix::Sleep(double seconds) {
    // Zero, negatives and NaN all return without sleeping or yielding. The sleeper gets 0 only for
    // positive values under a millisecond, such as 0.0004 s.
    if (!(seconds > 0.0)) return;
    const double milliseconds = std::trunc(seconds * 1000.0);
    // Very long requests are clamped to the largest 32-bit count, about 49.7 days, instead of an
    // out-of-range conversion.
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    m_sleeper(milliseconds >= most ? std::numeric_limits<std::uint32_t>::max()
                                   : static_cast<std::uint32_t>(milliseconds));
}

void SystemPosix::SetTickSource(TickSource ticks) {
    // Folds in the time from the old source up to now. The new source's first tick then becomes
    // the baseline, so the switch adds no jump.
    GetTime();
    m_ticks = std::move(ticks);
    m_lastTick = m_ticks();
}

void SystemPosix::SetSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

std::uint32_t SystemPosix::ReadMonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The 64-bit milliseconds are cut to their low 32 bits, which wrap every 2^32 ms. GetTime's
    // unsigned difference absorbs the wrap.
    const std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void SystemPosix::SleepMilliseconds(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // The count is split into seconds and nanoseconds. For example, 2500 becomes {2, 500000000}.
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the unslept rest into remaining, so a retry after a signal sleeps only what
    // is left. Other errors end the sleep.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

std::wstring SystemPosix::GetOperatingSystemInfo() { return DescribeOperatingSystem(ReadOperatingSystemFacts()); }

std::wstring SystemPosix::GetHardwareInfo() { return DescribeHardware(ReadHardwareFacts()); }

namespace {

// Leading decimal numbers of a release text such as "6.1.0-13-amd64".
void ParseRelease(const std::string& release, unsigned long numbers[3]) {
    // "6.1.0-13-amd64" gives 6, 1, 0: the third number stops at '-'. "5.15" gives 5, 15, 0. A text
    // without leading digits gives zeros.
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        numbers[i] = 0;
        std::size_t start = pos;
        while (pos < release.size() && release[pos] >= '0' && release[pos] <= '9')
            numbers[i] = numbers[i] * 10 + static_cast<unsigned long>(release[pos++] - '0');
        // A number that ends the text or is not followed by '.' ends the parse. The numbers not
        // yet reached are zeroed.
        if (pos == start || pos >= release.size() || release[pos] != '.') {
            for (int k = i + 1; k < 3; ++k) numbers[k] = 0;
            return;
        }
        ++pos;
    }
}

bool Is64BitMachine(const std::string& machine) { return machine == "x86_64" || machine == "aarch64"; }

// The value after "key<blanks>:" on the first line that names the key.
bool FindCpuInfoValue(std::string_view text, std::string_view key, int& value) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The key is matched as a line prefix. The check below then allows only blanks before the
        // colon, so "model" skips "model name" lines.
        if (line.substr(0, key.size()) != key) continue;
        std::string_view rest = line.substr(key.size());
        std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos || rest.substr(0, colon).find_first_not_of(" \t") != std::string_view::npos)
            continue;
        std::istringstream in{std::string(rest.substr(colon + 1))};
        int parsed = 0;
        if (in >> parsed) {
            value = parsed;
            return true;
        }
        // Only the first line naming the key is used. If its value is not an integer, the result
        // is false and value is untouched.
        return false;
    }
    return false;
}

} // namespace

OperatingSystemFacts ReadOperatingSystemFacts() {
    OperatingSystemFacts facts;
    utsname name{};
    if (uname(&name) == 0) {
        facts.known = true;
        facts.sysname = name.sysname;
        facts.release = name.release;
        facts.version = name.version;
        facts.machine = name.machine;
    }
    return facts;
}

HardwareFacts ReadHardwareFacts() {
    HardwareFacts facts;
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which is reported as 0 processors.
    facts.processorCount = count > 0 ? count : 0;
    utsname name{};
    if (uname(&name) == 0) facts.machine = name.machine;
    std::ifstream cpuinfo("/proc/cpuinfo");
    // A missing /proc/cpuinfo leaves the text empty, so level and revision come out as 0.
    if (cpuinfo) facts.cpuInfo.assign(std::istreambuf_iterator<char>(cpuinfo), std::istreambuf_iterator<char>());
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        facts.memoryKnown = true;
        // totalram counts units of mem_unit bytes, so the product is taken in 64 bits.
        facts.memoryBytes = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    }
    return facts;
}

std::wstring DescribeOperatingSystem(const OperatingSystemFacts& facts) {
    std::ostringstream out;
    // The classic locale keeps the numbers free of grouping separators.
    out.imbue(std::locale::classic());
    if (facts.known) {
        unsigned long numbers[3];
        ParseRelease(facts.release, numbers);
        out << facts.sysname << " v." << numbers[0] << "." << numbers[1] << ", build " << numbers[2] << ", platform "
            << facts.machine << ", " << facts.version << " v.0.0";
        // WOW64 is reported only for a 32-bit build running on an x86_64 or aarch64 kernel.
        out << ", "
            << (facts.pointer32 && Is64BitMachine(facts.machine) ? "WOW64 detected." : "WOW64 is not detected.");
    } else {
        out << "Unknown version of Linux, WOW64 detecting error.";
    }
    return Utf8ToWide(out.str());
}

std::wstring DescribeHardware(const HardwareFacts& facts) {
    int level = 0;
    int revision = 0;
    ParseCpuIdentity(facts.cpuInfo, level, revision);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Processor count: " << facts.processorCount << " architecture: " << ArchitectureCode(facts.machine)
        << " level: " << level << " revision: " << revision << ", Memory size: ";
    if (facts.memoryKnown)
        out << (facts.memoryBytes >> 20) << " MB";
    else
        out << "Unknown";
    return Utf8ToWide(out.str());
}

int ArchitectureCode(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64") return 9;
    if (machine == "aarch64" || machine == "arm64") return 12;
    // Matches four-letter names of the form i?86, such as "i386" or "i686".
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return 0;
    // Any other name starting with "arm", such as "armv7l", gets code 5. "arm64" was already taken
    // above.
    if (machine.substr(0, 3) == "arm") return 5;
    return 0xFFFF;
}

void ParseCpuIdentity(std::string_view cpuInfo, int& level, int& revision) {
    level = 0;
    revision = 0;
    int family = 0, model = 0, stepping = 0;
    if (FindCpuInfoValue(cpuInfo, "cpu family", family)) level = family;
    FindCpuInfoValue(cpuInfo, "model", model);
    FindCpuInfoValue(cpuInfo, "stepping", stepping);
    // Each part is cut to one byte. For example, model 17 and stepping 1 give (17 << 8) | 1 =
    // 4353.
    revision = ((model & 0xFF) << 8) | (stepping & 0xFF);
}

} // namespace impl
} // namespace vux
