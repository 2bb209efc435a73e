// A recreation building's daily cost while it works
#include "model/buildings/Recreation.h"

#include "model/base/EnumNames.h"

namespace CityCore {

Recreation::Recreation(const vux::RefCounterPtr<BuildingInfo>& info)
    : Building(info, CategoryRecreation, L"Recreation::Recreation( Info )") {}

std::int64_t Recreation::GetDailyIncome() const { return IsWorking() && IsFullyBuilt() ? -GetInfo()->economy.Cost : 0; }

} // namespace CityCore
