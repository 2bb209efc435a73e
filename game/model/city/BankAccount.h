#pragma once
// The city's money. Every change is announced with its amount and the place it
// belongs to, so the presentation can show it rising from the right building.

#include <cstdint>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"

namespace CityCore {

class BankAccount;

struct BalanceChange {
    std::int64_t amount = 0;     // new balance minus old balance
    const void* place = nullptr; // the work site concerned, or null
};

class BankAccountEventSink {
public:
    virtual ~BankAccountEventSink() = default;
    virtual void BalanceChanged(BankAccount* /*account*/, BalanceChange /*change*/) {}
};

class BankAccount : public virtual vux::RefCounter,
                    public vux::EventSourceT<BankAccountEventSink>,
                    public vux::XmlSerializable {
public:
    explicit BankAccount(std::int64_t startBalance = 1);

    std::int64_t GetBalance() const { return m_balance; }
    void SetBalance(std::int64_t balance, const void* place);
    // No check: callers test first, and the balance may go negative.
    void Spend(std::int64_t amount, const void* place);
    void AddCheatMoney();

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    std::int64_t m_balance;
};

} // namespace CityCore
