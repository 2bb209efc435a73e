// Tidewell::StatisticsScreen: the statistics panel: the city's money, guests and date.
#include "game/screens/hud/StatisticsScreen.h"

#include "game/cityview/CityScreen.h"
#include "screens/tobjects/TButton.h"

namespace Tidewell {

StatisticsScreen::StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_cityScreen(&cityScreen) {}

void StatisticsScreen::Click(vux::TButton* button) {
    if (button->GetName() != L"Menu") return;
    CityCore::PlayCity& game = m_cityScreen->GetPlayCity();
    game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
}

} // namespace Tidewell
