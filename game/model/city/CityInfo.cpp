// Saving and loading the city's totals
#include "model/city/CityInfo.h"

#include "core/XmlValue.h"
#include "model/base/SavedValues.h"

namespace CityCore {

// Writes the five totals under the same child names Load reads back.
void CityInfo::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"GuestCount", GuestCount);
    vux::WriteXmlValue<int>(node, L"Capacity", Capacity);
    vux::WriteXmlValue<int>(node, L"RelaxCapacity", RelaxCapacity);
    WriteSavedFloat(node, L"Attractivity", Attractivity);
    vux::WriteXmlValue<std::int64_t>(node, L"Profit", Profit);
}

// All five values are read into locals before any field is assigned, so a read that throws leaves
// the current totals unchanged rather than half replaced.
void CityInfo::Load(vux::XmlNode& node) {
    const int guests = vux::ReadRequiredXmlValue<int>(node, L"GuestCount");
    const int capacity = vux::ReadRequiredXmlValue<int>(node, L"Capacity");
    const int relax = vux::ReadRequiredXmlValue<int>(node, L"RelaxCapacity");
    const float attractivity = ReadRequiredFiniteFloat(node, L"Attractivity");
    const std::int64_t profit = vux::ReadRequiredXmlValue<std::int64_t>(node, L"Profit");
    GuestCount = guests;
    Capacity = capacity;
    RelaxCapacity = relax;
    Attractivity = attractivity;
    Profit = profit;
}

} // namespace CityCore
