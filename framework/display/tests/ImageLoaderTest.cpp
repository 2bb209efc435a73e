// Image loading: decoder choice, naming, timing, the placeholder and its log
// line; the stb_image, PGF and JPEG 2000 decoders on fixtures written by the
// test, and malformed files refused with their messages.

#include "display/media/ImageLoader.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/testing/FakeStreams.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"
#include "display/media/ImageFormatDecoderBMP.h"
#include "display/media/ImageFormatDecoderJasper.h"
#include "display/media/ImageFormatDecoderPGF.h"
#include "display/media/ImageFormatDecoderSTBI.h"
#include "display/testing/ImageFixtures.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

using test::MessageOf;

RefCounterPtr<InputStream> StreamOf(const std::wstring& name, std::vector<std::uint8_t> bytes) {
    return RefCounterPtr<InputStream>(new test::FakeInputStream(name, std::move(bytes)));
}

// Decodes `bytes` as a file of that name; the message of a failure, or "no error".
std::string Decode(const std::wstring& name, const std::vector<std::uint8_t>& bytes, Image& image) {
    auto stream = StreamOf(name, bytes);
    return MessageOf([&] { ImageLoader::Instance().Load(*stream, image); });
}

void ExpectSamePixels(const Image& actual, const Image& expected, int tolerance = 0) {
    ASSERT_EQ(actual.Width, expected.Width);
    ASSERT_EQ(actual.Height, expected.Height);
    ASSERT_EQ(actual.PixelType, expected.PixelType);
    ASSERT_EQ(actual.Pixels.size(), expected.Pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < actual.Pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(actual.Pixels[i]) - int(expected.Pixels[i])));
    EXPECT_LE(worst, tolerance);
}

TEST(ImageLoaderTest, DecoderChoiceByExtension) {
    struct Case {
        const wchar_t* name;
        impl::ImageFormatDecoder* decoder;
        const char* message;
    };
    ImageLoader& loader = ImageLoader::Instance();
    const Case cases[] = {
        {L"ui/panel.PNG", &impl::ImageFormatDecoderSTBI::Instance(), nullptr},
        {L"a/photo.jpeg", &impl::ImageFormatDecoderSTBI::Instance(), nullptr},
        {L"b\\x.Jpg", &impl::ImageFormatDecoderSTBI::Instance(), nullptr},
        {L"c/d.pgf", &impl::ImageFormatDecoderPGF::Instance(), nullptr},
        {L"c/d.bmp", &impl::ImageFormatDecoderBMP::Instance(), nullptr},
        {L"c/d.jp2", &impl::ImageFormatDecoderJasper::Instance(), nullptr},
        {L"c/d.J2C", &impl::ImageFormatDecoderJasper::Instance(), nullptr},
        {L"c/d.jpc", &impl::ImageFormatDecoderJasper::Instance(), nullptr},
        {L"textures.old/readme", nullptr,
         "Image files without extensions are not supported. File name: textures.old/readme"},
        {L"a.", nullptr, "Image files without extensions are not supported. File name: a."},
        {L"a.tga", nullptr, "No decoder for image format \"tga\"."},
        {L"a.TGA", nullptr, "No decoder for image format \"TGA\"."},
    };
    for (const Case& c : cases) {
        if (c.decoder) {
            EXPECT_EQ(&loader.FindDecoder(c.name), c.decoder) << test::Narrow(c.name);
        } else {
            EXPECT_EQ(MessageOf([&] { loader.FindDecoder(c.name); }), c.message);
        }
    }
}

TEST(ImageLoaderTest, DecompressImageIsRefusedByEveryDecoder) {
    Image image;
    EXPECT_EQ(MessageOf([&] { impl::ImageFormatDecoderSTBI::Instance().DecompressImage(image); }),
              "Invalid argument. Function ImageFormatDecoderSTBI::DecompressImage.");
    EXPECT_EQ(MessageOf([&] { impl::ImageFormatDecoderPGF::Instance().DecompressImage(image); }),
              "Invalid argument. Function ImageFormatDecoderPGF::DecompressImage.");
    EXPECT_EQ(MessageOf([&] { impl::ImageFormatDecoderBMP::Instance().DecompressImage(image); }),
              "Invalid argument. Function ImageFormatDecoderBMP::DecompressImage.");
    EXPECT_EQ(MessageOf([&] { impl::ImageFormatDecoderJasper::Instance().DecompressImage(image); }),
              "Invalid argument. Function ImageFormatDecoderJasper::DecompressImage.");
}

TEST(ImageLoaderTest, LoadNamesTheImageCountsTimeAndLogsOnlySuccess) {
    test::LogRecorder log;
    const auto png = test::EncodePng(*test::MakePatternImage(3, 2, PixelRGB));
    Image image;
    EXPECT_EQ(Decode(L"project/Screens/Menu/bg.png", png, image), "no error");
    EXPECT_EQ(image.Name, L"bg.png");
    EXPECT_TRUE(log.Contains("Image loaded: bg.png"));
    EXPECT_GE(ImageLoader::Instance().GetTotalLoadingTime(), 0.0f);

    log.Clear();
    Image broken;
    const std::vector<std::uint8_t> cut(png.begin(), png.begin() + 20);
    EXPECT_NE(Decode(L"a\\b\\cut.png", cut, broken), "no error");
    EXPECT_EQ(broken.Name, L"");
    EXPECT_FALSE(log.Contains("Image loaded"));
}

TEST(ImageLoaderTest, StbImagePixelTypesPerChannelCount) {
    const std::pair<ImagePixelType, const char*> types[] = {
        {PixelL, "L"}, {PixelLA, "LA"}, {PixelRGB, "RGB"}, {PixelRGBA, "RGBA"}};
    for (const auto& [type, label] : types) {
        SCOPED_TRACE(label);
        auto expected = test::MakePatternImage(7, 5, type);
        Image image;
        ASSERT_EQ(Decode(L"x/y.png", test::EncodePng(*expected), image), "no error");
        ExpectSamePixels(image, *expected);
    }
    for (ImagePixelType type : {PixelL, PixelRGB}) {
        // A smooth image: JPEG at full quality comes back within a few levels.
        auto expected = MakeRef<Image>(16, 16, type);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                for (int c = 0; c < Image::BytesPerPixel(type); ++c)
                    expected->GetPixelPtr(x, y)[c] = static_cast<std::uint8_t>(60 + x * 4 + y * 3 + c * 20);
        Image image;
        ASSERT_EQ(Decode(L"x/y.jpg", test::EncodeJpeg(*expected), image), "no error");
        ExpectSamePixels(image, *expected, 4);
    }
}

TEST(ImageLoaderTest, PgfPixelTypesPerBitDepth) {
    const std::pair<ImagePixelType, int> types[] = {{PixelL, 8}, {PixelLA, 16}, {PixelRGB, 24}, {PixelRGBA, 32}};
    for (const auto& [type, bpp] : types) {
        SCOPED_TRACE(bpp);
        auto expected = test::MakePatternImage(9, 6, type);
        Image image;
        ASSERT_EQ(Decode(L"x/y.pgf", test::EncodePgf(*expected, bpp), image), "no error");
        ExpectSamePixels(image, *expected);
        // Region-of-interest files carry a header on each block; large enough
        // for levels, which such files need.
        auto larger = test::MakePatternImage(40, 30, type);
        ASSERT_EQ(Decode(L"x/roi.pgf", test::EncodePgf(*larger, bpp, true), image), "no error");
        ExpectSamePixels(image, *larger);
    }
    Image image;
    EXPECT_EQ(Decode(L"x/deep.pgf", test::EncodePgf(*test::MakePatternImage(4, 4, PixelRGB), 48), image),
              "Failed to load image \"x/deep.pgf\". Unsupported image format, channels: 3, bpp: 48.");
}

TEST(ImageLoaderTest, Jpeg2000PixelTypesAndRejectedComponents) {
    const std::pair<ImagePixelType, bool> cases[] = {{PixelL, false},    {PixelLA, false}, {PixelRGB, false},
                                                     {PixelRGBA, false}, {PixelRGB, true}, {PixelL, true}};
    for (const auto& [type, codestream] : cases) {
        SCOPED_TRACE(std::to_string(type) + (codestream ? " codestream" : " jp2"));
        auto expected = test::MakePatternImage(8, 5, type);
        Image image;
        ASSERT_EQ(Decode(codestream ? L"x/y.j2c" : L"x/y.jp2", test::EncodeJpeg2000(*expected, codestream), image),
                  "no error");
        ExpectSamePixels(image, *expected);
    }
    const auto rgb = test::MakePatternImage(8, 6, PixelRGB);
    // A bare codestream decodes under each of its names.
    for (const wchar_t* name : {L"x/y.j2c", L"x/y.j2k", L"x/y.jpc", L"x/Y.J2K"}) {
        SCOPED_TRACE(vux::WideToUtf8(name));
        Image image;
        ASSERT_EQ(Decode(name, test::EncodeJpeg2000(*rgb, true), image), "no error");
        ExpectSamePixels(image, *rgb);
    }
    Image deep;
    EXPECT_EQ(Decode(L"x/deep.jp2", test::EncodeJpeg2000(*rgb, false, 12), deep),
              "Failed to load image data \"x/deep.jp2\". Unsupported sample depth: 12 bits, 8 at most.");
    EXPECT_EQ(deep.Width, 0);
    EXPECT_EQ(deep.PixelType, PixelRGB);
    Image sub;
    EXPECT_EQ(Decode(L"x/sub.jp2", test::EncodeJpeg2000(*rgb, false, 8, true), sub),
              "Failed to load image data \"x/sub.jp2\". Unsupported sub-sampled component (one sample in 2 columns "
              "and 2 rows).");
    Image wide;
    EXPECT_EQ(Decode(L"x/wide.jp2", test::EncodeJpeg2000(*rgb, false, 16), wide),
              "Failed to load image data \"x/wide.jp2\". Unsupported sample depth: 16 bits, 8 at most.");
}

// OpenJPEG keeps a plane for every declared component: more components than
// the reader uses are refused from the codestream's own header, before
// OpenJPEG reads it, under every name of the format; one to four decode.
// (More hostile headers, and the memory they take: Jpeg2000LimitsTest.cpp,
// ImageMemoryTest.cpp.)
TEST(ImageLoaderTest, Jpeg2000ComponentsAreBoundedBeforeDecoding) {
    const auto many = test::MakeEmptyJpeg2000Codestream(4096, 4096, 64);
    ASSERT_EQ(many.size(), 334u);
    struct Case {
        const wchar_t* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
        ImagePixelType type; // of a decoded picture
    };
    const Case cases[] = {
        // 64 planes of 16 Mpixel: 4 GB of samples.
        {L"m/many.j2k", many,
         "Failed to load image \"m/many.j2k\". Reason: its codestream declares 64 components, 4 at most.", PixelL},
        {L"m/many.j2c", many,
         "Failed to load image \"m/many.j2c\". Reason: its codestream declares 64 components, 4 at most.", PixelL},
        {L"m/many.jpc", many,
         "Failed to load image \"m/many.jpc\". Reason: its codestream declares 64 components, 4 at most.", PixelL},
        {L"m/many.jp2", test::WrapInJp2(many, 4096, 4096, 64),
         "Failed to load image \"m/many.jp2\". Reason: its codestream declares 64 components, 4 at most.", PixelL},
        {L"m/five.j2k", test::MakeEmptyJpeg2000Codestream(16, 16, 5),
         "Failed to load image \"m/five.j2k\". Reason: its codestream declares 5 components, 4 at most.", PixelL},
        // What the reader uses still decodes: one to four components.
        {L"m/grey.j2k", test::MakeEmptyJpeg2000Codestream(40, 30, 1), "no error", PixelL},
        {L"m/two.j2c", test::MakeEmptyJpeg2000Codestream(40, 30, 2), "no error", PixelL},
        {L"m/rgb.jpc", test::MakeEmptyJpeg2000Codestream(40, 30, 3), "no error", PixelRGB},
        {L"m/four.jp2", test::WrapInJp2(test::MakeEmptyJpeg2000Codestream(40, 30, 4), 40, 30, 4), "no error", PixelRGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::Narrow(c.name));
        Image image;
        EXPECT_EQ(Decode(c.name, c.bytes, image), c.message);
        if (std::string(c.message) != "no error") continue;
        EXPECT_EQ(image.Width, 40);
        EXPECT_EQ(image.Height, 30);
        EXPECT_EQ(image.PixelType, c.type);
        const std::vector<std::uint8_t> grey(image.Pixels.size(), 128);
        EXPECT_TRUE(image.Pixels == grey);
    }
}

TEST(ImageLoaderTest, MalformedFilesAreRefusedWithTheDecodersMessages) {
    const auto rgb = test::MakePatternImage(16, 16, PixelRGBA);
    const auto png = test::EncodePng(*rgb);
    const auto pgf = test::EncodePgf(*rgb, 32);
    const auto jp2 = test::EncodeJpeg2000(*rgb, false);
    auto cut = [](const std::vector<std::uint8_t>& bytes, std::size_t size) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };
    std::vector<std::uint8_t> noise(300);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> pngHuge = png;
    // The IHDR width (big-endian, after the signature and the chunk's length and name).
    pngHuge[16] = 0x00;
    pngHuge[17] = 0xFF;
    std::vector<std::uint8_t> pngIdat = png;
    pngIdat[33] = 0x7F;
    pngIdat[34] = 0xFF;
    pngIdat[35] = 0xFF;
    pngIdat[36] = 0xF0;
    // A Huffman table right after the start of image whose 16 counts add up to 16 × 255 codes.
    std::vector<std::uint8_t> jpegHuffman = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
    jpegHuffman.insert(jpegHuffman.end(), 16, 0xFF);
    const std::vector<std::uint8_t> jpeg = test::EncodeJpeg(*test::MakePatternImage(16, 16, PixelRGB));
    jpegHuffman.insert(jpegHuffman.end(), jpeg.begin() + 2, jpeg.end());
    auto pgfWith = [&pgf](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = pgf;
        bytes[at] = value;
        return bytes;
    };
    std::vector<std::uint8_t> pgfHuge = pgf;
    // The width field of the header (after "PGF", its version and the header size).
    pgfHuge[8] = 0xFF;
    pgfHuge[9] = 0xFF;
    pgfHuge[10] = 0xFF;

    // A TGA picture (uncompressed, 24 bits) declaring 3855 × 3855 pixels in a file of 40 bytes: stb_image would
    // make 15 Mpixel of black from it.
    std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0x0F, 0x0F, 0x0F, 24, 0};
    tga.resize(40, 0x0F);
    // A size field (a 32-bit value at an offset into the size segment that follows the start marker) of a
    // codestream, also inside a JP2 file.
    auto sizWith = [](std::vector<std::uint8_t> bytes, std::size_t field, std::uint32_t value) {
        static constexpr std::uint8_t Marker[] = {0xFF, 0x4F, 0xFF, 0x51};
        const auto siz = std::search(bytes.begin(), bytes.end(), std::begin(Marker), std::end(Marker));
        const std::size_t at = static_cast<std::size_t>(siz - bytes.begin()) + field;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        return bytes;
    };
    const auto j2c = test::EncodeJpeg2000(*rgb, true);
    // Width at 8; tile width at 24 and height at 28.
    auto oneByOneTiles = [&sizWith](const std::vector<std::uint8_t>& bytes) {
        return sizWith(sizWith(sizWith(bytes, 8, 16384), 24, 1), 28, 1);
    };

    struct Case {
        const wchar_t* name;
        std::vector<std::uint8_t> bytes;
        const char* prefix;
    };
    const Case cases[] = {
        {L"m/picture.png", tga, "Failed to load image \"m/picture.png\". Reason: not a PNG or JPEG file."},
        {L"m/cut.png", cut(png, png.size() / 2), "Failed to load image \"m/cut.png\". Reason: "},
        {L"m/noise.png", noise, "Failed to load image \"m/noise.png\". Reason: "},
        {L"m/empty.png", {}, "Failed to load image \"m/empty.png\". Reason: "},
        {L"m/huge.png", pngHuge,
         "Picture size 16711696x16 of \"m/huge.png\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        // The first chunk after the header (IDAT) claims 2 GiB: stb_image would allocate it before reading.
        {L"m/idat.png", pngIdat,
         "Failed to load image \"m/idat.png\". Reason: chunk \"IDAT\" at byte 33 claims 2147483632 bytes, past the "
         "end of the file."},
        // stb_image would write the table's codes past its room for 256.
        {L"m/huffman.jpg", jpegHuffman,
         "Failed to load image \"m/huffman.jpg\". Reason: Huffman table at byte 6 declares 4080 codes, 256 at most."},
        {L"m/cut.pgf", cut(pgf, pgf.size() / 2), "Failed to load PGF image: m/cut.pgf. Error: "},
        {L"m/noise.pgf", noise, "Failed to load PGF image: m/noise.pgf. Error: "},
        {L"m/huge.pgf", pgfHuge,
         "Picture size 16777215x16 of \"m/huge.pgf\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        // Header fields after "PGF", the version and the 4-byte header size:
        // levels at 16 (five halvings do not fit 16 pixels), bits per pixel at
        // 18, channels at 19, mode at 20.
        {L"m/levels.pgf", pgfWith(16, 5), "Failed to load PGF image: m/levels.pgf. Error: "},
        {L"m/channels.pgf", pgfWith(19, 3), "Failed to load PGF image: m/channels.pgf. Error: "},
        {L"m/manychannels.pgf", pgfWith(19, 200), "Failed to load PGF image: m/manychannels.pgf. Error: "},
        {L"m/mode.pgf", pgfWith(20, 3), "Failed to load PGF image: m/mode.pgf. Error: "},
        {L"m/depth.pgf", pgfWith(18, 24), "Failed to load PGF image: m/depth.pgf. Error: "},
        // The size of the only level (at 24) past the end of the file.
        {L"m/levelsize.pgf", pgfWith(27, 0x40),
         "Failed to load PGF image: m/levelsize.pgf. Error: 8197 at byte 24: levels of "},
        {L"m/cut.jp2", cut(jp2, jp2.size() / 2), "Failed to load image data \"m/cut.jp2\"."},
        {L"m/head.jp2", cut(jp2, 40), "Failed to load image data \"m/head.jp2\"."},
        {L"m/noise.jp2", noise, "Failed to load image data \"m/noise.jp2\"."},
        // OpenJPEG would make a structure for each of the 262 144 tiles before decoding anything.
        {L"m/tiles.j2c", oneByOneTiles(j2c),
         "Failed to load image \"m/tiles.j2c\". Reason: it declares 262144 tiles, 4096 at most."},
        {L"m/tiles.jp2", oneByOneTiles(jp2),
         "Failed to load image \"m/tiles.jp2\". Reason: it declares 262144 tiles, 4096 at most."},
        {L"m/wide.j2c", sizWith(j2c, 8, 5177609),
         "Picture size 5177609x16 of \"m/wide.j2c\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
    };
    for (const Case& c : cases) {
        Image image;
        const std::string message = Decode(c.name, c.bytes, image);
        EXPECT_EQ(message.substr(0, std::string(c.prefix).size()), c.prefix) << message;
    }
}

// Damaged PGF files that make libpgf read or write out of bounds, or follow a
// null pointer, when it is handed them unchecked: the decoder walks the file's
// structure itself and refuses them. Byte
// offsets: version 3, header size 4, width 8, height 12, levels 16, then one
// 32-bit size per level from 24, then the coded blocks.
TEST(ImageLoaderTest, DamagedPgfFilesThatBrokeLibpgfAreRefused) {
    const auto flat = test::EncodePgf(*test::MakePatternImage(33, 7, PixelL), 8);
    const auto roi = test::EncodePgf(*test::MakePatternImage(24, 20, PixelRGB), 24, true);
    const auto rgba = test::EncodePgf(*test::MakePatternImage(12, 10, PixelRGBA), 32);
    ASSERT_EQ(flat[16], 0);
    ASSERT_GT(roi[16], 0);
    const std::size_t roiBlocks = 24 + 4u * roi[16];
    auto with = [](std::vector<std::uint8_t> bytes, std::initializer_list<std::pair<std::size_t, std::uint8_t>> edits) {
        for (const auto& [at, value] : edits) bytes[at] = value;
        return bytes;
    };
    // The level sizes from 24 on replaced by `sizes`, the others 0.
    auto withLevelSizes = [&roi](std::vector<std::uint8_t> bytes, std::vector<std::uint32_t> sizes) {
        sizes.resize(roi[16], 0);
        for (std::size_t level = 0; level < sizes.size(); ++level)
            for (std::size_t b = 0; b < 4; ++b)
                bytes[24 + 4 * level + b] = static_cast<std::uint8_t>(sizes[level] >> (8 * b));
        return bytes;
    };
    // Each block: a 16-bit count of 32-bit words, a 16-bit header, the words.
    const std::size_t roiSecondBlock = roiBlocks + 4 + 4u * (roi[roiBlocks] + 256u * roi[roiBlocks + 1]);
    ASSERT_LT(roiSecondBlock + 4, roi.size());
    struct Case {
        const wchar_t* name;
        std::vector<std::uint8_t> bytes;
        const char* fault;
    };
    const Case cases[] = {
        // Region of interest marked on a file without levels.
        {L"m/roiflat.pgf", with(flat, {{3, static_cast<std::uint8_t>(flat[3] | 8)}}),
         "at byte 3: region of interest without levels"},
        // libpgf writes such a file itself for a small image, and cannot read it.
        {L"m/roismall.pgf", test::EncodePgf(*test::MakePatternImage(33, 7, PixelL), 8, true),
         "at byte 3: region of interest without levels"},
        // The first block claims 0x7F00 values for a buffer of 16384.
        {L"m/roivalues.pgf", with(roi, {{roiBlocks + 3, 0x7F}}), "block of "},
        // The first block's word count is off, so the next block header is read from coded data.
        {L"m/roiwords.pgf", with(roi, {{roiBlocks, 9}}), "at byte "},
        // A header size smaller than the header.
        {L"m/roiheader.pgf", with(roi, {{4, 0}}), "at byte 4: header size 0"},
        // Every level size 0 and the first block claiming 0x7F00 values: libpgf reads the blocks all the
        // same, whatever the sizes say.
        {L"m/roinolevels.pgf", withLevelSizes(with(roi, {{roiBlocks + 2, 0}, {roiBlocks + 3, 0x7F}}), {}),
         "block of 32512 values"},
        // The first level's size ends after the first block; the second block claims too many values.
        {L"m/roishortlevel.pgf",
         withLevelSizes(with(roi, {{roiSecondBlock + 2, 0}, {roiSecondBlock + 3, 0x7F}}),
                        {static_cast<std::uint32_t>(roiSecondBlock - roiBlocks)}),
         "block of 32512 values"},
    };
    for (const Case& c : cases) {
        Image image;
        const std::string message = Decode(c.name, c.bytes, image);
        const std::string prefix = "Failed to load PGF image: " + test::Narrow(c.name) + ". Error: ";
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
    // The 12x10 file (one level) with another height: libpgf's inverse
    // transform writes past the rows of a band narrower than two, so heights
    // under four are refused; the others decode their top rows, within bounds.
    for (std::uint8_t height = 1; height <= 10; ++height) {
        SCOPED_TRACE(height);
        Image image;
        const std::string message = Decode(L"m/height.pgf", with(rgba, {{12, height}}), image);
        if (height < 4) {
            EXPECT_EQ(message, "Failed to load PGF image: m/height.pgf. Error: 8197 at byte 16: 1 levels.");
        } else {
            EXPECT_EQ(message, "no error");
            EXPECT_EQ(image.Width, 12);
            EXPECT_EQ(image.Height, height);
        }
    }
}

// Damaged copies of valid files, the same ones every run: each one decodes or
// fails with the framework's exception, never with anything else. The PGF
// files cover one level (12x10), region-of-interest blocks and no levels
// (33x7 is stored plainly).
TEST(ImageLoaderTest, DamagedFilesFailOnlyWithTheFrameworksException) {
    const auto rgba = test::MakePatternImage(12, 10, PixelRGBA);
    const auto grey = test::MakePatternImage(12, 10, PixelL);
    std::vector<std::uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                     0,   0,   0, 4, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
    bmp.resize(54 + 24, 0x5A);
    const std::pair<const wchar_t*, std::vector<std::uint8_t>> files[] = {
        {L"d/x.png", test::EncodePng(*rgba)},
        {L"d/x.jpg", test::EncodeJpeg(*grey)},
        {L"d/x.jp2", test::EncodeJpeg2000(*rgba, false)},
        {L"d/x.j2c", test::EncodeJpeg2000(*grey, true)},
        {L"d/x.bmp", bmp},
        {L"d/x.pgf", test::EncodePgf(*rgba, 32)},
        {L"d/g.pgf", test::EncodePgf(*grey, 8)},
        {L"d/r.pgf", test::EncodePgf(*test::MakePatternImage(24, 20, PixelRGB), 24, true)},
        {L"d/f.pgf", test::EncodePgf(*test::MakePatternImage(33, 7, PixelL), 8)},
    };
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };
    for (const auto& [name, original] : files) {
        int failures = 0;
        for (int round = 0; round < 400; ++round) {
            std::vector<std::uint8_t> bytes = original;
            const std::uint32_t changes = 1 + next() % 4;
            for (std::uint32_t i = 0; i < changes; ++i)
                bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
            if (round % 5 == 0) bytes.resize(next() % bytes.size());
            Image image;
            auto stream = StreamOf(name, bytes);
            try {
                ImageLoader::Instance().Load(*stream, image);
            } catch (const Exception&) {
                ++failures;
            } catch (...) {
                ADD_FAILURE() << test::Narrow(name) << " round " << round << ": a foreign exception escaped";
            }
        }
        EXPECT_GT(failures, 0) << test::Narrow(name);
    }
}

class ImageResourceTest : public ::testing::Test {
protected:
    ImageResourceTest() : m_source(L"en", m_folder.Wide()), m_access{L"en", &m_source} {}

    bayvane::test::TempFolder m_folder;
    ResourceDataSource m_source;
    ImageResourceAccess m_access;
};

TEST_F(ImageResourceTest, MissingImageGivesThePlaceholderAndOneLogLine) {
    test::LogRecorder log;
    RefCounterPtr<Image> image;
    LoadImageResource(L"gfx/{lng}/missing.png", m_access, image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 100);
    EXPECT_EQ(image->Height, 100);
    EXPECT_EQ(image->PixelType, PixelL);
    const std::pair<int, int> lit[] = {{0, 50}, {50, 50}, {30, 70}, {99, 3}, {7, 0}, {1, 99}};
    const std::pair<int, int> dark[] = {{30, 69}, {10, 89}, {1, 98}, {50, 49}};
    for (const auto& [r, c] : lit) EXPECT_EQ(*image->GetPixelPtr(c, r), 255) << r << "," << c;
    for (const auto& [r, c] : dark) EXPECT_EQ(*image->GetPixelPtr(c, r), 0) << r << "," << c;

    const auto channels = log.ChannelNames();
    ASSERT_EQ(std::count(channels.begin(), channels.end(), "absent-images"), 1);
    EXPECT_TRUE(log.Contains("(Error) gfx/en/missing.png"));

    log.Clear();
    RefCounterPtr<Image> kept(new Image(1, 1, PixelL));
    Image* before = kept.Get();
    EXPECT_FALSE(TryLoadImageResource(m_access, kept, L"gfx/other.png"));
    EXPECT_EQ(kept.Get(), before);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ImageResourceTest, ExistingImageIsDecodedAndFailuresLeaveTheNewEmptyImage) {
    auto expected = test::MakePatternImage(5, 4, PixelRGBA);
    m_folder.Write("gfx/en/icon.png", test::EncodePng(*expected));
    m_folder.Write("gfx/broken.png", "not a picture");
    RefCounterPtr<Image> image;
    LoadImageResource(L"gfx/{lng}/icon.png", m_access, image);
    ExpectSamePixels(*image, *expected);
    EXPECT_EQ(image->Name, L"icon.png");
    RefCounterPtr<Image> other;
    EXPECT_TRUE(TryLoadImageResource(m_access, other, L"gfx/en/icon.png"));
    ExpectSamePixels(*other, *expected);

    RefCounterPtr<Image> broken(new Image(2, 2, PixelL));
    const RefCounterPtr<Image> before = broken; // held: the replacement cannot take its address
    EXPECT_NE(MessageOf([&] { LoadImageResource(L"gfx/broken.png", m_access, broken); }), "no error");
    ASSERT_TRUE(broken);
    EXPECT_NE(broken.Get(), before.Get());
    EXPECT_EQ(broken->Width, 0);
}

} // namespace
} // namespace vux
