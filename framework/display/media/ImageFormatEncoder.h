#pragma once
// vux::impl::ImageFormatEncoder: writes an image into an output stream in one file format.

namespace vux {

class Image;
class OutputStream;

namespace impl {

class ImageFormatEncoder {
public:
    virtual ~ImageFormatEncoder() = default;
    // A negative quality means the format library's default.
    virtual void Encode(OutputStream& stream, const Image& image, int quality) = 0;
};

} // namespace impl
} // namespace vux
