#pragma once
// The tiles of the ground map that exist in one decade, with events when a
// tile enters, leaves or changes in that decade.

#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "model/map/GroundMap.h"

namespace CityCore {

class GroundDecadeViewEventSink {
public:
    virtual ~GroundDecadeViewEventSink() = default;
    virtual void TileEnteredView(GroundDecadeView* /*view*/, GroundTile* /*tile*/) {}
    virtual void TileLeftView(GroundDecadeView* /*view*/, GroundTile* /*tile*/) {}
    virtual void VisibleTileChanged(GroundDecadeView* /*view*/, GroundTile* /*tile*/) {}
};

class GroundTileOperation {
public:
    virtual ~GroundTileOperation() = default;
    // True to go on with the next tile.
    virtual bool Apply(GroundTile* tile) = 0;
};

class GroundDecadeView : public virtual vux::RefCounter,
                         public vux::EventSourceT<GroundDecadeViewEventSink>,
                         public GroundMapEventSink {
public:
    GroundDecadeView(GroundMap* map, int decade);
    ~GroundDecadeView() override;

    int GetDecade() const { return m_decade; }
    GroundMap* GetMap() const { return m_map; }

    // Appends the visible tiles in map order; returns how many were appended.
    int CollectVisibleTiles(std::vector<vux::RefCounterPtr<GroundTile>>& out) const;
    void ForEachVisibleTile(GroundTileOperation& operation) const;

    // Called by the map when it goes first, so a view held elsewhere does not
    // reach back into it.
    void DetachFromMap();

    void TileAdded(GroundMap* map, GroundTile* tile) override;
    void TileRemoved(GroundMap* map, GroundTile* tile) override;
    void TileDecadeRangeChanged(GroundMap* map, GroundTile* tile, int oldFirst, int oldLast) override;
    void TileChanged(GroundMap* map, GroundTile* tile) override;

private:
    GroundMap* m_map;
    int m_decade;
};

} // namespace CityCore
