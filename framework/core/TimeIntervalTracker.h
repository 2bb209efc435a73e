#pragma once
// Scope object adding the system time between construction and destruction to an interval counter

#include "core/BalanceTrackingCounters.h"
#include "core/RefCounter.h"

namespace vux {

// Scope object: adds the system time that passed between its construction and
// its destruction to a time-interval counter.
class TimeIntervalTracker {
public:
    explicit TimeIntervalTracker(const RefCounterPtr<TimeIntervalTrackingCounter>& counter);
    explicit TimeIntervalTracker(TimeIntervalTrackingCounter* counter);
    TimeIntervalTracker(const TimeIntervalTracker&) = delete;
    TimeIntervalTracker& operator=(const TimeIntervalTracker&) = delete;
    ~TimeIntervalTracker();

private:
    RefCounterPtr<TimeIntervalTrackingCounter> m_counter;
    double m_startTime;
};

} // namespace vux
