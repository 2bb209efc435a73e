// Textures and texture targets of the Direct3D 8 back end: page sizes, formats, round trips, updates,
// priorities, and the caller's image left as it was.
#include <gtest/gtest.h>

#include "DXTestSupport.h"
#include "core/Exception.h"
#include "core/testing/LogRecorder.h"
#include "display/render/TextureOptions.h"
#include "display/render/d3d8/DXRenderTargets.h"
#include "display/render/d3d8/DXTexture.h"

namespace vux::test {
namespace {

using DXTextureTest = DXRendererFixture;

// Every byte is set to i * 37 + 11 truncated to 8 bits, so neighbouring bytes differ (bytes 0, 1,
// 2 are 11, 48, 85). A swapped channel or a shifted row or column then shows up in a byte
// comparison. The name "pattern" is what the error messages in CreationErrorsNameTheTexture are
// expected to carry.
RefCounterPtr<Image> PatternImage(int width, int height, ImagePixelType type) {
    RefCounterPtr<Image> image = new Image(width, height, type);
    image->Name = L"pattern";
    for (std::size_t i = 0; i < image->Pixels.size(); ++i) image->Pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return image;
}

// A reference dynamic_cast throws std::bad_cast when the texture is not a DXTexture, so the test
// fails instead of reading through a wrong type.
impl::DXTexture& Dx(const RefCounterPtr<Texture>& texture) { return dynamic_cast<impl::DXTexture&>(*texture); }

// Reads the device format of the top level of the first page, which is the format chosen when the
// texture was created.
D3DFORMAT PageFormat(const RefCounterPtr<Texture>& texture) {
    D3DSURFACE_DESC desc;
    Dx(texture).GetPageTexture(0)->GetLevelDesc(0, &desc);
    return desc.Format;
}

// Each image pixel type must map to exactly one device format and come back byte for byte from
// ReadFrameImage.
TEST_F(DXTextureTest, EveryPixelTypeRoundTrips) {
    MakeRenderer();
    struct Case {
        ImagePixelType type;
        D3DFORMAT format;
    };
    const Case cases[] = {{PixelRGBA, D3DFMT_A8R8G8B8},    {PixelRGB, D3DFMT_R8G8B8}, {PixelR5G6B5, D3DFMT_R5G6B5},
                          {PixelLA, D3DFMT_A8L8},          {PixelL, D3DFMT_L8},       {PixelRGBX, D3DFMT_X8R8G8B8},
                          {PixelX1R5G5B5, D3DFMT_X1R5G5B5}};
    for (const Case& c : cases) {
        RefCounterPtr<Image> image = PatternImage(6, 4, c.type);
        // X8R8G8B8 keeps no fourth byte and it reads back as 255 (see the strip test), so the
        // pattern's value there is replaced to let the whole-buffer comparison below hold.
        if (c.type == PixelRGBX) {
            for (std::size_t i = 3; i < image->Pixels.size(); i += 4) image->Pixels[i] = 255; // the ignored byte
        }
        // Sets the unused top bit of each little-endian 16-bit pixel, the high byte's bit 7, so
        // the source matches what the X1R5G5B5 page gives back.
        if (c.type == PixelX1R5G5B5) {
            for (std::size_t i = 1; i < image->Pixels.size(); i += 2) image->Pixels[i] |= 0x80;
        }
        // The snapshot serves twice: it proves creation leaves the caller's image untouched and it
        // is the expected read-back.
        const std::vector<std::uint8_t> before = image->Pixels;
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(0, 0, 6, 4), texture);
        EXPECT_EQ(image->Pixels, before) << "the caller's image changed, type " << c.type;
        EXPECT_EQ(PageFormat(texture), c.format);
        ImagePixelType type;
        ASSERT_TRUE(texture->GetPixelType(type));
        EXPECT_EQ(type, c.type);
        RefCounterPtr<Image> back;
        // An empty RectI asks for the whole frame.
        ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
        EXPECT_EQ(back->PixelType, c.type);
        EXPECT_EQ(back->Pixels, before) << "type " << c.type;
        // A sub-rectangle, relative to the content, clipped to it.
        ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI(4, 2, 10, 10)));
        // Starting at (4, 2) in 6×4 content leaves 2 columns and 2 rows, whatever the far corner
        // asks for.
        EXPECT_EQ(back->Width, 2);
        EXPECT_EQ(back->Height, 2);
        // Only the first row of the 2×2 result is compared: two pixels, matching source pixels (4,
        // 2) and (5, 2).
        EXPECT_EQ(std::vector<std::uint8_t>(back->GetPixelPtr(0, 0),
                                            back->GetPixelPtr(0, 0) + 2 * Image::BytesPerPixel(c.type)),
                  std::vector<std::uint8_t>(image->GetPixelPtr(4, 2),
                                            image->GetPixelPtr(4, 2) + 2 * Image::BytesPerPixel(c.type)));
    }
}

TEST_F(DXTextureTest, PageSizesFollowThePowerOfTwoRules) {
    struct Case {
        DWORD caps;
        const char* adapter;
        int width, height;
    };
    // A 33×17 frame gets power-of-two pages of 64×32 with the POW2 cap, and also with no caps at
    // all when the adapter description is the second one. Conditional non-power-of-two support, or
    // no cap on the software adapter, gives 34×18 pages.
    const Case cases[] = {
        {D3DPTEXTURECAPS_POW2, "Software adapter", 64, 32},
        {0, "VIA UniChrome", 64, 32},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, "Software adapter", 34, 18},
        {0, "Software adapter", 34, 18},
    };
    for (const Case& c : cases) {
        d3d8soft::Settings settings = DXTestSettings();
        settings.textureCaps = c.caps;
        settings.adapters[0].description = c.adapter;
        // The settings must be in place before MakeRenderer, which is when the device reads them.
        d3d8soft::CurrentSettings() = settings;
        MakeRenderer();
        // A 33×17 frame after trimming its transparent border.
        RefCounterPtr<Image> image = new Image(40, 20, PixelRGBA);
        // Opaque alpha covers x 2 to 34 and y 1 to 17 inclusive, which is 33 columns by 17 rows
        // inside the 40×20 image.
        for (int y = 1; y < 18; ++y) {
            for (int x = 2; x < 35; ++x) image->GetPixelPtr(x, y)[3] = 255;
        }
        RefCounterPtr<Texture> texture;
        // Flags 0, without LeaveBlankAreas, so the transparent border is trimmed away and the
        // frame size shrinks to the opaque area.
        m_renderer->GetGraphicFactory().CreateTexture(0, image, 1, texture);
        int w = 0;
        int h = 0;
        texture->GetFrameSize(w, h, 0);
        EXPECT_EQ(w, 33);
        EXPECT_EQ(h, 17);
        texture->GetPageSize(w, h, 0);
        EXPECT_EQ(w, c.width) << c.caps << " " << c.adapter;
        EXPECT_EQ(h, c.height);
        TextureMemoryInfo info;
        texture->GetMemoryInfo(info);
        // Four bytes a texel for A8R8G8B8: 64 × 32 × 4 = 8192 bytes, or 34 × 18 × 4 = 2448 bytes.
        // The renderer's running total must equal this one texture's figure.
        EXPECT_EQ(info.Bytes, c.width * c.height * 4);
        EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), info.Bytes);
        // Dropping the last reference must take the texture's bytes back out of the renderer's
        // total.
        texture = nullptr;
        EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0);
        // The renderer is released so the next case can install new settings and build a fresh
        // one.
        m_renderer = nullptr;
    }
}

TEST_F(DXTextureTest, CompressionAsksForBlockFormatsWhereTheDeviceOffersThem) {
    d3d8soft::Settings settings = DXTestSettings();
    settings.offersBlockFormats = true;
    d3d8soft::CurrentSettings() = settings;
    MakeRenderer();
    // Without block formats on the device the cases below would not hold, so the test stops here.
    ASSERT_TRUE(m_renderer->UsesBlockFormats());
    struct Case {
        ImagePixelType type;
        D3DFORMAT format;
    };
    // DXT2 is not on this device: the requirements check hands out DXT3.
    const Case cases[] = {{PixelRGB, D3DFMT_DXT1},
                          {PixelRGBA, D3DFMT_DXT3},
                          {PixelR5G6B5, D3DFMT_DXT3},
                          {PixelLA, D3DFMT_A4L4},
                          {PixelL, D3DFMT_L8}};
    for (const Case& c : cases) {
        RefCounterPtr<Image> image = PatternImage(8, 8, c.type);
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTextureFromRect(UseCompression | LeaveBlankAreas, image,
                                                              RectI(0, 0, 8, 8), texture);
        EXPECT_EQ(PageFormat(texture), c.format) << c.type;
        TextureMemoryInfo info;
        texture->GetMemoryInfo(info);
        // Block-compressed pages report Compressed 1 and BytesPerTexel 0. A4L4 and L8 are one byte
        // a texel and uncompressed.
        const bool blocks = c.format == D3DFMT_DXT1 || c.format == D3DFMT_DXT3;
        EXPECT_EQ(info.Compressed, blocks ? 1 : 0);
        EXPECT_EQ(info.BytesPerTexel, blocks ? 0 : 1);
    }
    // A compressed texture reads back decoded, as red-first pixels.
    RefCounterPtr<Image> flat = new Image(4, 4, PixelRGB);
    // Every third byte from 0 is the red channel of PixelRGB, so the whole 4×4 image is pure red
    // with green and blue 0.
    for (std::size_t i = 0; i < flat->Pixels.size(); i += 3) flat->Pixels[i] = 255;
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTextureFromRect(UseCompression | LeaveBlankAreas, flat, RectI(0, 0, 4, 4),
                                                          texture);
    RefCounterPtr<Image> back;
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    // The compressed page is decoded to RGBA even though the source was RGB, so red sits in byte
    // 0.
    EXPECT_EQ(back->PixelType, PixelRGBA);
    EXPECT_EQ(back->Pixels[0], 255);
    EXPECT_EQ(back->Pixels[1], 0);
    EXPECT_EQ(back->Pixels[2], 0);
}

// The software device as shipped offers no block formats: it would decode a compressed texture whole before drawing
// it, so compression would only cost time and detail. Such textures keep the image's pixels, in the page layout of
// a compressed texture.
TEST_F(DXTextureTest, CompressionKeepsThePixelsWhereTheDeviceOffersNoBlockFormats) {
    // Default settings: no block formats, so UseCompression must fall back to plain formats.
    MakeRenderer();
    ASSERT_FALSE(m_renderer->UsesBlockFormats());
    struct Case {
        ImagePixelType type;
        D3DFORMAT format;
    };
    const Case cases[] = {{PixelRGB, D3DFMT_R8G8B8},
                          {PixelRGBA, D3DFMT_A8R8G8B8},
                          {PixelR5G6B5, D3DFMT_R5G6B5},
                          {PixelLA, D3DFMT_A8L8},
                          {PixelL, D3DFMT_L8}};
    for (const Case& c : cases) {
        RefCounterPtr<Image> image = PatternImage(6, 5, c.type);
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTextureFromRect(UseCompression | LeaveBlankAreas, image,
                                                              RectI(0, 0, 6, 5), texture);
        EXPECT_EQ(PageFormat(texture), c.format) << c.type;
        int w = 0;
        int h = 0;
        // The 6×5 content is placed on an 8×8 page, while the frame read back below stays 6×5.
        texture->GetPageSize(w, h, 0);
        EXPECT_EQ(w, 8) << c.type;
        EXPECT_EQ(h, 8) << c.type;
        TextureMemoryInfo info;
        texture->GetMemoryInfo(info);
        EXPECT_EQ(info.Compressed, 0);
        RefCounterPtr<Image> back;
        ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
        EXPECT_EQ(back->PixelType, c.type);
        // Compared with the live image rather than a snapshot, so this also shows the image was
        // left unchanged.
        EXPECT_EQ(back->Pixels, image->Pixels) << c.type;
    }
}

TEST_F(DXTextureTest, CreationErrorsNameTheTexture) {
    d3d8soft::Settings settings = DXTestSettings();
    settings.textureCaps = D3DPTEXTURECAPS_POW2;
    // With POW2 pages and a 16-texel width limit, a 24-wide frame would need a 32-wide page.
    settings.maxTextureWidth = 16;
    d3d8soft::CurrentSettings() = settings;
    MakeRenderer();
    // A strip of two 24-wide frames: too wide for 16-texel pages.
    RefCounterPtr<Image> image = PatternImage(48, 4, PixelRGBA);
    RefCounterPtr<Texture> texture;
    // Two frames split the 48-wide strip into frames of 24 columns each.
    EXPECT_THROW(m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, image, 2, texture), Exception);

    // The device now fails every texture creation. The message must name the image and give the
    // HRESULT with its symbolic name.
    d3d8soft::CurrentSettings().failCreateTexture = true;
    image = PatternImage(8, 4, PixelRGBA);
    const std::vector<std::uint8_t> before = image->Pixels;
    try {
        m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(0, 0, 8, 4), texture);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(),
                  L"Failed to create DX8 texture: pattern. Error: 0x8876017C (D3DERR_OUTOFVIDEOMEMORY).");
    }
    // A failed creation must neither touch the caller's pixels nor leave bytes counted in the
    // renderer's total.
    EXPECT_EQ(image->Pixels, before);
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0);
}

TEST_F(DXTextureTest, StripFramesHoldTheirOwnColumnsAndRgbxPagesAreOpaque) {
    MakeRenderer();
    for (const ImagePixelType type : {PixelRGBA, PixelRGB, PixelRGBX}) {
        // Three frames of 4×2 side by side: each page starts at its frame's column of the strip.
        RefCounterPtr<Image> image = PatternImage(12, 2, type);
        const std::vector<std::uint8_t> before = image->Pixels;
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, image, 3, texture);
        EXPECT_EQ(image->Pixels, before) << "the caller's image changed, type " << type;
        ASSERT_EQ(texture->GetFrameCount(), 3);
        // For PixelRGBX, bpp is 4 and byte 3 of each pixel is the unused one checked against 255
        // below.
        const int bpp = Image::BytesPerPixel(type);
        for (int frame = 0; frame < 3; ++frame) {
            RefCounterPtr<Image> back;
            ASSERT_TRUE(texture->ReadFrameImage(frame, back, RectI()));
            ASSERT_EQ(back->Width, 4);
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 4 * bpp; ++x) {
                    // Frame f's byte x of row y comes from the strip pixel at column 4f on that
                    // row, offset by x bytes. Frame 2 row 1 byte 5, for example, is byte 5 from
                    // image pixel (8, 1).
                    std::uint8_t expected = image->GetPixelPtr(frame * 4, y)[x];
                    if (type == PixelRGBX && x % 4 == 3) expected = 255; // the device keeps no fourth byte
                    EXPECT_EQ(back->GetPixelPtr(0, y)[x], expected)
                        << "type " << type << ", frame " << frame << ", row " << y << ", byte " << x;
                }
            }
        }
    }
}

TEST_F(DXTextureTest, ALoadThatFailsLeavesTheCallersImageAlone) {
    MakeRenderer();
    // The undefined type claims two bytes a pixel but loads as four: the device refuses the load.
    RefCounterPtr<Image> image = PatternImage(4, 4, PixelUndefined);
    const std::vector<std::uint8_t> before = image->Pixels;
    RefCounterPtr<Texture> texture;
    try {
        m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(0, 0, 4, 4), texture);
        ADD_FAILURE();
    } catch (const Exception& e) {
        // Only the prefix is checked, with find, because the message may carry more text after the
        // image name.
        EXPECT_NE(e.GetMessage().find(L"Failed to load image into the DX8 texture: pattern."), std::wstring::npos);
    }
    // Even when the device refuses the load, the source buffer must come back unchanged.
    EXPECT_EQ(image->Pixels, before);
}

TEST_F(DXTextureTest, UpdateFrameImageChecksSizeAndFormat) {
    MakeRenderer();
    RefCounterPtr<Image> image = PatternImage(4, 2, PixelRGBA);
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(0, 0, 4, 2), texture);
    LogRecorder log;
    RefCounterPtr<Image> narrow = PatternImage(3, 2, PixelRGBA);
    // A 3×2 image does not fit the 4×2 frame: refused with a warning.
    EXPECT_FALSE(texture->UpdateFrameImage(0, *narrow));
    EXPECT_TRUE(log.Contains("(Warning) UpdateTextureImage(): size differ."));
    RefCounterPtr<Image> rgb = PatternImage(4, 2, PixelRGB);
    EXPECT_FALSE(texture->UpdateFrameImage(0, *rgb));
    // The logged numbers are D3DFORMAT values: A8R8G8B8 for the texture and R8G8B8 for the RGB
    // image.
    EXPECT_TRUE(log.Contains("UpdateTextureImage(): formats differ: texture format=21, new image format=20"));
    // A single-frame texture has no frame 1, so the update is refused.
    EXPECT_FALSE(texture->UpdateFrameImage(1, *image));
    RefCounterPtr<Image> back;
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    // None of the refused updates may have touched the frame's content.
    EXPECT_EQ(back->Pixels, image->Pixels);

    RefCounterPtr<Image> other = new Image(4, 2, PixelRGBA);
    // A uniform fill with a different first byte makes a partial or offset copy detectable.
    other->Pixels.assign(other->Pixels.size(), 0x5A);
    other->Pixels[0] = 1;
    const std::vector<std::uint8_t> before = other->Pixels;
    EXPECT_TRUE(texture->UpdateFrameImage(0, *other));
    EXPECT_EQ(other->Pixels, before);
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    EXPECT_EQ(back->Pixels, before);
}

TEST_F(DXTextureTest, PriorityGoesToTheDeviceAndPreloadsFromZero) {
    MakeRenderer();
    RefCounterPtr<Image> image = PatternImage(4, 4, PixelRGBA);
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(0, 0, 4, 4), texture);
    auto page = Dx(texture).GetPageTexture(0);
    // A texture that never had a priority set leaves its page at 32768, and the page has not been
    // preloaded yet.
    EXPECT_EQ(page->GetPriority(), 32768u);
    EXPECT_TRUE(Dx(texture).IsPriorityUnset());
    EXPECT_EQ(page->PreloadCount(), 0);
    // The page's device priority is 32768 plus the texture priority, so -5 gives 32763. A negative
    // priority does not preload the page.
    texture->SetPriority(-5, false);
    EXPECT_EQ(texture->GetPriority(), -5);
    EXPECT_EQ(page->GetPriority(), 32763u);
    EXPECT_EQ(page->PreloadCount(), 0);
    EXPECT_FALSE(Dx(texture).IsPriorityUnset());
    // Setting priority 0 preloads the page once.
    texture->SetPriority(0, false);
    EXPECT_EQ(page->PreloadCount(), 1);
    // 32768 + 40000 = 72768 does not fit in 16 bits, so the page's priority stops at 65535.
    texture->SetPriority(40000, false);
    EXPECT_EQ(page->GetPriority(), 65535u);
}

TEST_F(DXTextureTest, TextureTargetCopiesTheBackBufferAndFollowsItsFormat) {
    d3d8soft::CurrentSettings() = DXTestSettings(D3DFMT_X8R8G8B8);
    MakeRenderer(64, 48);
    RefCounterPtr<TextureRenderTarget> target;
    m_renderer->GetGraphicFactory().CreateTextureRenderTarget(20, 10, target);
    // The target's pixel type follows the back buffer, X8R8G8B8 here, and it has no valid content
    // until a present copies into it.
    EXPECT_EQ(target->GetPixelType(), PixelRGBX);
    EXPECT_FALSE(target->IsContentValid());
    EXPECT_EQ(target->GetTexelOffset(), 0.0f);
    int w = 0;
    int h = 0;
    target->GetSize(w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    // Target textures stay out of the renderer's texture memory total.
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0); // target textures are not counted

    m_renderer->SetRenderTarget(target.Get());
    m_renderer->BeginFrame();
    m_renderer->Clear(Color(10, 20, 30)); // the viewport is the target's area
    m_renderer->EndDrawing();
    // Pixel reads the back buffer as ARGB. (19, 9) is the target's last pixel and holds the clear
    // colour 10, 20, 30. (20, 9) lies outside the 20×10 viewport and stays black.
    EXPECT_EQ(Pixel(19, 9), 0xFF0A141Eu);
    EXPECT_EQ(Pixel(20, 9), 0xFF000000u);
    // The present copies the back buffer's target area into the target texture and marks its
    // content valid.
    m_renderer->Present();
    EXPECT_TRUE(target->IsContentValid());
    RefCounterPtr<Image> picture;
    ASSERT_TRUE(target->GetTexture()->ReadFrameImage(0, picture, RectI()));
    EXPECT_EQ(picture->Width, 20);
    EXPECT_EQ(picture->PixelType, PixelRGBX);
    // Read-back bytes come red first: 10, 20, 30.
    EXPECT_EQ(picture->Pixels[0], 10);
    EXPECT_EQ(picture->Pixels[1], 20);
    EXPECT_EQ(picture->Pixels[2], 30);

    // The display goes to 16 bits: the next present makes a 16-bit texture.
    d3d8soft::CurrentSettings().adapters[0].mode.Format = D3DFMT_R5G6B5;
    // The adapter's format is changed before the window mode, so the renderer sees a 16-bit
    // display when it rebuilds.
    m_window->SetMode(VideoMode{64, 48, 16}, false);
    m_renderer->Present();
    // The present after the mode change rebuilds the target in the new format and refills it, so
    // its content is valid again.
    EXPECT_EQ(target->GetPixelType(), PixelR5G6B5);
    EXPECT_TRUE(target->IsContentValid());
    EXPECT_EQ(PageFormat(target->GetTexture()), D3DFMT_R5G6B5);
    // Detaches the target so the renderer no longer draws into it when the test ends.
    m_renderer->SetRenderTarget(nullptr);
}

} // namespace
} // namespace vux::test
