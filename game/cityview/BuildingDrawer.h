#pragma once
// Tidewell::BuildingDrawer: one building's picture on the map with its construction frames, planned marker, tint and
// part drawers; Tidewell::BuildingSubDrawer, the part drawers' base; Tidewell::BuildingDrawerPredicate finds it.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/BuildMarkerDrawer.h"
#include "game/cityview/MapHit.h"
#include "game/cityview/MapItemDrawer.h"
#include "game/cityview/PlayCityContext.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/WorkSite.h"

namespace vux {
class Sprite;
}

namespace Tidewell {

class BuildingDrawer;
class CityObjects;

// A part of a building's picture that shows one situation of the building (demolished, closed, painted, fancy).
// Owned by its building drawer, which calls it in a fixed order on every update and draw.
class BuildingSubDrawer : public virtual vux::RefCounter {
public:
    explicit BuildingSubDrawer(BuildingDrawer& buildingDrawer) : m_buildingDrawer(&buildingDrawer) {}
    ~BuildingSubDrawer() override = default;
    BuildingSubDrawer(const BuildingSubDrawer&) = delete;
    BuildingSubDrawer& operator=(const BuildingSubDrawer&) = delete;

    // `dt`: the city screen clock's seconds of this frame. A part drawer that draws the building's picture itself sets
    // `pictureReplaced`, so the building drawer neither tints nor draws its own sprite this frame.
    virtual void Update(float dt, bool& pictureReplaced) = 0;
    virtual void Draw() = 0;

    // Not counted: the building drawer holds its part drawers.
    BuildingDrawer& GetBuildingDrawer() const { return *m_buildingDrawer; }

private:
    BuildingDrawer* m_buildingDrawer;
};

// Focused: the cache's focus colour added to the picture; otherwise the building's tint multiplied in. The vertex
// alpha is the sprite's alpha times the colour's alpha either way.
void ApplyBuildingTint(const CityCore::Building& building, const CityObjects& objects, vux::Sprite& sprite);

class BuildingDrawer : public CityCore::MapItemDrawer, public CityCore::BuildingEventSink, public MapHitSource {
public:
    using SubDrawerList = std::vector<vux::RefCounterPtr<BuildingSubDrawer>>;

    // Stores the building's site and marker points in the building, chooses its picture and, for a new building whose
    // construction has not begun, its planned marker.
    BuildingDrawer(CityCore::MapDrawingContext* drawingContext, PlayCityContext* cityContext,
                   CityCore::Building* building);
    ~BuildingDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Objects; }
    // The footprint.
    void GetBounds(vux::RectI& bounds) override;
    // Never finished: a building drawer leaves only with its building.
    void Update(bool& finished) override;
    // Alike in the plain pass: the planned marker alone while there is one, else the picture and the part drawers.
    void Draw(bool plain) override;

    // The painted picture of the new colour, when the cache has one.
    void Painted(CityCore::Building* building) override;

    void GetMapHit(MapHit& hit) const override;

    CityCore::Building* GetBuilding() const { return m_building.Get(); }
    vux::Sprite& GetSprite() const { return *m_sprite; }
    PlayCityContext& GetCityContext() const { return *m_cityContext; }
    // Null once construction has begun (or for an upgrade).
    BuildMarkerDrawer* GetPlannedMarker() const { return m_plannedMarker.Get(); }
    const SubDrawerList& GetSubDrawers() const { return m_subDrawers; }
    bool IsPictureReplaced() const { return m_pictureReplaced; }

    // The building's tint (or focus colour) on a sprite of this building.
    void ApplyTint(vux::Sprite& sprite) const;

private:
    // The part drawers, in their calling order: demolition, closed, painted and, for types with a fancy animation,
    // fancy.
    void CreateSubDrawers();
    void PlaceSprite();

    vux::RefCounterPtr<PlayCityContext> m_cityContext;
    vux::RefCounterPtr<CityCore::Building> m_building;
    vux::RefCounterPtr<BuildMarkerDrawer> m_plannedMarker;
    vux::RefCounterPtr<vux::Sprite> m_sprite;
    SubDrawerList m_subDrawers;
    bool m_pictureReplaced = false;
};

// The building drawer of the building with that work site (one per building).
class BuildingDrawerPredicate : public CityCore::MapItemDrawerPredicate {
public:
    explicit BuildingDrawerPredicate(const CityCore::WorkSite* workSite) : m_workSite(workSite) {}
    bool Matches(CityCore::MapItemDrawer& drawer) const override;

private:
    const CityCore::WorkSite* m_workSite;
};

} // namespace Tidewell
