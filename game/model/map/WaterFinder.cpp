// Collecting the water cells of the visible tiles it is applied to
#include "model/map/WaterFinder.h"

#include "model/map/GroundElement.h"

namespace CityCore {

bool WaterFinder::Apply(GroundTile* tile) {
    if (!tile || !tile->element || !tile->element->type || tile->element->GetTypeName() != GroundElementType::kWater)
        return true;
    for (int x = tile->X; x < tile->X + tile->element->Width; ++x)
        for (int y = tile->Y; y < tile->Y + tile->element->Height; ++y) cells.push_back(IntPair{x, y});
    return true;
}

} // namespace CityCore
