#pragma once
// vux::impl::ImageFormatDecoder: one image file format, chosen by extension.

#include <string>

#include "display/media/ImageSizeLimit.h"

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

} // namespace impl
} // namespace vux
