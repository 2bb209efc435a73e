#pragma once
// Steps a renderer clock by hand for one test: each step moves Time on by the step and sets Delta to it.

#include "core/RefCounter.h"
#include "display/render/RendererClock.h"

namespace vux::test {

// Puts the clock's Time and Delta back at the end of its scope, so that a
// failed assertion leaves the clock as it found it.
class ClockDriver {
public:
    ClockDriver(RendererClock& clock, float step)
        : m_clock(&clock), m_step(step), m_time(clock.Time), m_delta(clock.Delta) {}
    ~ClockDriver() {
        m_clock->Time = m_time;
        m_clock->Delta = m_delta;
    }
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

    // One frame of the step, or `steps` frames of it (Delta stays one step).
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) m_clock->Time += m_step;
        m_clock->Delta = m_step;
    }
    void SetStep(float step) { m_step = step; }
    float GetStep() const { return m_step; }
    RendererClock& GetClock() const { return *m_clock; }

private:
    RefCounterPtr<RendererClock> m_clock;
    float m_step;
    float m_time;
    float m_delta;
};

} // namespace vux::test
