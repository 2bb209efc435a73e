// Tidewell::PlannedScreen: the queue of the heroine's planned tasks.
#include "game/screens/hud/PlannedScreen.h"

#include "game/cityview/CityScreen.h"

namespace Tidewell {

PlannedScreen::PlannedScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_cityScreen(&cityScreen) {}

} // namespace Tidewell
