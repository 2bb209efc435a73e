// vux::Image: sizes, pixel access, trimming, rectangle copies and conversions.

#include "display/image/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Exception.h"
#include "core/Log.h"

namespace vux {

namespace {

// Running count for the process: each TrimBlankArea call that removes pixels adds to it, and
// GetTrimmedPixelTotal reads it. Nothing in this file ever resets it.
long long g_trimmedPixelTotal = 0;

// The product is taken in size_t so large images do not overflow int. For example, 1024 × 1024
// PixelRGBA gives 4,194,304 bytes. Compressed or unknown types give 0 bytes because BytesPerPixel
// returns 0 for them.
std::size_t ByteCount(int width, int height, ImagePixelType pixelType) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(Image::BytesPerPixel(pixelType));
}

// Both trimmed types keep alpha in a pixel's last byte.
bool IsBlank(const std::uint8_t* pixel, int bytesPerPixel) { return pixel[bytesPerPixel - 1] <= 16; }

// The walks step through the pixel bytes themselves: trimming looks at every pixel of every picture loaded.
bool IsRowBlank(const Image& image, int y, int left, int right, int bytesPerPixel) {
    // A span with no pixels has nothing visible in it, so it counts as blank.
    if (left >= right) return true;
    const std::uint8_t* row = image.GetPixelPtr(left, y);
    // The span's length in bytes. The loop visits one pixel per step by moving the offset bpp
    // bytes at a time.
    const std::ptrdiff_t bytes = static_cast<std::ptrdiff_t>(right - left) * bytesPerPixel;
    for (std::ptrdiff_t offset = 0; offset < bytes; offset += bytesPerPixel)
        if (!IsBlank(row + offset, bytesPerPixel)) return false;
    return true;
}

bool IsColumnBlank(const Image& image, int x, int top, int bottom, int bytesPerPixel) {
    if (top >= bottom) return true;
    const std::uint8_t* column = image.GetPixelPtr(x, top);
    // One image row in bytes: the column walk moves down one row per step. For example, width 64
    // in PixelRGBA gives a stride of 256.
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.Width) * bytesPerPixel;
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(bottom - top) * stride;
    for (std::ptrdiff_t offset = 0; offset < end; offset += stride)
        if (!IsBlank(column + offset, bytesPerPixel)) return false;
    return true;
}

// Right and bottom are exclusive edges, so a rectangle ending exactly at the width or height
// passes. So does a rectangle of zero size.
bool LiesInside(const RectI& rect, int width, int height) {
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           rect.right <= width && rect.bottom <= height;
}

} // namespace

Image::Image(int width, int height, ImagePixelType pixelType) {
    // A new image's pixels start zeroed: Set fills what it adds.
    Set(width, height, pixelType);
}

void Image::Set(int width, int height, ImagePixelType pixelType) {
    // Negative sizes are clamped before ByteCount, so they cannot turn into a huge size_t.
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    PixelType = pixelType;
    Pixels.resize(ByteCount(Width, Height, PixelType), 0);
}

int Image::BytesPerPixel(ImagePixelType pixelType) {
    switch (pixelType) {
    case PixelRGBA:
    case PixelRGBX:
        return 4;
    case PixelRGB:
        return 3;
    case PixelUndefined:
    case PixelR5G6B5:
    case PixelX1R5G5B5:
    case PixelLA:
        return 2;
    case PixelL:
        return 1;
    default:
        return 0;
    }
}

// An empty vector gives null instead of the unspecified data() of an empty vector.
std::uint8_t* Image::GetPixels() { return Pixels.empty() ? nullptr : Pixels.data(); }

const std::uint8_t* Image::GetPixels() const { return Pixels.empty() ? nullptr : Pixels.data(); }

std::uint8_t* Image::GetPixelPtr(int x, int y) {
    // The non-const overload forwards to the const one, so the address arithmetic exists only
    // once.
    return const_cast<std::uint8_t*>(static_cast<const Image&>(*this).GetPixelPtr(x, y));
}

const std::uint8_t* Image::GetPixelPtr(int x, int y) const {
    if (Pixels.empty()) return nullptr;
    // Computed in ptrdiff_t so that y × Width does not overflow int. For example, (3, 2) in a
    // width-10 PixelRGBA image gives index 23, which is byte 92.
    const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(y) * Width + x;
    return Pixels.data() + index * BytesPerPixel(PixelType);
}

RectI Image::TrimBlankArea(const Image& image, const RectI& rect) {
    // Types without alpha come back unchanged and are not logged.
    if (image.PixelType != PixelRGBA && image.PixelType != PixelLA) return rect;
    const int bpp = BytesPerPixel(image.PixelType);
    RectI result = rect;
    while (result.top < result.bottom && IsRowBlank(image, result.top, result.left, result.right, bpp)) ++result.top;
    while (result.bottom - 1 > result.top && IsRowBlank(image, result.bottom - 1, result.left, result.right, bpp))
        --result.bottom;
    // With every row blank, top reaches bottom and each column walk sees an empty span. For
    // example, for (0,0,10,10) left runs to 10, the result has width 0, and the fallback below
    // gives (0,0,1,1).
    while (result.left < result.right && IsColumnBlank(image, result.left, result.top, result.bottom, bpp))
        ++result.left;
    while (result.right - 1 > result.left && IsColumnBlank(image, result.right - 1, result.top, result.bottom, bpp))
        --result.right;
    if (result.Width() <= 0 || result.Height() <= 0) result = RectI(rect.left, rect.top, rect.left + 1, rect.top + 1);

    // Areas are taken as long long so that large rectangles cannot overflow int.
    const long long given = static_cast<long long>(rect.Width()) * rect.Height();
    const long long kept = static_cast<long long>(result.Width()) * result.Height();
    if (kept < given) {
        g_trimmedPixelTotal += given - kept;
        Log(LogInfo) << L"Saved blank area " << image.Name << L": " << (given - kept) << L" pixels, Total: "
                     << g_trimmedPixelTotal;
    }
    return result;
}

long long Image::GetTrimmedPixelTotal() { return g_trimmedPixelTotal; }

bool Image::CopyRect(const RectI& sourceRect, Image& dest, const Image& source, int destX, int destY) {
    if (dest.PixelType != source.PixelType) return false;
    // Glyph rectangles come from font files: check them instead of trusting them.
    if (!LiesInside(sourceRect, source.Width, source.Height)) return false;
    // Negative destination offsets are refused here because the size check below only covers the
    // right and bottom edges.
    if (destX < 0 || destY < 0) return false;
    const int width = sourceRect.Width();
    const int height = sourceRect.Height();
    // Written as a subtraction so that destX + width cannot overflow.
    if (dest.Width - destX < width || dest.Height - destY < height) return false;
    // A zero-size rectangle counts as copied, and no bytes are touched.
    if (width == 0 || height == 0) return true;
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(source.PixelType));
    // Copied one row at a time because source and destination rows lie Width apart in their own
    // images.
    for (int row = 0; row < height; ++row)
        std::memmove(dest.GetPixelPtr(destX, destY + row), source.GetPixelPtr(sourceRect.left, sourceRect.top + row),
                     rowBytes);
    return true;
}

void Image::SwapRedBlue(const RectI& rect, Image& image) {
    if (image.PixelType != PixelRGBA && image.PixelType != PixelRGBX && image.PixelType != PixelRGB) return;
    if (image.Pixels.empty()) return;
    const int bpp = BytesPerPixel(image.PixelType);
    // The rectangle is clamped to the image, so parts outside it are ignored. An inverted
    // rectangle swaps nothing.
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, image.Width);
    const int bottom = std::min(rect.bottom, image.Height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* pixel = image.GetPixelPtr(left, y);
        for (int x = left; x < right; ++x, pixel += bpp) std::swap(pixel[0], pixel[2]);
    }
}

void Image::CreateLuminanceImage(const Image& source, const RectI& rect, RefCounterPtr<Image>& out) {
    out = new Image(rect.Width(), rect.Height(), PixelLA);
    Image& target = *out;
    if (target.Pixels.empty()) return;
    // Converted one row at a time: source rows are the source's Width apart, while the target's
    // rows are packed.
    for (int row = 0; row < target.Height; ++row)
        ConvertPixelType(target.GetPixelPtr(0, row), source.GetPixelPtr(rect.left, rect.top + row), source.PixelType,
                         target.Width);
}

void Image::ConvertPixelType(std::uint8_t* dest, const std::uint8_t* source, ImagePixelType sourceType,
                             int pixelCount) {
    // The check comes before the loop, so an unsupported type writes nothing.
    if (sourceType != PixelRGBA && sourceType != PixelRGB) RaiseNotImplemented(L"ConvertPixelType");
    const int step = BytesPerPixel(sourceType);
    for (int i = 0; i < pixelCount; ++i, source += step, dest += 2) {
        // Luminance is the plain average of red, green and blue, truncated. For example, (30, 60,
        // 90) gives 60 and (255, 255, 254) gives 254.
        dest[0] = static_cast<std::uint8_t>((source[0] + source[1] + source[2]) / 3);
        dest[1] = sourceType == PixelRGBA ? source[3] : std::uint8_t{255};
    }
}

void Image::FillRandom(Image& image) {
    // Each byte is the low byte of rand(), so the contents follow whatever seed srand last set.
    for (std::uint8_t& byte : image.Pixels) byte = static_cast<std::uint8_t>(std::rand() & 0xFF);
}

} // namespace vux
