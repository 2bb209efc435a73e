#pragma once
// Tidewell::HintBuildingHighlightHandler: keeps the building a hint is about highlighted while the hint is up.

#include "core/RefCounter.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorScreen.h"
#include "model/buildings/Building.h"

namespace Tidewell {

class HintBuildingHighlightHandler : public TutorBalloonCloseHandler {
public:
    // Glides the map to the building and focuses it, unless it is focused already.
    HintBuildingHighlightHandler(CityCore::Building* building, CityScreen& cityScreen);
    // A hint panel that drops the handler without telling it (another text
    // took the place) must not leave the building highlighted for good.
    ~HintBuildingHighlightHandler() override;

    // Takes back the focus this handler gave.
    void TextClosed() override;

    const vux::RefCounterPtr<CityCore::Building>& GetBuilding() const { return m_building; }

private:
    void Unfocus();

    vux::RefCounterPtr<CityCore::Building> m_building;
    bool m_focusSet = false;
};

} // namespace Tidewell
