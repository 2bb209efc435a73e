// Tidewell::DemolishSolvedScreen: the result popup of the demolish mode.
#include "game/cityview/demolish/DemolishSolvedScreen.h"

#include <string>
#include <utility>

#include "model/base/CityTime.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// The popup keeps the manager and the demolisher only to read the run's figures in OnShow and to
// rebuild itself with the same pair in Reload.
DemolishSolvedScreen::DemolishSolvedScreen(vux::ScreenManager& manager, Demolisher& demolisher,
                                           vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_demolisher(&demolisher),
      m_screenManager(&manager) {
    // The three texts are looked up once, here. A layout missing any of them therefore fails when
    // the popup is built, not later when OnShow writes into them.
    m_demolishedBuildings = vux::RequireTObject<vux::TText>(GetTObjectList(), L"DemolishedBuildings");
    m_stayClicks = vux::RequireTObject<vux::TText>(GetTObjectList(), L"StayClicks");
    m_totalTime = vux::RequireTObject<vux::TText>(GetTObjectList(), L"TotalTime");
}

void DemolishSolvedScreen::Reload(vux::LoadProgress progress) {
    // The replacement gets the same manager and demolisher, so the reloaded layout shows the same
    // run's figures.
    const vux::RefCounterPtr<DemolishSolvedScreen> replacement(
        new DemolishSolvedScreen(*m_screenManager, *m_demolisher, std::move(progress)));
    Replace(replacement.Get());
}

void DemolishSolvedScreen::OnShow(bool again) {
    vux::TModalScreen::OnShow(again);
    // Filled at every show rather than at construction, so a popup kept between runs shows the
    // latest run. The time includes the penalty seconds added by each missed click.
    m_demolishedBuildings->GetText()->SetText(std::to_wstring(m_demolisher->GetDemolishedCount()));
    m_stayClicks->GetText()->SetText(std::to_wstring(m_demolisher->GetMissedClicks()));
    m_totalTime->GetText()->SetText(CityCore::FormatPlayTime(m_demolisher->GetSpentTime()));
}

void DemolishSolvedScreen::Click(vux::TButton* button) {
    if (button->GetName() == L"OK") Close(vux::ModalResult(vux::ModalAccepted, std::wstring()));
}

} // namespace Tidewell
