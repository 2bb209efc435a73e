// The C library allocator's settings, set in the process itself, and the heap's huge pages.
#include "core/posix/AllocatorSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vux {

namespace {

struct Named {
    AllocatorSetting setting;
    std::string_view tunable;
};

constexpr Named kSettings[] = {{AllocatorSetting::MapThreshold, "glibc.malloc.mmap_threshold"},
                               {AllocatorSetting::KeptTop, "glibc.malloc.trim_threshold"},
                               {AllocatorSetting::HeapGrowth, "glibc.malloc.top_pad"},
                               {AllocatorSetting::HugePages, "glibc.malloc.hugetlb"}};

// The settings' names are what comes before each "=" of the ":"-separated list.
bool Names(std::string_view tunables, std::string_view name) {
    while (!tunables.empty()) {
        const std::size_t end = tunables.find(':');
        const std::string_view setting = tunables.substr(0, end);
        if (setting.substr(0, setting.find('=')) == name) return true;
        if (end == std::string_view::npos) break;
        tunables.remove_prefix(end + 1);
    }
    return false;
}

#if defined(__GLIBC__) && defined(__linux__)
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Grows the heap by the growth pad at once (one block below the map threshold, larger than the little heap of a
// starting program, asks for it and goes back) and advises the kernel to back the whole of it with huge pages: one
// fault and one clearing for every 2 MiB the pictures fill, not 512.
void AdviseHugePagesForHeap() {
    const auto start = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    void* block = std::malloc(AllocatorMapThreshold / 2);
    std::free(block);
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (block == nullptr || end <= first) return;
    (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void Apply(AllocatorSetting setting) {
    switch (setting) {
    case AllocatorSetting::MapThreshold:
        // A fixed threshold also ends the allocator's own raising of it after each large free.
        (void)::mallopt(M_MMAP_THRESHOLD, static_cast<int>(AllocatorMapThreshold));
        break;
    case AllocatorSetting::KeptTop:
        (void)::mallopt(M_TRIM_THRESHOLD, static_cast<int>(AllocatorKeptTop));
        break;
    case AllocatorSetting::HeapGrowth:
        (void)::mallopt(M_TOP_PAD, static_cast<int>(AllocatorHeapGrowth));
        break;
    case AllocatorSetting::HugePages:
        AdviseHugePagesForHeap();
        break;
    }
}
#endif

} // namespace

std::vector<AllocatorSetting> SettingsLeftToProgram(const char* tunables) {
    const std::string_view given = tunables != nullptr ? tunables : "";
    std::vector<AllocatorSetting> left;
    for (const Named& named : kSettings) {
        if (!Names(given, named.tunable)) left.push_back(named.setting);
    }
    return left;
}

void ApplyAllocatorSettings() {
#if defined(__GLIBC__) && defined(__linux__)
    // In this order: the heap grows for huge pages under the thresholds and pad already set.
    for (AllocatorSetting setting : SettingsLeftToProgram(std::getenv("GLIBC_TUNABLES"))) Apply(setting);
#endif
}

} // namespace vux
