#include "model/testing/simulation/PlacementOracle.h"

#include <algorithm>
#include <climits>
#include <set>

#include "model/Building.h"
#include "model/BuildingInfo.h"
#include "model/BuildingList.h"
#include "model/CityModel.h"
#include "model/GroundDecadeView.h"
#include "model/GroundElement.h"
#include "model/GroundMap.h"
#include "model/PlayCity.h"

namespace CityCore::sim {

namespace {

CellKind KindOfType(const std::wstring& type)
{
    if (type == GroundElementType::kWater)
        return CellKind::Water;
    if (type == GroundElementType::kBeach)
        return CellKind::Beach;
    if (type == GroundElementType::kLand)
        return CellKind::Land;
    if (type == GroundElementType::kStreet)
        return CellKind::Street;
    if (type == GroundElementType::kPlants)
        return CellKind::Plants;
    if (type == GroundElementType::kDecadeBuildings)
        return CellKind::Landmark;
    return CellKind::None;
}

// Later kinds cover earlier ones on a cell: a street or a grove on grass.
class GroundReader : public GroundTileOperation {
public:
    explicit GroundReader(std::map<std::pair<int, int>, CellKind>& ground) : m_ground(ground) {}

    bool Apply(GroundTile* tile) override
    {
        const CellKind kind = KindOfType(tile->element->GetTypeName());
        for (int i = tile->X; i < tile->X + tile->element->Width; ++i)
            for (int j = tile->Y; j < tile->Y + tile->element->Height; ++j) {
                CellKind& cell = m_ground[{i, j}];
                cell = std::max(cell, kind);
            }
        return true;
    }

private:
    std::map<std::pair<int, int>, CellKind>& m_ground;
};

int RectDistance(const vux::RectI& a, const vux::RectI& b)
{
    const int dx = std::max({0, b.left - a.right, a.left - b.right});
    const int dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return std::max(dx, dy);
}

} // namespace

void PlacementOracle::ReadGround(int decade)
{
    m_decade = decade;
    m_ground.clear();
    GroundReader reader(m_ground);
    m_city.GetGroundMap()->GetDecadeView(decade)->ForEachVisibleTile(reader);
    m_minI = m_minJ = INT_MAX;
    m_maxI = m_maxJ = INT_MIN;
    for (const auto& [cell, kind] : m_ground) {
        m_minI = std::min(m_minI, cell.first);
        m_maxI = std::max(m_maxI, cell.first);
        m_minJ = std::min(m_minJ, cell.second);
        m_maxJ = std::max(m_maxJ, cell.second);
    }
}

CellKind PlacementOracle::GetKind(IntPair cell) const
{
    auto it = m_ground.find({cell.first, cell.second});
    return it == m_ground.end() ? CellKind::None : it->second;
}

bool PlacementOracle::IsFree(const BuildingInfo& type, IntPair cell) const
{
    for (int i = 0; i < type.BuildingSizeX; ++i)
        for (int j = 0; j < type.BuildingSizeY; ++j) {
            const CellKind kind = GetKind({cell.first + i, cell.second + j});
            const bool ok = (kind == CellKind::Land && type.build.CanBuildOnLand) ||
                            (kind == CellKind::Beach && type.build.CanBuildOnBeach);
            if (!ok)
                return false;
        }
    const vux::RectI footprint(cell.first, cell.second, cell.first + type.BuildingSizeX,
                               cell.second + type.BuildingSizeY);
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems()) {
        const vux::RectI other = building->GetFootprint();
        if (footprint.left < other.right && other.left < footprint.right && footprint.top < other.bottom &&
            other.top < footprint.bottom)
            return false;
    }
    return true;
}

std::vector<IntPair> PlacementOracle::FreePlots(const BuildingInfo& type) const
{
    std::vector<IntPair> byStreet, others;
    for (int j = m_minJ; j <= m_maxJ; ++j)
        for (int i = m_minI; i <= m_maxI; ++i) {
            const IntPair cell{i, j};
            if (!IsFree(type, cell))
                continue;
            if (GetKind({i, j - 1}) == CellKind::Street)
                byStreet.push_back(cell);
            else
                others.push_back(cell);
        }
    byStreet.insert(byStreet.end(), others.begin(), others.end());
    return byStreet;
}

int PlacementOracle::DistanceToNearest(const BuildingInfo& type, IntPair cell,
                                       const std::vector<std::wstring>& names) const
{
    const vux::RectI footprint(cell.first, cell.second, cell.first + type.BuildingSizeX,
                               cell.second + type.BuildingSizeY);
    int best = INT_MAX;
    for (const auto& building : m_city.GetCityModel()->GetBuildings()->GetItems())
        if (std::find(names.begin(), names.end(), building->GetTypeId()) != names.end())
            best = std::min(best, RectDistance(footprint, building->GetFootprint()));
    return best;
}

} // namespace CityCore::sim
