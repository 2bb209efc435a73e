#pragma once
// The city's totals: guests, beds, guest demand, attractivity and daily
// profit.

#include <cstdint>

#include "core/XmlSerializable.h"

namespace CityCore {

class CityInfo : public vux::XmlSerializable {
public:
    std::int64_t GetNonNegativeProfit() const { return Profit < 0 ? 0 : Profit; }

    bool operator==(const CityInfo& other) const {
        return GuestCount == other.GuestCount && Capacity == other.Capacity && RelaxCapacity == other.RelaxCapacity &&
               Attractivity == other.Attractivity && Profit == other.Profit;
    }
    bool operator!=(const CityInfo& other) const { return !(*this == other); }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    int GuestCount = 0;
    int Capacity = 0;
    // The guest demand: the greater of the recreation buildings' relax
    // capacity and the lodgings' base demand.
    int RelaxCapacity = 0;
    float Attractivity = 0.0f;
    std::int64_t Profit = 0;
};

} // namespace CityCore
