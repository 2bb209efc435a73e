// Building a balance-tracking record from its counters
#include "core/BalanceTrackingRecord.h"

#include <utility>

namespace vux {

BalanceTrackingRecord::BalanceTrackingRecord(std::wstring tableName) : m_tableName(std::move(tableName)) {}

// Null and repeated counters are kept as given; the storage skips null ones when it writes a line.
void BalanceTrackingRecord::AddCounter(const RefCounterPtr<BalanceTrackingCounter>& counter) {
    m_counters.push_back(counter);
}

void BalanceTrackingRecord::AddCounters(const CounterList& counters) {
    // Keeps the list's order, after the counters already held.
    m_counters.insert(m_counters.end(), counters.begin(), counters.end());
}

} // namespace vux
