#pragma once
// TextureLayout: how an image or an image strip is cut into texture pages,
// one page per frame, within the device's limits.

#include <cstdint>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"

namespace vux {

struct TexturePage {
    // Null for a texture created empty, and after ReleasePageImages.
    RefCounterPtr<Image> PageImage;
    // The device texture of the page is made from exactly this rectangle.
    RectI PageRect;
};

struct TextureFrame {
    std::int32_t PageIndex = 0;
    // The stored content in its page: (0, 0, content width, content height).
    RectI SourceRect;
    // The untrimmed frame relative to the content's top-left.
    RectI FrameRect;
};

struct LayoutOptions {
    // GraphicFactory::GetMaxTextureSize, never above 1024.
    std::int32_t MaxTextureSize = 1024;
    // The device takes page sides that are not powers of two.
    std::uint8_t NonPowerOfTwo = 0;
    // TextureOptions bits.
    std::int32_t Options = 0;
};

struct TextureLayout {
    std::vector<TexturePage> Pages;
    std::vector<TextureFrame> Frames;
};

// Whether a texture side of `value` pixels is a power of two (zero and negatives are not).
bool IsPowerOfTwo(int value);

// The page for a content rectangle: power-of-two sides unless NonPowerOfTwo,
// then multiples of 4 with UseCompression, else even sides. Same top-left.
RectI PageSize(const RectI& rect, const LayoutOptions& options);

// An animation strip of frameCount frames side by side; the columns left
// over make one narrower frame. Throws when a frame cannot fit a texture.
void LayoutFramePages(const LayoutOptions& options, const RefCounterPtr<Image>& image, int frameCount,
                      TextureLayout& layout);
// One page and one frame for `rect`, which must lie inside the image.
void LayoutFrame(const LayoutOptions& options, const RefCounterPtr<Image>& image, const RectI& rect,
                 TextureLayout& layout);
// One page without image for a texture created empty (render targets).
void LayoutEmpty(const LayoutOptions& options, int width, int height, TextureLayout& layout);
// Drops the page images once the device textures exist; the rectangles stay.
void ReleasePageImages(TextureLayout& layout);

} // namespace vux
