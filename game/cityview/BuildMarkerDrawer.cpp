// The build marker's tiles, to-do ring, ghost and condition-building tint.
#include "game/cityview/BuildMarkerDrawer.h"

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/context/GameContext.h"
#include "display/graphics/Sprite.h"
#include "display/render/Renderer.h"
#include "game/cityview/SpriteAnchor.h"
#include "model/map/GroundMap.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// Opacity given to the ghost building sprite in the constructor; 0.5 is half transparent.
constexpr float kGhostAlpha = 0.5f;

// Looks up a marker template by name; a missing one raises the not-found error rather than
// returning null, so callers dereference the result directly.
vux::RefCounterPtr<vux::TImage> FindMarkerTemplate(const vux::TObjectList& list, const std::wstring& name) {
    vux::RefCounterPtr<vux::TImage> found;
    if (!vux::FindTObject(list, name, found)) vux::RaiseTObjectNotFound<vux::TImage>(name);
    return found;
}

// A copy of the template, anchored by its own node's "AnchorX"/"AnchorY".
vux::RefCounterPtr<vux::TImage> CloneTile(vux::TImage& source) {
    // The clone is cast back to TImage, and its anchor is read from the clone's own layout node,
    // defaulting to pixel (0, 0) when a key is absent.
    vux::RefCounterPtr<vux::TImage> tile(dynamic_cast<vux::TImage*>(source.Clone()));
    const vux::SettingsNode& node = *tile->GetLayoutNode();
    CityCore::SetSpriteAnchorPixels(*tile->GetSprite(), vux::ReadSettingValue<int>(node, L"AnchorX", 0),
                                    vux::ReadSettingValue<int>(node, L"AnchorY", 0));
    return tile;
}

// Moves the sprite to the map point of the cell's corner as the grid converts it; the anchor set
// by CloneTile decides how the picture sits around that point.
void PlaceAt(vux::Sprite& sprite, const CityCore::MapGrid& grid, int column, int row) {
    const CityCore::MapPoint corner = grid.CellToPoint(static_cast<float>(column), static_cast<float>(row));
    sprite.GetPlacement().Position = vux::Vec2F(corner.x, corner.y);
}

} // namespace

// Sizes of zero or below fall back to 1, so the footprint has at least one cell and the index i +
// j * width stays valid.
BuildMarkerDrawer::BuildMarkerDrawer(PlayCityContext* context, const CityCore::BuildingInfo& type, bool showNearbyArea)
    : m_context(context),
      m_buildingInfo(&type),
      m_width(type.BuildingSizeX > 0 ? type.BuildingSizeX : 1),
      m_height(type.BuildingSizeY > 0 ? type.BuildingSizeY : 1),
      m_showNearbyArea(showNearbyArea) {
    // The to-do distance comes from the project settings with a default of 4; a negative value is
    // clamped to 0, which gives a ring with no tiles outside the footprint.
    m_nearbyDistance =
        vux::ReadSettingValue<int>(*vux::GetProjectSettings(), L"GameParameters/TodoTasks/NearbyDistance", 4);
    if (m_nearbyDistance < 0) m_nearbyDistance = 0;
    CityObjects& objects = m_context->GetCityObjects();
    // The current member colours are the defaults, so the city objects' settings replace green and
    // red only where they set them.
    m_nearbyGreenColor =
        vux::ReadSettingValue<vux::Color>(objects.GetSettings(), L"BuildMarker/NearbyGreenColor", m_nearbyGreenColor);
    m_nearbyRedColor =
        vux::ReadSettingValue<vux::Color>(objects.GetSettings(), L"BuildMarker/NearbyRedColor", m_nearbyRedColor);

    // All three templates are looked up before any cloning, so a missing one throws before any
    // tile is built.
    const vux::TObjectList& markers = objects.GetMarkerObjects();
    const vux::RefCounterPtr<vux::TImage> enabled = FindMarkerTemplate(markers, L"Enabled");
    const vux::RefCounterPtr<vux::TImage> disabled = FindMarkerTemplate(markers, L"Disabled");
    const vux::RefCounterPtr<vux::TImage> nearby = FindMarkerTemplate(markers, L"Nearby");

    // Every cell starts free, matching a blocked count of 0. Each cell gets its own enabled and
    // disabled clone, and the enabled one is switched on whatever its layout says.
    const int cells = m_width * m_height;
    m_cellFree.assign(static_cast<std::size_t>(cells), true);
    m_cellTiles.reserve(static_cast<std::size_t>(cells));
    for (int k = 0; k < cells; ++k) {
        CellTiles tiles;
        tiles.disabled = CloneTile(*disabled);
        tiles.enabled = CloneTile(*enabled);
        tiles.enabled->SetEnabled(true);
        m_cellTiles.push_back(std::move(tiles));
    }

    // The ring has (width + 2d) × (height + 2d) slots, row by row, with a null slot for each
    // footprint cell; a 2 × 1 building with d = 1 gets 12 slots, 2 null and 10 tiles.
    if (m_showNearbyArea) {
        const int d = m_nearbyDistance;
        m_nearbyTiles.reserve(static_cast<std::size_t>((m_width + 2 * d) * (m_height + 2 * d)));
        for (int j = -d; j < m_height + d; ++j) {
            for (int i = -d; i < m_width + d; ++i) {
                const bool inside = i >= 0 && i < m_width && j >= 0 && j < m_height;
                m_nearbyTiles.push_back(inside ? vux::RefCounterPtr<vux::TImage>() : CloneTile(*nearby));
            }
        }
    }

    // The ghost is the type's building sprite, filled into m_ghost; Place then positions every
    // sprite at the default cell.
    objects.GetBuildingSprite(type, m_ghost);
    m_ghost->SetAlpha(kGhostAlpha);
    Place();
}

// Both lists are set back to white so no building keeps the marker's tint.
BuildMarkerDrawer::~BuildMarkerDrawer() {
    Tint(m_nearbyBuildings, kUntinted);
    Tint(m_farawayBuildings, kUntinted);
}

// Moving to the same cell does nothing; otherwise all sprites are repositioned and the tints
// applied again, green before red, so a building in both lists stays red.
void BuildMarkerDrawer::SetCell(const CityCore::CellPos& cell) {
    if (cell == m_cell) return;
    m_cell = cell;
    Place();
    Tint(m_nearbyBuildings, m_nearbyGreenColor);
    Tint(m_farawayBuildings, m_nearbyRedColor);
}

// Coordinates outside the footprint are ignored. The blocked count moves only when the stored flag
// flips, so marking one cell not free twice counts it once, and IsBlocked needs no scan.
void BuildMarkerDrawer::SetCellFree(bool free, int i, int j) {
    if (i < 0 || i >= m_width || j < 0 || j >= m_height) return;
    const std::size_t index = static_cast<std::size_t>(i + j * m_width);
    if (m_cellFree[index] != free) {
        m_cellFree[index] = free;
        m_blockedCount += free ? -1 : 1;
    }
    m_cellTiles[index].enabled->SetEnabled(free);
}

bool BuildMarkerDrawer::IsCellFree(int i, int j) const {
    // Cells outside the footprint read as not free.
    if (i < 0 || i >= m_width || j < 0 || j >= m_height) return false;
    return m_cellFree[static_cast<std::size_t>(i + j * m_width)];
}

void BuildMarkerDrawer::SetConditionBuildings(const BuildingRefs& nearby, const BuildingRefs& faraway) {
    // The old lists are untinted before being replaced, so a building dropped from both loses its
    // tint, while one that stays is untinted and tinted again.
    Tint(m_nearbyBuildings, kUntinted);
    Tint(m_farawayBuildings, kUntinted);
    m_nearbyBuildings = nearby;
    m_farawayBuildings = faraway;
    Tint(m_nearbyBuildings, m_nearbyGreenColor);
    Tint(m_farawayBuildings, m_nearbyRedColor);
}

void BuildMarkerDrawer::SetColor(const vux::Color& color) {
    m_color = color;
    ApplyColor();
}

int BuildMarkerDrawer::GetNearbyTileCount() const {
    // Footprint slots of the ring hold null, so only real ring tiles are counted; the count is 0
    // when no ring was built.
    int count = 0;
    for (const vux::RefCounterPtr<vux::TImage>& tile : m_nearbyTiles)
        if (tile) ++count;
    return count;
}

void BuildMarkerDrawer::Draw() {
    // The stamp is taken before anything is drawn. Ring tiles are updated on each draw here;
    // footprint tiles are not.
    m_drawStamp = m_context->GetScreen()->GetContext().GetRenderer()->StampDraw();
    const bool blocked = IsBlocked();
    for (const CellTiles& tiles : m_cellTiles) (blocked ? tiles.disabled : tiles.enabled)->Draw();
    for (const vux::RefCounterPtr<vux::TImage>& tile : m_nearbyTiles) {
        if (!tile) continue;
        tile->Update();
        tile->Draw();
    }
    if (!blocked) m_ghost->Draw();
}

void BuildMarkerDrawer::Place() {
    // Each footprint cell's two tiles sit at m_cell plus (i, j). The ring loop walks the same
    // row-by-row order used to build the ring, and the size check ends it at once when the ring is
    // empty.
    const CityCore::MapGrid& grid = m_context->GetPlayCity().GetGroundMap()->GetGrid();
    for (int j = 0; j < m_height; ++j) {
        for (int i = 0; i < m_width; ++i) {
            const CellTiles& tiles = m_cellTiles[static_cast<std::size_t>(i + j * m_width)];
            PlaceAt(*tiles.enabled->GetSprite(), grid, m_cell.i + i, m_cell.j + j);
            PlaceAt(*tiles.disabled->GetSprite(), grid, m_cell.i + i, m_cell.j + j);
        }
    }
    const int d = m_nearbyDistance;
    std::size_t index = 0;
    for (int j = -d; j < m_height + d && index < m_nearbyTiles.size(); ++j) {
        for (int i = -d; i < m_width + d; ++i, ++index) {
            if (m_nearbyTiles[index]) PlaceAt(*m_nearbyTiles[index]->GetSprite(), grid, m_cell.i + i, m_cell.j + j);
        }
    }
    // The ghost is placed at the footprint's top-left cell.
    PlaceAt(*m_ghost, grid, m_cell.i, m_cell.j);
}

void BuildMarkerDrawer::ApplyColor() {
    // The colour goes to the tiles of both states, every existing ring tile and the ghost, so it
    // holds whichever tiles a blocked state shows.
    for (const CellTiles& tiles : m_cellTiles) {
        tiles.enabled->GetSprite()->SetColor(m_color, false);
        tiles.disabled->GetSprite()->SetColor(m_color, false);
    }
    for (const vux::RefCounterPtr<vux::TImage>& tile : m_nearbyTiles)
        if (tile) tile->GetSprite()->SetColor(m_color, false);
    m_ghost->SetColor(m_color, false);
}

void BuildMarkerDrawer::Tint(const BuildingRefs& buildings, const vux::Color& color) const {
    // Null entries are skipped.
    for (const vux::RefCounterPtr<CityCore::Building>& building : buildings)
        if (building) building->SetTint(color);
}

} // namespace Tidewell
