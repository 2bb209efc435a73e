#pragma once
// CityCore::GroundTileDrawerController: keeps one ground-tile drawer per tile of a decade view in a map drawer.

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "game/cityview/MapDrawer.h"
#include "model/map/GroundDecadeView.h"

namespace CityCore {

class GroundTileDrawerController : public virtual vux::RefCounter, public GroundDecadeViewEventSink {
public:
    // Adds a drawer for every tile of the view, in the view's order.
    GroundTileDrawerController(GroundDecadeView* view, MapDrawer* mapDrawer, vux::LoadProgress progress);
    // The drawers stay with the map drawer.
    ~GroundTileDrawerController() override;
    GroundTileDrawerController(const GroundTileDrawerController&) = delete;
    GroundTileDrawerController& operator=(const GroundTileDrawerController&) = delete;

    GroundDecadeView* GetView() const { return m_view.Get(); }

    void TileEnteredView(GroundDecadeView* view, GroundTile* tile) override;
    void TileLeftView(GroundDecadeView* view, GroundTile* tile) override;

private:
    vux::RefCounterPtr<MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<GroundDecadeView> m_view;
};

} // namespace CityCore
