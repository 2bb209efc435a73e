// The JPEG encoder and the image saver: pixel types decoded back, quality, errors and the file written.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/MemoryOutputStream.h"
#include "display/image/Image.h"
#include "display/media/ImageFormatEncoderJpeg.h"
#include "display/media/ImageSaver.h"
#include "display/media/PixelToRgba.h"
#include "testing/TempFolder.h"

namespace vux::test {
namespace {

// What libjpeg reads back from a JPEG file.
struct Decoded {
    // True only when DecodeInto ran to its end; a libjpeg error jumps out first and leaves it
    // false, with the other fields possibly half filled.
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    int firstLumaQuant = 0; // the first entry of the first quantisation table
    // Row-major samples with the components of a pixel interleaved, width * height * components
    // bytes in all.
    std::vector<std::uint8_t> samples;

    // Offset is (y * width + x) * components, so x and y must lie inside the picture; for 16 wide
    // and 3 components, (5, 3) gives (3 * 16 + 5) * 3 = 159.
    const std::uint8_t* At(int x, int y) const {
        return samples.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(components);
    }
};

// base must stay the first member: libjpeg holds a pointer to base, and DecodeErrorExit casts that
// pointer back to the whole struct to reach jump.
struct DecodeErrors {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
};

// Takes the place of libjpeg's error_exit, which does not return; it jumps back to the setjmp in
// DecodeInto with 1.
void DecodeErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<DecodeErrors*>(info->err)->jump, 1); }

bool DecodeInto(const std::vector<std::uint8_t>& bytes, jpeg_decompress_struct& info, Decoded& out) {
    // Armed before jpeg_create_decompress, so an error in any later libjpeg call here returns
    // false. Decode still destroys info afterwards.
    if (setjmp(reinterpret_cast<DecodeErrors*>(info.err)->jump) != 0) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Read after the header and before decompression starts; table 0 is the luminance table, and 0
    // stands for a stream without one.
    out.firstLumaQuant = info.quant_tbl_ptrs[0] != nullptr ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.components = info.output_components;
    // Bytes per row, e.g. 16 * 3 = 48 for the RGB cases.
    const std::size_t stride = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.components);
    out.samples.resize(stride * static_cast<std::size_t>(out.height));
    // One scanline per call, each written at the row that output_scanline names, until every row
    // is read.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.samples.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

Decoded Decode(const std::vector<std::uint8_t>& bytes) {
    Decoded out;
    jpeg_decompress_struct info{};
    DecodeErrors errors;
    // err must be set before jpeg_create_decompress runs in DecodeInto, and error_exit replaced so
    // that failures jump instead of ending the test.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &DecodeErrorExit;
    out.ok = DecodeInto(bytes, info, out);
    // Runs on both outcomes, so a failed decode releases libjpeg's memory too.
    jpeg_destroy_decompress(&info);
    return out;
}

// quality -1 asks the encoder for its default; the bytes are everything written to the memory
// stream.
std::vector<std::uint8_t> Encode(const Image& image, int quality = -1) {
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream(L"memory");
    impl::ImageFormatEncoderJpeg::Instance().Encode(*stream, image, quality);
    return stream->GetBytes();
}

// An image of one pixel value everywhere.
RefCounterPtr<Image> Filled(int width, int height, ImagePixelType type, std::vector<std::uint8_t> pixel) {
    // Copies pixel's bytes into every pixel, so pixel must hold at least as many bytes as the type
    // uses per pixel.
    RefCounterPtr<Image> image = new Image(width, height, type);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::size_t i = 0; i < pixel.size(); ++i) image->GetPixelPtr(x, y)[i] = pixel[i];
    return image;
}

// JPEG is lossy: the default tolerance of 3 absorbs rounding on flat colours.
bool Near(int a, int b, int tolerance = 3) { return std::abs(a - b) <= tolerance; }

// Returns what() of a thrown Exception, or "(no exception)" when the action returns normally;
// other exception types are not caught.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}

struct PixelCase {
    const char* name;
    ImagePixelType type;
    std::vector<std::uint8_t> pixel;
    int components;
    // Read in little-endian order: 565 {0x00, 0xF8} is 0xF800, five red bits set, giving 248;
    // {0xE0, 0x07} is 0x07E0, six green bits, giving 252.
    std::vector<int> expected; // decoded samples
};

TEST(JpegEncoderTest, EachPixelTypeDecodesToItsSamples) {
    const PixelCase cases[] = {
        {"rgba", PixelRGBA, {200, 40, 90, 7}, 3, {200, 40, 90}},
        {"rgbx ignores the fourth byte", PixelRGBX, {30, 160, 220, 0}, 3, {30, 160, 220}},
        {"rgb", PixelRGB, {250, 250, 10}, 3, {250, 250, 10}},
        {"565 red", PixelR5G6B5, {0x00, 0xF8}, 3, {248, 0, 0}},
        {"565 green", PixelR5G6B5, {0xE0, 0x07}, 3, {0, 252, 0}},
        {"555 blue", PixelX1R5G5B5, {0x1F, 0x00}, 3, {0, 0, 248}},
        {"luminance alpha", PixelLA, {120, 3}, 1, {120}},
        {"luminance", PixelL, {60}, 1, {60}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Quality 100 keeps a flat colour within Near's tolerance; (5, 3) lies well inside the 16
        // x 8 picture.
        const Decoded decoded = Decode(Encode(*Filled(16, 8, c.type, c.pixel), 100));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, 16);
        EXPECT_EQ(decoded.height, 8);
        ASSERT_EQ(decoded.components, c.components);
        for (int i = 0; i < c.components; ++i) {
            EXPECT_TRUE(Near(decoded.At(5, 3)[i], c.expected[static_cast<std::size_t>(i)]))
                << "component " << i << ": " << int{decoded.At(5, 3)[i]};
        }
    }
}

TEST(JpegEncoderTest, RowsAndColumnsKeepTheirPlace) {
    // Left half black, right half white, top rows grey: a transposed or
    // mirrored encoding would move the edges.
    RefCounterPtr<Image> image = new Image(32, 16, PixelRGB);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Top eight rows grey; the bottom eight are black for x < 16 and white from x = 16.
            const std::uint8_t v = y < 8 ? 128 : (x < 16 ? 0 : 255);
            image->GetPixelPtr(x, y)[0] = image->GetPixelPtr(x, y)[1] = image->GetPixelPtr(x, y)[2] = v;
        }
    }
    const Decoded decoded = Decode(Encode(*image, 95));
    ASSERT_TRUE(decoded.ok);
    // Each probe stays away from the edges at x = 16 and y = 8, where JPEG ringing would exceed
    // the tolerance of 4.
    EXPECT_TRUE(Near(decoded.At(4, 2)[0], 128, 4));
    EXPECT_TRUE(Near(decoded.At(4, 13)[0], 0, 4));
    EXPECT_TRUE(Near(decoded.At(27, 13)[0], 255, 4));
}

// libjpeg scales by 200 - 2q for q >= 50 and by 5000 / q below, then takes (16 * scale + 50) / 100
// clamped to 1..255. At 75 that is (800 + 50) / 100 = 8; at 90, (320 + 50) / 100 = 3; at 1, 800
// clamped to 255.
TEST(JpegEncoderTest, QualityReachesTheQuantisationTables) {
    const RefCounterPtr<Image> image = Filled(16, 16, PixelRGB, {10, 20, 30});
    // libjpeg's base luminance table starts with 16, scaled by quality.
    EXPECT_EQ(Decode(Encode(*image, -1)).firstLumaQuant, 8);  // default 75
    EXPECT_EQ(Decode(Encode(*image, 90)).firstLumaQuant, 3);  // scale 20 %
    EXPECT_EQ(Decode(Encode(*image, 150)).firstLumaQuant, 1); // limited to 100
    EXPECT_EQ(Decode(Encode(*image, 100)).firstLumaQuant, 1);
    EXPECT_EQ(Decode(Encode(*image, 0)).firstLumaQuant, 255); // limited to 1
}

TEST(JpegEncoderTest, UnsupportedTypesFailBeforeWriting) {
    // Cast -1 is a value outside the enum. Each image has a size but no pixel data, so the type
    // check alone must stop the encoder, and the stream must stay empty.
    for (ImagePixelType type : {PixelDXT1, PixelDXT3, static_cast<ImagePixelType>(-1)}) {
        RefCounterPtr<Image> image = new Image();
        image->PixelType = type;
        image->Width = image->Height = 4;
        RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream(L"memory");
        EXPECT_EQ(MessageOf([&] { impl::ImageFormatEncoderJpeg::Instance().Encode(*stream, *image, -1); }),
                  "Image format not supported.");
        EXPECT_EQ(stream->GetLength(), 0u);
    }
}

TEST(JpegEncoderTest, ShortPixelArrayIsRefused) {
    RefCounterPtr<Image> image = new Image(8, 8, PixelRGBA);
    // Ten bytes where 8 x 8 RGBA needs 256; the encoder must throw before writing anything.
    image->Pixels.resize(10);
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream(L"memory");
    EXPECT_THROW(impl::ImageFormatEncoderJpeg::Instance().Encode(*stream, *image, -1), Exception);
    EXPECT_EQ(stream->GetLength(), 0u);
}

TEST(JpegEncoderTest, LibjpegErrorLeavesTheEncoderUsable) {
    // An empty image is refused by libjpeg itself, mid-compression setup;
    // then a large image makes the memory destination grow its buffer.
    RefCounterPtr<Image> empty = new Image(0, 0, PixelRGB);
    RefCounterPtr<MemoryOutputStream> stream = new MemoryOutputStream(L"memory");
    const std::string message =
        MessageOf([&] { impl::ImageFormatEncoderJpeg::Instance().Encode(*stream, *empty, -1); });
    EXPECT_NE(message, "(no exception)");
    EXPECT_NE(message.find("JPEG"), std::string::npos) << message;
    EXPECT_EQ(stream->GetLength(), 0u);

    RefCounterPtr<Image> noisy = new Image(300, 200, PixelRGBA);
    // A fixed seed makes the noise the same on every run; the image is encoded twice after the
    // failure to show the encoder still works.
    std::srand(7);
    Image::FillRandom(*noisy);
    for (int round = 0; round < 2; ++round) {
        const Decoded decoded = Decode(Encode(*noisy, 90));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, 300);
        EXPECT_EQ(decoded.height, 200);
    }
}

TEST(JpegEncoderTest, StreamGetsTheFileInBlocksOfAtMost1024) {
    // Records the largest count of any single Write call.
    class BlockStream : public MemoryOutputStream {
    public:
        BlockStream() : MemoryOutputStream(L"blocks") {}
        std::uint32_t Write(const void* buffer, std::uint32_t count) override {
            largest = std::max(largest, count);
            return MemoryOutputStream::Write(buffer, count);
        }
        std::uint32_t largest = 0;
    };
    RefCounterPtr<Image> noisy = new Image(128, 128, PixelRGB);
    Image::FillRandom(*noisy);
    RefCounterPtr<BlockStream> stream = new BlockStream();
    impl::ImageFormatEncoderJpeg::Instance().Encode(*stream, *noisy, 90);
    // More than 1024 bytes forces more than one write, and a largest write of exactly 1024 shows
    // full blocks are used and none is larger.
    EXPECT_GT(stream->GetLength(), 1024u);
    EXPECT_EQ(stream->largest, 1024u);
    EXPECT_TRUE(Decode(stream->GetBytes()).ok);
}

TEST(PixelToRgbaTest, SixteenBitAndLuminanceTypes) {
    struct Case {
        ImagePixelType type;
        std::vector<std::uint8_t> pixel;
        std::vector<int> rgba;
    };
    const Case cases[] = {
        {PixelR5G6B5, {0x00, 0xF8}, {248, 0, 0, 255}},
        {PixelR5G6B5, {0x1F, 0x00}, {0, 0, 248, 255}},
        {PixelX1R5G5B5, {0x00, 0x7C}, {248, 0, 0, 255}},
        {PixelX1R5G5B5, {0xE0, 0x03}, {0, 248, 0, 255}},
        {PixelLA, {90, 12}, {90, 90, 90, 12}},
        {PixelL, {33}, {33, 33, 33, 255}},
        {PixelUndefined, {0xAB, 0xCD}, {0xA, 0xB, 0xC, 0xD}},
        {PixelRGBX, {1, 2, 3, 4}, {1, 2, 3, 255}},
        {PixelDXT5, {1, 2, 3, 4}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        std::uint8_t rgba[4] = {};
        ConvertPixelToRgba(c.pixel.data(), c.type, rgba);
        EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), c.rgba) << "type " << int{c.type};
    }
}

// Makes a folder the working directory for the scope.
class WorkingDirectory {
public:
    // Saves the current directory before changing it, so the destructor can go back.
    explicit WorkingDirectory(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Restores the old directory on scope exit, including when the scoped code throws.
    ~WorkingDirectory() { std::filesystem::current_path(m_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageSaverTest, SavesAJpegFileWithAReadOnlyWorkingDirectory) {
    bayvane::test::TempFolder folder("bayvane-imagesaver");
    const std::filesystem::path locked = folder.MakeFolder("locked");
    // Owner may read and enter but not write, so a save that created anything in the working
    // directory would fail or leave a file behind.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::filesystem::path out = folder.Path("out.jpg");
    {
        WorkingDirectory cwd(locked);
        // Pure blue, opaque; component 2 is checked below.
        ImageSaver::Instance().Save(folder.Wide("out.jpg"), *Filled(40, 30, PixelRGBA, {0, 0, 255, 255}));
    }
    // Write permission is given back before the folder is inspected.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // Nothing may be left in the working directory.
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    const Decoded decoded = Decode(ReadFile(out));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 40);
    EXPECT_EQ(decoded.height, 30);
    EXPECT_TRUE(Near(decoded.At(10, 10)[2], 255, 4));
}

TEST(ImageSaverTest, RefusedImageLeavesTheOldFile) {
    bayvane::test::TempFolder folder("bayvane-imagesaver");
    // The file holds text rather than a JPEG, so any rewrite would change it.
    folder.Write("old.jpg", std::string_view("previous"));
    RefCounterPtr<Image> image = new Image();
    image->PixelType = PixelDXT1;
    EXPECT_EQ(MessageOf([&] { ImageSaver::Instance().Save(folder.Wide("old.jpg"), *image); }),
              "Image format not supported.");
    // The refusal happens before the destination is touched.
    EXPECT_EQ(folder.Read("old.jpg"), "previous");
}

TEST(ImageSaverTest, OnlyFormatZeroHasAnEncoder) {
    // Format 0 maps to the JPEG encoder singleton itself.
    EXPECT_EQ(&ImageSaver::Instance().GetEncoder(0),
              static_cast<impl::ImageFormatEncoder*>(&impl::ImageFormatEncoderJpeg::Instance()));
    // Any other id throws, with a message that says "decoder".
    EXPECT_EQ(MessageOf([] { ImageSaver::Instance().GetEncoder(3); }), "No decoder for image format id=\"3\".");
}

} // namespace
} // namespace vux::test
