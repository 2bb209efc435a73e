#pragma once
// Drives frame loops headless: a clock that advances a fixed step per frame, recorded sleeps, and a
// scripted message queue standing in for the window's pump that fails the test instead of waiting
// or running on past a budget of frames.

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "display/context/GameContext.h"
#include "screens/core/GameLoopRunner.h"

namespace vux::test {

class FrameHarness {
public:
    // Every pump call (one per frame) advances the clock by `frameStep` seconds.
    FrameHarness(GameContext& context, double frameStep);
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    // The pump to give every runner under test.
    impl::GameLoopRunner::MessagePump Pump();

    // Messages that arrive at the next pump call, one step per call; a pump
    // that must wait takes further steps until its flag is cleared.
    void Then(std::function<void()> step);
    void ThenActivation(bool active);
    // The close request, and the engine stopping the context as it answers it.
    void ThenClose();
    void ThenNothing() {
        Then([] {});
    }

    void SendActivation(bool active);
    // Called at every pump call with its number (from 1), before the steps.
    std::function<void(int)> FrameProbe;

    // Pump calls a test may take. Past them the test fails and the context
    // stops, which ends every frame loop, so a loop waiting for something that
    // never comes ends instead of running (and growing) without bound.
    int FrameBudget = 20000;

    std::vector<std::uint32_t> SleptMilliseconds;
    int PumpCalls = 0;
    // Pump calls that had to wait for messages (window inactive).
    int Waits = 0;
    // Steps dispatched while waiting.
    int StepsWhileWaiting = 0;
    void SetFrameStep(double seconds) { m_frameStep = seconds; }
    // Moves the clock on without a frame (time spent inside a loader).
    void AdvanceClock(double seconds) { Advance(static_cast<std::uint32_t>(std::lround(seconds * 1000.0))); }

private:
    void PumpOnce(bool& waitFlag, bool allowWait);
    void Advance(std::uint32_t milliseconds) { *m_ticks += milliseconds; }

    GameContext& m_context;
    double m_frameStep;
    std::shared_ptr<std::uint32_t> m_ticks;
    std::deque<std::function<void()>> m_steps;
};

} // namespace vux::test
