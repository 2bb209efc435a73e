// Tidewell::MinimapScreen: the small map of the whole city.
#include "game/screens/hud/MinimapScreen.h"

#include "game/cityview/CityScreen.h"
#include "game/screens/hud/SnapshotScreen.h"

namespace Tidewell {

MinimapScreen::MinimapScreen(SnapshotScreen& snapshot, CityScreen& cityScreen, vux::ScreenManager& manager,
                             vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_snapshot(&snapshot), m_cityScreen(&cityScreen) {}

} // namespace Tidewell
