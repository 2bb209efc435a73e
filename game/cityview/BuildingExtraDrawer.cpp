// The base of building overlays, their predicate and the placing of overlay copies.
#include "game/cityview/BuildingExtraDrawer.h"

namespace Tidewell {

BuildingExtraDrawer::BuildingExtraDrawer(BuildingDrawer* buildingDrawer)
    : MapItemDrawer(buildingDrawer->GetContext()), m_buildingDrawer(buildingDrawer) {}

BuildingExtraDrawer::~BuildingExtraDrawer() = default;

bool BuildingExtraDrawerPredicate::Matches(CityCore::MapItemDrawer& drawer) const {
    auto* overlay = dynamic_cast<BuildingExtraDrawer*>(&drawer);
    // Both the kind and the Building object itself, compared by address, must match.
    return overlay != nullptr && overlay->GetKind() == m_kind && &overlay->GetBuilding() == m_building.Get();
}

std::wstring FootprintPictureName(const vux::TObjectList& list, const std::wstring& name, int columns, int rows) {
    // For name "Frame" with 2 columns and 3 rows this looks for "Frame2x3", and falls back to
    // "Frame" when the list lacks it.
    const std::wstring own = name + std::to_wstring(columns) + L"x" + std::to_wstring(rows);
    vux::RefCounterPtr<vux::TObject> found;
    return vux::FindTObject(list, own, found) ? own : name;
}

void PlaceOverlayGraphic(vux::GraphicPlacement& placement, const CityCore::FloatPair& point) {
    // With both anchors cleared, Position is taken as the map point itself rather than relative to
    // a parent.
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
    placement.Position = vux::Vec2F(point.first, point.second);
}

} // namespace Tidewell
