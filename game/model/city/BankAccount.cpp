// Changing the city's balance with the amount and place announced, cheat money and persistence
#include "model/city/BankAccount.h"

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlNode.h"

namespace CityCore {

BankAccount::BankAccount(std::int64_t startBalance) : m_balance(startBalance) {}

void BankAccount::SetBalance(std::int64_t balance, const void* place) {
    // An unchanged balance fires no event.
    if (balance == m_balance) return;
    BalanceChange change;
    // The amount is signed: Spend(30) from 100 announces -30.
    change.amount = balance - m_balance;
    change.place = place;
    m_balance = balance;
    FireEvent(&BankAccountEventSink::BalanceChanged, this, change);
}

void BankAccount::Spend(std::int64_t amount, const void* place) { SetBalance(m_balance - amount, place); }

void BankAccount::AddCheatMoney() {
    const std::int64_t amount = vux::ReadSettingValue<std::int64_t>(
        *vux::GetProjectSettings(), L"GameParameters/Gameplay/Cheats/Money", std::int64_t{1000000});
    SetBalance(m_balance + amount, nullptr);
}

void BankAccount::Save(vux::XmlNode& node) { vux::WriteXmlValue<std::int64_t>(node, L"Balance", m_balance); }

// Assigns directly, so unlike SetBalance a load fires no BalanceChanged.
void BankAccount::Load(vux::XmlNode& node) { m_balance = vux::ReadRequiredXmlValue<std::int64_t>(node, L"Balance"); }

} // namespace CityCore
