// The steady millisecond clock of the repeaters, replaceable by tests
#include "sounds/WallClock.h"

#include <chrono>
#include <mutex>

namespace Kest {

namespace {

std::mutex gMutex;
std::function<std::uint32_t()> gSource;

} // namespace

std::uint32_t GetWallClockMilliseconds() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gSource) return gSource();
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetWallClockSource(std::function<std::uint32_t()> source) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSource = std::move(source);
}

} // namespace Kest
