// The PGF structure walk: pre-header, header, post-header size, level sizes and coded blocks.

#include "display/media/PGFFileCheck.h"

#include <PGFtypes.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "display/media/ImageFormatDecoder.h"

namespace vux::impl {

namespace {

// libpgf trusts what the file says at every step: channel and level counts
// beyond its fixed arrays overrun the decoder object, too many levels for the
// size make it free memory twice, a mode that disagrees with the channels or
// depth makes it write past its planes, a block that claims more values than
// its buffer holds (region-of-interest files) makes it write past that buffer,
// and a region-of-interest file without levels makes it follow a null pointer.
// Layout: "PGF", version, header size (2 or 4 bytes); the header (width,
// height, levels, quality, bits per pixel, channels, mode, ...); colour table
// and user data up to the header size; one 32-bit size per level; then the
// coded blocks, each a 16-bit count of 32-bit words, a 16-bit block header in
// region-of-interest files, and the words.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    std::size_t Size() const { return m_bytes.size(); }
    std::uint32_t Byte(std::size_t at) const { return m_bytes[at]; }
    std::uint32_t Word16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t Word32(std::size_t at) const { return Word16(at) | Word16(at + 2) << 16; }

private:
    const std::vector<std::uint8_t>& m_bytes;
};

std::wstring At(std::size_t offset, const std::wstring& what) {
    return L"at byte " + std::to_wstring(offset) + L": " + what;
}

bool KnownShape(std::uint32_t mode, std::uint32_t channels, std::uint32_t bpp) {
    // The image modes with the channel counts and depths libpgf writes for
    // them; anything else does not come from its writer.
    struct ModeShape {
        std::uint32_t Mode, Channels, Bpp;
    };
    static constexpr ModeShape Shapes[] = {
        {ImageModeBitmap, 1, 1},    {ImageModeGrayScale, 1, 8},  {ImageModeIndexedColor, 1, 8},
        {ImageModeRGBColor, 3, 24}, {ImageModeCMYKColor, 4, 32}, {ImageModeLabColor, 3, 24},
        {ImageModeDuotone, 2, 16},  {ImageModeGray16, 1, 16},    {ImageModeRGB48, 3, 48},
        {ImageModeLab48, 3, 48},    {ImageModeCMYK64, 4, 64},    {ImageModeDuotone16, 2, 32},
        {ImageModeRGBA, 4, 32},     {ImageModeGray32, 1, 32},    {ImageModeRGB12, 3, 12},
        {ImageModeRGB16, 3, 16},
    };
    return std::any_of(std::begin(Shapes), std::end(Shapes), [&](const ModeShape& shape) {
        return shape.Mode == mode && shape.Channels == channels && shape.Bpp == bpp;
    });
}

// The coded blocks from `at` to `end` must follow one another up to `end`
// exactly, each within the buffer libpgf decodes it into.
std::wstring CheckBlocks(const Reader& file, std::size_t at, std::size_t end, bool roi) {
    const std::size_t blockHead = roi ? 4 : 2;
    while (at < end) {
        if (end - at < blockHead) return At(at, L"block header cut short");
        const std::uint32_t words = file.Word16(at);
        if (words > BufferSize) return At(at, L"block of " + std::to_wstring(words) + L" words");
        if (roi) {
            const std::uint32_t values = file.Word16(at + 2) & ((1u << RLblockSizeLen) - 1);
            if (values > BufferSize) return At(at + 2, L"block of " + std::to_wstring(values) + L" values");
        }
        at += blockHead;
        const std::size_t length = std::size_t{words} * 4;
        if (end - at < length) return At(at, L"block runs past the level data");
        at += length;
    }
    return {};
}

PGFFileCheck Fail(std::wstring fault) { return {std::move(fault), 0, 0, false}; }

} // namespace

PGFFileCheck CheckPGFFile(const std::vector<std::uint8_t>& bytes) {
    const Reader file(bytes);
    if (file.Size() < 6 || file.Byte(0) != 'P' || file.Byte(1) != 'G' || file.Byte(2) != 'F')
        return Fail(At(0, L"no PGF signature"));
    const std::uint32_t version = file.Byte(3);
    const bool longSize = (version & Version6) != 0;
    const bool roi = (version & PGFROI) != 0;
    const std::size_t headerAt = longSize ? 8 : 6;
    if (file.Size() < headerAt + HeaderSize) return Fail(At(file.Size(), L"header cut short"));
    const std::uint32_t headerSize = longSize ? file.Word32(4) : file.Word16(4);
    const std::uint32_t width = file.Word32(headerAt);
    const std::uint32_t height = file.Word32(headerAt + 4);
    const std::uint32_t levels = file.Byte(headerAt + 8);
    const std::uint32_t quality = file.Byte(headerAt + 9);
    const std::uint32_t bpp = file.Byte(headerAt + 10);
    const std::uint32_t channels = file.Byte(headerAt + 11);
    const std::uint32_t mode = file.Byte(headerAt + 12);
    if (!IsAcceptableImageSize(width, height)) {
        PGFFileCheck tooLarge =
            Fail(At(headerAt, L"image size " + std::to_wstring(width) + L"x" + std::to_wstring(height)));
        tooLarge.Width = width;
        tooLarge.Height = height;
        tooLarge.TooLarge = true;
        return tooLarge;
    }
    if (!KnownShape(mode, channels, bpp) || channels > MaxChannels)
        return Fail(At(headerAt + 10, L"mode " + std::to_wstring(mode) + L" with " + std::to_wstring(channels) +
                                          L" channels of " + std::to_wstring(bpp) + L" bits a pixel"));
    if (quality > MaxQuality) return Fail(At(headerAt + 9, L"quality " + std::to_wstring(quality)));
    // Every level halves the image, and libpgf's inverse transform needs
    // bands of at least two rows and columns at every level (its writer
    // never makes fewer): a smaller side than two to the power of one more
    // than the levels makes it write past the bands of odd sizes.
    if (levels > MaxLevel || (levels > 0 && (2u << levels) > std::min(width, height)))
        return Fail(At(headerAt + 8, std::to_wstring(levels) + L" levels"));
    if (roi && levels == 0) return Fail(At(3, L"region of interest without levels"));
    if (headerSize < HeaderSize || headerSize > file.Size() - headerAt)
        return Fail(At(4, L"header size " + std::to_wstring(headerSize)));

    const std::size_t tableAt = headerAt + headerSize;
    if (file.Size() - tableAt < std::size_t{levels} * 4) return Fail(At(tableAt, L"level sizes cut short"));
    const std::size_t dataAt = tableAt + std::size_t{levels} * 4;
    std::uint64_t levelData = 0;
    for (std::uint32_t level = 0; level < levels; ++level) levelData += file.Word32(tableAt + level * 4u);
    if (levelData > file.Size() - dataAt)
        return Fail(At(tableAt, L"levels of " + std::to_wstring(levelData) + L" bytes in " +
                                    std::to_wstring(file.Size() - dataAt)));
    // Without levels the planes are stored plainly; the bounded stream ends a
    // short file cleanly.
    if (levels == 0) return {{}, width, height, false};
    // libpgf reads block after block until every level is decoded, whatever
    // the level sizes say: the blocks must follow one another to the end of
    // the declared levels, and on to the end of the file.
    const std::size_t levelsEnd = dataAt + static_cast<std::size_t>(levelData);
    std::wstring fault = CheckBlocks(file, dataAt, levelsEnd, roi);
    if (fault.empty()) fault = CheckBlocks(file, levelsEnd, file.Size(), roi);
    return {std::move(fault), width, height, false};
}

} // namespace vux::impl
