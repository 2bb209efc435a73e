#pragma once
// The BMP reader: header, palette and direct pixel paths, pixel type choice; strictly forward reading.

#include <cstdint>
#include <string>
#include <vector>

#include "display/image/Image.h"

namespace vux {

class InputStream;

namespace impl {

struct BmpHeader {
    std::uint16_t BitsPerPixel = 0;
    std::int32_t Width = 0;
    // Made positive; BottomUp tells how the rows were stored.
    std::int32_t Height = 0;
    bool BottomUp = false;
    std::uint32_t Compression = 0;
    std::uint32_t RedMask = 0;
    std::uint32_t GreenMask = 0;
    std::uint32_t BlueMask = 0;
    std::uint32_t AlphaMask = 0;
    std::uint32_t DataOffset = 0;
    std::uint32_t HeaderSize = 0;
    std::uint16_t PaletteCount = 0;
};

// A BMP file's rejection; the decoder wraps its text with the file's name.
struct BmpError {
    std::wstring Reason;
    // Set when the header's size is beyond the picture size limit.
    long long Width = 0;
    long long Height = 0;
};

// Reads forward only, through a small buffer, counting what it consumed, so
// that skips to the pixel data are measured from where reading really stands.
class BmpStreamReader {
public:
    explicit BmpStreamReader(InputStream& stream) : m_stream(stream) {}

    std::uint8_t Byte();
    std::uint16_t UInt16();
    std::uint32_t UInt32();
    void Skip(std::uint32_t count);
    std::uint64_t GetConsumed() const { return m_consumed; }

private:
    void Fill();

    InputStream& m_stream;
    std::uint8_t m_buffer[4096] = {};
    std::uint32_t m_position = 0;
    std::uint32_t m_length = 0;
    std::uint64_t m_consumed = 0;
};

// The reader's output before it becomes an image: 1, 2 or 4 bytes a pixel, top row first.
struct BmpPixels {
    int BytesPerPixel = 0;
    std::vector<std::uint8_t> Bytes;
};

void ReadBmpHeader(BmpStreamReader& reader, BmpHeader& header);
void ReadBmpPixels(BmpStreamReader& reader, const BmpHeader& header, BmpPixels& pixels);
// Entries as red, green, blue, 255; true when every entry is grey.
bool ReadBmpPalette(BmpStreamReader& reader, const BmpHeader& header, std::vector<std::uint8_t>& palette);
void ReadBmpPalettedPixels(BmpStreamReader& reader, const BmpHeader& header, const std::vector<std::uint8_t>& palette,
                           BmpPixels& pixels);
// Expands one stored byte of a row into pixels from `x` on; returns the next x.
int ExpandBmpPaletteByte(std::uint8_t value, const BmpHeader& header, const std::vector<std::uint8_t>& palette,
                         int bytesPerPixel, std::uint8_t* row, int x);
void ReadBmpDirectPixels(BmpStreamReader& reader, const BmpHeader& header, BmpPixels& pixels);
// False when no pixel type fits the output.
bool SelectBmpPixelType(const BmpHeader& header, int bytesPerPixel, ImagePixelType& pixelType);

} // namespace impl
} // namespace vux
