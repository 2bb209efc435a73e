#pragma once
// The picture of the whole city that goes with a level's balance-tracking record.

#include "core/RefCounter.h"

namespace CityCore {
class BalanceTrackerImage;
} // namespace CityCore

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class CityScreen;

// Null when "GameParameters/BalanceTracking/CreateCitySnapShot" is off or a render step fails; the game context is
// paused while the picture is made. Throws when the finished picture cannot be read back.
vux::RefCounterPtr<CityCore::BalanceTrackerImage> MakeCitySnapshot(CityScreen& cityScreen, vux::ScreenManager& manager);

} // namespace Tidewell
