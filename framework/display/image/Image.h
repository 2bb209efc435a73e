#pragma once
// vux::Image: a picture in main memory, with the pixel operations texture building uses.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"

namespace vux {

// Pixel type codes; bytes per pixel in brackets.
enum ImagePixelType : std::int32_t {
    PixelRGBA = 0,      // [4] red, green, blue, alpha
    PixelRGBX = 1,      // [4] red, green, blue, ignored
    PixelUndefined = 2, // [2] never produced; the renderers treat it as PixelRGBA
    PixelRGB = 3,       // [3] red, green, blue
    PixelR5G6B5 = 4,    // [2] 16-bit word, red in the high bits
    PixelX1R5G5B5 = 5,  // [2] 16-bit word, top bit ignored
    PixelLA = 6,        // [2] luminance, alpha
    PixelL = 7,         // [1] luminance
    PixelDXT1 = 8,      // compressed device formats: renderers only, never an image
    PixelDXT3 = 9,
    PixelDXT5 = 10,
};

class Image : public virtual RefCounter {
public:
    Image() = default;
    // All pixel bytes 0.
    Image(int width, int height, ImagePixelType pixelType);

    // Negative sizes count as 0. The byte array keeps its bytes where they
    // were (new ones 0): nothing is rearranged for the new width.
    void Set(int width, int height, ImagePixelType pixelType);

    // 0 for the compressed and unknown codes.
    static int BytesPerPixel(ImagePixelType pixelType);

    // Null when the image holds no bytes.
    std::uint8_t* GetPixels();
    const std::uint8_t* GetPixels() const;
    // No bounds check: the caller keeps x and y inside the image.
    std::uint8_t* GetPixelPtr(int x, int y);
    const std::uint8_t* GetPixelPtr(int x, int y) const;

    std::wstring GetName() const { return Name; }

    // The part of `rect` left after dropping rows and columns whose pixels
    // all have alpha <= 16; only types PixelRGBA and PixelLA are trimmed. An
    // empty result is the single pixel at the rectangle's top-left. `rect`
    // must lie inside the image.
    static RectI TrimBlankArea(const Image& image, const RectI& rect);

    // Copies `sourceRect` of `source` to `destPoint` of `dest`. False (and
    // nothing copied) unless the types match, the source rectangle lies
    // inside the source and the destination rectangle inside the destination.
    static bool CopyRect(const RectI& sourceRect, Image& dest, const Image& source, int destX, int destY);

    // Exchanges red and blue inside `rect` for types PixelRGBA, PixelRGBX and
    // PixelRGB; other types are left alone.
    static void SwapRedBlue(const RectI& rect, Image& image);

    // A new PixelLA image of the rectangle's size, stored in `out` before it is
    // filled (so a conversion failure leaves it partly filled there).
    static void CreateLuminanceImage(const Image& source, const RectI& rect, RefCounterPtr<Image>& out);

    // Converts a run of pixels to PixelLA: from PixelRGBA (alpha kept) or
    // PixelRGB (alpha 255); other source types are not implemented.
    static void ConvertPixelType(std::uint8_t* dest, const std::uint8_t* source, ImagePixelType sourceType,
                                 int pixelCount);

    // Every byte from the standard rand(); only the compression probe uses it.
    static void FillRandom(Image& image);

    // Pixels saved by trimming in this process (the log line's total).
    static long long GetTrimmedPixelTotal();

    ImagePixelType PixelType = PixelRGBA;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Width × Height × bytes per pixel, rows top to bottom without padding.
    std::vector<std::uint8_t> Pixels;
    std::wstring Name;
};

} // namespace vux
