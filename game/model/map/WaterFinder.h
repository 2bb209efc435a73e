#pragma once
// Collects the water cells of a decade's visible tiles.

#include <vector>

#include "model/base/ValueTypes.h"
#include "model/map/GroundDecadeView.h"

namespace CityCore {

class WaterFinder : public GroundTileOperation {
public:
    // Every cell of every water tile; overlapping tiles give a cell twice.
    bool Apply(GroundTile* tile) override;

    std::vector<IntPair> cells;
};

} // namespace CityCore
