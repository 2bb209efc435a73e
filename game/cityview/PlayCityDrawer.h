#pragma once
// Tidewell::PlayCityDrawer: the whole city picture in one map drawer, rebuilt on a load or a new decade, and its hit
// tests.

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/window/MouseOverInfo.h"
#include "game/cityview/BuildingDrawerController.h"
#include "game/cityview/GroundTileDrawerController.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/MapDrawingContext.h"
#include "game/cityview/MapHit.h"
#include "game/cityview/PlayCityContext.h"
#include "game/cityview/heroine/GirlDrawer.h"
#include "game/cityview/landmarks/DecadeBuildingDrawer.h"
#include "game/cityview/landmarks/DisasterDrawerController.h"
#include "game/cityview/sky/CloudsDrawer.h"
#include "game/cityview/sky/SeagullDrawer.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

class PlayCityDrawer : public virtual vux::RefCounter, public CityCore::PlayCityEventSink {
public:
    PlayCityDrawer(PlayCityContext* context, vux::LoadProgress progress);
    ~PlayCityDrawer() override;
    PlayCityDrawer(const PlayCityDrawer&) = delete;
    PlayCityDrawer& operator=(const PlayCityDrawer&) = delete;

    // Makes new drawers for the current decade; without force only when the decade changed.
    void Rebuild(vux::LoadProgress progress, bool force);
    // A loaded state (the lowest bit) always rebuilds; a new level only in a new decade.
    void StateChanged(CityCore::PlayCity* city, int flags) override;

    // The building whose cells hold the cell under the window point.
    vux::RefCounterPtr<CityCore::Building> HitTest(const vux::MousePoint& windowPoint) const;
    // Whether the cell under the window point lies in the heroine's cells.
    bool IsGirlAt(const vux::MousePoint& windowPoint) const;
    vux::RefCounterPtr<AreaHitTestInfo> CreateAreaHitTestInfo(const vux::RectI& cells) const;
    vux::RefCounterPtr<AreaHitTestInfo> CreateMapHitTestInfo() const;
    // The cell under a window point of the city screen.
    CityCore::CellPos WindowPointToCell(const vux::MousePoint& windowPoint) const;
    // The same position before the floor.
    CityCore::FloatPair WindowPointToCellFraction(const vux::MousePoint& windowPoint) const;

    PlayCityContext& GetContext() const { return *m_context; }
    CityCore::MapDrawingContext& GetDrawingContext() const { return *m_drawingContext; }
    CityCore::MapDrawer& GetMapDrawer() const { return *m_mapDrawer; }
    CityCore::GroundTileDrawerController& GetGroundController() const { return *m_groundController; }
    BuildingDrawerController& GetBuildingController() const { return *m_buildingController; }
    // The heroine's drawer; null in demolish mode (she has no part there).
    GirlDrawer* GetGirlDrawer() const { return m_girlDrawer.Get(); }
    // Null while the data lacks their layouts (each named in the log).
    DisasterDrawerController* GetDisasterController() const { return m_disasterController.Get(); }
    DecadeBuildingDrawer* GetDecadeBuildingDrawer() const { return m_decadeBuildingDrawer.Get(); }
    CloudsDrawer* GetCloudsDrawer() const { return m_cloudsDrawer.Get(); }
    SeagullDrawer* GetSeagullDrawer() const { return m_seagullDrawer.Get(); }

private:
    vux::Vec2F WindowPointToWorld(const vux::MousePoint& windowPoint) const;

    vux::RefCounterPtr<PlayCityContext> m_context;
    vux::RefCounterPtr<CityCore::MapDrawingContext> m_drawingContext;
    vux::RefCounterPtr<CityCore::MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<CityCore::GroundTileDrawerController> m_groundController;
    vux::RefCounterPtr<BuildingDrawerController> m_buildingController;
    vux::RefCounterPtr<DisasterDrawerController> m_disasterController;
    // The drawers of the city drawer itself: they survive rebuilds and join every new map drawer.
    vux::RefCounterPtr<GirlDrawer> m_girlDrawer;
    vux::RefCounterPtr<DecadeBuildingDrawer> m_decadeBuildingDrawer;
    vux::RefCounterPtr<CloudsDrawer> m_cloudsDrawer;
    vux::RefCounterPtr<SeagullDrawer> m_seagullDrawer;
};

// The decade of the running level, 0 while there is none.
int GetCurrentDecade(const CityCore::PlayCity& city);

} // namespace Tidewell
