// libpgf decoding of level 0 through the stream adapter, red first.

#include "display/media/ImageFormatDecoderPGF.h"

#include <PGFimage.h>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "display/graphics/Image.h"
#include "display/media/PGFInputStream.h"

namespace vux::impl {

ImageFormatDecoderPGF& ImageFormatDecoderPGF::Instance() { return SingletonHolderT<ImageFormatDecoderPGF>::Instance(); }

bool ImageFormatDecoderPGF::SupportsExtension(const std::wstring& extension) { return extension == L"pgf"; }

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image) {
    const std::wstring name = stream.GetName();
    try {
        PGFInputStream source(stream);
        CPGFImage pgf;
        pgf.Open(&source);
        const int bpp = pgf.BPP();
        int channelMap[4] = {0, 0, 0, 0};
        ImagePixelType pixelType = PixelL;
        switch (bpp) {
        case 8:
            pixelType = PixelL;
            break;
        case 16:
            pixelType = PixelLA;
            channelMap[1] = 1;
            break;
        case 24:
        case 32:
            pixelType = bpp == 24 ? PixelRGB : PixelRGBA;
            channelMap[0] = 2;
            channelMap[1] = 1;
            channelMap[2] = 0;
            channelMap[3] = 3;
            break;
        default:
            ThrowException(L"Failed to load image \"" + name + L"\". Unsupported image format, channels: " +
                           IntToString(pgf.Channels()) + L", bpp: " + IntToString(bpp) + L".");
        }
        // The header's size is checked before the decoder allocates its planes.
        if (!IsAcceptableImageSize(pgf.Width(), pgf.Height()))
            ThrowException(L"Failed to load PGF image: " + name + L". Error: image too large.");
        pgf.Read(0);
        const int width = static_cast<int>(pgf.Width());
        const int height = static_cast<int>(pgf.Height());
        image.Set(width, height, pixelType);
        const int bytesPerPixel = bpp / 8;
        pgf.GetBitmap(width * bytesPerPixel, image.Pixels.data(), static_cast<BYTE>(bpp), channelMap);
    } catch (const IOException& error) {
        ThrowException(L"Failed to load PGF image: " + name + L". Error: " + IntToString(error.error) + L".");
    }
}

void ImageFormatDecoderPGF::DecompressImage(Image& /*image*/) {
    RaiseInvalidArgument(L"ImageFormatDecoderPGF::DecompressImage");
}

} // namespace vux::impl
