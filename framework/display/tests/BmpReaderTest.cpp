// The BMP reader on files built byte by byte: palettes, depths, bit fields,
// row order and padding, and malformed headers refused without harm.

#include "display/media/ImageFormatDecoderBMP.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/image/Image.h"

namespace vux {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits, least significant byte first, which is the byte order of every BMP
// field. Higher bits are dropped by the casts, so 0x12345 gives 0x45, 0x23.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Writes two little-endian halves, low half first, so all four bytes come out least significant
// first: 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One BMP file. Palette entries are 0xRRGGBB; `masks` are written after a
// 40-byte header (bit fields) or inside a 56- or 108-byte header.
struct BmpFile {
    // Selects the layout that Build writes. 12 gives the short header with 16-bit sizes and
    // three-byte palette entries. Any other value gives 32-bit fields, padded with zeros up to
    // this size.
    std::uint32_t headerSize = 40;
    // Signed, as stored in the file. Tests set zero, negative or oversized values here to reach
    // the decoder's checks.
    std::int32_t width = 1;
    // A positive height stores rows bottom-up and a negative one top-down, as the row-order tests
    // expect.
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bpp = 24;
    // Written as given. The tests use 0 for plain pixels, 1 and 2 for the run-length kinds that
    // are refused, and 3 for bit fields.
    std::uint32_t compression = 0;
    // Each entry is written as blue, green, red, plus a zero fourth byte unless the header is 12
    // bytes.
    std::vector<std::uint32_t> palette;
    // Red, green, blue and alpha masks in that order. Inside a header of 56 bytes or more, missing
    // masks are written as zero.
    std::vector<std::uint32_t> masks;
    Bytes pixels; // as stored, rows padded
    // Replaces the computed data offset when not 0.
    std::uint32_t dataOffset = 0;

    // Lays out the 14-byte file header, the info header, the masks (40-byte header only), the
    // palette and the pixels, in that order. No field is checked, so malformed files come out of
    // the same path.
    Bytes Build() const {
        Bytes header;
        // The short header truncates width and height to 16 bits.
        if (headerSize == 12) {
            Put16(header, static_cast<std::uint16_t>(width));
            Put16(header, static_cast<std::uint16_t>(height));
            Put16(header, planes);
            Put16(header, bpp);
        } else {
            // Casting keeps the two's complement bits, so a height of -2 is written as 0xFFFFFFFE.
            Put32(header, static_cast<std::uint32_t>(width));
            Put32(header, static_cast<std::uint32_t>(height));
            Put16(header, planes);
            Put16(header, bpp);
            Put32(header, compression);
            // Five zero words follow: the image size, the two resolutions and the two colour
            // counts. No count of palette entries is given.
            for (int i = 0; i < 5; ++i) Put32(header, 0);
            // Masks in the header start right after those five words, where a 56-, 108- or
            // 124-byte header keeps them.
            if (headerSize >= 56)
                for (std::size_t i = 0; i < 4; ++i) Put32(header, i < masks.size() ? masks[i] : 0);
            // The 4-byte size field is written separately, so the body is headerSize - 4 bytes. A
            // 40-byte header fills exactly 36. A 108-byte header has 52 written bytes and gets 52
            // zeros. The 64-byte case gets 8.
            header.resize(headerSize - 4, 0);
        }
        Bytes extra;
        // Only a 40-byte header keeps its masks outside, between header and palette. There every
        // mask is written, even a fourth.
        if (headerSize == 40)
            for (std::uint32_t mask : masks) Put32(extra, mask);
        for (std::uint32_t entry : palette) {
            extra.push_back(static_cast<std::uint8_t>(entry));
            extra.push_back(static_cast<std::uint8_t>(entry >> 8));
            extra.push_back(static_cast<std::uint8_t>(entry >> 16));
            // The short header's palette uses three bytes per entry.
            if (headerSize != 12) extra.push_back(0);
        }
        // Pixel data starts after the file header, the info header, the masks and the palette. The
        // malformed-file defaults give 14 + 40 + 8 = 62.
        const auto offset = static_cast<std::uint32_t>(14 + headerSize + extra.size());
        Bytes file = {'B', 'M'};
        // The declared file size, pixels included.
        Put32(file, static_cast<std::uint32_t>(offset + pixels.size()));
        Put32(file, 0);
        // A non-zero dataOffset is written in place of the real start, while the layout itself
        // stays unchanged.
        Put32(file, dataOffset ? dataOffset : offset);
        // The info header's first word is its own size, which tells the decoder which layout
        // follows.
        Put32(file, headerSize);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), extra.begin(), extra.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }
};

// Runs the BMP decoder on an in-memory stream named m/x.bmp and returns what MessageOf reports.
// The tests expect "no error" on success and the failure text otherwise. The image is left for
// inspection.
std::string Decode(const Bytes& bytes, Image& image) {
    test::FakeInputStream stream(L"m/x.bmp", bytes);
    return test::MessageOf([&] { impl::ImageFormatDecoderBMP::Instance().Decode(stream, image); });
}

TEST(BmpReaderTest, PalettesGreyOrColoured) {
    BmpFile file;
    file.bpp = 8;
    // Width 3 at one byte per pixel gives 3-byte rows padded to 4. Each stored row is therefore
    // three indices and one pad byte.
    file.width = 3;
    file.height = 2;
    file.palette = {0x000000, 0x404040, 0x808080, 0xFFFFFF};
    // Bottom-up: the stored first row is the image's last.
    file.pixels = {3, 2, 1, 0, 0, 1, 2, 0};
    Image image;
    // Every entry is grey, so each pixel is one byte. The second stored row, indices 0 1 2, comes
    // first as 0x00 0x40 0x80.
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelL);
    EXPECT_EQ(image.Pixels, (Bytes{0, 0x40, 0x80, 0xFF, 0x80, 0x40}));

    // One coloured entry is enough to turn the whole image into four bytes per pixel, with 255 in
    // the fourth byte.
    file.palette[1] = 0x102030;
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelRGBX);
    EXPECT_EQ(image.Pixels, (Bytes{0,    0,    0,    255, 0x10, 0x20, 0x30, 255, 0x80, 0x80, 0x80, 255, //
                                   0xFF, 0xFF, 0xFF, 255, 0x80, 0x80, 0x80, 255, 0x10, 0x20, 0x30, 255}));
}

TEST(BmpReaderTest, OneAndFourBitRows) {
    BmpFile one;
    one.bpp = 1;
    // Ten pixels take 10 bits, so the row is 2 bytes padded to 4. Bits are taken from the top of
    // each byte.
    one.width = 10;
    one.height = 1;
    one.palette = {0x100000, 0x000F30};
    // 0xA5 is 1010 0101 and 0xC0 starts with 11, giving indices 1 0 1 0 0 1 0 1 1 1. That is the
    // blue/dark order expected below.
    one.pixels = {0xA5, 0xC0, 0, 0};
    Image image;
    ASSERT_EQ(Decode(one.Build(), image), "no error");
    // A coloured palette gives its colours, as at the other depths.
    EXPECT_EQ(image.PixelType, PixelRGBX);
    const Bytes dark = {0x10, 0x00, 0x00, 255}, blue = {0x00, 0x0F, 0x30, 255};
    Bytes expected;
    for (const Bytes* pixel : {&blue, &dark, &blue, &dark, &dark, &blue, &dark, &blue, &blue, &blue})
        expected.insert(expected.end(), pixel->begin(), pixel->end());
    EXPECT_EQ(image.Pixels, expected);

    // Red and white, as a drawing program writes a two-colour picture.
    one.width = 2;
    one.palette = {0xC81E1E, 0xFFFFFF};
    // 0x40 is 0100 0000, so index 0 then index 1: red, then white.
    one.pixels = {0x40, 0, 0, 0};
    ASSERT_EQ(Decode(one.Build(), image), "no error");
    EXPECT_EQ(image.Pixels, (Bytes{200, 30, 30, 255, 255, 255, 255, 255}));

    // A grey palette stays one byte a pixel.
    one.palette = {0x000000, 0x808080};
    ASSERT_EQ(Decode(one.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelL);
    EXPECT_EQ(image.Pixels, (Bytes{0x00, 0x80}));

    BmpFile four;
    four.bpp = 4;
    four.width = 3;
    four.height = 2;
    four.palette = {0x000000, 0x111111, 0x222222, 0x333333};
    // Three 4-bit indices need 2 bytes. The first stored row is padded to 4 bytes, while the last
    // stored row, 0x21 0x0F, ends unpadded. Because rows are bottom-up, that last row (indices 2,
    // 1, 15) becomes the image's first row.
    four.pixels = {0x12, 0x30, 0, 0, 0x21, 0x0F};
    ASSERT_EQ(Decode(four.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelL);
    // Index 15 lies beyond the four entries: it reads as entry 0.
    EXPECT_EQ(image.Pixels, (Bytes{0x22, 0x11, 0x00, 0x11, 0x22, 0x33}));
}

TEST(BmpReaderTest, TwentyFourBitRowsArePaddedButNotAfterTheLast) {
    BmpFile file;
    file.width = 5;
    file.height = -2; // top-down: read as stored
    Bytes row0, row1;
    // Row 0 stores blue x, green 10, red 20, and row 1 stores blue 30, green x, red 40. This lets
    // each pixel's x be found again in the output.
    for (std::uint8_t x = 0; x < 5; ++x) {
        row0.insert(row0.end(), {static_cast<std::uint8_t>(x), 10, 20}); // blue, green, red
        row1.insert(row1.end(), {30, static_cast<std::uint8_t>(x), 40});
    }
    file.pixels = row0;
    // Five three-byte pixels make 15 bytes, and one pad byte brings the row to 16. The second row,
    // being last, gets no padding.
    file.pixels.push_back(0xEE); // padding to 16 bytes
    file.pixels.insert(file.pixels.end(), row1.begin(), row1.end());
    Image image;
    ASSERT_EQ(Decode(file.Build(), image), "no error") << "the file ends right after the last row";
    EXPECT_EQ(image.PixelType, PixelRGBX);
    EXPECT_EQ(image.Width, 5);
    EXPECT_EQ(image.Height, 2);
    // Output pixels are red, green, blue, 255. Pixel 3 of row 0 has red 20 at index 0 and blue 3
    // at index 2.
    EXPECT_EQ(image.GetPixelPtr(3, 0)[0], 20);
    EXPECT_EQ(image.GetPixelPtr(3, 0)[2], 3);
    EXPECT_EQ(image.GetPixelPtr(4, 1)[0], 40);
    EXPECT_EQ(image.GetPixelPtr(4, 1)[1], 4);
    EXPECT_EQ(image.GetPixelPtr(4, 1)[2], 30);
    EXPECT_EQ(image.GetPixelPtr(4, 1)[3], 255);
}

TEST(BmpReaderTest, ThirtyTwoBitAlphaRules) {
    BmpFile file;
    file.bpp = 32;
    file.width = 3;
    file.height = 1;
    // Three pixels of four bytes make 12 bytes, so rows need no padding.
    file.pixels = {0x01, 0x02, 0x40, 0, 0, 0, 0, 0, 9, 8, 7, 200}; // blue, green, red, alpha
    Image image;
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    // The type stays RGBX even though the fourth byte carries alpha. The first pixel's zero alpha
    // becomes 0x40 | 0x02 | 0x01 = 0x43, and the third keeps its 200.
    EXPECT_EQ(image.PixelType, PixelRGBX);
    // A zero alpha becomes red | green | blue; black stays at 0.
    EXPECT_EQ(image.Pixels, (Bytes{0x40, 0x02, 0x01, 0x43, 0, 0, 0, 0, 7, 8, 9, 200}));

    // Bit fields after a 40-byte header: three masks, then the pixels.
    file.compression = 3;
    // With only three masks the stored alpha byte is dropped, and every pixel gets 255, even the
    // third with its 200.
    file.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelRGBX);
    EXPECT_EQ(image.Pixels, (Bytes{0x40, 0x02, 0x01, 255, 0, 0, 0, 255, 7, 8, 9, 255}));

    // With a fourth, alpha, mask the alpha is kept.
    file.masks.push_back(0xFF000000);
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    // The alpha mask switches the type to RGBA, and a zero alpha now stays zero instead of being
    // rebuilt from the colours.
    EXPECT_EQ(image.PixelType, PixelRGBA);
    EXPECT_EQ(image.Pixels, (Bytes{0x40, 0x02, 0x01, 0, 0, 0, 0, 0, 7, 8, 9, 200}));

    // Other masks in a 108-byte header: channels through their masks.
    BmpFile swapped = file;
    // At 108 bytes the masks go inside the header. Red mask 0xFF takes the first stored byte,
    // 0x01, and blue takes the third, 0x40, reversing the earlier order.
    swapped.headerSize = 108;
    swapped.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    ASSERT_EQ(Decode(swapped.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelRGBA);
    EXPECT_EQ(image.Pixels, (Bytes{0x01, 0x02, 0x40, 0, 0, 0, 0, 0, 9, 8, 7, 200}));

    // Four-bit channels are widened by repeating their bits, unless the
    // mask already ends at bit 7 (green here), which is taken as it stands.
    BmpFile narrow = file;
    // A zero alpha mask behaves like three masks: RGBX with 255.
    narrow.masks = {0x0F00, 0x00F0, 0x000F, 0};
    narrow.width = 1;
    // Read little-endian, the pixel is 0x0000035A. Red (0x35A & 0x0F00) >> 8 = 3 widens to 0x33.
    // Green 0x5A & 0xF0 = 0x50 stays as it is. Blue 0xA widens to 0xAA.
    narrow.pixels = {0x5A, 0x03, 0, 0};
    ASSERT_EQ(Decode(narrow.Build(), image), "no error");
    EXPECT_EQ(image.Pixels, (Bytes{0x33, 0x50, 0xAA, 255}));
}

TEST(BmpReaderTest, SixteenBitPixelsAreCopiedAsStored) {
    BmpFile file;
    file.bpp = 16;
    file.width = 3;
    file.height = 1;
    // Three 2-byte pixels make 6 bytes, padded to 8. The decoded image holds only the 6.
    file.pixels = {0x1F, 0x7C, 0xE0, 0x03, 0x00, 0x80, 0, 0};
    Image image;
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    // Without compression, 16-bit pixels are taken as 5-5-5 with an unused top bit and copied
    // without conversion.
    EXPECT_EQ(image.PixelType, PixelX1R5G5B5);
    EXPECT_EQ(image.Pixels, (Bytes{0x1F, 0x7C, 0xE0, 0x03, 0x00, 0x80}));

    file.compression = 3;
    // The 5-6-5 masks keep the bytes unchanged and only change the pixel type.
    file.masks = {0xF800, 0x07E0, 0x001F};
    ASSERT_EQ(Decode(file.Build(), image), "no error") << "pixels start after the three masks";
    EXPECT_EQ(image.PixelType, PixelR5G6B5);
    EXPECT_EQ(image.Pixels, (Bytes{0x1F, 0x7C, 0xE0, 0x03, 0x00, 0x80}));

    // Masks matching the plain 5-5-5 layout give the same type as no masks.
    file.masks = {0x7C00, 0x03E0, 0x001F};
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelX1R5G5B5);
    EXPECT_EQ(image.Pixels, (Bytes{0x1F, 0x7C, 0xE0, 0x03, 0x00, 0x80}));

    // Other layouts go through their masks: one bit of alpha, five of each colour.
    file.masks = {0x7C00, 0x03E0, 0x001F, 0x8000};
    // The little-endian words are 0x7C1F, 0x03E0 and 0x8000. A five-bit 31 becomes 255, and the
    // alpha bit 1 becomes 255. The result is magenta and green with alpha 0, and black with alpha
    // 255.
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelRGBA);
    EXPECT_EQ(image.Pixels, (Bytes{255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 255}));
}

// What drawing programs write by default: the version 4 (108 bytes) and 5
// (124 bytes) headers, at 16, 24 and 32 bits, with and without bit fields.
TEST(BmpReaderTest, VersionFourAndFiveHeaders) {
    // Each case describes one pixel layout, decoded at width 2 and the default height of 1. The
    // same table runs under both header sizes below.
    struct Case {
        const char* label;
        std::uint16_t bpp;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        Bytes pixels; // two pixels, as stored
        ImagePixelType type;
        Bytes expected;
    };
    // In the 4-4-4-4 case, pixel 0xF321 gives alpha 0xFF, red 0x33 and blue 0x11. Green 0x20 is
    // taken as stored because its mask ends at bit 7. The second pixel is all zero, alpha
    // included.
    const Case cases[] = {
        {"24 bit",
         24,
         0,
         {},
         {0x30, 0x20, 0x10, 0x03, 0x02, 0x01, 0, 0},
         PixelRGBX,
         {0x10, 0x20, 0x30, 255, 0x01, 0x02, 0x03, 255}},
        // Without bit fields the header's mask words mean nothing, whatever they hold.
        {"32 bit plain",
         32,
         0,
         {0, 0, 0, 0},
         {0x30, 0x20, 0x10, 0xFF, 0x03, 0x02, 0x01, 0x80},
         PixelRGBX,
         {0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x80}},
        {"32 bit with alpha",
         32,
         3,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
         {0x30, 0x20, 0x10, 0x40, 0x03, 0x02, 0x01, 0x00},
         PixelRGBA,
         {0x10, 0x20, 0x30, 0x40, 0x01, 0x02, 0x03, 0}},
        {"32 bit without alpha",
         32,
         3,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
         {0x30, 0x20, 0x10, 0x00, 0x03, 0x02, 0x01, 0x00},
         PixelRGBX,
         {0x10, 0x20, 0x30, 255, 0x01, 0x02, 0x03, 255}},
        {"16 bit 5-6-5",
         16,
         3,
         {0xF800, 0x07E0, 0x001F, 0},
         {0x1F, 0x00, 0x00, 0xF8},
         PixelR5G6B5,
         {0x1F, 0x00, 0x00, 0xF8}},
        {"16 bit 5-5-5", 16, 0, {}, {0x1F, 0x00, 0x00, 0x7C}, PixelX1R5G5B5, {0x1F, 0x00, 0x00, 0x7C}},
        {"16 bit 4-4-4-4",
         16,
         3,
         {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0x21, 0xF3, 0x00, 0x00},
         PixelRGBA,
         {0x33, 0x20, 0x11, 0xFF, 0, 0, 0, 0}},
    };
    // Both sizes are 56 bytes or more, so the masks go inside the header and nothing sits between
    // header and pixels. Two 24-bit pixels take 6 bytes plus 2 of padding.
    for (const std::uint32_t headerSize : {108u, 124u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + ", header " + std::to_string(headerSize));
            BmpFile file;
            file.headerSize = headerSize;
            file.bpp = c.bpp;
            file.compression = c.compression;
            file.masks = c.masks;
            file.width = 2;
            file.pixels = c.pixels;
            Image image;
            ASSERT_EQ(Decode(file.Build(), image), "no error");
            EXPECT_EQ(image.PixelType, c.type);
            EXPECT_EQ(image.Pixels, c.expected);
        }
        // Run-length data is refused whatever the header version, with the full message that names
        // the file.
        BmpFile rle;
        rle.headerSize = headerSize;
        rle.bpp = 8;
        rle.compression = 1;
        rle.palette = {0, 0xFFFFFF};
        rle.pixels = {1, 1, 0, 1};
        Image image;
        EXPECT_EQ(Decode(rle.Build(), image), "Failed to load image \"m/x.bmp\". Reason: BMP type not supported: RLE.");
    }
}

TEST(BmpReaderTest, OldOs2HeaderWithAFullPalette) {
    BmpFile file;
    // The short header has 16-bit sizes and three-byte palette entries: 768 bytes here. The pixels
    // therefore start at 14 + 12 + 768 = 794.
    file.headerSize = 12;
    file.bpp = 8;
    file.width = 4;
    file.height = 1;
    // Entries 0 to 254 are grey (i, i, i). Entry 255 is pure red, which makes the image coloured
    // and shows that the final entry was read.
    for (std::uint32_t i = 0; i < 256; ++i) file.palette.push_back(i == 255 ? 0xFF0000 : i * 0x010101);
    file.pixels = {0, 100, 254, 255};
    Image image;
    ASSERT_EQ(Decode(file.Build(), image), "no error");
    EXPECT_EQ(image.PixelType, PixelRGBX);
    // Pixels come out as red, green, blue, 255, so index 100 gives green 100.
    EXPECT_EQ(image.GetPixelPtr(1, 0)[1], 100);
    EXPECT_EQ(image.GetPixelPtr(2, 0)[2], 254);
    EXPECT_EQ(image.GetPixelPtr(3, 0)[0], 255) << "the last palette entry is read too";
    EXPECT_EQ(image.GetPixelPtr(3, 0)[1], 0);
}

TEST(BmpReaderTest, MalformedFilesAreRefused) {
    // Each case starts from a valid 2×2, 8-bit file with a two-entry palette, whose rows are two
    // indices padded to four bytes. It then applies one change before building.
    auto build = [](auto change) {
        BmpFile file;
        file.bpp = 8;
        file.width = 2;
        file.height = 2;
        file.palette = {0, 0xFFFFFF};
        file.pixels = {0, 1, 0, 0, 1, 0, 0, 0};
        change(file);
        return file.Build();
    };
    struct Case {
        const char* label;
        Bytes bytes;
        const char* reason;
    };
    Bytes notBmp = build([](BmpFile&) {});
    // A second magic byte of 'X' breaks the "BM" signature.
    notBmp[1] = 'X';
    Bytes truncated = build([](BmpFile&) {});
    // Dropping 5 of the 8 pixel bytes leaves the first stored row and one pad byte. The stream
    // therefore ends before the last row.
    truncated.resize(truncated.size() - 5);
    const Case cases[] = {
        {"magic", notBmp, "Corrupt BMP"},
        {"header size", build([](BmpFile& f) { f.headerSize = 64; }), "BMP type not supported: unknown"},
        {"planes", build([](BmpFile& f) { f.planes = 2; }), "bad BMP"},
        {"rle8", build([](BmpFile& f) { f.compression = 1; }), "BMP type not supported: RLE"},
        {"rle4", build([](BmpFile& f) { f.compression = 2; }), "BMP type not supported: RLE"},
        {"zero width", build([](BmpFile& f) { f.width = 0; }), "Corrupt BMP"},
        {"negative width", build([](BmpFile& f) { f.width = -5; }), "Corrupt BMP"},
        {"zero height", build([](BmpFile& f) { f.height = 0; }), "Corrupt BMP"},
        {"no palette", build([](BmpFile& f) { f.palette.clear(); }), "Corrupt BMP"},
        {"offset inside header", build([](BmpFile& f) {
             f.bpp = 24;
             f.palette.clear();
             // Byte 20 lies inside the 14 + 40 bytes of headers.
             f.dataOffset = 20;
         }),
         "Corrupt BMP"},
        {"two-bit", build([](BmpFile& f) { f.bpp = 2; }), "Corrupt BMP"},
        {"equal masks", build([](BmpFile& f) {
             f.bpp = 32;
             f.compression = 3;
             f.palette.clear();
             // Three identical masks are refused as "bad BMP". A zero mask, in the next case, is
             // "Corrupt BMP" instead.
             f.masks = {0xFF, 0xFF, 0xFF};
         }),
         "bad BMP"},
        {"zero mask", build([](BmpFile& f) {
             f.bpp = 32;
             f.compression = 3;
             f.palette.clear();
             f.masks = {0xFF0000, 0, 0xFF};
         }),
         "Corrupt BMP"},
        {"truncated", truncated, "Unexpected end of stream"},
    };
    for (const Case& c : cases) {
        Image image;
        const std::string message = Decode(c.bytes, image);
        const std::string prefix = "Failed to load image \"m/x.bmp\". Reason: ";
        // Every refusal carries the same prefix naming the file. The reason is searched for only
        // after that prefix.
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << c.label << ": " << message;
        EXPECT_NE(message.find(c.reason, prefix.size()), std::string::npos) << c.label << ": " << message;
        // The fresh image must still be empty after a refused file.
        EXPECT_EQ(image.Width, 0) << c.label;
    }
    // Sizes beyond the picture limit get the message every picture gets.
    const Case tooLarge[] = {
        {"lowest height", build([](BmpFile& f) { f.height = INT_MIN; }),
         "Picture size 2x2147483648 of \"m/x.bmp\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        {"overflowing size", build([](BmpFile& f) {
             // Each side is 2^30, so the pixel count 2^60 does not fit in 32 bits. The message
             // still gives both sides in full.
             f.width = 0x40000000;
             f.height = 0x40000000;
         }),
         "Picture size 1073741824x1073741824 of \"m/x.bmp\" exceeds the limit of 16384 pixels a side and 64 "
         "Mpixel."},
    };
    // These messages are compared whole, without the "Failed to load image" prefix. An INT_MIN
    // height is reported by its magnitude, 2147483648.
    for (const Case& c : tooLarge) {
        Image image;
        EXPECT_EQ(Decode(c.bytes, image), c.reason) << c.label;
        EXPECT_EQ(image.Width, 0) << c.label;
    }
}

TEST(BmpReaderTest, HugePaletteCountIsBoundedByTheDepth) {
    BmpFile file;
    file.bpp = 1;
    file.width = 8;
    file.height = 1;
    file.palette = {0x000000, 0xFFFFFF};
    // 0xF0 gives four pixels of index 1, then four of index 0. The one-byte row is padded to four.
    file.pixels = {0xF0, 0, 0, 0};
    Bytes bytes = file.Build();
    // A data offset far beyond the palette asks for millions of entries: only
    // two are read, the rest of the gap is skipped, and the file then ends.
    bytes[10] = 0x00;
    // Bytes 10 to 13 hold the data offset. The built value 62 is stored as 62, 0, 0, 0, and these
    // writes turn it into 0x00400000 (4,194,304). That leaves about a million 4-byte entries'
    // worth of gap after the 54 header bytes.
    bytes[11] = 0x00;
    bytes[12] = 0x40;
    Image image;
    const std::string message = Decode(bytes, image);
    // The failure must be the early end of the stream, not any other error.
    EXPECT_NE(message.find("Unexpected end of stream"), std::string::npos) << message;
}

} // namespace
} // namespace vux
