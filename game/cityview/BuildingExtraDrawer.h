#pragma once
// Tidewell::BuildingExtraDrawer: the base of a building's overlays with their kinds, the predicate that finds them,
// and the copying and placing of overlay templates.

#include <array>
#include <string>

#include "core/RefCounter.h"
#include "display/graphics/GraphicPlacement.h"
#include "game/cityview/BuildingDrawer.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/base/ValueTypes.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

enum class BuildingExtraKind : int {
    Complete = 0,
    ClickState = 1,
    DemolishBang = 2,
    SelectColor = 3,
    PlannedTask = 5,
    Aging = 6,
};

inline constexpr std::array<BuildingExtraKind, 6> kBuildingExtraKinds = {
    BuildingExtraKind::Complete,    BuildingExtraKind::ClickState,  BuildingExtraKind::DemolishBang,
    BuildingExtraKind::SelectColor, BuildingExtraKind::PlannedTask, BuildingExtraKind::Aging};

// An overlay of one building. It sorts by depth with its building: its bounds are the building drawer's.
class BuildingExtraDrawer : public CityCore::MapItemDrawer {
public:
    // Takes the building drawer's drawing context.
    explicit BuildingExtraDrawer(BuildingDrawer* buildingDrawer);
    ~BuildingExtraDrawer() override;

    void GetBounds(vux::RectI& bounds) override { m_buildingDrawer->GetBounds(bounds); }
    virtual BuildingExtraKind GetKind() = 0;

    BuildingDrawer& GetBuildingDrawer() const { return *m_buildingDrawer; }
    CityCore::Building& GetBuilding() const { return *m_buildingDrawer->GetBuilding(); }
    PlayCityContext& GetCityContext() const { return m_buildingDrawer->GetCityContext(); }

private:
    vux::RefCounterPtr<BuildingDrawer> m_buildingDrawer;
};

// The overlays of one kind of one building.
class BuildingExtraDrawerPredicate : public CityCore::MapItemDrawerPredicate {
public:
    BuildingExtraDrawerPredicate(BuildingExtraKind kind, CityCore::Building* building)
        : m_kind(kind), m_building(building) {}
    bool Matches(CityCore::MapItemDrawer& drawer) const override;

private:
    BuildingExtraKind m_kind;
    vux::RefCounterPtr<CityCore::Building> m_building;
};

// A copy of the list's T of that name; false, with `out` untouched, when the list has none.
template <class T>
bool CloneOverlayObject(const vux::TObjectList& list, const std::wstring& name, vux::RefCounterPtr<T>& out) {
    vux::RefCounterPtr<T> found;
    if (!vux::FindTObject(list, name, found)) return false;
    const vux::RefCounterPtr<vux::TObject> copy(found->Clone());
    out = dynamic_cast<T*>(copy.Get());
    return static_cast<bool>(out);
}

// The same for a template the overlay cannot do without: a missing one raises the object-not-found error.
template <class T>
vux::RefCounterPtr<T> CloneRequiredOverlayObject(const vux::TObjectList& list, const std::wstring& name) {
    vux::RefCounterPtr<T> out;
    if (!CloneOverlayObject(list, name, out)) vux::RaiseTObjectNotFound<T>(name);
    return out;
}

// The picture for a footprint of `columns` x `rows` cells: the list's "<name><columns>x<rows>" when it has one (drawn
// for a footprint the shared picture would overhang or leave uncovered), else the shared `name`.
std::wstring FootprintPictureName(const vux::TObjectList& list, const std::wstring& name, int columns, int rows);

// Puts a copied graphic at a world point of the map, no longer anchored on any parent.
void PlaceOverlayGraphic(vux::GraphicPlacement& placement, const CityCore::FloatPair& point);

} // namespace Tidewell
