// Adding the time a scope took to a time-interval counter
#include "core/TimeIntervalTracker.h"

#include "core/System.h"

namespace vux {

TimeIntervalTracker::TimeIntervalTracker(const RefCounterPtr<TimeIntervalTrackingCounter>& counter)
    : m_counter(counter), m_startTime(System::Instance().GetTime()) {}

TimeIntervalTracker::TimeIntervalTracker(TimeIntervalTrackingCounter* counter)
    : m_counter(counter), m_startTime(System::Instance().GetTime()) {}

TimeIntervalTracker::~TimeIntervalTracker() {
    if (m_counter) m_counter->Value += System::Instance().GetTime() - m_startTime;
}

} // namespace vux
