#pragma once
// CityCore::GroundTileDrawer: the picture of one ground tile on the map; GroundTileDrawerPredicate finds it.

#include <string>

#include "core/RefCounter.h"
#include "display/graphics/Sprite.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/map/GroundTile.h"

namespace CityCore {

class GroundTileDrawer : public MapItemDrawer, public GroundTileEventSink {
public:
    // The context's screen gives the renderer and graphic cache for the tile's picture.
    GroundTileDrawer(MapDrawingContext* context, GroundTile* tile);
    ~GroundTileDrawer() override;

    // Streets 1; plants and decade-building sites 3, sorted by depth with the buildings; all other ground 0.
    MapLayer GetLayer() override;
    void GetBounds(vux::RectI& bounds) override;
    // The element's name, so that ground of one kind is drawn together.
    void GetName(std::wstring& name) override;
    void Update(bool& finished) override;
    // By the picture, not the cells: a picture may reach beyond its cells.
    bool Intersects(const vux::RectI& visibleCells, const vux::RectF& visibleWorld) override;
    void Draw(bool plain) override;

    void Changed(GroundTile* tile) override;

    GroundTile* GetTile() const { return m_tile.Get(); }
    vux::Sprite& GetSprite() const { return *m_sprite; }

private:
    void PlaceSprite();

    vux::RefCounterPtr<GroundTile> m_tile;
    vux::RefCounterPtr<vux::Sprite> m_sprite;
};

class GroundTileDrawerPredicate : public MapItemDrawerPredicate {
public:
    explicit GroundTileDrawerPredicate(const GroundTile* tile) : m_tile(tile) {}
    bool Matches(MapItemDrawer& drawer) const override;

private:
    const GroundTile* m_tile;
};

} // namespace CityCore
