// The pattern picture of the minificator and snapshot tests, and its comparison.

#include "display/testing/PatternPicture.h"

#include <algorithm>
#include <cstdlib>

#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "display/render/TextureOptions.h"

namespace vux::test {

// Red and green are x and y modulo 256; blue puts the bits of x above 8 at bit 5 and those of y at
// bit 2. E.g. (300, 10) gives red 44, green 10, blue 32. Pixels stay distinct while both sizes are
// at most 2048.
RefCounterPtr<Image> CoordinatePattern(int width, int height) {
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = static_cast<std::uint8_t>(x & 255);
            p[1] = static_cast<std::uint8_t>(y & 255);
            p[2] = static_cast<std::uint8_t>(((x >> 8) << 5) | ((y >> 8) << 2));
            p[3] = 255;
        }
    }
    return image;
}

// The parity of the cell column plus the cell row picks the colour; e.g. with cell 4, pixel (5, 1)
// has 1 + 0, odd, so it takes `b`.
RefCounterPtr<Image> CheckerPattern(int width, int height, int cell, const std::uint8_t a[3], const std::uint8_t b[3]) {
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* c = ((x / cell + y / cell) % 2 == 0) ? a : b;
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    }
    return image;
}

// The projection maps the world rectangle to the pattern's size, one unit per pixel; pieces are
// clipped at the right and bottom edges. E.g. 300 × 100 makes two sprites, (0,0)-(256,100) and
// (256,0)-(300,100), placed at their world top-left.
PatternPicture::PatternPicture(Renderer* renderer, const RefCounterPtr<Image>& pattern, float worldLeft, float worldTop)
    : m_renderer(renderer),
      m_projection(new WorldProjection(RectF(worldLeft, worldTop, worldLeft + static_cast<float>(pattern->Width),
                                             worldTop + static_cast<float>(pattern->Height)))) {
    constexpr int piece = 256;
    for (int y = 0; y < pattern->Height; y += piece) {
        for (int x = 0; x < pattern->Width; x += piece) {
            const RectI rect(x, y, std::min(x + piece, pattern->Width), std::min(y + piece, pattern->Height));
            RefCounterPtr<Texture> texture;
            renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, pattern, rect, texture);
            RefCounterPtr<Sprite> sprite = new Sprite(texture, renderer);
            sprite->GetPlacement().Position =
                Vec2F(worldLeft + static_cast<float>(x), worldTop + static_cast<float>(y));
            m_sprites.push_back(sprite);
        }
    }
}

// Records the requested size, swaps in the picture's projection for the draw and puts back the
// previous one, so the caller's projection is unchanged afterwards.
void PatternPicture::Render(int width, int height) {
    RenderSizes.push_back(width);
    RenderSizes.push_back(height);
    RefCounterPtr<WorldProjection> previous = m_renderer->SetWorldProjection(m_projection.Get());
    Draw();
    m_renderer->SetWorldProjection(previous.Get());
}

void PatternPicture::Draw() {
    ++DrawCount;
    for (const RefCounterPtr<Sprite>& sprite : m_sprites) sprite->Draw();
}

// Compares only the first three bytes of each pixel, so alpha is ignored; both areas must lie
// inside their images.
int MaxRgbDifference(const Image& image, int x, int y, const Image& expected, int ex, int ey, int w, int h) {
    int worst = 0;
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const std::uint8_t* a = image.GetPixelPtr(x + column, y + row);
            const std::uint8_t* b = expected.GetPixelPtr(ex + column, ey + row);
            for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
        }
    }
    return worst;
}

} // namespace vux::test
