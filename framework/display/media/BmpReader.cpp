// The BMP reader: OS/2 and Windows headers (versions 3 to 5), palettes, 16/24/32-bit pixels and bit-field masks.
//
// Sizes, palette counts and palette indices come from outside and are checked
// before use; skips to the pixel data count the bytes really consumed, so a
// bit-field header's mask words do not shift the pixels.

#include "display/media/BmpReader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "core/Stream.h"
#include "core/StreamUtil.h"
#include "display/media/ImageFormatDecoder.h"

namespace vux::impl {

namespace {

// Only the reason is set, so Width and Height stay 0; ReadBmpHeader fills them only for an
// oversized picture.
[[noreturn]] void Fail(const wchar_t* reason) { throw BmpError{reason}; }

// Bytes left between what the reader has consumed and DataOffset: a 40-byte header with three
// masks has consumed 66, so an offset of 66 skips 0 and one of 70 skips 4. An offset inside what
// was already read is refused as corrupt.
std::uint32_t SkipToData(const BmpStreamReader& reader, const BmpHeader& header) {
    const auto consumed = static_cast<long long>(reader.GetConsumed());
    const long long gap = static_cast<long long>(header.DataOffset) - consumed;
    if (gap < 0) Fail(L"Corrupt BMP");
    return static_cast<std::uint32_t>(gap);
}

bool IsStandard32BitMasks(const BmpHeader& header) {
    return header.RedMask == 0x00FF0000u && header.GreenMask == 0x0000FF00u && header.BlueMask == 0x000000FFu;
}

// A channel through its mask, moved so that its highest bit lands on bit 7,
// then widened to 8 bits by repeating its bits below.
std::uint8_t ExtractMaskedChannel(std::uint32_t value, std::uint32_t mask) {
    // The shift is the mask's top bit position minus 7. For 0x7C00 the top bit is 14, so the shift
    // is 7 and bits is 5: a full channel becomes 0xF8, and adding 0xF8 >> 5 = 0x07 gives 0xFF. For
    // 0x001F the shift is -3, giving 0xF8, then 0xFF. For 0x00FF0000 the loop does not run.
    const int shift = (31 - std::countl_zero(mask)) - 7;
    const int bits = std::popcount(mask);
    std::uint32_t channel = value & mask;
    channel = shift > 0 ? channel >> shift : channel << -shift;
    std::uint32_t result = channel;
    if (shift != 0)
        for (int z = bits; z < 8; z += bits) result += channel >> z;
    return static_cast<std::uint8_t>(result);
}

// Pixels without bit fields: 8 bits a channel in 32 bits, 5 in 16 bits.
void SetFixedMasks(BmpHeader& header) {
    // The 16-bit case is 5-5-5 with the top bit unused; the alpha mask is cleared in both cases.
    if (header.BitsPerPixel == 32) {
        header.RedMask = 0x00FF0000u;
        header.GreenMask = 0x0000FF00u;
        header.BlueMask = 0x000000FFu;
    } else {
        header.RedMask = 0x7C00u;
        header.GreenMask = 0x03E0u;
        header.BlueMask = 0x001Fu;
    }
    header.AlphaMask = 0;
}

void CheckMasks(const BmpHeader& header) {
    // Only three equal masks are rejected, such as all zero; overlapping but unequal masks pass.
    if (header.GreenMask == header.RedMask && header.GreenMask == header.BlueMask) Fail(L"bad BMP");
}

// 16-bit pixels in one of the two layouts an image holds as they are stored.
bool IsStored16BitLayout(const BmpHeader& header) {
    // Plain 16-bit pixels are 5-5-5; with bit fields, only exact 5-6-5 or 5-5-5 masks with no
    // alpha keep the stored two bytes.
    if (header.Compression == 0) return true;
    if (header.AlphaMask != 0 || header.BlueMask != 0x001Fu) return false;
    return (header.RedMask == 0xF800u && header.GreenMask == 0x07E0u) ||
           (header.RedMask == 0x7C00u && header.GreenMask == 0x03E0u);
}

void FlipRows(BmpPixels& pixels, int width, int height) {
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(pixels.BytesPerPixel);
    // Swaps row i with row height-1-i; with height 5 that is 0 with 4 and 1 with 3, and the middle
    // row stays.
    for (int i = 0; i < height / 2; ++i) {
        auto top = pixels.Bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * rowBytes);
        auto bottom =
            pixels.Bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - i) * rowBytes);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowBytes), bottom);
    }
}

void AllocatePixels(BmpPixels& pixels, const BmpHeader& header, int bytesPerPixel) {
    pixels.BytesPerPixel = bytesPerPixel;
    // Width and Height are positive after ReadBmpHeader, which also checked them against the size
    // limit before this allocation.
    pixels.Bytes.assign(static_cast<std::size_t>(header.Width) * static_cast<std::size_t>(header.Height) *
                            static_cast<std::size_t>(bytesPerPixel),
                        0);
}

} // namespace

void BmpStreamReader::Fill() {
    std::uint32_t got = 0;
    m_stream.Read(m_buffer, sizeof(m_buffer), got);
    m_position = 0;
    m_length = got;
    // An empty read is handed to RaiseUnexpectedEndOfStream rather than served from the empty
    // buffer.
    if (got == 0) RaiseUnexpectedEndOfStream(m_stream);
}

std::uint8_t BmpStreamReader::Byte() {
    if (m_position == m_length) Fill();
    // Counted across refills, since SkipToData measures the gap to the pixels from this total.
    ++m_consumed;
    return m_buffer[m_position++];
}

std::uint16_t BmpStreamReader::UInt16() {
    const std::uint16_t low = Byte();
    const std::uint16_t high = Byte();
    return static_cast<std::uint16_t>(low | (high << 8));
}

std::uint32_t BmpStreamReader::UInt32() {
    const std::uint32_t low = UInt16();
    const std::uint32_t high = UInt16();
    return low | (high << 16);
}

void BmpStreamReader::Skip(std::uint32_t count) {
    // Skips by reading through the buffer, never seeking, and counts the skipped bytes as
    // consumed.
    while (count > 0) {
        if (m_position == m_length) Fill();
        const std::uint32_t take = std::min(count, m_length - m_position);
        m_position += take;
        m_consumed += take;
        count -= take;
    }
}

void ReadBmpHeader(BmpStreamReader& reader, BmpHeader& header) {
    // Cleared first, so masks, compression and palette count never carry over from an earlier
    // header.
    header = BmpHeader();
    const std::uint8_t b = reader.Byte();
    const std::uint8_t m = reader.Byte();
    if (b != 'B' || m != 'M') Fail(L"Corrupt BMP");
    reader.Skip(8);
    header.DataOffset = reader.UInt32();
    header.HeaderSize = reader.UInt32();
    const std::uint32_t size = header.HeaderSize;
    if (size != 12 && size != 40 && size != 56 && size != 108 && size != 124) Fail(L"BMP type not supported: unknown");
    long long width = 0, height = 0;
    if (size == 12) {
        // The core header holds 16-bit sizes, read as signed so a negative height marks top-down
        // rows.
        width = static_cast<std::int16_t>(reader.UInt16());
        height = static_cast<std::int16_t>(reader.UInt16());
    } else {
        width = static_cast<std::int32_t>(reader.UInt32());
        height = static_cast<std::int32_t>(reader.UInt32());
    }
    if (reader.UInt16() != 1) Fail(L"bad BMP");
    header.BitsPerPixel = reader.UInt16();
    // A positive height means bottom-up rows; a negative one means top-down, and its magnitude is
    // kept. In a long long, even the lowest 32-bit value turns positive.
    header.BottomUp = height > 0;
    height = std::llabs(height);
    if (width <= 0 || height == 0) Fail(L"Corrupt BMP");
    if (!IsAcceptableImageSize(width, height)) throw BmpError{L"BMP too large", width, height};
    header.Width = static_cast<std::int32_t>(width);
    header.Height = static_cast<std::int32_t>(height);

    // Palettes never hold more entries than the pixels can index.
    const long long maxEntries = header.BitsPerPixel < 8 ? (1LL << header.BitsPerPixel) : 256;
    // A count beyond what the pixels can index is cut down: at 4 bits a count of 300 becomes 16,
    // and a negative one becomes 0, which ReadBmpPalette then rejects.
    auto setPaletteCount = [&](long long count) {
        header.PaletteCount = static_cast<std::uint16_t>(std::clamp(count, 0LL, maxEntries));
    };
    if (size == 12) {
        // Three bytes an entry after the 14 + 12 header bytes.
        if (header.BitsPerPixel < 24) setPaletteCount((static_cast<long long>(header.DataOffset) - 26) / 3);
        return;
    }
    header.Compression = reader.UInt32();
    if (header.Compression == 1 || header.Compression == 2) Fail(L"BMP type not supported: RLE");
    // Skips the image size, both resolutions and both colour counts; the palette count is taken
    // from DataOffset instead.
    reader.Skip(20);
    const bool direct = header.BitsPerPixel == 16 || header.BitsPerPixel == 32;
    if (size == 40 || size == 56) {
        if (direct) {
            if (header.Compression == 0) {
                SetFixedMasks(header);
                // The fixed masks stand in for the 16 mask bytes a 56-byte header holds.
                if (size == 56) reader.Skip(16);
            } else if (header.Compression == 3) {
                header.RedMask = reader.UInt32();
                header.GreenMask = reader.UInt32();
                header.BlueMask = reader.UInt32();
                // A 40-byte header is followed by three masks, sometimes four:
                // the fourth is read only when the pixels start after it.
                if (size == 56 || header.DataOffset >= reader.GetConsumed() + 4) header.AlphaMask = reader.UInt32();
                CheckMasks(header);
            } else {
                // Any other compression for 16 or 32 bits is refused.
                Fail(L"bad BMP");
            }
        } else if (size == 56) {
            reader.Skip(16);
        }
    } else {
        // The version 4 and 5 headers hold the four masks, then colour space
        // details (and in version 5 the rendering intent and a colour profile's
        // place) that the game does not use. Without bit fields the masks are
        // not meant, whatever the writer left there.
        const std::uint32_t red = reader.UInt32(), green = reader.UInt32(), blue = reader.UInt32();
        const std::uint32_t alpha = reader.UInt32();
        // After the four masks, reading stands at 14 + 56 bytes; skipping size - 56 (52 or 68)
        // brings it to the header's end.
        reader.Skip(size - 56);
        if (direct) {
            if (header.Compression == 0) {
                SetFixedMasks(header);
            } else if (header.Compression == 3) {
                header.RedMask = red;
                header.GreenMask = green;
                header.BlueMask = blue;
                header.AlphaMask = alpha;
                CheckMasks(header);
            } else {
                Fail(L"bad BMP");
            }
        }
    }
    // Four bytes an entry lie between the header and the pixels: a 40-byte header and DataOffset
    // 1078 give (1078 - 40 - 14) / 4 = 256. The masks stay 0 for paletted and 24-bit images, so
    // the count is taken for them; the fixed blue masks 0xFF and 0x1F skip it.
    if (header.BlueMask < 16) setPaletteCount((static_cast<long long>(header.DataOffset) - size - 14) >> 2);
}

bool ReadBmpPalette(BmpStreamReader& reader, const BmpHeader& header, std::vector<std::uint8_t>& palette) {
    // A palette image with no room for entries before the pixels is refused here.
    if (header.PaletteCount <= 0) Fail(L"Corrupt BMP");
    palette.assign(static_cast<std::size_t>(header.PaletteCount) * 4, 0);
    bool grey = true;
    for (std::size_t i = 0; i < header.PaletteCount; ++i) {
        const std::uint8_t blue = reader.Byte();
        const std::uint8_t green = reader.Byte();
        const std::uint8_t red = reader.Byte();
        // Core-header entries are three bytes; the others carry a fourth, unused byte.
        if (header.HeaderSize != 12) reader.Byte();
        palette[i * 4 + 0] = red;
        palette[i * 4 + 1] = green;
        palette[i * 4 + 2] = blue;
        palette[i * 4 + 3] = 255;
        // All-grey palettes let the pixels be stored as one byte each.
        grey = grey && red == green && green == blue;
    }
    return grey;
}

int ExpandBmpPaletteByte(std::uint8_t value, const BmpHeader& header, const std::vector<std::uint8_t>& palette,
                         int bytesPerPixel, std::uint8_t* row, int x) {
    // Each x < width check stops the padding bits of a row's last byte from writing past the row:
    // at 1 bit and width 10, the second byte gives only two pixels.
    const std::size_t entries = palette.size() / 4;
    // An index beyond the palette stands for entry 0.
    auto entry = [&](unsigned index) { return &palette[(index < entries ? index : 0u) * 4]; };
    auto put = [&](int at, unsigned index) {
        const std::uint8_t* color = entry(index);
        // With one byte a pixel only the red byte is written, which is enough as the palette is
        // grey.
        std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(at) * bytesPerPixel;
        pixel[0] = color[0];
        if (bytesPerPixel >= 2) {
            pixel[1] = color[1];
            pixel[2] = color[2];
        }
        if (bytesPerPixel == 4) pixel[3] = 255;
    };
    const int width = header.Width;
    switch (header.BitsPerPixel) {
    case 8:
        if (x < width) put(x++, value);
        break;
    case 4:
        if (x < width) put(x++, static_cast<unsigned>(value >> 4));
        if (x < width) put(x++, static_cast<unsigned>(value & 0x0F));
        break;
    case 1:
        for (int bit = 7; bit >= 0 && x < width; --bit) put(x++, static_cast<unsigned>((value >> bit) & 1));
        break;
    default:
        break;
    }
    return x;
}

void ReadBmpPalettedPixels(BmpStreamReader& reader, const BmpHeader& header, const std::vector<std::uint8_t>& palette,
                           BmpPixels& pixels) {
    reader.Skip(SkipToData(reader, header));
    const int width = header.Width;
    std::uint32_t rowBytes = 0;
    switch (header.BitsPerPixel) {
    case 1:
        // Width 10 takes 2 bytes at 1 bit, 5 at 4 bits and 10 at 8 bits.
        rowBytes = static_cast<std::uint32_t>((width + 7) / 8);
        break;
    case 4:
        rowBytes = static_cast<std::uint32_t>((width + 1) / 2);
        break;
    case 8:
        rowBytes = static_cast<std::uint32_t>(width);
        break;
    default:
        Fail(L"Corrupt BMP");
    }
    // Rows are padded to 4 bytes: 5 bytes need 3 more, 8 need none.
    const std::uint32_t padding = (0u - rowBytes) & 3u;
    const auto rowStride = static_cast<std::size_t>(width) * static_cast<std::size_t>(pixels.BytesPerPixel);
    for (int y = 0; y < header.Height; ++y) {
        std::uint8_t* row = pixels.Bytes.data() + static_cast<std::size_t>(y) * rowStride;
        int x = 0;
        for (std::uint32_t i = 0; i < rowBytes; ++i)
            x = ExpandBmpPaletteByte(reader.Byte(), header, palette, pixels.BytesPerPixel, row, x);
        // The last row's padding is not read, so a file that ends right after the pixels does not
        // run out.
        if (y + 1 < header.Height) reader.Skip(padding);
    }
}

void ReadBmpDirectPixels(BmpStreamReader& reader, const BmpHeader& header, BmpPixels& pixels) {
    const std::uint16_t bpp = header.BitsPerPixel;
    if (bpp != 16 && bpp != 24 && bpp != 32) Fail(L"Corrupt BMP");
    reader.Skip(SkipToData(reader, header));
    const auto width = static_cast<std::uint32_t>(header.Width);
    // Width 5 at 24 bits is 15 bytes, so 1 byte of padding; 32-bit rows need none.
    const std::uint32_t padding = bpp == 24 ? (0u - width * 3u) & 3u : bpp == 16 ? (0u - width * 2u) & 3u : 0u;
    // 32-bit pixels with the fixed byte layout are read as blue, green, red, alpha bytes;
    // compression 0 qualifies since SetFixedMasks set those masks.
    const bool standard =
        bpp == 32 && IsStandard32BitMasks(header) && (header.AlphaMask == 0xFF000000u || header.Compression == 0);
    const bool stored16 = bpp == 16 && IsStored16BitLayout(header);
    // Pixels read through masks need every colour mask nonzero, as a zero mask has no top bit to
    // shift from.
    if ((bpp == 32 && !standard) || (bpp == 16 && !stored16))
        if (header.RedMask == 0 || header.GreenMask == 0 || header.BlueMask == 0) Fail(L"Corrupt BMP");
    std::uint8_t* out = pixels.Bytes.data();
    for (int y = 0; y < header.Height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (stored16) {
                out[0] = reader.Byte();
                out[1] = reader.Byte();
                out += 2;
                continue;
            }
            if (bpp == 24 || standard) {
                const std::uint8_t blue = reader.Byte();
                const std::uint8_t green = reader.Byte();
                const std::uint8_t red = reader.Byte();
                // 24-bit pixels get alpha 255. Under the rule below, colours 0x10, 0x20, 0x00 get
                // alpha 0x30 and black keeps 0.
                std::uint8_t alpha = bpp == 32 ? reader.Byte() : 255;
                // Writers that leave the fourth byte 0 mean opaque colours.
                if (bpp == 32 && header.AlphaMask != 0xFF000000u && alpha == 0)
                    alpha = static_cast<std::uint8_t>(red | green | blue);
                out[0] = red;
                out[1] = green;
                out[2] = blue;
                out[3] = alpha;
            } else {
                // Other layouts go through the masks: with 4-4-4-4 masks, 0xF000 in mask 0xF000
                // shifts by 8 to 0xF0 and widens to 0xFF.
                const std::uint32_t value = bpp == 16 ? reader.UInt16() : reader.UInt32();
                out[0] = ExtractMaskedChannel(value, header.RedMask);
                out[1] = ExtractMaskedChannel(value, header.GreenMask);
                out[2] = ExtractMaskedChannel(value, header.BlueMask);
                out[3] = header.AlphaMask != 0 ? ExtractMaskedChannel(value, header.AlphaMask) : 255;
            }
            out += 4;
        }
        // As for paletted rows, the last padding is left unread.
        if (y + 1 < header.Height) reader.Skip(padding);
    }
}

void ReadBmpPixels(BmpStreamReader& reader, const BmpHeader& header, BmpPixels& pixels) {
    if (header.BitsPerPixel < 16) {
        std::vector<std::uint8_t> palette;
        // The palette precedes the pixels in the file, so it is read first; a grey one gives one
        // byte a pixel, else four.
        const bool grey = ReadBmpPalette(reader, header, palette);
        AllocatePixels(pixels, header, grey ? 1 : 4);
        ReadBmpPalettedPixels(reader, header, palette, pixels);
    } else {
        // Only the two stored 16-bit layouts keep two bytes; all else widens to four.
        AllocatePixels(pixels, header, header.BitsPerPixel == 16 && IsStored16BitLayout(header) ? 2 : 4);
        ReadBmpDirectPixels(reader, header, pixels);
    }
    // Rows are decoded in file order, then flipped so the top row comes first.
    if (header.BottomUp) FlipRows(pixels, header.Width, header.Height);
}

bool SelectBmpPixelType(const BmpHeader& header, int bytesPerPixel, ImagePixelType& pixelType) {
    switch (bytesPerPixel) {
    case 1:
        pixelType = PixelL;
        return true;
    case 2:
        if (header.Compression == 0) {
            pixelType = PixelX1R5G5B5;
            return true;
        }
        if (header.Compression == 3 && IsStored16BitLayout(header)) {
            // A 5-6-5 layout is told apart by its red mask.
            pixelType = header.RedMask == 0xF800u ? PixelR5G6B5 : PixelX1R5G5B5;
            return true;
        }
        return false;
    case 4:
        // Without bit fields the fourth byte is not taken as alpha, even though the 32-bit path
        // wrote one.
        if (header.Compression == 0) {
            pixelType = PixelRGBX;
            return true;
        }
        if (header.Compression == 3) {
            // With bit fields, alpha counts only when the header gave an alpha mask.
            pixelType = header.AlphaMask != 0 ? PixelRGBA : PixelRGBX;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace vux::impl
