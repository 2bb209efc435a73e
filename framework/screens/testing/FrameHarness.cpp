// Drives frame loops headless: fixed-step clock, recorded sleeps, scripted messages that never wait, a frame budget.
#include "screens/testing/FrameHarness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/posix/SystemPosix.h"
#include "display/window/WindowMessage.h"
#include "display/window/WindowMessageHandler.h"

namespace vux::test {

namespace {

// The harness needs the system singleton to be the POSIX implementation; a dynamic_cast to a
// reference throws std::bad_cast on any other.
impl::SystemPosix& Posix() { return dynamic_cast<impl::SystemPosix&>(System::Instance()); }

} // namespace

FrameHarness::FrameHarness(GameContext& context, double frameStep)
    : m_context(context), m_frameStep(frameStep), m_ticks(std::make_shared<std::uint32_t>(100000)) {
    Posix().SetTickSource([ticks = m_ticks] { return *ticks; });
    // A second on: the first frame of a new runner is never limited.
    Advance(1000);
    // A recorded sleep moves the clock on by exactly its length, so a frame limiter sees its wait
    // take effect at once; the lambda captures this, and the destructor replaces it.
    Posix().SetSleeper([this](std::uint32_t milliseconds) {
        SleptMilliseconds.push_back(milliseconds);
        Advance(milliseconds);
    });
}

FrameHarness::~FrameHarness() {
    // Puts back the real clock and sleeper, so later tests neither read the fake counter nor call
    // into a destroyed harness.
    Posix().SetTickSource(&impl::SystemPosix::ReadMonotonicMilliseconds);
    Posix().SetSleeper(&impl::SystemPosix::SleepMilliseconds);
}

impl::GameLoopRunner::MessagePump FrameHarness::Pump() {
    return [this](bool& waitFlag, bool allowWait) { PumpOnce(waitFlag, allowWait); };
}

void FrameHarness::Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }

void FrameHarness::ThenActivation(bool active) {
    Then([this, active] { SendActivation(active); });
}

void FrameHarness::ThenClose() {
    Then([this] {
        Window& window = m_context.GetWindow();
        window.FireEvent(&WindowEventSink::OnCloseRequested, window);
        m_context.SetRunning(false);
    });
}

void FrameHarness::SendActivation(bool active) {
    Window& window = m_context.GetWindow();
    impl::WindowMessage message;
    message.Window = window.GetHandle();
    message.Kind = impl::WindowMessageKind::Activate;
    message.Activation = active ? impl::WindowActivation::Active : impl::WindowActivation::Inactive;
    dynamic_cast<impl::WindowMessageHandler&>(window).HandleMessage(message);
}

void FrameHarness::PumpOnce(bool& waitFlag, bool allowWait) {
    ++PumpCalls;
    // Each call past the budget stops the context and clears the wait, but only the first one
    // reports: with a budget of 20000, call 20001 fails the test and calls from 20002 on are
    // silent.
    if (PumpCalls > FrameBudget) {
        if (PumpCalls == FrameBudget + 1)
            ADD_FAILURE() << "The frame loop ran past its budget of " << FrameBudget << " frames; stopped.";
        m_context.SetRunning(false);
        waitFlag = false;
        return;
    }
    // A step of 1/60 s gives lround(16.67) = 17 ms per call.
    Advance(static_cast<std::uint32_t>(std::lround(m_frameStep * 1000.0)));
    if (FrameProbe) FrameProbe(PumpCalls);
    // Outside a wait, at most one scripted step runs per pump call.
    if (!m_steps.empty()) {
        std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    if (!(waitFlag && allowWait)) return;
    ++Waits;
    // Steps run until one of them clears the flag (an activation, say) or the queue runs out.
    while (waitFlag && !m_steps.empty()) {
        std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        ++StepsWhileWaiting;
        step();
    }
    // Clearing the flag lets the loop go on instead of blocking.
    if (waitFlag) {
        ADD_FAILURE() << "The message pump would wait for a message that the script never sends.";
        waitFlag = false;
    }
}

} // namespace vux::test
