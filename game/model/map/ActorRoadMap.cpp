// Filling the character's street cells from a decade's visible street tiles
#include "model/map/ActorRoadMap.h"

#include "model/map/GroundElement.h"

namespace CityCore {

RoadMapBuilder::RoadMapBuilder(const vux::RefCounterPtr<ActorRoadMap>& roadMap) : m_roadMap(roadMap) {
    // Cleared so the map holds only the streets of this pass.
    m_roadMap->cells.clear();
}

bool RoadMapBuilder::Apply(GroundTile* tile) {
    // Tiles without an element or a type are skipped while the walk goes on.
    if (tile == nullptr || !tile->element || !tile->element->type) return true;
    const GroundElement& element = *tile->element;
    if (element.type->name != GroundElementType::kStreet) return true;
    // A street tile at (4, 2) of width 2 and height 1 adds (4, 2) and (5, 2); cells shared by
    // overlapping streets are stored once.
    for (int i = tile->X; i < tile->X + element.Width; ++i)
        for (int j = tile->Y; j < tile->Y + element.Height; ++j) m_roadMap->Insert(i, j);
    return true;
}

vux::RefCounterPtr<ActorRoadMap> BuildRoadMap(GroundMap& map, int decade) {
    vux::RefCounterPtr<ActorRoadMap> roadMap(new ActorRoadMap());
    RoadMapBuilder builder(roadMap);
    map.GetDecadeView(decade)->ForEachVisibleTile(builder);
    return roadMap;
}

} // namespace CityCore
