// A leisure building's redundancy and its persistence
#include "model/buildings/Leisure.h"

#include "model/base/EnumNames.h"
#include "model/base/SavedValues.h"

namespace CityCore {

Leisure::Leisure(const vux::RefCounterPtr<BuildingInfo>& info)
    : Building(info, CategoryLeisure, L"Leisure::Leisure( Info )") {}

void Leisure::Save(vux::XmlNode& node) {
    Building::Save(node);
    WriteSavedBool(node, L"Redundant", m_redundant);
}

void Leisure::Load(vux::XmlNode& node) {
    Building::Load(node);
    // Load goes through SetRedundant, so a saved true value fires RedundancyChanged and, when
    // working flips, WorkingChanged. A saved false matches the default and fires nothing.
    SetRedundant(ReadRequiredBool(node, L"Redundant"));
}

bool Leisure::IsWorking() const { return Building::IsWorking() && !m_redundant; }

// Rent is earned only while the building works, which includes not being redundant, and is fully
// built. Otherwise the income is 0.
std::int64_t Leisure::GetDailyIncome() const { return IsWorking() && IsFullyBuilt() ? GetInfo()->economy.Rent : 0; }

void Leisure::SetRedundant(bool redundant) {
    if (m_redundant == redundant) return;
    // Captured before the flag changes, so WorkingChanged fires only when redundancy really flips
    // IsWorking. Closing a leisure that already does not work by the base rules fires
    // RedundancyChanged alone.
    const bool wasWorking = IsWorking();
    m_redundant = redundant;
    m_leisureEvents.FireEvent(&LeisureEventSink::RedundancyChanged, this);
    if (IsWorking() != wasWorking) Fire(&BuildingEventSink::WorkingChanged);
}

int Leisure::GetNeedGuests() const { return IsFullyBuilt() ? GetInfo()->economy.NeedGuests : 0; }

} // namespace CityCore
