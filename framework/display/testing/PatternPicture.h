#pragma once
// vux::test::PatternPicture: a picture of known pixels in sprites, as a minification source and a snapshot object.

#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/graphics/Minificator.h"
#include "display/graphics/Sprite.h"
#include "display/image/Image.h"
#include "display/image/WorldProjection.h"
#include "display/render/SnapShot.h"

namespace vux::test {

// Distinct colours per pixel: red x, green y (low bytes), blue the high bits of both.
RefCounterPtr<Image> CoordinatePattern(int width, int height);
// Squares of `cell` pixels alternating between two colours.
RefCounterPtr<Image> CheckerPattern(int width, int height, int cell, const std::uint8_t a[3], const std::uint8_t b[3]);

// Draws `pattern` one world unit per pixel with its top-left at the world
// rectangle's, cut into textures of at most 256 × 256.
class PatternPicture : public MinificatedImage, public SnapShotObject {
public:
    PatternPicture(Renderer* renderer, const RefCounterPtr<Image>& pattern, float worldLeft = 0.0f,
                   float worldTop = 0.0f);

    Renderer* GetRenderer() override { return m_renderer; }
    void Render(int width, int height) override;
    WorldProjection& GetWorldProjection() override { return *m_projection; }
    void Draw() override;

    int DrawCount = 0;
    std::vector<int> RenderSizes; // width, height of each Render

private:
    Renderer* m_renderer;
    RefCounterPtr<WorldProjection> m_projection;
    std::vector<RefCounterPtr<Sprite>> m_sprites;
};

// The largest difference of red, green or blue between `image` (any 3- or
// 4-byte RGB type) at (x, y) and `expected` at (ex, ey), over a w × h area.
int MaxRgbDifference(const Image& image, int x, int y, const Image& expected, int ex, int ey, int w, int h);

} // namespace vux::test
