// The service-call hints: point the map at the building that waits.
#include "game/screens/hints/ClickManagementHintBuilders.h"

#include "model/buildings/BuildingPredicate.h"

namespace Tidewell {

void ClickManagmentHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    vux::RefCounterPtr<CityCore::Building> building;
    if (!GetPlayCity().GetCityModel()->GetBuildings()->FindFirst(
            CityCore::BuildingClickManagmentPredicate(m_overdueOnly), building))
        return;
    ScrollTo(building->GetSitePosition());
    text = GetHintText(L"Main");
}

} // namespace Tidewell
