// Tidewell::CityUISubScreen: a plain layout panel of the head-up display.
#include "game/screens/hud/CityUISubScreen.h"

#include "display/image/WorldProjection.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

CityUISubScreen::CityUISubScreen(vux::ScreenManager& manager, const std::wstring& layoutPath,
                                 vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(layoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager) {}

void CityUISubScreen::Reload(vux::LoadProgress /*progress*/) {}

vux::WorldProjection* CityUISubScreen::GetWorldProjection() {
    return m_projection ? m_projection.Get() : vux::TScreen::GetWorldProjection();
}

} // namespace Tidewell
