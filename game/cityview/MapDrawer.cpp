// Keeping the layers of the map drawer in order, and updating, drawing and hit-testing them.
#include "game/cityview/MapDrawer.h"

#include <algorithm>
#include <string>

#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/Window.h"
#include "screens/core/Screen.h"

namespace CityCore {

MapDrawer::MapDrawer(MapDrawingContext* context) : m_context(context) {}

// Unsubscribes from every held drawer, so a drawer kept alive elsewhere stops reporting changes to
// this map drawer.
MapDrawer::~MapDrawer() {
    for (DrawerList& layer : m_layers)
        for (auto& drawer : layer) Detach(*drawer);
}

bool MapDrawer::IsSortedByName(MapLayer layer) {
    return layer == MapLayer::Ground || layer == MapLayer::Streets || layer == MapLayer::Ruins ||
           layer == MapLayer::TutorialArrows;
}

// Centre of the drawer's cells: bounds (4, 7, 6, 8) give (5, 7.5) before CellToPoint. A drawer
// without a context borrows the map drawer's grid.
MapPoint MapDrawer::DepthPoint(MapItemDrawer& drawer) const {
    vux::RectI bounds;
    drawer.GetBounds(bounds);
    const float cx = static_cast<float>(bounds.left + bounds.right) / 2.0f;
    const float cy = static_cast<float>(bounds.top + bounds.bottom) / 2.0f;
    const MapDrawingContext* context = drawer.GetContext() ? drawer.GetContext() : m_context.Get();
    return context->GetGrid().CellToPoint(cx, cy);
}

// Strict order by layer, then world y, then x; equal points give false both ways, which keeps ties
// in insertion order.
bool MapDrawer::ComesBefore(MapItemDrawer& a, MapItemDrawer& b) const {
    const MapLayer layerA = a.GetLayer();
    const MapLayer layerB = b.GetLayer();
    if (layerA != layerB) return layerA < layerB;
    const MapPoint pointA = DepthPoint(a);
    const MapPoint pointB = DepthPoint(b);
    if (pointA.y != pointB.y) return pointA.y < pointB.y;
    return pointA.x < pointB.x;
}

// Subscribes so the drawer's announced changes refile it, then inserts it after every drawer that
// sorts equal to it.
void MapDrawer::AddItemDrawer(MapItemDrawer* drawer) {
    drawer->AddEventSink(this);
    const MapLayer layerId = drawer->GetLayer();
    DrawerList& layer = m_layers[Index(layerId)];
    auto place = layer.end();
    if (IsSortedByName(layerId)) {
        std::wstring name;
        drawer->GetName(name);
        std::wstring other;
        // Walks back from the end while the previous name is greater: with names A, B, D, adding C
        // steps past D and stops at B, giving A, B, C, D. Drawers arriving in name order cost one
        // comparison each.
        while (place != layer.begin()) {
            (*(place - 1))->GetName(other);
            if (!(other > name)) break;
            --place;
        }
    } else {
        // upper_bound relies on the layer already being in depth order, which each insertion
        // keeps; it finds the first held drawer the new one comes before.
        place = std::upper_bound(layer.begin(), layer.end(), drawer,
                                 [this](MapItemDrawer* added, const vux::RefCounterPtr<MapItemDrawer>& held) {
                                     return ComesBefore(*added, *held);
                                 });
    }
    layer.insert(place, vux::RefCounterPtr<MapItemDrawer>(drawer));
}

void MapDrawer::AddItemDrawers(const DrawerList& drawers) {
    for (const auto& drawer : drawers) AddItemDrawer(drawer.Get());
}

std::ptrdiff_t MapDrawer::RemoveFrom(DrawerList& layer, MapItemDrawer* drawer) {
    // Compares pointers, so the first reference is found even when the layer holds the drawer
    // twice.
    const auto found = std::find_if(layer.begin(), layer.end(), [drawer](const auto& held) { return held == drawer; });
    if (found == layer.end()) return -1;
    const std::ptrdiff_t position = found - layer.begin();
    // Unsubscribes before erasing, since erasing may drop the last reference to the drawer.
    Detach(*drawer);
    layer.erase(found);
    return position;
}

void MapDrawer::RemoveItemDrawer(MapItemDrawer* drawer) {
    if (drawer == nullptr) return;
    // Holds the drawer so erasing it cannot destroy it while this call and callers such as
    // ItemDrawerChanged still use it.
    const vux::RefCounterPtr<MapItemDrawer> keep(drawer);
    if (RemoveFrom(m_layers[Index(drawer->GetLayer())], drawer) >= 0) return;
    // A drawer that changed its layer before announcing it is still filed
    // under the old one; leaving it there would draw it twice.
    for (DrawerList& layer : m_layers)
        if (RemoveFrom(layer, drawer) >= 0) return;
}

void MapDrawer::RemoveFirstMatching(const MapItemDrawerPredicate& predicate) {
    // Goes on through every layer after a match, so a predicate matching in several layers removes
    // one drawer from each.
    for (DrawerList& layer : m_layers) {
        const auto found = std::find_if(layer.begin(), layer.end(),
                                        [&predicate](const auto& held) { return predicate.Matches(*held); });
        if (found == layer.end()) continue;
        Detach(**found);
        layer.erase(found);
    }
}

void MapDrawer::ClearOverlayLayer() {
    DrawerList& layer = m_layers[Index(MapLayer::TutorialArrows)];
    for (auto& drawer : layer) Detach(*drawer);
    layer.clear();
}

void MapDrawer::FindItemDrawer(const MapItemDrawerPredicate& predicate,
                               vux::RefCounterPtr<MapItemDrawer>& found) const {
    for (const DrawerList& layer : m_layers) {
        for (const auto& drawer : layer) {
            if (predicate.Matches(*drawer)) {
                found = drawer;
                return;
            }
        }
    }
}

bool MapDrawer::HitTest(const CellPos& cell, vux::RefCounterPtr<MapItemDrawer>& found) const {
    // Starts at Objects and walks each layer from its end, so the drawer drawn last, and so on
    // top, is found first.
    for (int index = static_cast<int>(MapLayer::Objects); index >= 0; --index) {
        const DrawerList& layer = m_layers[static_cast<std::size_t>(index)];
        for (auto drawer = layer.rbegin(); drawer != layer.rend(); ++drawer) {
            vux::RectI bounds;
            (*drawer)->GetBounds(bounds);
            if (bounds.Contains(cell.i, cell.j)) {
                found = *drawer;
                return true;
            }
        }
    }
    return false;
}

void MapDrawer::Update() {
    for (DrawerList& layer : m_layers) {
        // A drawer may move within the layer while it updates, so the size
        // and the finished drawer's place are read afresh every step.
        std::size_t index = 0;
        while (index < layer.size()) {
            // The copy keeps the drawer alive even if its Update takes it out of the layer.
            const vux::RefCounterPtr<MapItemDrawer> drawer = layer[index];
            bool finished = false;
            drawer->Update(finished);
            if (!finished) {
                ++index;
                continue;
            }
            std::ptrdiff_t removed = -1;
            // Still at its slot: erased there, so the next drawer slides into index.
            if (index < layer.size() && layer[index] == drawer) {
                Detach(*drawer);
                layer.erase(layer.begin() + static_cast<std::ptrdiff_t>(index));
                removed = static_cast<std::ptrdiff_t>(index);
            } else {
                removed = RemoveFrom(layer, drawer.Get());
            }
            // Index stays when the removed slot was at or before it, since the drawers behind it
            // shifted down by one; otherwise it advances.
            if (removed < 0 || removed > static_cast<std::ptrdiff_t>(index)) ++index;
        }
    }
}

void MapDrawer::ComputeVisibleArea(vux::RectI& cells, vux::RectF& world) const {
    // Maps the window's corners (0, 0) and (width, height) through the screen's world projection;
    // the cells are the grid's cover of that world rectangle.
    vux::Screen& screen = *m_context->GetScreen();
    const vux::VideoMode mode = screen.GetContext().GetWindow().GetMode();
    const vux::ProjectionMapping mapping =
        vux::WorldProjection::GetMapping(mode.Width, mode.Height, *screen.GetWorldProjection());
    const vux::Vec2F topLeft = vux::WorldProjection::ScreenToWorld(0, 0, mapping);
    const vux::Vec2F bottomRight = vux::WorldProjection::ScreenToWorld(mode.Width, mode.Height, mapping);
    world = vux::RectF(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    cells = m_context->GetGrid().RectToCellRect(world);
}

void MapDrawer::Draw(MapDrawMode mode) {
    // Visible mode culls by each drawer's own Intersects and draws with plain cleared; Full and
    // Plain draw everything, differing only in the flag.
    if (mode == MapDrawMode::Visible) {
        vux::RectI cells;
        vux::RectF world;
        ComputeVisibleArea(cells, world);
        for (DrawerList& layer : m_layers)
            for (std::size_t index = 0; index < layer.size(); ++index)
                if (layer[index]->Intersects(cells, world)) layer[index]->Draw(false);
        return;
    }
    const bool plain = mode == MapDrawMode::Plain;
    for (DrawerList& layer : m_layers)
        for (std::size_t index = 0; index < layer.size(); ++index) layer[index]->Draw(plain);
}

void MapDrawer::ItemDrawerChanged(MapItemDrawer* drawer) {
    // Held across the removal so it survives being erased; removing also unsubscribes, and adding
    // subscribes again and files it under the layer and order it now reports.
    const vux::RefCounterPtr<MapItemDrawer> keep(drawer);
    RemoveItemDrawer(drawer);
    AddItemDrawer(drawer);
}

} // namespace CityCore
