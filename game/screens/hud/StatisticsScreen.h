#pragma once
// Tidewell::StatisticsScreen: the statistics panel: the city's money, guests and date, a panel of the head-up display.

#include "game/screens/hud/CityUISubScreen.h"

namespace Tidewell {

class CityScreen;

class StatisticsScreen : public CityUISubScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/Interface/Screens/Statistics";

    StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress);

    CityScreen& GetCityScreen() const { return *m_cityScreen; }

    // While the tutorial runs the panel offers "SkipTutor"; afterwards it is gone.
    void SetTutorMode(bool tutor);

    // The "Menu" button asks the game for the pause menu, as Escape does.
    void Click(vux::TButton* button) override;

private:
    vux::RefCounterPtr<CityScreen> m_cityScreen;
};

} // namespace Tidewell
