#pragma once
// The street cells the character may walk on in the current decade, and the
// tile visitor that fills them from the ground map.

#include <set>
#include <utility>

#include "core/RefCounter.h"
#include "model/map/GroundDecadeView.h"

namespace CityCore {

// A map cell (i, j); ordered by i, then j.
using RoadCell = std::pair<int, int>;

class ActorRoadMap : public virtual vux::RefCounter {
public:
    bool Contains(const RoadCell& cell) const { return cells.count(cell) != 0; }
    bool Contains(int i, int j) const { return Contains(RoadCell{i, j}); }
    bool IsEmpty() const { return cells.empty(); }
    void Insert(int i, int j) { cells.insert(RoadCell{i, j}); }

    std::set<RoadCell> cells;
};

// Inserts the footprint of every visited tile whose element is a street.
class RoadMapBuilder : public GroundTileOperation {
public:
    explicit RoadMapBuilder(const vux::RefCounterPtr<ActorRoadMap>& roadMap);

    bool Apply(GroundTile* tile) override;

private:
    vux::RefCounterPtr<ActorRoadMap> m_roadMap;
};

// A road map of the visible streets of one decade of the ground map.
vux::RefCounterPtr<ActorRoadMap> BuildRoadMap(GroundMap& map, int decade);

} // namespace CityCore
