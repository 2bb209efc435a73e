#pragma once
// Tidewell::ClickWindow: counts quick clicks: the last `count` clicks within `seconds` complete it.

#include <cstddef>
#include <deque>

namespace Tidewell {

class ClickWindow {
public:
    ClickWindow(std::size_t count, float seconds) : m_count(count), m_seconds(seconds) {}

    // Notes a click at `time`; true (and a fresh start) when it completes the count within the time.
    bool Add(float time) {
        while (m_times.size() >= m_count) m_times.pop_front();
        m_times.push_back(time);
        if (m_times.size() != m_count || m_times.back() - m_times.front() > m_seconds) return false;
        m_times.clear();
        return true;
    }
    void Clear() { m_times.clear(); }
    const std::deque<float>& GetTimes() const { return m_times; }

private:
    std::size_t m_count;
    float m_seconds;
    std::deque<float> m_times;
};

} // namespace Tidewell
