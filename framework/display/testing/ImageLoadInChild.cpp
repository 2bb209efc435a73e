// Image loads in a child process with a bounded memory: natively its address space (setrlimit), with the peaks
// from /proc/self/status and getrusage; under AddressSanitizer, whose shadow memory takes more address space than
// any bound, the bytes it has handed out, counted by its allocation hooks.

#include "display/testing/ImageLoadInChild.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "testing/ChildRun.h"

#if defined(__SANITIZE_ADDRESS__)
#define VUX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VUX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VUX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VUX_THREAD_SANITIZER 1
#endif
#endif

#ifdef VUX_ADDRESS_SANITIZER
// The sanitizer's allocator interface (sanitizer/allocator_interface.h, which not every compiler ships).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

namespace vux::test {

namespace {

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes; -1 when it is missing.
long long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        long long kilobytes = -1;
        value >> kilobytes;
        return kilobytes < 0 ? -1 : kilobytes * 1024;
    }
    return -1;
}

#ifdef VUX_ADDRESS_SANITIZER
// The child's heap since the hooks went in: what it holds, its peak, and the most it may hold.
long long g_heapBytes = 0;
long long g_heapPeak = 0;
long long g_heapRoom = 0;

void CountAllocation(const volatile void* /*block*/, std::size_t size) {
    g_heapBytes += static_cast<long long>(size);
    if (g_heapBytes > g_heapPeak) g_heapPeak = g_heapBytes;
    if (g_heapBytes <= g_heapRoom) return;
    // Where an address-space bound would fail an allocation: the child ends here, without a report.
    ::_exit(kChildPastItsMemory);
}

void CountRelease(const volatile void* block) {
    g_heapBytes -= static_cast<long long>(__sanitizer_get_allocated_size(block));
}
#endif

} // namespace

ChildImageLoad LoadImageInChild(const std::wstring& name, const std::vector<std::uint8_t>& bytes, long long room,
                                const std::function<void(Image&)>& inspect) {
    const bayvane::test::ChildOutcome outcome =
        bayvane::test::RunInChildWithReport([&](bayvane::test::ChildReport& report) {
            FakeInputStream stream(name, bytes);
            Image image;
            [[maybe_unused]] const long long addressSpace = StatusBytes("VmSize");
            const long long resident = StatusBytes("VmRSS");
#ifdef VUX_ADDRESS_SANITIZER
            g_heapRoom = room;
            if (resident < 0 || __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &CountRelease) == 0) {
                report.Write("the heap could not be counted\n");
                return;
            }
#else
            const auto limit = static_cast<rlim_t>(addressSpace + room);
            const rlimit bound{limit, limit};
            if (addressSpace < 0 || resident < 0 || ::setrlimit(RLIMIT_AS, &bound) != 0) {
                report.Write("the address space could not be bounded\n");
                return;
            }
#endif
            const std::string message = MessageOf([&] { ImageLoader::Instance().Load(stream, image); });
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
#ifdef VUX_ADDRESS_SANITIZER
            const long long peak = g_heapPeak;
#else
            const long long peak = StatusBytes("VmPeak") - addressSpace;
#endif
            report.Write(message + '\n' + std::to_string(peak) + '\n' +
                         std::to_string(static_cast<long long>(usage.ru_maxrss) * 1024 - resident) + '\n');
            if (inspect && message == "no error") inspect(image);
        });
    ChildImageLoad load;
    load.ending = bayvane::test::DescribeWaitStatus(outcome.status);
    std::istringstream report(outcome.report);
    std::getline(report, load.message);
    report >> load.peakRise >> load.residentRise;
    return load;
}

bool ChildMemoryCanBeBounded() {
#ifdef VUX_THREAD_SANITIZER
    return false;
#else
    // Valgrind runs the program with its preloaded helpers, and keeps the program's memory in its own.
    const char* preload = std::getenv("LD_PRELOAD");
    return preload == nullptr || std::strstr(preload, "vgpreload") == nullptr;
#endif
}

} // namespace vux::test
