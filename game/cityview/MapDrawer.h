#pragma once
// CityCore::MapDrawer: every item drawer of the city map in 13 ordered layers, updated, drawn and hit-tested.

#include <array>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "game/cityview/MapDrawingContext.h"
#include "game/cityview/MapItemDrawer.h"

namespace CityCore {

enum class MapDrawMode : int {
    // Every drawer with its plain flag: the minimap's picture.
    Plain = 0,
    Full = 1,
    // Only the drawers that may show in the screen's window.
    Visible = 2,
};

class MapDrawer : public virtual vux::RefCounter, public MapItemDrawerEventSink {
public:
    using DrawerList = std::vector<vux::RefCounterPtr<MapItemDrawer>>;

    explicit MapDrawer(MapDrawingContext* context);
    ~MapDrawer() override;
    MapDrawer(const MapDrawer&) = delete;
    MapDrawer& operator=(const MapDrawer&) = delete;

    MapDrawingContext* GetContext() const { return m_context.Get(); }

    // Layers 0, 1, 2 and 12 keep name order, the others depth order (world y,
    // then x, of the centre of the cells); equal drawers keep insertion order.
    // A drawer added twice is held twice.
    void AddItemDrawer(MapItemDrawer* drawer);
    void AddItemDrawers(const DrawerList& drawers);
    // The first reference to the drawer; nothing when it is not held.
    void RemoveItemDrawer(MapItemDrawer* drawer);
    // At most one drawer per layer: the first match in draw order.
    void RemoveFirstMatching(const MapItemDrawerPredicate& predicate);
    void ClearOverlayLayer();
    // The first match from layer 0 up; `found` stays as it was without one.
    void FindItemDrawer(const MapItemDrawerPredicate& predicate, vux::RefCounterPtr<MapItemDrawer>& found) const;
    // The topmost drawer of layers 3 down to 0 whose cells hold the cell;
    // higher layers are never hit. `found` stays as it was without one.
    bool HitTest(const CellPos& cell, vux::RefCounterPtr<MapItemDrawer>& found) const;

    // Drops the drawers that report themselves finished.
    void Update();
    void Draw(MapDrawMode mode);

    const DrawerList& GetLayer(MapLayer layer) const { return m_layers[Index(layer)]; }

    // Re-places the drawer in the layer it now reports.
    void ItemDrawerChanged(MapItemDrawer* drawer) override;

private:
    static std::size_t Index(MapLayer layer) { return static_cast<std::size_t>(layer); }
    static bool IsSortedByName(MapLayer layer);
    // Depth order: whether `a` lies further back than `b`.
    bool ComesBefore(MapItemDrawer& a, MapItemDrawer& b) const;
    MapPoint DepthPoint(MapItemDrawer& drawer) const;
    void Detach(MapItemDrawer& drawer) { drawer.RemoveEventSink(this); }
    // Removes the first reference from `layer`; its position, or -1.
    std::ptrdiff_t RemoveFrom(DrawerList& layer, MapItemDrawer* drawer);
    void ComputeVisibleArea(vux::RectI& cells, vux::RectF& world) const;

    vux::RefCounterPtr<MapDrawingContext> m_context;
    std::array<DrawerList, kMapLayerCount> m_layers;
};

} // namespace CityCore
