#pragma once
// vux::TiledSprite: a picture larger than a texture may be, drawn as tiles cut by a tile loader.

#include <cstdint>
#include <vector>

#include "display/graphics/Graphic.h"
#include "display/graphics/ImageTilesLoader.h"
#include "display/graphics/Sprite.h"

namespace vux {

class Renderer;

class TiledSprite : public Graphic {
public:
    TiledSprite(const RefCounterPtr<Renderer>& renderer, ImageTilesLoader& loader, std::int32_t textureOptions);
    ~TiledSprite() override;

    // New tiles with the stored options replace the old ones.
    void Reload(ImageTilesLoader& loader);
    void SetInterpolate(bool interpolate);
    void SetTexturePriority(int priority);

    // The placement's rectangle for the whole picture.
    void GetRect(RectF& rect, bool resolved) override;
    // Tiles outside the visible world rectangle are skipped; the stamp is taken after the tiles.
    void Draw();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<RefCounterPtr<Sprite>>& GetTiles() const { return m_tiles; }

    // The tile rectangles of a width × height picture, in drawing order.
    static std::vector<RectI> CutTiles(int width, int height);

private:
    std::vector<RefCounterPtr<Sprite>> BuildTiles(ImageTilesLoader& loader) const;

    RefCounterPtr<Renderer> m_renderer;
    std::int32_t m_textureOptions;
    int m_width = 0;
    int m_height = 0;
    std::vector<RefCounterPtr<Sprite>> m_tiles;
};

} // namespace vux
