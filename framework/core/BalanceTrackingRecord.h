#pragma once
// One row of one balance-tracking table: its table name and counters

#include "core/BalanceTrackingCounter.h"
#include "core/RefCounter.h"

#include <string>
#include <vector>

namespace vux {

// One row of one balance-tracking table; the table name is given without the
// configured prefix, which the storage adds. A counter may stand in several records.
class BalanceTrackingRecord : public virtual RefCounter {
public:
    using CounterList = std::vector<RefCounterPtr<BalanceTrackingCounter>>;

    explicit BalanceTrackingRecord(std::wstring tableName);

    std::wstring GetTableName() const { return m_tableName; }
    const CounterList& GetCounters() const { return m_counters; }

    void AddCounter(const RefCounterPtr<BalanceTrackingCounter>& counter);
    void AddCounters(const CounterList& counters);

private:
    std::wstring m_tableName;
    CounterList m_counters;
};

} // namespace vux
