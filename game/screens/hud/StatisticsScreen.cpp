// Tidewell::StatisticsScreen: the statistics panel: the city's money, guests and date.
#include "game/screens/hud/StatisticsScreen.h"

#include "game/cityview/CityScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

StatisticsScreen::StatisticsScreen(vux::ScreenManager& manager, CityScreen& cityScreen, vux::LoadProgress progress)
    : CityUISubScreen(manager, LayoutPath, progress), m_cityScreen(&cityScreen) {}

void StatisticsScreen::SetTutorMode(bool tutor) {
    vux::RefCounterPtr<vux::TButton> skip;
    if (vux::FindTObjectRecursive(GetTObjectList(), L"SkipTutor", skip)) skip->SetEnabled(tutor);
}

void StatisticsScreen::Click(vux::TButton* button) {
    if (button->GetName() != L"Menu") return;
    CityCore::PlayCity& game = m_cityScreen->GetPlayCity();
    game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
}

} // namespace Tidewell
