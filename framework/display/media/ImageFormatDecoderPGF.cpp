// libpgf decoding of level 0 through the stream adapter, red first.

#include "display/media/ImageFormatDecoderPGF.h"

#include <PGFimage.h>

#include <algorithm>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "display/image/Image.h"
#include "display/media/PGFFileCheck.h"
#include "display/media/PGFInputStream.h"

namespace vux::impl {

namespace {

// No acceptable image needs more: four channels of 32-bit values stored
// plainly, and a megabyte for the header, colour table and level sizes.
constexpr std::size_t MaxFileSize = static_cast<std::size_t>(MaxDecodedImagePixels) * 16 + 1024 * 1024;

// The whole file, so that its structure can be checked before libpgf sees
// it. Read in pieces: memory grows with the bytes that arrive, not with a
// size the stream declares.
std::vector<std::uint8_t> ReadWhole(InputStream& stream, const std::wstring& name) {
    constexpr std::uint32_t Piece = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > MaxFileSize)
            ThrowException(L"Failed to load PGF image: " + name + L". Error: " + IntToString(FormatCannotRead) +
                           L" at byte " + IntToString(static_cast<int>(at)) + L": file larger than any image.");
        bytes.resize(at + Piece);
        std::uint32_t got = 0;
        stream.Read(bytes.data() + at, Piece, got);
        bytes.resize(at + got);
        if (got == 0) return bytes;
    }
}

} // namespace

ImageFormatDecoderPGF& ImageFormatDecoderPGF::Instance() { return SingletonHolderT<ImageFormatDecoderPGF>::Instance(); }

bool ImageFormatDecoderPGF::SupportsExtension(const std::wstring& extension) { return extension == L"pgf"; }

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image) {
    const std::wstring name = stream.GetName();
    try {
        // libpgf reads only from these checked bytes, and cannot run past them.
        std::vector<std::uint8_t> bytes = ReadWhole(stream, name);
        const PGFFileCheck check = CheckPGFFile(bytes);
        if (check.TooLarge) CheckImageSize(name, check.Width, check.Height);
        if (!check.Fault.empty())
            ThrowException(L"Failed to load PGF image: " + name + L". Error: " + IntToString(FormatCannotRead) + L" " +
                           check.Fault + L".");
        PGFInputStream source(std::move(bytes));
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
        pgf.Read(0);
        if (pgf.Width() != check.Width || pgf.Height() != check.Height)
            ThrowException(L"Failed to load PGF image: " + name + L". Error: " + IntToString(FormatCannotRead) +
                           L" image size " + IntToString(static_cast<int>(pgf.Width())) + L"x" +
                           IntToString(static_cast<int>(pgf.Height())) + L" differs from the header.");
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
