#pragma once
// A building that draws guests to the city and costs its daily Cost while
// it works.

#include <cstdint>

#include "model/buildings/Building.h"

namespace CityCore {

class Recreation : public Building {
public:
    explicit Recreation(const vux::RefCounterPtr<BuildingInfo>& info);

    std::int64_t GetDailyIncome() const override;
};

} // namespace CityCore
