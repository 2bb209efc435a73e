// Tidewell::SnapshotScreen: the snapshot panel beside the minimap.
#include "game/screens/hud/SnapshotScreen.h"

#include "game/cityview/CityScreen.h"

namespace Tidewell {

SnapshotScreen::SnapshotScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_cityScreen(&cityScreen) {}

} // namespace Tidewell
