// Map hits of drawers, cells and areas.
#include "game/cityview/MapHit.h"

#include "game/cityview/GroundTileDrawer.h"
#include "game/cityview/MapDrawer.h"

namespace Tidewell {

// Exact match against six names; any other name gives Empty, which Fill skips, leaving those cells
// to drawers below.
MapHitKind GetGroundHitKind(const std::wstring& typeName) {
    struct Entry {
        const wchar_t* name;
        MapHitKind kind;
    };
    static constexpr Entry kKinds[] = {
        {L"Land", MapHitKind::Land},     {L"Beach", MapHitKind::Beach},
        {L"Water", MapHitKind::Water},   {L"Street", MapHitKind::Street},
        {L"Plants", MapHitKind::Plants}, {L"DecadeBuildings", MapHitKind::DecadeBuilding},
    };
    for (const Entry& entry : kKinds)
        if (typeName == entry.name) return entry.kind;
    return MapHitKind::Empty;
}

MapHit GetDrawerMapHit(CityCore::MapItemDrawer& drawer) {
    MapHit hit;
    // A hit source is asked first, so a ground-tile drawer that is also a source reports its own
    // hit; any other drawer returns the default Empty hit.
    if (const auto* source = dynamic_cast<const MapHitSource*>(&drawer)) {
        source->GetMapHit(hit);
    } else if (const auto* tile = dynamic_cast<const CityCore::GroundTileDrawer*>(&drawer)) {
        hit.groundTile = tile->GetTile();
        hit.kind = GetGroundHitKind(hit.groundTile->element->GetTypeName());
    }
    return hit;
}

AreaHitTestInfo::AreaHitTestInfo(const CityCore::MapDrawer& mapDrawer, const vux::RectI& cells) : m_rect(cells) {
    Fill(mapDrawer);
}

AreaHitTestInfo::AreaHitTestInfo(const CityCore::MapDrawer& mapDrawer)
    : m_rect(mapDrawer.GetContext()->GetGrid().GetMapCellRect()) {
    Fill(mapDrawer);
}

std::size_t AreaHitTestInfo::IndexOf(int column, int row) const {
    // Row-major from the rectangle's corner: with left 2, top 3, right 6 the width is 4, and cell
    // (4, 5) lands at 2 + 2 * 4 = 10. The cell must lie inside the rectangle.
    return static_cast<std::size_t>(column - m_rect.left) +
           static_cast<std::size_t>(row - m_rect.top) * static_cast<std::size_t>(m_rect.right - m_rect.left);
}

const MapHit& AreaHitTestInfo::GetHit(const CityCore::CellPos& cell) const {
    // Outside the rectangle, which includes every cell of an empty one, the shared default record
    // with kind Empty.
    if (cell.i < m_rect.left || cell.i >= m_rect.right || cell.j < m_rect.top || cell.j >= m_rect.bottom)
        return m_empty;
    return m_hits[IndexOf(cell.i, cell.j)];
}

void AreaHitTestInfo::Fill(const CityCore::MapDrawer& mapDrawer) {
    // An empty or inverted rectangle leaves no records; GetHit then answers every cell from
    // m_empty.
    if (m_rect.right <= m_rect.left || m_rect.bottom <= m_rect.top) return;
    m_hits.assign(
        static_cast<std::size_t>(m_rect.right - m_rect.left) * static_cast<std::size_t>(m_rect.bottom - m_rect.top),
        MapHit());
    // From the top layer down and each layer from its end, so a cell's first record comes from the
    // topmost drawer and later drawers only fill cells still empty.
    for (int layer = CityCore::kMapLayerCount - 1; layer >= 0; --layer) {
        const auto mapLayer = static_cast<CityCore::MapLayer>(layer);
        const CityCore::MapDrawer::DrawerList& drawers = mapDrawer.GetLayer(mapLayer);
        for (auto it = drawers.rbegin(); it != drawers.rend(); ++it) {
            const MapHit hit = GetDrawerMapHit(**it);
            if (hit.kind == MapHitKind::Empty) continue;
            vux::RectI bounds;
            (*it)->GetBounds(bounds);
            // Clipped to the rectangle; a drawer wholly outside it gives an empty loop.
            const int left = std::max(bounds.left, m_rect.left);
            const int right = std::min(bounds.right, m_rect.right);
            const int top = std::max(bounds.top, m_rect.top);
            const int bottom = std::min(bounds.bottom, m_rect.bottom);
            for (int row = top; row < bottom; ++row) {
                for (int column = left; column < right; ++column) {
                    MapHit& record = m_hits[IndexOf(column, row)];
                    // A street over plants wins, whatever their order.
                    if (record.kind == MapHitKind::Empty ||
                        (record.kind == MapHitKind::Plants && mapLayer == CityCore::MapLayer::Streets))
                        record = hit;
                }
            }
        }
    }
}

} // namespace Tidewell
