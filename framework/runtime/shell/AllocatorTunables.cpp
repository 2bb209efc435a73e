// The C library allocator's settings, and the one restart that puts them in place before anything runs.
#include "runtime/shell/AllocatorTunables.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace vux {

namespace {

constexpr std::string_view kVariable = "GLIBC_TUNABLES";
constexpr std::string_view kHugePages = "glibc.malloc.hugetlb";

// The setting's name: what comes before its "=".
std::string_view NameOf(std::string_view setting) { return setting.substr(0, setting.find('=')); }

// Walks the ":"-separated entries and compares each one's name. Given "a=1:glibc.malloc.hugetlb=0"
// and the huge-pages name, it finds the second entry and returns true; an empty list gives false.
bool Names(std::string_view settings, std::string_view name) {
    while (!settings.empty()) {
        const std::size_t end = settings.find(':');
        if (NameOf(settings.substr(0, end)) == name) return true;
        if (end == std::string_view::npos) break;
        settings.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

// Null counts as empty and yields the program's whole string. Given
// "glibc.malloc.trim_threshold=1", the result is that, then
// ":glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432"; the program's own trim setting
// is dropped as already named.
std::string CompleteAllocatorTunables(const char* present) {
    const std::string_view given = present != nullptr ? present : "";
    if (Names(given, kHugePages)) return {};
    std::string result(given);
    std::string_view own = ProgramAllocatorTunables;
    while (!own.empty()) {
        const std::size_t end = own.find(':');
        const std::string_view setting = own.substr(0, end);
        if (!Names(given, NameOf(setting))) {
            if (!result.empty()) result += ':';
            result += setting;
        }
        if (end == std::string_view::npos) break;
        own.remove_prefix(end + 1);
    }
    return result;
}

void RestartWithAllocatorTunables(char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
    const std::string variable(kVariable);
    const char* present = std::getenv(variable.c_str());
    const std::string settings = CompleteAllocatorTunables(present);
    // The restarted process finds the huge-pages setting present and gets an empty string here, so
    // it never restarts a second time.
    if (settings.empty()) return;
    const bool wasSet = present != nullptr;
    // Kept so the environment can be put back when execv returns.
    const std::string previous = wasSet ? present : "";
    if (::setenv(variable.c_str(), settings.c_str(), 1) != 0) return;
    ::execv("/proc/self/exe", argv);
    // Not restarted: the settings would reach only the programs this one starts.
    if (wasSet)
        ::setenv(variable.c_str(), previous.c_str(), 1);
    else
        ::unsetenv(variable.c_str());
#else
    (void)argv;
#endif
}

} // namespace vux
