// libpgf decoding of level 0 through the stream adapter, red first.

#include "display/media/ImageFormatDecoderPGF.h"

#include <PGFimage.h>

#include <algorithm>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Stream.h"
#include "display/graphics/Image.h"
#include "display/media/PGFInputStream.h"

namespace vux::impl {

namespace {

// libpgf trusts its header: channel and level counts beyond its fixed arrays
// overrun the decoder object, too many levels for the size make it free
// memory twice, and a mode that disagrees with the channels or depth makes
// it write past its planes. The header is therefore read and checked here
// first (pre-header: "PGF", version, header size of 2 or 4 bytes; then width,
// height, levels, quality, bits per pixel, channels, mode) and handed on.
bool ReadCheckedHeader(InputStream& stream, std::vector<std::uint8_t>& bytes) {
    bytes.resize(6);
    std::uint32_t got = 0;
    stream.Read(bytes.data(), 6, got);
    if (got < 6 || bytes[0] != 'P' || bytes[1] != 'G' || bytes[2] != 'F') return false;
    const bool longSize = (bytes[3] & Version6) != 0;
    const std::size_t headerAt = longSize ? 8 : 6;
    bytes.resize(headerAt + 16);
    stream.Read(bytes.data() + 6, static_cast<std::uint32_t>(bytes.size() - 6), got);
    if (got < bytes.size() - 6) return false;
    auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    const std::uint32_t width = word(headerAt);
    const std::uint32_t height = word(headerAt + 4);
    const std::uint8_t levels = bytes[headerAt + 8];
    const std::uint8_t quality = bytes[headerAt + 9];
    const std::uint8_t bpp = bytes[headerAt + 10];
    const std::uint8_t channels = bytes[headerAt + 11];
    const std::uint8_t mode = bytes[headerAt + 12];
    // The image modes with the channel counts and depths libpgf writes for
    // them; anything else does not come from its writer.
    struct ModeShape {
        std::uint8_t Mode, Channels, Bpp;
    };
    static constexpr ModeShape Shapes[] = {
        {ImageModeBitmap, 1, 1},    {ImageModeGrayScale, 1, 8},  {ImageModeIndexedColor, 1, 8},
        {ImageModeRGBColor, 3, 24}, {ImageModeCMYKColor, 4, 32}, {ImageModeLabColor, 3, 24},
        {ImageModeDuotone, 2, 16},  {ImageModeGray16, 1, 16},    {ImageModeRGB48, 3, 48},
        {ImageModeLab48, 3, 48},    {ImageModeCMYK64, 4, 64},    {ImageModeDuotone16, 2, 32},
        {ImageModeRGBA, 4, 32},     {ImageModeGray32, 1, 32},    {ImageModeRGB12, 3, 12},
        {ImageModeRGB16, 3, 16},
    };
    const bool known = std::any_of(std::begin(Shapes), std::end(Shapes), [&](const ModeShape& shape) {
        return shape.Mode == mode && shape.Channels == channels && shape.Bpp == bpp;
    });
    if (!known) return false;
    // Every level halves the image: more levels than halvings of the smaller
    // side leave empty bands, which libpgf frees twice.
    const std::uint32_t smaller = std::min(width, height);
    return IsAcceptableImageSize(width, height) && levels <= MaxLevel && (1u << levels) <= smaller &&
           quality <= MaxQuality && channels >= 1 && channels <= MaxChannels && bpp >= 1 && bpp <= 128;
}

} // namespace

ImageFormatDecoderPGF& ImageFormatDecoderPGF::Instance() { return SingletonHolderT<ImageFormatDecoderPGF>::Instance(); }

bool ImageFormatDecoderPGF::SupportsExtension(const std::wstring& extension) { return extension == L"pgf"; }

void ImageFormatDecoderPGF::Decode(InputStream& stream, Image& image) {
    const std::wstring name = stream.GetName();
    try {
        std::vector<std::uint8_t> header;
        if (!ReadCheckedHeader(stream, header))
            ThrowException(L"Failed to load PGF image: " + name + L". Error: " + IntToString(FormatCannotRead) + L".");
        PGFInputStream source(stream, std::move(header));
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
