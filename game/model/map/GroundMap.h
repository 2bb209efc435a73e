#pragma once
// The ground of the city: the map grid, the decades the map serves and the
// placed tiles. Consumers see it through the view of one decade.

#include <map>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "model/map/GroundTile.h"
#include "model/map/MapGrid.h"

namespace CityCore {

class GroundMap;
class GroundDecadeView;

class GroundMapEventSink {
public:
    virtual ~GroundMapEventSink() = default;
    virtual void Reserved0(GroundMap* /*map*/) {}
    virtual void MapSizeChanged(GroundMap* /*map*/, int /*oldWidth*/, int /*oldHeight*/) {}
    virtual void Reserved2(GroundMap* /*map*/) {}
    virtual void TileAdded(GroundMap* /*map*/, GroundTile* /*tile*/) {}
    virtual void TileRemoved(GroundMap* /*map*/, GroundTile* /*tile*/) {}
    virtual void TileDecadeRangeChanged(GroundMap* /*map*/, GroundTile* /*tile*/, int /*oldFirst*/, int /*oldLast*/) {}
    virtual void TileChanged(GroundMap* /*map*/, GroundTile* /*tile*/) {}
};

class GroundMap : public virtual vux::RefCounter,
                  public vux::EventSourceT<GroundMapEventSink>,
                  public GroundTileEventSink {
public:
    // Builds the map from the root element of a ground-map file.
    explicit GroundMap(vux::XmlNode& root);
    ~GroundMap() override;
    GroundMap(const GroundMap&) = delete;
    GroundMap& operator=(const GroundMap&) = delete;

    const std::wstring& GetName() const { return m_name; }
    const MapGrid& GetGrid() const { return m_grid; }
    int GetDecadeCount() const { return m_decadeCount; }
    const std::vector<vux::RefCounterPtr<GroundTile>>& GetTiles() const { return m_tiles; }

    // The view of decade max(decade, 1), created on the first request.
    vux::RefCounterPtr<GroundDecadeView> GetDecadeView(int decade);
    // The view when it was already requested, else null.
    GroundDecadeView* FindDecadeView(int decade) const;

    // Changes after loading; the city model makes none, the editors and the
    // tests do.
    void AddTile(const vux::RefCounterPtr<GroundTile>& tile);
    void RemoveTile(GroundTile* tile);
    void SetMapSize(int width, int height);

    void DecadeRangeChanged(GroundTile* tile, int oldFirst, int oldLast) override;
    void Changed(GroundTile* tile) override;

private:
    void CheckTileInsideMap(const GroundTile& tile, std::size_t number) const;

    std::wstring m_name;
    MapGrid m_grid;
    int m_decadeCount = 1;
    // Keyed by decade: only requested views exist, whatever the number asked.
    std::map<int, vux::RefCounterPtr<GroundDecadeView>> m_views;
    std::vector<vux::RefCounterPtr<GroundTile>> m_tiles;
};

// Loads "xml/maps/" + name + ".xml" into map, releasing the map held there.
void LoadGroundMap(const std::wstring& name, vux::RefCounterPtr<GroundMap>& map);

} // namespace CityCore
