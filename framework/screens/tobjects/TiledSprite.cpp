// vux::TiledSprite: cutting a picture into power-of-two tiles and drawing the visible ones.

#include "screens/tobjects/TiledSprite.h"

#include <algorithm>

#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"

namespace vux {

namespace {

constexpr int TileSide = 256;
constexpr int SmallestSide = 64;

// At an edge the side halves until it fits the rest; a rest that would need
// a side below 64 takes one tile of twice that side, cut at the edge.
int FitSide(int side, int rest) {
    while (side > rest) side /= 2;
    // Width 300: the second tile's rest is 44, so 256 halves to 32, which is below 64 and is
    // doubled to one 64-wide tile that CutTiles cuts at 300.
    if (side < rest && side < SmallestSide) side *= 2;
    return side;
}

} // namespace

TiledSprite::TiledSprite(const RefCounterPtr<Renderer>& renderer, ImageTilesLoader& loader, std::int32_t textureOptions)
    : m_renderer(renderer), m_textureOptions(textureOptions) {
    m_width = loader.GetImageWidth();
    m_height = loader.GetImageHeight();
    m_tiles = BuildTiles(loader);
}

TiledSprite::~TiledSprite() = default;

std::vector<RectI> TiledSprite::CutTiles(int width, int height) {
    std::vector<RectI> tiles;
    // A width below 1 also gives no tiles, because the inner loop never runs.
    if (height < 1) return tiles;
    int tileHeight = TileSide;
    for (int y = 0; y < height; y += tileHeight) {
        // A shrunk height carries into the rows below. Height 200 gives rows of 128, then 64 (rest
        // 72), then 8 (rest 8, kept because it equals the rest).
        if (y + tileHeight > height) tileHeight = FitSide(tileHeight, height - y);
        // Each row starts again at the full width.
        int tileWidth = TileSide;
        for (int x = 0; x < width; x += tileWidth) {
            if (x + tileWidth > width) tileWidth = FitSide(tileWidth, width - x);
            // The min cuts a doubled edge tile back to the picture's edge.
            tiles.emplace_back(x, y, std::min(width, x + tileWidth), std::min(height, y + tileHeight));
        }
    }
    return tiles;
}

std::vector<RefCounterPtr<Sprite>> TiledSprite::BuildTiles(ImageTilesLoader& loader) const {
    std::vector<RefCounterPtr<Sprite>> tiles;
    for (const RectI& rect : CutTiles(loader.GetImageWidth(), loader.GetImageHeight())) {
        RefCounterPtr<Sprite> tile;
        loader.MakeTile(rect, m_textureOptions, tile);
        // A tile the loader fails to make is skipped, so there can be fewer sprites than
        // rectangles.
        if (!tile) continue;
        // A tile's position is its offset inside the picture; Draw adds the placement's origin
        // only while drawing.
        tile->GetPlacement().Position = Vec2F(static_cast<float>(rect.left), static_cast<float>(rect.top));
        tiles.push_back(tile);
    }
    return tiles;
}

void TiledSprite::Reload(ImageTilesLoader& loader) {
    // The new tiles are built before anything is replaced; the old ones are released when the
    // local vector goes out of scope.
    std::vector<RefCounterPtr<Sprite>> tiles = BuildTiles(loader);
    m_width = loader.GetImageWidth();
    m_height = loader.GetImageHeight();
    m_tiles.swap(tiles);
}

void TiledSprite::SetInterpolate(bool interpolate) {
    for (const auto& tile : m_tiles)
        tile->GetRenderState().Filter = interpolate ? TextureFilterLinear : TextureFilterNearest;
}

void TiledSprite::SetTexturePriority(int priority) {
    for (const auto& tile : m_tiles)
        if (tile->GetTexture()) tile->GetTexture()->SetPriority(priority, true);
}

void TiledSprite::GetRect(RectF& rect, bool resolved) {
    rect = GetPlacement().GetRect(static_cast<float>(m_width), static_cast<float>(m_height), resolved);
}

void TiledSprite::Draw() {
    const Vec2F origin = GetPlacement().GetTopLeft(static_cast<float>(m_width), static_cast<float>(m_height), true);
    const RectF visible = m_renderer->GetWorldProjection().GetView().GetVisibleRect();
    for (const auto& tile : m_tiles) {
        Vec2F& position = tile->GetPlacement().Position;
        const Vec2F kept = position;
        // The offset is moved to the screen for the test and the draw, and it is restored below so
        // that the stored offsets stay relative to the picture.
        position = Vec2F(kept.x + origin.x, kept.y + origin.y);
        int frameWidth = 0;
        int frameHeight = 0;
        // A tile without a texture keeps a 0 × 0 box, and the intersection with the visible
        // rectangle decides whether it draws.
        if (tile->GetTexture()) tile->GetTexture()->GetFrameSize(frameWidth, frameHeight, 0);
        const RectF box(position.x, position.y, position.x + static_cast<float>(frameWidth),
                        position.y + static_cast<float>(frameHeight));
        if (RectF::Intersect(box, visible)) tile->Draw();
        position = kept;
    }
    StampDraw(*m_renderer);
}

} // namespace vux
