// The name of a balance-tracking counter
#include "core/BalanceTrackingCounter.h"

#include <utility>

namespace vux {

BalanceTrackingCounter::BalanceTrackingCounter(std::wstring name) : m_name(std::move(name)) {}

std::wstring BalanceTrackingCounter::GetName() const { return m_name; }

} // namespace vux
