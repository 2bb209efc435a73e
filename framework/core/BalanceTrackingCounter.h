#pragma once
// One named, typed value of a balance-tracking record, changed in place between records

#include "core/RefCounter.h"

#include <string>

namespace vux {

// One named, typed value of a balance-tracking record. The owner changes the
// public value in place between records; the next record shows the new value.
class BalanceTrackingCounter : public virtual RefCounter {
public:
    explicit BalanceTrackingCounter(std::wstring name);

    virtual std::wstring GetName() const;
    virtual std::wstring GetTypeName() const = 0;
    virtual std::wstring GetValueText() const = 0;

private:
    std::wstring m_name;
};

} // namespace vux
