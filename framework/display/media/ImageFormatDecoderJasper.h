#pragma once
// vux::impl::ImageFormatDecoderJasper: JPEG 2000 files and codestreams, decoded with OpenJPEG.

#include "core/FrameworkSingleton.h"
#include "display/media/ImageFormatDecoder.h"

namespace vux::impl {

// Keeps the name the settings and messages know; the library underneath is
// OpenJPEG, which needs no initialisation, so the decoder is always ready.
class ImageFormatDecoderJasper : public FrameworkSingleton, public ImageFormatDecoder {
public:
    static ImageFormatDecoderJasper& Instance();

    // "jp2", "jpc", "j2c" and "j2k".
    bool SupportsExtension(const std::wstring& extension) override;
    // Grey, grey + opacity, sRGB, sRGB + opacity give PixelL, PixelLA,
    // PixelRGB, PixelRGBA; components must be full size, unsigned and at
    // most 8 bits deep.
    void Decode(InputStream& stream, Image& image) override;
    void DecompressImage(Image& image) override;
};

} // namespace vux::impl
