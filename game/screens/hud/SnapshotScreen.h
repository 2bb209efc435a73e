#pragma once
// Tidewell::SnapshotScreen: the snapshot panel beside the minimap, a panel of the head-up display.

#include "game/screens/hud/CityUISubScreen.h"

namespace Tidewell {

class CityScreen;

class SnapshotScreen : public CityUISubScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Snapshot";

    SnapshotScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);

    CityScreen& GetCityScreen() const { return *m_cityScreen; }

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
};

} // namespace Tidewell
