// Reading a ground map's grid and tiles, its decade views and tile changes
#include "model/map/GroundMap.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundElementFactory.h"

namespace CityCore {

GroundMap::GroundMap(vux::XmlNode& root) {
    m_name = root.GetName();
    vux::RefCounterPtr<vux::XmlNode> traits;
    if (!root.GetChild(L"Traits", traits)) root.RaiseMissingChild(L"Traits");
    // The grid is read before the tiles because CheckTileInsideMap measures each tile against it.
    m_grid.Read(*traits);

    // A missing DecadeCount means 1; a value below 1 goes through RaiseMissingChild.
    m_decadeCount = vux::ReadXmlValue<int>(root, L"DecadeCount", 1);
    if (m_decadeCount < 1) root.RaiseMissingChild(L"DecadeCount");

    vux::RefCounterPtr<vux::XmlNode> tiles;
    if (!root.GetChild(L"Tiles", tiles)) root.RaiseMissingChild(L"Tiles");
    // The first use of the factory reads the ground-elements file, so loading a map may also load
    // it.
    GroundElementFactory& elements = GroundElementFactory::Instance();
    for (vux::RefCounterPtr<vux::XmlNode> child = tiles->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != L"Tile") continue;
        bool missing = false;
        const std::wstring source = child->GetChildText(L"Source", std::wstring(), &missing);
        vux::RefCounterPtr<GroundElement> element;
        // Tiles of elements that no longer exist are left out silently.
        if (missing || !elements.FindElement(source, element)) continue;
        vux::RefCounterPtr<GroundTile> tile(new GroundTile(*child));
        // The number counts only the kept tiles from 1, so skipped tiles do not move it. For
        // example, if the first Tile is skipped, the next one is reported as tile 1.
        CheckTileInsideMap(*tile, m_tiles.size() + 1);
        // The map listens to each tile so it can pass the tile's changes on to its own listeners.
        tile->AddEventSink(this);
        m_tiles.push_back(tile);
    }
}

// Every tile lies on or near the map's cells (within the map's own width and
// height around them; test maps place water off the image): the loops over a
// tile's cells and over the map's plots then stay about as small as the map.
void GroundMap::CheckTileInsideMap(const GroundTile& tile, std::size_t number) const {
    const vux::RectT<int> cells = m_grid.GetMapCellRect();
    // The values are widened to 64 bits so the differences and the widened bounds cannot overflow
    // int. For example, cells left 0 and right 10 give margin 10 and accepted X from -10 up to an
    // end of 20, so an element of Width 2 may start at X 18 at most.
    const std::int64_t marginX = std::max<std::int64_t>(std::int64_t{cells.right} - cells.left, 1);
    const std::int64_t marginY = std::max<std::int64_t>(std::int64_t{cells.bottom} - cells.top, 1);
    const std::int64_t left = cells.left - marginX;
    const std::int64_t right = cells.right + marginX;
    const std::int64_t top = cells.top - marginY;
    const std::int64_t bottom = cells.bottom + marginY;
    const GroundElement& element = *tile.element;
    const auto inside = [](std::int64_t first, std::int64_t size, std::int64_t low, std::int64_t high) {
        // The start must be at least low and the end (first + size) at most high, which makes high
        // exclusive; the message prints it minus one.
        return size >= 1 && first >= low && first + size <= high;
    };
    if (inside(tile.X, element.Width, left, right) && inside(tile.Y, element.Height, top, bottom)) return;
    std::wostringstream message;
    message << L"Ground map \"" << m_name << L"\": tile " << number << L" (X " << tile.X << L", Y " << tile.Y
            << L", element \"" << element.name << L"\" of Width " << element.Width << L" and Height " << element.Height
            << L") lies outside the map: X " << left << L" to " << right - 1 << L", Y " << top << L" to " << bottom - 1
            << L".";
    vux::ThrowException(message);
}

GroundMap::~GroundMap() {
    // The tiles stop sending to this map before the references are dropped, because another holder
    // may keep a tile alive.
    for (auto& tile : m_tiles) tile->RemoveEventSink(this);
    m_tiles.clear();
    // Each view was built with this map's pointer and may outlive the map through other
    // references, so it is detached first.
    for (auto& [decade, view] : m_views) view->DetachFromMap();
    m_views.clear();
}

vux::RefCounterPtr<GroundDecadeView> GroundMap::GetDecadeView(int decade) {
    // Decades below 1 are clamped: 0, -5 and 1 all give the same view. No upper bound against
    // m_decadeCount is applied.
    const int d = std::max(decade, 1);
    // operator[] inserts an empty entry on the first request, which is then filled in place.
    vux::RefCounterPtr<GroundDecadeView>& view = m_views[d];
    if (!view) view = vux::RefCounterPtr<GroundDecadeView>(new GroundDecadeView(this, d));
    return view;
}

GroundDecadeView* GroundMap::FindDecadeView(int decade) const {
    // A lookup that never creates a view, with the same clamp as GetDecadeView.
    const auto found = m_views.find(std::max(decade, 1));
    return found == m_views.end() ? nullptr : found->second.Get();
}

// Unlike loading, an added tile is not checked against the map's bounds.
void GroundMap::AddTile(const vux::RefCounterPtr<GroundTile>& tile) {
    tile->AddEventSink(this);
    m_tiles.push_back(tile);
    // The event fires after the tile is in the list, so listeners already see it in GetTiles.
    FireEvent(&GroundMapEventSink::TileAdded, this, tile.Get());
}

void GroundMap::RemoveTile(GroundTile* tile) {
    auto found = std::find_if(m_tiles.begin(), m_tiles.end(), [&](const auto& held) { return held.Get() == tile; });
    // A tile this map does not hold is ignored, and no event fires.
    if (found == m_tiles.end()) return;
    // Keep the tile alive while the listeners hear of it.
    vux::RefCounterPtr<GroundTile> keep = *found;
    // The tile is erased before the event, so listeners no longer see it in GetTiles.
    m_tiles.erase(found);
    keep->RemoveEventSink(this);
    FireEvent(&GroundMapEventSink::TileRemoved, this, keep.Get());
}

void GroundMap::SetMapSize(int width, int height) {
    const int oldWidth = m_grid.MapWidth;
    const int oldHeight = m_grid.MapHeight;
    // No event fires when the size is unchanged.
    if (width == oldWidth && height == oldHeight) return;
    m_grid.MapWidth = width;
    // The MapGrid conversions use MapHeight - 1 as the point origin row, so a new height moves the
    // map point of every cell.
    m_grid.MapHeight = height;
    // Listeners get the old size; the new one is read from GetGrid.
    FireEvent(&GroundMapEventSink::MapSizeChanged, this, oldWidth, oldHeight);
}

void GroundMap::DecadeRangeChanged(GroundTile* tile, int oldFirst, int oldLast) {
    // Tile events are passed on with the map added, so map listeners need not listen to each tile.
    FireEvent(&GroundMapEventSink::TileDecadeRangeChanged, this, tile, oldFirst, oldLast);
}

void GroundMap::Changed(GroundTile* tile) { FireEvent(&GroundMapEventSink::TileChanged, this, tile); }

void LoadGroundMap(const std::wstring& name, vux::RefCounterPtr<GroundMap>& map) {
    const std::wstring locator = L"xml/maps/" + name + L".xml";
    vux::RefCounterPtr<vux::XmlNode> root;
    // A failed load and a load that gives no root are both reported as a missing resource under
    // the full locator.
    if (!vux::ResourceLoader::Instance().GetXmlResourceCache().Load(vux::ResourceLocator(locator), root, true) || !root)
        vux::RaiseResourceNotFound(locator);
    // If the constructor throws, the assignment never happens and map keeps what it held before.
    map = vux::RefCounterPtr<GroundMap>(new GroundMap(*root));
}

} // namespace CityCore
