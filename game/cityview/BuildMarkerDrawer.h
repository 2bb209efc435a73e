#pragma once
// Tidewell::BuildMarkerDrawer: the footprint tiles, the to-do ring and the ghost of a building being placed, and the
// green/red tint of the buildings its to-dos count.

#include <vector>

#include "core/Color.h"
#include "core/RefCounter.h"
#include "display/window/DrawStamp.h"
#include "game/cityview/PlayCityContext.h"
#include "model/buildings/Building.h"
#include "model/content/BuildingInfo.h"
#include "model/map/MapGrid.h"

namespace vux {
class Sprite;
class TImage;
} // namespace vux

namespace Tidewell {

class BuildMarkerDrawer : public virtual vux::RefCounter {
public:
    using BuildingRefs = std::vector<vux::RefCounterPtr<CityCore::Building>>;

    static constexpr vux::Color kUntinted{255, 255, 255, 255};

    // Builds the tiles and the ghost at cell (0, 0); the ring of "Nearby" tiles only when `showNearbyArea`.
    // A missing "Enabled", "Disabled" or "Nearby" marker object throws the not-found error.
    BuildMarkerDrawer(PlayCityContext* context, const CityCore::BuildingInfo& type, bool showNearbyArea);
    // Gives the condition buildings their own look back.
    ~BuildMarkerDrawer() override;
    BuildMarkerDrawer(const BuildMarkerDrawer&) = delete;
    BuildMarkerDrawer& operator=(const BuildMarkerDrawer&) = delete;

    // The footprint's top-left cell.
    void SetCell(const CityCore::CellPos& cell);
    const CityCore::CellPos& GetCell() const { return m_cell; }
    // Whether footprint cell (i, j) can take the building; cells outside the footprint are ignored.
    void SetCellFree(bool free, int i, int j);
    bool IsCellFree(int i, int j) const;
    // True while any footprint cell is not free.
    bool IsBlocked() const { return m_blockedCount != 0; }

    // Tints the NEARBY buildings green and then the FARAWAY ones red, so a building in both ends red; the buildings
    // of the previous lists are untinted first.
    void SetConditionBuildings(const BuildingRefs& nearby, const BuildingRefs& faraway);
    const BuildingRefs& GetNearbyBuildings() const { return m_nearbyBuildings; }
    const BuildingRefs& GetFarawayBuildings() const { return m_farawayBuildings; }

    // The colour of the tiles and the ghost (white: as laid out); the building drawer tints its planned marker.
    void SetColor(const vux::Color& color);
    const vux::Color& GetColor() const { return m_color; }

    // The footprint tiles (all disabled while one cell is blocked), the ring, and the ghost while nothing is
    // blocked; takes a new draw stamp first.
    void Draw();
    const vux::DrawStamp& GetDrawStamp() const { return m_drawStamp; }

    int GetNearbyDistance() const { return m_nearbyDistance; }
    bool ShowsNearbyArea() const { return m_showNearbyArea; }
    // The ring tiles that exist (none inside the footprint).
    int GetNearbyTileCount() const;
    const vux::Color& GetNearbyGreenColor() const { return m_nearbyGreenColor; }
    const vux::Color& GetNearbyRedColor() const { return m_nearbyRedColor; }

private:
    struct CellTiles {
        vux::RefCounterPtr<vux::TImage> enabled;
        vux::RefCounterPtr<vux::TImage> disabled;
    };

    void Place();
    void ApplyColor();
    void Tint(const BuildingRefs& buildings, const vux::Color& color) const;

    vux::RefCounterPtr<PlayCityContext> m_context;
    vux::RefCounterPtr<const CityCore::BuildingInfo> m_buildingInfo;
    int m_width = 1;
    int m_height = 1;
    CityCore::CellPos m_cell{};
    int m_blockedCount = 0;
    int m_nearbyDistance = 4;
    vux::DrawStamp m_drawStamp = vux::DrawStamp::NeverDrawn();
    vux::Color m_nearbyGreenColor{0, 255, 0, 255};
    vux::Color m_nearbyRedColor{255, 0, 0, 255};
    vux::Color m_color = kUntinted;
    bool m_showNearbyArea = false;
    BuildingRefs m_nearbyBuildings;
    BuildingRefs m_farawayBuildings;
    // Index i + j * width; kept apart from the tiles' layout flags so that a layout that disables "Enabled" cannot
    // hide a blocked cell.
    std::vector<bool> m_cellFree;
    std::vector<CellTiles> m_cellTiles;
    // Index (width + 2d) * (j + d) + (i + d); none for footprint cells.
    std::vector<vux::RefCounterPtr<vux::TImage>> m_nearbyTiles;
    vux::RefCounterPtr<vux::Sprite> m_ghost;
};

} // namespace Tidewell
