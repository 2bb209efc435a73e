#pragma once
// vux::impl::ImageFormatDecoderSTBI: PNG and JPEG through stb_image.

#include "core/FrameworkSingleton.h"
#include "display/media/ImageFormatDecoder.h"

namespace vux::impl {

class ImageFormatDecoderSTBI : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderSTBI& Instance();

    bool SupportsExtension(const std::wstring& extension) override;
    // 1, 2, 3, 4 channels give PixelL, PixelLA, PixelRGB, PixelRGBA.
    void Decode(InputStream& stream, Image& image) override;
    void DecompressImage(Image& image) override;
};

} // namespace vux::impl
