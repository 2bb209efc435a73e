#pragma once
// Where a part of the city finds the city model, asked on each use.

#include "core/RefCounter.h"

namespace CityCore {

class CityModel;

class CityModelSource {
public:
    virtual ~CityModelSource() = default;
    virtual const vux::RefCounterPtr<CityModel>& GetCityModel() const = 0;
};

} // namespace CityCore
