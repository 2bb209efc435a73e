// Image loads in a child process with a bounded address space: the peaks from /proc/self/status and getrusage.

#include "display/testing/ImageLoadInChild.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "testing/ChildRun.h"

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

} // namespace

ChildImageLoad LoadImageInChild(const std::wstring& name, const std::vector<std::uint8_t>& bytes, long long room) {
    const bayvane::test::ChildOutcome outcome =
        bayvane::test::RunInChildWithReport([&](bayvane::test::ChildReport& report) {
            FakeInputStream stream(name, bytes);
            Image image;
            const long long addressSpace = StatusBytes("VmSize");
            const long long resident = StatusBytes("VmRSS");
            const auto limit = static_cast<rlim_t>(addressSpace + room);
            const rlimit bound{limit, limit};
            if (addressSpace < 0 || resident < 0 || ::setrlimit(RLIMIT_AS, &bound) != 0) {
                report.Write("the address space could not be bounded\n");
                return;
            }
            const std::string message = MessageOf([&] { ImageLoader::Instance().Load(stream, image); });
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            report.Write(message + '\n' + std::to_string(StatusBytes("VmPeak") - addressSpace) + '\n' +
                         std::to_string(static_cast<long long>(usage.ru_maxrss) * 1024 - resident) + '\n');
        });
    ChildImageLoad load;
    load.ending = bayvane::test::DescribeWaitStatus(outcome.status);
    std::istringstream report(outcome.report);
    std::getline(report, load.message);
    report >> load.addressSpaceRise >> load.residentRise;
    return load;
}

bool AddressSpaceCanBeBounded() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return false;
#endif
#endif
    // Valgrind runs the program with its preloaded helpers.
    const char* preload = std::getenv("LD_PRELOAD");
    return preload == nullptr || std::strstr(preload, "vgpreload") == nullptr;
}

} // namespace vux::test
