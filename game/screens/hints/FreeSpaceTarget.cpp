// The free-space search of the hint rules: the largest building that could come, and a street-side place for it.
#include "game/screens/hints/FreeSpaceTarget.h"

#include <algorithm>

#include "game/screens/hints/HintBuilder.h"

namespace Tidewell {

namespace {

// The cells of a building's footprint grown by `distance` on every side.
vux::RectI GrownFootprint(const CityCore::Building& building, int distance) {
    const CityCore::IntPair position = building.GetPosition();
    const CityCore::BuildingInfo& type = *building.GetInfo();
    // Right and bottom are exclusive, so a building at (10,5) of size 2×3 grown by 4 gives the
    // rectangle (6,1)-(16,12).
    return vux::RectI(position.first - distance, position.second - distance,
                      position.first + type.BuildingSizeX + distance, position.second + type.BuildingSizeY + distance);
}

// An empty candidate (a side where no building type can stand) is no place at all: counting it as a fit would
// find room beside every street of a map without a single free cell.
bool Fits(const vux::RectI& candidate, MapHitKind wanted, const FreeSpaceTarget::CellKinds& kinds,
          const std::vector<vux::RectI>& avoid) {
    if (candidate.right <= candidate.left || candidate.bottom <= candidate.top) return false;
    // The avoided rectangles are tested before any cell is read, so a candidate inside a grown
    // FARAWAY zone fails without a cell lookup.
    for (const vux::RectI& other : avoid)
        if (FreeSpaceTarget::Overlap(candidate, other)) return false;
    // Every cell must be of the wanted kind; a single street, beach or other cell in a land
    // candidate rejects it.
    for (int row = candidate.top; row < candidate.bottom; ++row)
        for (int column = candidate.left; column < candidate.right; ++column)
            if (kinds(column, row) != wanted) return false;
    return true;
}

// Searches the whole map's hit info with nothing to avoid; the hit info is built anew on each
// call.
bool SearchMap(const HintBuilder& builder, const FreeSpaceSizes& sizes) {
    const vux::RefCounterPtr<AreaHitTestInfo> cells = builder.GetCityScreen().GetCityDrawer().CreateMapHitTestInfo();
    return FreeSpaceTarget::Search(*cells, sizes, {});
}

} // namespace

bool FreeSpaceTarget::AvailableBuildingsPredicate::Matches(const CityCore::BuildingInfo& info) const {
    // A type that only becomes available after the year is excluded.
    if (info.AvailableDecade > m_year) return false;
    if (m_category != kAllCategories && info.BuildingCategory != m_category) return false;
    // When the type's upgrade is already available in the year, the base type is excluded; an
    // upgrade the factory cannot find keeps it.
    if (info.upgrade.UpgradePossible) {
        vux::RefCounterPtr<CityCore::BuildingInfo> upgrade;
        if (CityCore::BuildingInfoFactory::Instance().FindInfo(info.upgrade.UpgradeWithBuilding, upgrade) &&
            upgrade->AvailableDecade <= m_year)
            return false;
    }
    return true;
}

// Width and height take their maxima separately, so land types of 2×4 and 3×1 give 3×4, a size no
// single type has. Land and beach are kept apart, and a side no visited type can use stays 0×0.
void FreeSpaceTarget::MaxSizeOperation::Apply(const CityCore::BuildingInfo& info) {
    if (info.build.CanBuildOnLand) {
        m_sizes.landX = std::max(m_sizes.landX, info.BuildingSizeX);
        m_sizes.landY = std::max(m_sizes.landY, info.BuildingSizeY);
    }
    if (info.build.CanBuildOnBeach) {
        m_sizes.beachX = std::max(m_sizes.beachX, info.BuildingSizeX);
        m_sizes.beachY = std::max(m_sizes.beachY, info.BuildingSizeY);
    }
}

bool FreeSpaceTarget::Overlap(const vux::RectI& a, const vux::RectI& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap: a.right 5 and
    // b.left 5 give max 5 < min 5, which is false.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool FreeSpaceTarget::Search(const vux::RectI& rect, const CellKinds& kinds, const FreeSpaceSizes& sizes,
                             const std::vector<vux::RectI>& avoid) {
    for (int row = rect.top; row < rect.bottom; ++row) {
        for (int column = rect.left; column < rect.right; ++column) {
            if (kinds(column, row) != MapHitKind::Street) continue;
            // Only the side below the street cell is tried, left-aligned with it: a street at
            // (7,3) and a land size of 3×2 give cells in columns 7–9 and rows 4–5.
            const vux::RectI land(column, row + 1, column + sizes.landX, row + 1 + sizes.landY);
            // Land is tried before beach, and the first candidate that fits ends the whole search
            // with true.
            if (Fits(land, MapHitKind::Land, kinds, avoid)) return true;
            const vux::RectI beach(column, row + 1, column + sizes.beachX, row + 1 + sizes.beachY);
            if (Fits(beach, MapHitKind::Beach, kinds, avoid)) return true;
        }
    }
    return false;
}

bool FreeSpaceTarget::Search(const AreaHitTestInfo& cells, const FreeSpaceSizes& sizes,
                             const std::vector<vux::RectI>& avoid) {
    // Adapts the hit info to CellKinds; the search then covers the hit info's own rectangle.
    const CellKinds kinds = [&cells](int column, int row) { return cells.GetHit(CityCore::CellPos{column, row}).kind; };
    return Search(cells.GetRect(), kinds, sizes, avoid);
}

FreeSpaceSizes FreeSpaceTarget::SizesOfCategory(int year, int category) {
    MaxSizeOperation largest;
    // Every type that passes the predicate grows the maxima; if none passes, the sizes stay 0×0
    // and no search can succeed.
    CityCore::BuildingInfoFactory::Instance().ForEachMatching(AvailableBuildingsPredicate(year, category), largest);
    return largest.GetSizes();
}

FreeSpaceSizes FreeSpaceTarget::SizesOfType(const CityCore::BuildingInfo& type) {
    MaxSizeOperation own;
    own.Apply(type);
    return own.GetSizes();
}

FreeSpaceSizes FreeSpaceTarget::SizesOfTask(const CityCore::TodoTask& task, int year) {
    // A category takes precedence over a building name; a task with neither is measured against
    // every available type.
    if (task.HasCategory) return SizesOfCategory(year, static_cast<int>(task.Category));
    if (!task.BuildingName.empty())
        return SizesOfType(*CityCore::BuildingInfoFactory::Instance().GetInfo(task.BuildingName));
    return SizesOfCategory(year, kAllCategories);
}

bool FreeSpaceForAny(const HintBuilder& builder) {
    return SearchMap(builder,
                     FreeSpaceTarget::SizesOfCategory(builder.GetCurrentYear(), FreeSpaceTarget::kAllCategories));
}

bool FreeSpaceForTask(const HintBuilder& builder, const CityCore::TodoTask& task) {
    return SearchMap(builder, FreeSpaceTarget::SizesOfTask(task, builder.GetCurrentYear()));
}

bool FreeSpaceForType(const HintBuilder& builder, const std::wstring& typeId) {
    return SearchMap(builder, FreeSpaceTarget::SizesOfType(*CityCore::BuildingInfoFactory::Instance().GetInfo(typeId)));
}

vux::RefCounterPtr<CityCore::Building> FindNearbyBuildingWithSpace(const TodoHintBuilder& builder,
                                                                   const CityCore::TodoTask& task) {
    // A task without a NEARBY condition has no building to point at.
    if (!task.HasNearby()) return nullptr;
    const int distance = builder.GetNearbyDistance();
    std::vector<vux::RectI> avoid;
    // Each building of the first FARAWAY type becomes a zone grown by the nearby distance, and no
    // candidate may overlap it.
    if (task.HasFaraway())
        for (const auto& building : builder.GetBuildingsOfType(task.GetFirstFaraway()))
            avoid.push_back(GrownFootprint(*building, distance));
    const FreeSpaceSizes sizes = FreeSpaceTarget::SizesOfTask(task, builder.GetCurrentYear());
    const PlayCityDrawer& drawer = builder.GetCityScreen().GetCityDrawer();
    // Buildings of the first NEARBY type are tried in the model's order; for each one, only the
    // streets inside its grown footprint are searched, and the first building with room is
    // returned.
    for (const auto& building : builder.GetBuildingsOfType(task.GetFirstNearby())) {
        const vux::RefCounterPtr<AreaHitTestInfo> cells =
            drawer.CreateAreaHitTestInfo(GrownFootprint(*building, distance));
        if (FreeSpaceTarget::Search(*cells, sizes, avoid)) return building;
    }
    return nullptr;
}

} // namespace Tidewell
