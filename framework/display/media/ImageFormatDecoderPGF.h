#pragma once
// vux::impl::ImageFormatDecoderPGF: Progressive Graphics File images through libpgf.

#include "core/FrameworkSingleton.h"
#include "display/media/ImageFormatDecoder.h"

namespace vux::impl {

class ImageFormatDecoderPGF : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderPGF& Instance();

    bool SupportsExtension(const std::wstring& extension) override;
    // 8, 16, 24, 32 bits per pixel give PixelL, PixelLA, PixelRGB, PixelRGBA.
    void Decode(InputStream& stream, Image& image) override;
    void DecompressImage(Image& image) override;
};

} // namespace vux::impl
