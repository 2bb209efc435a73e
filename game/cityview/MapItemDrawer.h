#pragma once
// CityCore::MapItemDrawer: one picture on the city map with its layer and cells; its event sink and predicate.

#include <string>

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "game/cityview/MapDrawingContext.h"

namespace CityCore {

class MapItemDrawer;

// Drawn from the first to the last, so later layers cover earlier ones.
enum class MapLayer : int {
    Ground = 0,
    Streets = 1,
    Ruins = 2,
    Objects = 3,
    DecadeBuildings = 4,
    BuildingEffects = 5,
    ActorExtras = 6,
    BuildingOverlays = 7,
    Clouds = 8,
    Hurricane = 9,
    Seagulls = 10,
    Spare = 11,
    TutorialArrows = 12,
};

inline constexpr int kMapLayerCount = 13;

class MapItemDrawerEventSink {
public:
    virtual ~MapItemDrawerEventSink() = default;
    // The drawer's layer, bounds or sort position changed.
    virtual void ItemDrawerChanged(MapItemDrawer* drawer) = 0;
};

class MapItemDrawer : public virtual vux::RefCounter, public vux::EventSourceT<MapItemDrawerEventSink> {
public:
    // The context may be null only for a drawer that never uses it.
    explicit MapItemDrawer(MapDrawingContext* context) : m_context(context) {}
    ~MapItemDrawer() override = default;
    MapItemDrawer(const MapItemDrawer&) = delete;
    MapItemDrawer& operator=(const MapItemDrawer&) = delete;

    // Must not change while a map drawer holds the drawer unless ItemDrawerChanged announces it.
    virtual MapLayer GetLayer() = 0;
    // Right and bottom are exclusive.
    virtual void GetBounds(vux::RectI& bounds) = 0;
    // Orders the layers that are sorted by name.
    virtual void GetName(std::wstring& name) { name.clear(); }
    // `finished` arrives cleared; setting it asks the map drawer to drop this drawer.
    virtual void Update(bool& finished) = 0;
    // Whether the drawer may be visible; by default its cells meet the visible cells.
    virtual bool Intersects(const vux::RectI& visibleCells, const vux::RectF& visibleWorld);
    // `plain` is set only for the plain picture of the city (the minimap).
    virtual void Draw(bool plain) = 0;

    MapDrawingContext* GetContext() const { return m_context.Get(); }

private:
    vux::RefCounterPtr<MapDrawingContext> m_context;
};

class MapItemDrawerPredicate {
public:
    virtual ~MapItemDrawerPredicate() = default;
    virtual bool Matches(MapItemDrawer& drawer) const = 0;
};

} // namespace CityCore
