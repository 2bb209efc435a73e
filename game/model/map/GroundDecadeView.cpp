// Following the ground map's tile events for one decade and visiting its visible tiles
#include "model/map/GroundDecadeView.h"

namespace CityCore {

GroundDecadeView::GroundDecadeView(GroundMap* map, int decade) : m_map(map), m_decade(decade) {
    // Registered for the view's whole life; the destructor or DetachFromMap unregisters it.
    m_map->AddEventSink(this);
}

GroundDecadeView::~GroundDecadeView() { DetachFromMap(); }

void GroundDecadeView::DetachFromMap() {
    // Repeated calls, such as the destructor after the map detached the view, do nothing.
    if (!m_map) return;
    m_map->RemoveEventSink(this);
    m_map = nullptr;
}

int GroundDecadeView::CollectVisibleTiles(std::vector<vux::RefCounterPtr<GroundTile>>& out) const {
    if (!m_map) return 0;
    // Counted separately because out may already hold tiles from elsewhere.
    int count = 0;
    for (const auto& tile : m_map->GetTiles()) {
        if (tile->IsVisibleIn(m_decade)) {
            out.push_back(tile);
            ++count;
        }
    }
    return count;
}

void GroundDecadeView::ForEachVisibleTile(GroundTileOperation& operation) const {
    if (!m_map) return;
    // A copy: the operation may change the map.
    const std::vector<vux::RefCounterPtr<GroundTile>> tiles = m_map->GetTiles();
    for (const auto& tile : tiles)
        if (tile->IsVisibleIn(m_decade) && !operation.Apply(tile.Get())) return;
}

void GroundDecadeView::TileAdded(GroundMap* /*map*/, GroundTile* tile) {
    if (tile->IsVisibleIn(m_decade)) FireEvent(&GroundDecadeViewEventSink::TileEnteredView, this, tile);
}

void GroundDecadeView::TileRemoved(GroundMap* /*map*/, GroundTile* tile) {
    // Visibility is judged from the tile's range as it stands at removal.
    if (tile->IsVisibleIn(m_decade)) FireEvent(&GroundDecadeViewEventSink::TileLeftView, this, tile);
}

void GroundDecadeView::TileDecadeRangeChanged(GroundMap* /*map*/, GroundTile* tile, int oldFirst, int oldLast) {
    // Ranges are inclusive: a tile moving from 3..5 to 6..8 leaves the view of decade 5, while one
    // visible in both ranges or in neither fires no event.
    const bool was = oldFirst <= m_decade && m_decade <= oldLast;
    const bool is = tile->IsVisibleIn(m_decade);
    if (was && !is)
        FireEvent(&GroundDecadeViewEventSink::TileLeftView, this, tile);
    else if (is && !was)
        FireEvent(&GroundDecadeViewEventSink::TileEnteredView, this, tile);
}

void GroundDecadeView::TileChanged(GroundMap* /*map*/, GroundTile* tile) {
    // Changes to tiles outside this decade are not reported.
    if (tile->IsVisibleIn(m_decade)) FireEvent(&GroundDecadeViewEventSink::VisibleTileChanged, this, tile);
}

} // namespace CityCore
