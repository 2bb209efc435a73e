// The building highlight of a hint: focus on while the text is up, off when it ends.
#include "game/screens/hints/HintBuildingHighlightHandler.h"

namespace Tidewell {

HintBuildingHighlightHandler::HintBuildingHighlightHandler(CityCore::Building* building, CityScreen& cityScreen)
    : m_building(building) {
    const CityCore::FloatPair site = building->GetSitePosition();
    cityScreen.GetScroller().ScrollTo(CityCore::ScrollMode::Tutor, vux::Vec2F(site.first, site.second));
    if (!building->IsFocused()) {
        // The building fires its focus event, which the city view draws as the highlight.
        building->SetFocused(true);
        m_focusSet = true;
    }
}

HintBuildingHighlightHandler::~HintBuildingHighlightHandler() { Unfocus(); }

void HintBuildingHighlightHandler::TextClosed() { Unfocus(); }

void HintBuildingHighlightHandler::Unfocus() {
    if (!m_focusSet) return;
    m_focusSet = false;
    m_building->SetFocused(false);
}

} // namespace Tidewell
