// vux::Image: sizes, trimming, rectangle copies and pixel conversions.

#include "display/image/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Exception.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"

namespace vux {
namespace {

// Hands a new heap Image to a RefCounterPtr, so the CopyRect cases below can pass it on by
// dereference.
RefCounterPtr<Image> MakeImage(int width, int height, ImagePixelType type) {
    return RefCounterPtr<Image>(new Image(width, height, type));
}

// Writes the pixel's last byte, index BytesPerPixel - 1, which these tests treat as alpha. That is
// byte 3 of a four-byte RGBA pixel and byte 1 of a two-byte LA pixel.
void SetAlpha(Image& image, int x, int y, std::uint8_t alpha) {
    image.GetPixelPtr(x, y)[Image::BytesPerPixel(image.PixelType) - 1] = alpha;
}

// Set clamps only the negative width: 0 x 3 leaves no bytes, so both pixel accessors return null.
TEST(ImageTest, SetClampsNegativeSizesAndKeepsBytesInPlace) {
    Image image;
    image.Set(-5, 3, PixelRGBA);
    EXPECT_EQ(image.Width, 0);
    EXPECT_EQ(image.Height, 3);
    EXPECT_TRUE(image.Pixels.empty());
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPixelPtr(0, 0), nullptr);

    Image grown(2, 1, PixelL);
    grown.Pixels = {7, 9};
    // The buffer becomes 2 x 2 x 1 = 4 bytes: the old 7 and 9 stay in front, and the two new bytes
    // are zero.
    grown.Set(2, 2, PixelL);
    EXPECT_EQ(grown.Pixels, (std::vector<std::uint8_t>{7, 9, 0, 0}));
    // A narrower width keeps the bytes where they were: nothing is rearranged.
    grown.Set(1, 2, PixelL);
    // Now 1 x 2 x 1 = 2 bytes, the first two of 7, 9, 0, 0. The 9 that was pixel (1, 0) is now
    // read as pixel (0, 1).
    EXPECT_EQ(grown.Pixels, (std::vector<std::uint8_t>{7, 9}));
}

TEST(ImageTest, BytesPerPixelFollowTheTypeTable) {
    // Indexed by the enum's numeric value; values outside 0..10 fall back to 0, as checked below.
    const int expected[] = {4, 4, 2, 3, 2, 2, 2, 1, 0, 0, 0};
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(Image::BytesPerPixel(static_cast<ImagePixelType>(type)), expected[type]) << "type " << type;
    EXPECT_EQ(Image::BytesPerPixel(static_cast<ImagePixelType>(11)), 0);
    EXPECT_EQ(Image::BytesPerPixel(static_cast<ImagePixelType>(-1)), 0);
}

TEST(ImageTest, GetPixelPtrAddressesRowsWithoutPadding) {
    Image image(3, 2, PixelRGB);
    // Rows are packed end to end, so pixel (2, 1) sits at (y * width + x) * bytes = (1 * 3 + 2) *
    // 3 = 15.
    EXPECT_EQ(image.GetPixelPtr(2, 1) - image.GetPixels(), (1 * 3 + 2) * 3);
}

TEST(ImageTest, TransparentFrameTrimsToTopLeftPixelAndLogsTheSavedArea) {
    test::LogRecorder log;
    Image image(64, 64, PixelRGBA);
    image.Name = L"empty.png";
    // The trimmed total is cumulative, so only the difference across this one call is checked: 64
    // * 64 - 1 = 4095 pixels saved.
    const long long before = Image::GetTrimmedPixelTotal();
    EXPECT_EQ(Image::TrimBlankArea(image, RectI(0, 0, 64, 64)), RectI(0, 0, 1, 1));
    const long long total = Image::GetTrimmedPixelTotal();
    EXPECT_EQ(total - before, 4095);
    ASSERT_EQ(log.Lines().size(), 1u);
    // One info line per trim, naming the image and carrying both the saved count and the running
    // total.
    EXPECT_EQ(log.Lines()[0], "(Info) Saved blank area empty.png: 4095 pixels, Total: " + std::to_string(total));
}

// Rectangles are left, top, right, bottom with right and bottom exclusive: one opaque pixel at (5,
// 6) trims to RectI(5, 6, 6, 7). With nothing opaque, the result is 1 x 1 at the given rectangle's
// own top-left. Types without an alpha byte come back whole.
TEST(ImageTest, TrimmingTable) {
    struct Case {
        const char* name;
        ImagePixelType type;
        std::vector<std::pair<int, int>> opaque; // pixels with alpha 17, the rest 0
        RectI rect;
        RectI expected;
    };
    const Case cases[] = {
        {"single pixel inside", PixelRGBA, {{5, 6}}, RectI(0, 0, 10, 10), RectI(5, 6, 6, 7)},
        {"two corners", PixelRGBA, {{1, 2}, {8, 7}}, RectI(0, 0, 10, 10), RectI(1, 2, 9, 8)},
        {"sub-rectangle keeps its own top-left", PixelRGBA, {}, RectI(3, 4, 8, 9), RectI(3, 4, 4, 5)},
        {"luminance-alpha", PixelLA, {{2, 3}}, RectI(0, 0, 10, 10), RectI(2, 3, 3, 4)},
        {"full image untouched", PixelRGBA, {{0, 0}, {9, 9}}, RectI(0, 0, 10, 10), RectI(0, 0, 10, 10)},
        {"RGB never trimmed", PixelRGB, {}, RectI(0, 0, 10, 10), RectI(0, 0, 10, 10)},
        {"RGBX never trimmed", PixelRGBX, {}, RectI(0, 0, 10, 10), RectI(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        // A new image per case, so the opaque pixels of one case never reach the next.
        Image image(10, 10, c.type);
        for (auto [x, y] : c.opaque) SetAlpha(image, x, y, 17);
        EXPECT_EQ(Image::TrimBlankArea(image, c.rect), c.expected) << c.name;
    }
}

TEST(ImageTest, AlphaSixteenIsBlankSeventeenIsNot) {
    Image image(4, 4, PixelRGBA);
    SetAlpha(image, 1, 1, 16);
    // Alpha 16 still counts as blank, so the image trims as if empty.
    EXPECT_EQ(Image::TrimBlankArea(image, RectI(0, 0, 4, 4)), RectI(0, 0, 1, 1));
    SetAlpha(image, 2, 2, 17);
    // Only the pixel with alpha 17 is kept; the 16 at (1, 1) stays outside the result.
    EXPECT_EQ(Image::TrimBlankArea(image, RectI(0, 0, 4, 4)), RectI(2, 2, 3, 3));
}

TEST(ImageTest, CopyRectChecksBothImages) {
    auto source = MakeImage(20, 20, PixelRGBA);
    // Bytes are filled with their own index, so any copy of real size leaves nonzero bytes in
    // dest.
    for (std::size_t i = 0; i < source->Pixels.size(); ++i) source->Pixels[i] = static_cast<std::uint8_t>(i);
    auto dest = MakeImage(100, 100, PixelRGBA);

    struct Case {
        const char* name;
        RectI rect;
        int x, y;
        bool ok;
    };
    // 90 + 10 = 100 ends exactly at dest's edge; starting at 91 would need column 100.
    const Case cases[] = {
        {"fits at the far corner", RectI(0, 0, 10, 10), 90, 90, true},
        {"one column too far", RectI(0, 0, 10, 10), 91, 90, false},
        {"one row too far", RectI(0, 0, 10, 10), 90, 91, false},
        {"negative point", RectI(0, 0, 10, 10), -1, 0, false},
        {"source rectangle past the source", RectI(15, 15, 25, 25), 0, 0, false},
        {"source rectangle left of the source", RectI(-1, 0, 9, 10), 0, 0, false},
        {"inverted source rectangle", RectI(10, 10, 5, 5), 0, 0, false},
    };
    for (const Case& c : cases) {
        // Cleared each round, so touched reflects this case alone.
        std::fill(dest->Pixels.begin(), dest->Pixels.end(), std::uint8_t{0});
        EXPECT_EQ(Image::CopyRect(c.rect, *dest, *source, c.x, c.y), c.ok) << c.name;
        const bool touched =
            std::any_of(dest->Pixels.begin(), dest->Pixels.end(), [](std::uint8_t b) { return b != 0; });
        EXPECT_EQ(touched, c.ok) << c.name << ": a refused copy writes nothing";
    }

    ASSERT_TRUE(Image::CopyRect(RectI(3, 4, 13, 14), *dest, *source, 90, 90));
    // Each copied row is 10 pixels of 4 bytes = 40 bytes. The last source row, 13, lands on dest
    // row 90 + 9 = 99.
    EXPECT_EQ(std::memcmp(dest->GetPixelPtr(90, 90), source->GetPixelPtr(3, 4), 40), 0);
    EXPECT_EQ(std::memcmp(dest->GetPixelPtr(90, 99), source->GetPixelPtr(3, 13), 40), 0);

    auto other = MakeImage(100, 100, PixelRGB);
    // Same sizes but a different pixel type: the copy is refused.
    EXPECT_FALSE(Image::CopyRect(RectI(0, 0, 10, 10), *other, *source, 0, 0));
}

TEST(ImageTest, SwapRedBlueOnlyInsideTheRectangleAndOnlyForColourTypes) {
    Image rgb(2, 1, PixelRGB);
    rgb.Pixels = {1, 2, 3, 4, 5, 6};
    // RectI(1, 0, 2, 1) covers only pixel 1, so bytes 4, 5, 6 become 6, 5, 4 and pixel 0 is
    // unchanged.
    Image::SwapRedBlue(RectI(1, 0, 2, 1), rgb);
    EXPECT_EQ(rgb.Pixels, (std::vector<std::uint8_t>{1, 2, 3, 6, 5, 4}));

    Image la(2, 1, PixelLA);
    la.Pixels = {1, 2, 3, 4};
    Image::SwapRedBlue(RectI(0, 0, 2, 1), la);
    EXPECT_EQ(la.Pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(ImageTest, ConversionToLuminanceAlpha) {
    const std::uint8_t rgba[] = {255, 255, 254, 7, 0, 3, 4, 200};
    std::uint8_t out[4] = {};
    // The expected luminances match the truncated mean of R, G and B: (255 + 255 + 254) / 3 = 254
    // and (0 + 3 + 4) / 3 = 2. Alpha is copied through.
    Image::ConvertPixelType(out, rgba, PixelRGBA, 2);
    EXPECT_EQ(out[0], 254);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 200);

    const std::uint8_t rgb[] = {10, 20, 31};
    Image::ConvertPixelType(out, rgb, PixelRGB, 1);
    // (10 + 20 + 31) / 3 = 20. An RGB source has no alpha, so 255 is written.
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[1], 255);

    EXPECT_EQ(test::MessageOf([&] { Image::ConvertPixelType(out, rgb, PixelL, 1); }),
              "Function ConvertPixelType is not implemented.");
}

TEST(ImageTest, LuminanceImageOfARectangle) {
    Image source(3, 2, PixelRGB);
    for (std::size_t i = 0; i < source.Pixels.size(); ++i) source.Pixels[i] = static_cast<std::uint8_t>(i * 10);
    RefCounterPtr<Image> grey;
    Image::CreateLuminanceImage(source, RectI(1, 0, 3, 2), grey);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->PixelType, PixelLA);
    EXPECT_EQ(grey->Width, 2);
    EXPECT_EQ(grey->Height, 2);
    // Pixel (1, 0) is 30, 40, 50; pixel (2, 1) is 150, 160, 170.
    EXPECT_EQ(grey->GetPixelPtr(0, 0)[0], 40);
    EXPECT_EQ(grey->GetPixelPtr(1, 1)[0], 160);
    EXPECT_EQ(grey->GetPixelPtr(1, 1)[1], 255);

    // A failed conversion leaves the new, partly filled image in the reference.
    Image luminance(2, 2, PixelL);
    RefCounterPtr<Image> kept;
    // A PixelL source makes ConvertPixelType throw, as in the test above.
    EXPECT_THROW(Image::CreateLuminanceImage(luminance, RectI(0, 0, 2, 2), kept), Exception);
    EXPECT_TRUE(kept);
}

TEST(ImageTest, FillRandomTakesTheLowByteOfRand) {
    Image image(32, 32, PixelRGBA);
    // Reseeding with 1 replays the same rand sequence, so each of the first 16 bytes must be the
    // low byte of the matching call.
    std::srand(1);
    Image::FillRandom(image);
    std::srand(1);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(image.Pixels[i], static_cast<std::uint8_t>(std::rand() & 0xFF));
}

} // namespace
} // namespace vux
