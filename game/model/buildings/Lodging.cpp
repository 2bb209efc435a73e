// A lodging's guest count, daily income and persistence
#include "model/buildings/Lodging.h"

#include "core/XmlValue.h"
#include "model/base/EnumNames.h"

namespace CityCore {

Lodging::Lodging(const vux::RefCounterPtr<BuildingInfo>& info)
    : Building(info, CategoryLodging, L"Lodging::Lodging( Info )") {}

void Lodging::Save(vux::XmlNode& node) {
    Building::Save(node);
    vux::WriteXmlValue<int>(node, L"GuestCount", m_guestCount);
}

void Lodging::Load(vux::XmlNode& node) {
    Building::Load(node);
    // Goes through SetGuestCount, so GuestCountChanged fires when the saved count differs from the
    // current one. The value must be present in the node.
    SetGuestCount(vux::ReadRequiredXmlValue<int>(node, L"GuestCount"));
}

std::int64_t Lodging::GetDailyIncome() const {
    if (!IsWorking()) return 0;
    // Widened before multiplying, so the product is computed in 64 bits; for example, 40 guests ×
    // 25 gives 1000. A lodging that does not work earns 0 whatever its count.
    return static_cast<std::int64_t>(m_guestCount) * GetInfo()->economy.CapacityIncome;
}

void Lodging::SetGuestCount(int count) {
    if (count == m_guestCount) return;
    m_guestCount = count;
    m_lodgingEvents.FireEvent(&LodgingEventSink::GuestCountChanged, this);
}

} // namespace CityCore
