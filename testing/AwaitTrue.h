#pragma once
// Waiting for what comes in its own time (an X server's paint, another process, a server's answer): a hang guard,
// never a measure of how soon it comes.

#include <chrono>
#include <thread>

namespace bayvane::test {

// How long a test waits for what comes in its own time before it calls it hung: far above what the busiest machine
// takes, so that a slow machine never fails a test that a working program passes.
inline constexpr std::chrono::seconds kHangGuard{60};

// Tries `attempt` until it holds, pausing `pause` between tries, for `guard` at most (a last try after it): whether
// it held.
template <typename Attempt>
bool AwaitTrue(Attempt attempt, std::chrono::milliseconds pause = std::chrono::milliseconds(20),
               std::chrono::seconds guard = kHangGuard) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (std::chrono::steady_clock::now() < end) {
        if (attempt()) return true;
        std::this_thread::sleep_for(pause);
    }
    return attempt();
}

} // namespace bayvane::test
