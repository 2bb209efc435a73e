#pragma once
// vux::impl::ImageFormatDecoderBMP: Windows and OS/2 bitmaps through the program's own reader.

#include "core/FrameworkSingleton.h"
#include "display/media/ImageFormatDecoder.h"

namespace vux::impl {

class ImageFormatDecoderBMP : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderBMP& Instance();

    bool SupportsExtension(const std::wstring& extension) override;
    // PixelL, PixelRGBX, PixelRGBA, PixelX1R5G5B5 or PixelR5G6B5.
    void Decode(InputStream& stream, Image& image) override;
    void DecompressImage(Image& image) override;
};

} // namespace vux::impl
