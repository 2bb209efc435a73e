// The demolition bang: one effect at the building, ended when it has died out.
#include "game/cityview/landmarks/DemolishBangDrawer.h"

#include "game/cityview/CityObjects.h"
#include "game/cityview/EmitterLife.h"

namespace Tidewell {

DemolishBangDrawer::DemolishBangDrawer(BuildingDrawer* buildingDrawer) : BuildingExtraDrawer(buildingDrawer) {
    m_emitter = CloneRequiredOverlayObject<vux::TParticleEmitter>(GetCityContext().GetCityObjects().GetOverlayObjects(),
                                                                  L"Demolish");
    PlaceOverlayGraphic(m_emitter->GetEmitter()->GetPlacement(), GetBuilding().GetSitePosition());
}

void DemolishBangDrawer::Update(bool& finished) {
    m_emitter->Update();
    finished = !IsEmitterAlive(*m_emitter);
}

void DemolishBangDrawer::Draw(bool plain) {
    if (!plain) m_emitter->Draw();
}

} // namespace Tidewell
