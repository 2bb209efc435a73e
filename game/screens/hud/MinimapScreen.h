#pragma once
// Tidewell::MinimapScreen: the small map of the whole city, a panel of the head-up display.

#include "game/screens/hud/CityUISubScreen.h"

namespace Tidewell {

class CityScreen;
class SnapshotScreen;

class MinimapScreen : public CityUISubScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Minimap";

    MinimapScreen(SnapshotScreen& snapshot, CityScreen& cityScreen, vux::ScreenManager& manager,
                  vux::LoadProgress progress);

private:
    vux::RefCounterPtr<SnapshotScreen> m_snapshot;
    vux::RefCounterPtr<CityScreen> m_cityScreen;
};

} // namespace Tidewell
