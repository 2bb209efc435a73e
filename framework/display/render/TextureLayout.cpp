// Cutting images and strips into texture pages.

#include "display/render/TextureLayout.h"

#include <algorithm>
#include <sstream>

#include "core/Exception.h"
#include "display/render/TextureOptions.h"

namespace vux {

namespace {

// Smallest power of two not below `value`, stopping at 2^30; 300 gives 512, and 0 or negatives
// give 1.
int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value && power < (1 << 30)) power <<= 1;
    return power;
}

// Appends the page and the frame of `rect` to `layout`.
void AppendFrame(const LayoutOptions& options, const RefCounterPtr<Image>& image, const RectI& rect,
                 TextureLayout& layout) {
    Image& source = *image;
    if (rect.left < 0 || rect.top < 0 || rect.right > source.Width || rect.bottom > source.Height || rect.IsEmpty())
        RaiseInvalidArgument(L"LayoutFrame");

    // Unless LeaveBlankAreas, the page covers only the trimmed content, and FrameRect keeps the
    // untrimmed extent around it.
    RectI content = (options.Options & LeaveBlankAreas) ? rect : Image::TrimBlankArea(source, rect);
    RectI frameRect = rect;
    RectI page = PageSize(content, options);
    RefCounterPtr<Image> pageImage = image;
    // Example: content (10, 4)-(40, 20) pads to the page (10, 4)-(42, 20); in an image 40 wide
    // that page reaches out of bounds, so a 32 × 16 copy is made. Otherwise the page shares the
    // source image and only its rectangle differs.
    if (page.right > source.Width || page.bottom > source.Height) {
        // The padding would reach past the image: give the page its own zeroed pixels.
        pageImage = new Image(page.Width(), page.Height(), source.PixelType);
        pageImage->Name = source.Name;
        Image::CopyRect(content, *pageImage, source, 0, 0);
        frameRect.Offset(-content.left, -content.top);
        content.Offset(-content.left, -content.top);
        page = RectI(0, 0, page.Width(), page.Height());
    } else {
        frameRect.Offset(-content.left, -content.top);
    }

    TextureFrame frame;
    // One page per frame, so the frame's page is the one pushed next.
    frame.PageIndex = static_cast<std::int32_t>(layout.Pages.size());
    frame.SourceRect = RectI(0, 0, content.Width(), content.Height());
    frame.FrameRect = frameRect;
    layout.Pages.push_back(TexturePage{pageImage, page});
    layout.Frames.push_back(frame);
}

[[noreturn]] void RaiseStripTooLarge(int frameWidth, int height, int frameCount, int maxTextureSize) {
    std::wostringstream message;
    message << L"Sprite cannot be loaded to the texture memory. Frame Size: " << frameWidth << L"x" << height
            << L", Frame Count: " << frameCount << L", Max Texture Size: " << maxTextureSize << L".";
    ThrowException(message);
}

} // namespace

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Example: a width of 30 becomes 32 as a power of two; with NonPowerOfTwo it stays 30 (already
// even), or becomes 32 with UseCompression; 31 becomes 32 in every mode.
RectI PageSize(const RectI& rect, const LayoutOptions& options) {
    int width = rect.Width();
    int height = rect.Height();
    if (!options.NonPowerOfTwo) {
        width = NextPowerOfTwo(width);
        height = NextPowerOfTwo(height);
    }
    if (options.Options & UseCompression) {
        width = (width + 3) / 4 * 4;
        height = (height + 3) / 4 * 4;
    } else {
        width += width % 2;
        height += height % 2;
    }
    return RectI(rect.left, rect.top, rect.left + width, rect.top + height);
}

void LayoutFramePages(const LayoutOptions& options, const RefCounterPtr<Image>& image, int frameCount,
                      TextureLayout& layout) {
    // The layout is cleared first, so it is empty when the size check throws.
    layout = TextureLayout();
    const int width = image->Width;
    const int height = image->Height;
    // A frame count of 0 comes from layouts as easily as any other; it is no strip.
    const int frameWidth = frameCount > 0 ? width / frameCount : 0;
    // The limits are checked against the unpadded frame width and height, not the padded page.
    if (width == 0 || height == 0 || frameWidth == 0 || options.MaxTextureSize < frameWidth ||
        options.MaxTextureSize < height)
        RaiseStripTooLarge(frameWidth, height, frameCount, options.MaxTextureSize);
    for (int x = 0; x < width; x += frameWidth)
        AppendFrame(options, image, RectI(x, 0, x + std::min(frameWidth, width - x), height), layout);
}

void LayoutFrame(const LayoutOptions& options, const RefCounterPtr<Image>& image, const RectI& rect,
                 TextureLayout& layout) {
    layout = TextureLayout();
    AppendFrame(options, image, rect, layout);
}

void LayoutEmpty(const LayoutOptions& options, int width, int height, TextureLayout& layout) {
    layout = TextureLayout();
    // Power-of-two rounding only: empty pages skip the even and multiple-of-4 rounding that
    // PageSize applies.
    int pageWidth = width;
    int pageHeight = height;
    if (!options.NonPowerOfTwo) {
        pageWidth = NextPowerOfTwo(width);
        pageHeight = NextPowerOfTwo(height);
    }
    layout.Pages.push_back(TexturePage{nullptr, RectI(0, 0, pageWidth, pageHeight)});
    TextureFrame frame;
    frame.SourceRect = RectI(0, 0, width, height);
    frame.FrameRect = frame.SourceRect;
    layout.Frames.push_back(frame);
}

void ReleasePageImages(TextureLayout& layout) {
    for (TexturePage& page : layout.Pages) page.PageImage = nullptr;
}

} // namespace vux
