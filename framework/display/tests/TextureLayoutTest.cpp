// Texture pages and frames: page sizes, trimming, strips and their limits.

#include "display/render/TextureLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/MessageOf.h"
#include "display/render/TextureOptions.h"

namespace vux {
namespace {

// NonPowerOfTwo is stored as 1 or 0. By default there are no texture options and the maximum
// texture size is 1024.
LayoutOptions Options(bool nonPowerOfTwo, std::int32_t options = TextureOptionsNone, int maxTextureSize = 1024) {
    LayoutOptions layout;
    layout.MaxTextureSize = maxTextureSize;
    layout.NonPowerOfTwo = nonPowerOfTwo ? 1 : 0;
    layout.Options = options;
    return layout;
}

// An RGBA image, opaque inside `opaque`, transparent elsewhere.
RefCounterPtr<Image> MakeImage(int width, int height, const RectI& opaque) {
    // Inside `opaque`, channels 0 and 1 take the low byte of x and y, so a copied pixel shows
    // where it came from (frame i's pixel at column 5 reads 100 × i + 5). Alpha there is 255.
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    for (int y = opaque.top; y < opaque.bottom; ++y)
        for (int x = opaque.left; x < opaque.right; ++x) {
            std::uint8_t* pixel = image->GetPixelPtr(x, y);
            pixel[0] = static_cast<std::uint8_t>(x);
            pixel[1] = static_cast<std::uint8_t>(y);
            pixel[3] = 255;
        }
    return image;
}

// The origin is always kept. Power-of-two pages round each side up (33 × 17 to 64 × 32, 1024 × 513
// to 1024 × 1024, with 2 as the smallest side). Non-power-of-two pages round to even (34 × 18), or
// to multiples of 4 when compressed (36 × 20). Compression without non-power-of-two gives 4 × 4
// for a 1 × 2 content.
TEST(TextureLayoutTest, PageSizeTable) {
    struct Case {
        bool nonPowerOfTwo;
        std::int32_t options;
        RectI content;
        RectI page;
    };
    const Case cases[] = {
        {false, TextureOptionsNone, RectI(0, 0, 33, 17), RectI(0, 0, 64, 32)},
        {true, TextureOptionsNone, RectI(0, 0, 33, 17), RectI(0, 0, 34, 18)},
        {true, UseCompression, RectI(0, 0, 33, 17), RectI(0, 0, 36, 20)},
        {false, UseCompression, RectI(0, 0, 33, 17), RectI(0, 0, 64, 32)},
        {false, TextureOptionsNone, RectI(5, 7, 6, 8), RectI(5, 7, 7, 9)},
        {false, UseCompression, RectI(0, 0, 1, 2), RectI(0, 0, 4, 4)},
        {true, TextureOptionsNone, RectI(10, 20, 110, 120), RectI(10, 20, 110, 120)},
        {false, TextureOptionsNone, RectI(0, 0, 1024, 513), RectI(0, 0, 1024, 1024)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageSize(c.content, Options(c.nonPowerOfTwo, c.options)), c.page)
            << c.content.Width() << "x" << c.content.Height() << " npot " << c.nonPowerOfTwo << " options "
            << c.options;
}

// 300 / 3 gives 100 × 100 frames on 128 × 128 pages. Pixels beyond column or row 100 of each
// copied page have alpha 0.
TEST(TextureLayoutTest, StripOfThreeOpaqueFramesGetsThreePowerOfTwoPages) {
    auto image = MakeImage(300, 100, RectI(0, 0, 300, 100));
    TextureLayout layout;
    LayoutFramePages(Options(false), image, 3, layout);
    ASSERT_EQ(layout.Pages.size(), 3u);
    ASSERT_EQ(layout.Frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TextureFrame& frame = layout.Frames[static_cast<std::size_t>(i)];
        const TexturePage& page = layout.Pages[static_cast<std::size_t>(frame.PageIndex)];
        EXPECT_EQ(frame.PageIndex, i);
        EXPECT_EQ(frame.SourceRect, RectI(0, 0, 100, 100));
        EXPECT_EQ(frame.FrameRect, RectI(0, 0, 100, 100));
        // 128 rows do not fit the 100-row source: each page has its own pixels.
        EXPECT_EQ(page.PageRect, RectI(0, 0, 128, 128));
        ASSERT_TRUE(page.PageImage);
        EXPECT_NE(page.PageImage.Get(), image.Get());
        EXPECT_EQ(page.PageImage->GetPixelPtr(5, 6)[0], 100 * i + 5);
        EXPECT_EQ(page.PageImage->GetPixelPtr(5, 6)[1], 6);
        EXPECT_EQ(page.PageImage->GetPixelPtr(100, 6)[3], 0);
        EXPECT_EQ(page.PageImage->GetPixelPtr(5, 100)[3], 0);
    }
}

TEST(TextureLayoutTest, LeftoverColumnsMakeOneNarrowerFrame) {
    auto image = MakeImage(10, 4, RectI(0, 0, 10, 4));
    TextureLayout layout;
    // 10 columns over 3 frames gives 3 each. The 1 leftover column becomes a fourth frame, whose
    // non-power-of-two page rounds up to 2 × 4. LeaveBlankAreas stops trimming, so the widths stay
    // whole.
    LayoutFramePages(Options(true, LeaveBlankAreas), image, 3, layout);
    std::vector<int> widths;
    for (const TextureFrame& frame : layout.Frames) widths.push_back(frame.SourceRect.Width());
    EXPECT_EQ(widths, (std::vector<int>{3, 3, 3, 1}));
    EXPECT_EQ(layout.Pages.back().PageRect, RectI(0, 0, 2, 4));
}

TEST(TextureLayoutTest, FramesAreTrimmedAndKeepTheirFullRectangle) {
    auto image = MakeImage(20, 10, RectI(3, 2, 7, 5));
    TextureLayout layout;
    LayoutFramePages(Options(false), image, 2, layout);
    ASSERT_EQ(layout.Frames.size(), 2u);
    // Frame 0 is cut to its opaque 4 × 3 block at (3, 2). FrameRect is its full 10 × 10 frame
    // measured from that trimmed corner: (-3, -2) to (10 - 3, 10 - 2).
    EXPECT_EQ(layout.Frames[0].SourceRect, RectI(0, 0, 4, 3));
    EXPECT_EQ(layout.Frames[0].FrameRect, RectI(-3, -2, 7, 8));
    // Its 4 × 4 page fits inside the source: a window of the image itself.
    EXPECT_EQ(layout.Pages[0].PageRect, RectI(3, 2, 7, 6));
    EXPECT_EQ(layout.Pages[0].PageImage.Get(), image.Get());
    // The second frame is fully transparent: one pixel at its top-left is kept.
    EXPECT_EQ(layout.Frames[1].SourceRect, RectI(0, 0, 1, 1));
    EXPECT_EQ(layout.Frames[1].FrameRect, RectI(0, 0, 10, 10));
    // The kept pixel sits at (10, 0) and is rounded up to a 2 × 2 power-of-two page there.
    EXPECT_EQ(layout.Pages[1].PageRect, RectI(10, 0, 12, 2));

    // The same layout object is reused, and the second call replaces its contents. With
    // LeaveBlankAreas, frame 0 stays whole.
    LayoutFramePages(Options(false, LeaveBlankAreas), image, 2, layout);
    EXPECT_EQ(layout.Frames[0].SourceRect, RectI(0, 0, 10, 10));
    EXPECT_EQ(layout.Frames[0].FrameRect, RectI(0, 0, 10, 10));
}

TEST(TextureLayoutTest, AFrameAtTheRightEdgeIsCopiedIntoAZeroedPage) {
    auto image = MakeImage(100, 40, RectI(0, 0, 100, 40));
    TextureLayout layout;
    // A 32-wide page from x = 70 would end at 102, past the 100-column image. So the 30 × 20 frame
    // is copied into a new 32 × 32 RGBA page at the origin, with alpha 0 beyond column 30 and row
    // 20.
    LayoutFrame(Options(false), image, RectI(70, 0, 100, 20), layout);
    ASSERT_EQ(layout.Pages.size(), 1u);
    const TexturePage& page = layout.Pages[0];
    EXPECT_EQ(page.PageRect, RectI(0, 0, 32, 32));
    ASSERT_TRUE(page.PageImage);
    EXPECT_EQ(page.PageImage->Width, 32);
    EXPECT_EQ(page.PageImage->PixelType, PixelRGBA);
    EXPECT_EQ(page.PageImage->GetPixelPtr(0, 0)[0], 70);
    EXPECT_EQ(page.PageImage->GetPixelPtr(29, 19)[0], 99);
    EXPECT_EQ(page.PageImage->GetPixelPtr(30, 0)[3], 0);
    EXPECT_EQ(page.PageImage->GetPixelPtr(0, 20)[3], 0);
    EXPECT_EQ(layout.Frames[0].FrameRect, RectI(0, 0, 30, 20));

    // The same rectangle further left pads with the image's own pixels.
    LayoutFrame(Options(false), image, RectI(10, 0, 40, 20), layout);
    EXPECT_EQ(layout.Pages[0].PageImage.Get(), image.Get());
    EXPECT_EQ(layout.Pages[0].PageRect, RectI(10, 0, 42, 32));
}

// The reported frame size is image width / frame count × height: 2100 / 2 = 1050 is over 1024, and
// 2 / 3 = 0. A zero or negative frame count reports width 0, and 600 is refused only because the
// maximum is 512.
TEST(TextureLayoutTest, StripsThatCannotFitAreRefused) {
    struct Case {
        const char* name;
        int width, height, frames, maxTextureSize;
        std::string message;
    };
    const std::string prefix = "Sprite cannot be loaded to the texture memory. ";
    const Case cases[] = {
        {"1025 rows", 64, 1025, 1, 1024, prefix + "Frame Size: 64x1025, Frame Count: 1, Max Texture Size: 1024."},
        {"frame wider than the device", 2100, 10, 2, 1024,
         prefix + "Frame Size: 1050x10, Frame Count: 2, Max Texture Size: 1024."},
        {"smaller device", 600, 10, 1, 512, prefix + "Frame Size: 600x10, Frame Count: 1, Max Texture Size: 512."},
        {"more frames than columns", 2, 10, 3, 1024,
         prefix + "Frame Size: 0x10, Frame Count: 3, Max Texture Size: 1024."},
        {"frame count 0", 64, 10, 0, 1024, prefix + "Frame Size: 0x10, Frame Count: 0, Max Texture Size: 1024."},
        {"negative frame count", 64, 10, -2, 1024,
         prefix + "Frame Size: 0x10, Frame Count: -2, Max Texture Size: 1024."},
        {"empty image", 0, 0, 1, 1024, prefix + "Frame Size: 0x0, Frame Count: 1, Max Texture Size: 1024."},
    };
    for (const Case& c : cases) {
        auto image = MakeImage(c.width, c.height, RectI());
        TextureLayout layout;
        // MessageOf captures the message of the error the layout call raises, and the text must
        // match exactly, including the frame size that was computed.
        EXPECT_EQ(vux::test::MessageOf([&] {
                      LayoutFramePages(Options(false, TextureOptionsNone, c.maxTextureSize), image, c.frames, layout);
                  }),
                  c.message)
            << c.name;
    }
}

TEST(TextureLayoutTest, ARectangleOutsideTheImageIsRefused) {
    auto image = MakeImage(10, 10, RectI(0, 0, 10, 10));
    TextureLayout layout;
    // The four rectangles are: past the right edge, a negative left, zero width, and bottom above
    // top. All get the same message.
    for (const RectI& rect : {RectI(5, 5, 11, 10), RectI(-1, 0, 5, 5), RectI(3, 3, 3, 8), RectI(0, 8, 4, 2)})
        EXPECT_EQ(vux::test::MessageOf([&] { LayoutFrame(Options(false), image, rect, layout); }),
                  "Invalid argument. Function LayoutFrame.");
}

TEST(TextureLayoutTest, EmptyTexturesRoundToPowersOfTwoOnly) {
    TextureLayout layout;
    // Empty layouts have no page image. Their page still rounds to a power of two (640 × 480 to
    // 1024 × 512, compression or not), while the frame keeps the requested size.
    LayoutEmpty(Options(false, UseCompression), 640, 480, layout);
    ASSERT_EQ(layout.Pages.size(), 1u);
    EXPECT_FALSE(layout.Pages[0].PageImage);
    EXPECT_EQ(layout.Pages[0].PageRect, RectI(0, 0, 1024, 512));
    ASSERT_EQ(layout.Frames.size(), 1u);
    EXPECT_EQ(layout.Frames[0].SourceRect, RectI(0, 0, 640, 480));
    EXPECT_EQ(layout.Frames[0].FrameRect, RectI(0, 0, 640, 480));

    // In non-power-of-two mode an empty page keeps an odd width as is (641), unlike PageSize's
    // rounding to even.
    LayoutEmpty(Options(true), 641, 480, layout);
    EXPECT_EQ(layout.Pages[0].PageRect, RectI(0, 0, 641, 480));
    // No maximum applies to empty textures.
    LayoutEmpty(Options(false, TextureOptionsNone, 512), 2000, 16, layout);
    EXPECT_EQ(layout.Pages[0].PageRect, RectI(0, 0, 2048, 16));
}

TEST(TextureLayoutTest, ReleasingPageImagesKeepsTheRectangles) {
    auto image = MakeImage(40, 10, RectI(0, 0, 40, 10));
    TextureLayout layout;
    LayoutFramePages(Options(false), image, 2, layout);
    const RectI first = layout.Pages[0].PageRect;
    // Releasing drops every page image but keeps the rectangles. The source's reference count of 1
    // shows that the layout holds no reference to it afterwards.
    ReleasePageImages(layout);
    for (const TexturePage& page : layout.Pages) EXPECT_FALSE(page.PageImage);
    EXPECT_EQ(layout.Pages[0].PageRect, first);
    EXPECT_EQ(image->GetRefCount(), 1);
}

} // namespace
} // namespace vux
