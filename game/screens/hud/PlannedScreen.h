#pragma once
// Tidewell::PlannedScreen: the queue of the heroine's planned tasks, a panel of the head-up display.

#include "game/screens/hud/CityUISubScreen.h"

namespace Tidewell {

class CityScreen;

class PlannedScreen : public CityUISubScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/PlannedTasks";

    PlannedScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);

    CityScreen& GetCityScreen() const { return *m_cityScreen; }

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
};

} // namespace Tidewell
