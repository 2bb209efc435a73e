#pragma once
// vux::impl::RateCounter: events per second averaged over a fixed number of samples.

#include <cstdint>

namespace vux::impl {

class RateCounter {
public:
    explicit RateCounter(std::int32_t sampleCount = 25) : m_sampleCount(sampleCount) {}

    // A sample is the duration of one event in seconds. Once the sample count
    // is reached (and the sum is measurable) the result becomes the average
    // rate over those samples.
    void AddSample(double seconds) {
        ++m_count;
        m_sum += seconds;
        if (m_count >= m_sampleCount && m_sum > 0.0001) {
            m_result = static_cast<float>(static_cast<double>(m_count) / m_sum);
            m_count = 0;
            m_sum = 0.0;
        }
    }
    float GetResult() const { return m_result; }

private:
    std::int32_t m_sampleCount;
    std::int32_t m_count = 0;
    double m_sum = 0.0;
    float m_result = 0.0f;
};

} // namespace vux::impl
