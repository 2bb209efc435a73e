// Creating the ground-tile drawers of a decade and following tiles into and out of it.
#include "game/cityview/GroundTileDrawerController.h"

#include <vector>

#include "game/cityview/GroundTileDrawer.h"

namespace CityCore {

// Progress moves by one tile's share per drawer (4 tiles: 0.25, 0.5, 0.75, 1); the final 1 also
// covers a view with no tiles. The batch is added before the controller subscribes, so only later
// entries and exits arrive as events.
GroundTileDrawerController::GroundTileDrawerController(GroundDecadeView* view, MapDrawer* mapDrawer,
                                                       vux::LoadProgress progress)
    : m_mapDrawer(mapDrawer), m_view(view) {
    std::vector<vux::RefCounterPtr<GroundTile>> tiles;
    view->CollectVisibleTiles(tiles);
    MapDrawer::DrawerList drawers;
    drawers.reserve(tiles.size());
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        drawers.emplace_back(new GroundTileDrawer(mapDrawer->GetContext(), tiles[index].Get()));
        progress.SetProgress(static_cast<float>(index + 1) / static_cast<float>(tiles.size()));
    }
    progress.SetProgress(1.0f);
    mapDrawer->AddItemDrawers(drawers);
    view->AddEventSink(this);
}

GroundTileDrawerController::~GroundTileDrawerController() { m_view->RemoveEventSink(this); }

void GroundTileDrawerController::TileEnteredView(GroundDecadeView* /*view*/, GroundTile* tile) {
    // The local reference keeps the new drawer alive until the map drawer has stored its own.
    const vux::RefCounterPtr<MapItemDrawer> drawer(new GroundTileDrawer(m_mapDrawer->GetContext(), tile));
    m_mapDrawer->AddItemDrawer(drawer.Get());
}

void GroundTileDrawerController::TileLeftView(GroundDecadeView* /*view*/, GroundTile* tile) {
    // Removes at most one matching drawer from each layer.
    m_mapDrawer->RemoveFirstMatching(GroundTileDrawerPredicate(tile));
}

} // namespace CityCore
