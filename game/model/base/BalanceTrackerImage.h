#pragma once
// An image attached to a level's balance-tracking record. The city view
// provides the JPEG snapshot; the model only hands the bytes on.

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefCounter.h"

namespace CityCore {

class BalanceTrackerImage : public virtual vux::RefCounter {
public:
    // The encoding's name, "jpeg" for snapshots.
    virtual std::wstring GetFileType() const = 0;
    virtual const std::vector<std::uint8_t>& GetData() const = 0;
};

} // namespace CityCore
