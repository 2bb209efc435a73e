#pragma once
// vux::impl::ImageFormatEncoderJpeg: the JPEG encoder on libjpeg, one compression object reused by every encoding.

#include <memory>

#include "core/FrameworkSingleton.h"
#include "display/media/ImageFormatEncoder.h"

namespace vux::impl {

class ImageFormatEncoderJpeg : public FrameworkSingleton, public ImageFormatEncoder {
public:
    static ImageFormatEncoderJpeg& Instance();
    ~ImageFormatEncoderJpeg() override;

    // Compresses into memory and hands the stream the whole file once
    // compression has finished. Pixel types above PixelL throw "Image format
    // not supported." before anything is written; a libjpeg error throws its
    // own message and leaves the encoder ready for the next image.
    void Encode(OutputStream& stream, const Image& image, int quality) override;

    struct Compressor; // the libjpeg object and its error manager

private:
    friend class SingletonHolderT<ImageFormatEncoderJpeg>;
    ImageFormatEncoderJpeg();

    std::unique_ptr<Compressor> m_compressor;
};

} // namespace vux::impl
