#pragma once
// vux::impl::ImageFormatDecoder: one image file format, chosen by extension.

#include <string>

namespace vux {

class Image;
class InputStream;

namespace impl {

class ImageFormatDecoder {
public:
    virtual ~ImageFormatDecoder() = default;
    // The extension in lower case, without the point.
    virtual bool SupportsExtension(const std::wstring& extension) = 0;
    // The stream stands at the file start; afterwards the image has its size,
    // pixel type and pixels. Failures throw vux::Exception.
    virtual void Decode(InputStream& stream, Image& image) = 0;
    // No decoder supports it: each throws "Invalid argument".
    virtual void DecompressImage(Image& image) = 0;
};

// Images larger than this on a side, or with more pixels, are refused before
// anything is allocated for them.
inline constexpr int MaxDecodedImageSide = 16384;
inline constexpr long long MaxDecodedImagePixels = 64LL * 1024 * 1024;

inline bool IsAcceptableImageSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= MaxDecodedImageSide && height <= MaxDecodedImageSide &&
           width * height <= MaxDecodedImagePixels;
}

} // namespace impl
} // namespace vux
