// OpenGL textures and render targets: round trips per pixel type, memory, failing pages, priorities, targets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/testing/MessageOf.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/RenderTarget.h"
#include "display/render/Texture.h"
#include "display/render/TextureOptions.h"
#include "display/render/opengl/GLTexture.h"
#include "display/testing/GLTestSupport.h"

namespace vux {
namespace {

using impl::GLTexture;
using test::GLRendererFixture;
using test::MessageOf;
using test::PixelAt;

using GLTextureTest = GLRendererFixture;

// An image whose every byte differs from its neighbours'; alpha well above
// the trimming threshold.
RefCounterPtr<Image> PatternImage(int width, int height, ImagePixelType type) {
    RefCounterPtr<Image> image = new Image(width, height, type);
    // Each byte is i*37 + 11 modulo 256, so neighbouring bytes always differ by 37.
    for (std::size_t i = 0; i < image->Pixels.size(); ++i) image->Pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image->GetPixelPtr(x, y);
            // For the types with alpha, the alpha byte is overwritten to lie between 64 and 255;
            // at (1, 0) it is 64 + 13 = 77.
            if (type == PixelRGBA) p[3] = static_cast<std::uint8_t>(64 + (x * 13 + y * 7) % 192);
            if (type == PixelLA) p[1] = static_cast<std::uint8_t>(64 + (x * 13 + y * 7) % 192);
        }
    }
    return image;
}

GLenum BindingOf(GLenum target) {
    // Maps a texture target to the glGet query that reports the name bound to it; every target
    // other than the rectangle one is treated as 2D.
    return target == GL_TEXTURE_RECTANGLE_ARB ? GL_TEXTURE_BINDING_RECTANGLE_ARB : GL_TEXTURE_BINDING_2D;
}

// What reading back gives: the ignored parts come back filled.
RefCounterPtr<Image> Expected(const Image& source) {
    RefCounterPtr<Image> expected = new Image(source);
    for (int y = 0; y < source.Height; ++y) {
        for (int x = 0; x < source.Width; ++x) {
            std::uint8_t* p = expected->GetPixelPtr(x, y);
            // PixelRGBX reads back with an opaque fourth byte, and PixelX1R5G5B5 with the top bit
            // of the second byte set.
            if (source.PixelType == PixelRGBX) p[3] = 255;
            if (source.PixelType == PixelX1R5G5B5) p[1] |= 0x80;
        }
    }
    return expected;
}

// A driver may keep 5 bits of green where 6 were given: its lowest bit then
// comes back as a copy of the highest.
void DropGreenLowBit(Image& image) {
    if (image.PixelType != PixelR5G6B5) return;
    // The mask 0xDF clears bit 5 of each pixel's first byte; applying it to both the expected
    // image and the read-back one removes that bit from the comparison.
    for (std::size_t i = 0; i + 1 < image.Pixels.size(); i += 2) image.Pixels[i] &= 0xDF;
}

TEST_F(GLTextureTest, PixelTypesSurviveUploadAndReadBack) {
    const ImagePixelType types[] = {PixelRGBA, PixelRGBX, PixelRGB, PixelR5G6B5, PixelX1R5G5B5, PixelLA, PixelL};
    for (const ImagePixelType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        const RefCounterPtr<Image> image = PatternImage(16, 8, type);
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, image, 1, texture);
        // stored starts as PixelL, so for every type except PixelL, a GetPixelType that writes
        // nothing fails the comparison below.
        ImagePixelType stored = PixelL;
        ASSERT_TRUE(texture->GetPixelType(stored));
        EXPECT_EQ(stored, type);
        RefCounterPtr<Image> back;
        // An empty rect reads the whole frame, as the size checks that follow show.
        ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
        ASSERT_EQ(back->Width, 16);
        ASSERT_EQ(back->Height, 8);
        EXPECT_EQ(back->PixelType, type);
        RefCounterPtr<Image> expected = Expected(*image);
        DropGreenLowBit(*expected);
        DropGreenLowBit(*back);
        EXPECT_EQ(back->Pixels, expected->Pixels);
    }
}

TEST_F(GLTextureTest, PixelTypesWithoutAMatchingUploadAreRefused) {
    // PixelUndefined maps to RGBA uploads, but its images hold 2 bytes a pixel.
    RefCounterPtr<Texture> texture;
    // The message gives the refused type as a number; no texture is left behind and no memory is
    // counted.
    EXPECT_EQ(MessageOf([&] {
                  m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, PatternImage(16, 8, PixelUndefined), 1,
                                                                texture);
              }),
              "Failed to create OpenGL texture, pixel type 2 cannot be uploaded.");
    EXPECT_FALSE(texture);
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0);
}

TEST_F(GLTextureTest, PagesAreWindowsOfTheImage) {
    const RefCounterPtr<Image> image = PatternImage(40, 20, PixelRGBA);
    RefCounterPtr<Texture> texture;
    // The rect from (5, 3) to (13, 7) becomes an 8x4 texture, so each row compares 8 pixels of 4
    // bytes against the matching row of the source.
    m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(5, 3, 13, 7), texture);
    RefCounterPtr<Image> back;
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    ASSERT_EQ(back->Width, 8);
    ASSERT_EQ(back->Height, 4);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(0, std::memcmp(back->GetPixelPtr(0, y), image->GetPixelPtr(5, 3 + y), 8 * 4)) << "row " << y;

    // A part of the frame, relative to its content.
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI(2, 1, 6, 3)));
    ASSERT_EQ(back->Width, 4);
    ASSERT_EQ(back->Height, 2);
    EXPECT_EQ(0, std::memcmp(back->GetPixelPtr(0, 1), image->GetPixelPtr(7, 5), 4 * 4));
}

TEST_F(GLTextureTest, StripFramesGetAPageEach) {
    const Color colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    RefCounterPtr<Image> strip = new Image(48, 16, PixelRGBA);
    // The 48-pixel strip holds three 16x16 frames, one solid colour each, side by side.
    for (int frame = 0; frame < 3; ++frame)
        Image::CopyRect(RectI(0, 0, 16, 16), *strip, *test::SolidImage(16, 16, colors[frame]), frame * 16, 0);
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, strip, 3, texture);
    ASSERT_EQ(texture->GetFrameCount(), 3);
    auto* gl = dynamic_cast<GLTexture*>(texture.Get());
    ASSERT_NE(gl, nullptr);
    // Each frame gets its own texture name, and the centre pixel of each page must hold that
    // frame's colour.
    EXPECT_EQ(gl->GetTextureNames().size(), 3u);
    for (int frame = 0; frame < 3; ++frame) {
        RefCounterPtr<Image> back;
        ASSERT_TRUE(texture->ReadFrameImage(frame, back, RectI()));
        const std::uint8_t* p = back->GetPixelPtr(8, 8);
        EXPECT_EQ(Color(p[0], p[1], p[2], p[3]), colors[frame]) << "frame " << frame;
    }
}

TEST_F(GLTextureTest, MemoryIsCountedFromWhatTheDriverStored) {
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, PatternImage(64, 32, PixelRGBA), 1, texture);
    TextureMemoryInfo info;
    texture->GetMemoryInfo(info);
    // 64 * 32 texels at 4 bytes each make 8192 bytes.
    EXPECT_EQ(info.Bytes, 8192);
    EXPECT_EQ(info.BytesPerTexel, 4);
    EXPECT_EQ(info.Compressed, 0);
    EXPECT_EQ(info.SourceBytesPerPixel, 4);
    ASSERT_EQ(info.PageSizes.size(), 1u);
    EXPECT_EQ(info.PageSizes[0], std::make_pair(64, 32));
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 8192);

    RefCounterPtr<Texture> luminance;
    m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, PatternImage(64, 32, PixelL), 1, luminance);
    luminance->GetMemoryInfo(info);
    EXPECT_EQ(info.Bytes, 64 * 32);
    EXPECT_EQ(info.BytesPerTexel, 1);

    texture = nullptr;
    luminance = nullptr;
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0);
    // The peak remembers 8192 + 2048, when both textures were alive at once, even after the
    // current usage has dropped back to 0.
    EXPECT_EQ(m_renderer->GetPeakTextureMemoryUsage(), 8192 + 64 * 32);
}

TEST_F(GLTextureTest, CompressedUploadsReportTheirOwnSize) {
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTexture(UseCompression | LeaveBlankAreas, PatternImage(64, 32, PixelRGBA), 1,
                                                  texture);
    TextureMemoryInfo info;
    texture->GetMemoryInfo(info);
    // Either outcome is accepted; in both cases the renderer's usage must equal the size the
    // texture reports.
    if (info.Compressed) {
        EXPECT_EQ(info.BytesPerTexel, 0);
        EXPECT_GT(info.Bytes, 0);
        EXPECT_LT(info.Bytes, 8192);
    } else {
        // Reduced to 16 bits per texel where compression does not work.
        EXPECT_EQ(info.BytesPerTexel * 64 * 32, info.Bytes);
    }
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), info.Bytes);
}

TEST_F(GLTextureTest, AFailingPageDeletesTheEarlierOnesAndCountsNothing) {
    GLuint firstName = 0;
    GLuint failedName = 0;
    impl::GLDriverHooks hooks;
    // The hook runs for each page upload with the page index: page 0 records the name bound while
    // it uploads, and page 1 records its own name and reports GL_OUT_OF_MEMORY.
    hooks.PageUploadError = [&](int page) -> GLenum {
        GLint bound = 0;
        glGetIntegerv(BindingOf(m_renderer->GetTargetInfo(false).Target), &bound);
        if (page == 0) firstName = static_cast<GLuint>(bound);
        if (page != 1) return GL_NO_ERROR;
        failedName = static_cast<GLuint>(bound);
        return GL_OUT_OF_MEMORY;
    };
    // The renderer is reopened with the hooks before the texture is created, so the hooks see the
    // uploads.
    OpenRenderer(hooks);

    RefCounterPtr<Texture> texture;
    EXPECT_EQ(MessageOf([&] {
                  m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, PatternImage(48, 16, PixelRGBA), 3,
                                                                texture);
              }),
              "Failed to create OpenGL texture, error: 1285.");
    EXPECT_FALSE(texture);
    ASSERT_NE(firstName, 0u);
    ASSERT_NE(failedName, 0u);
    // The renderer's context is made current again before the names are queried with glIsTexture.
    m_renderer->MakeCurrent();
    EXPECT_EQ(glIsTexture(firstName), GL_FALSE);
    EXPECT_EQ(glIsTexture(failedName), GL_FALSE);
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0);
    // A peak of 0 shows that the page uploaded before the failure was never counted, not even for
    // a moment.
    EXPECT_EQ(m_renderer->GetPeakTextureMemoryUsage(), 0);
}

TEST_F(GLTextureTest, PrioritiesBecomeResidencies) {
    const RefCounterPtr<Image> strip = PatternImage(32, 16, PixelRGBA);
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, strip, 2, texture);
    auto* gl = dynamic_cast<GLTexture*>(texture.Get());
    ASSERT_NE(gl, nullptr);
    // A new texture has no priority set and reports 0.
    EXPECT_TRUE(gl->IsPriorityUnset());
    EXPECT_EQ(texture->GetPriority(), 0);

    struct Case {
        int Requested;
        int Stored;
        float Residency;
    };
    // Priorities are clamped to the 16-bit signed range and become residencies of (priority +
    // 32768) / 65535: 32767 gives 1, -32768 gives 0, 0 gives 32768/65535, and 50000 is stored as
    // 32767.
    const Case cases[] = {{32767, 32767, 1.0f}, {-32768, -32768, 0.0f}, {50000, 32767, 1.0f}, {0, 0, 32768.0f / 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Requested);
        texture->SetPriority(c.Requested, false);
        EXPECT_FALSE(gl->IsPriorityUnset());
        EXPECT_EQ(texture->GetPriority(), c.Stored);
        const GLenum target = gl->GetTargetInfo().Target;
        // Both pages of the two-frame strip must carry the same residency.
        for (const GLuint name : gl->GetTextureNames()) {
            glBindTexture(target, name);
            GLfloat residency = -1.0f;
            glGetTexParameterfv(target, GL_TEXTURE_PRIORITY, &residency);
            EXPECT_NEAR(residency, c.Residency, 1e-6f);
        }
    }
}

TEST_F(GLTextureTest, UpdateTakesOnlyAnImageOfTheFrame) {
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, test::SolidImage(16, 8, {0, 0, 0, 255}), 1, texture);
    // An update is refused when its pixel type, its size or its frame index differs from the
    // texture's, and a refused update leaves the black content as it was.
    EXPECT_FALSE(texture->UpdateFrameImage(0, *PatternImage(16, 8, PixelRGB)));
    EXPECT_FALSE(texture->UpdateFrameImage(0, *PatternImage(8, 8, PixelRGBA)));
    EXPECT_FALSE(texture->UpdateFrameImage(1, *PatternImage(16, 8, PixelRGBA)));
    RefCounterPtr<Image> back;
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    // The pixels are packed red first and alpha last, so 0x000000FF is opaque black and 0xFF0000FF
    // is opaque red.
    EXPECT_EQ(PixelAt(*back, 3, 3), 0x000000FFu);

    const RefCounterPtr<Image> update = PatternImage(16, 8, PixelRGBA);
    EXPECT_TRUE(texture->UpdateFrameImage(0, *update));
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    EXPECT_EQ(back->Pixels, update->Pixels);
}

TEST_F(GLTextureTest, TextureTargetHoldsThePictureRightWayUp) {
    RefCounterPtr<TextureRenderTarget> target;
    m_renderer->GetGraphicFactory().CreateTextureRenderTarget(100, 60, target);
    int width = 0;
    int height = 0;
    target->GetSize(width, height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 60);
    EXPECT_TRUE(target->IsContentValid());
    EXPECT_EQ(target->GetPixelType(), PixelRGBX);
    EXPECT_EQ(target->GetTexelOffset(), 0.5f);

    m_renderer->SetRenderTarget(target.Get());
    // The projection maps world units one-to-one onto the 100x60 target, so the quad below lands
    // on exact pixels.
    RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0.0f, 0.0f, 100.0f, 60.0f));
    RefCounterPtr<WorldProjection> previous = m_renderer->SetWorldProjection(projection.Get());
    m_renderer->BeginFrame();
    m_renderer->Clear({0, 255, 0, 255});
    // A red block in the target's top-left quarter.
    RefCounterPtr<PrimitiveRenderer> primitives;
    // Vertices carry only a position of three floats, 12 bytes, so the quad takes its colour from
    // the render state.
    m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, primitives);
    const float corners[4][3] = {{0, 0, 0}, {50, 0, 0}, {50, 30, 0}, {0, 30, 0}};
    std::memcpy(primitives->LockVertices(0, 4, false), corners, sizeof corners);
    primitives->UnlockVertices();
    RenderState state;
    state.Color = {255, 0, 0, 255};
    primitives->DrawQuads(0, 4, state);
    m_renderer->EndDrawing();
    const std::int32_t frame = m_renderer->FrameNumber;
    m_renderer->Present();
    // Presenting a texture target leaves FrameNumber where it was.
    EXPECT_EQ(m_renderer->FrameNumber, frame) << "a texture target's present is not a frame";

    RefCounterPtr<Image> back;
    ASSERT_TRUE(target->GetTexture()->ReadFrameImage(0, back, RectI()));
    ASSERT_EQ(back->Width, 100);
    ASSERT_EQ(back->Height, 60);
    // Red at row 10 and green at row 30 show that the top of the image is the top of the target;
    // (49, 29) is still inside the quad, while column 50 and row 30 are already outside it.
    EXPECT_EQ(PixelAt(*back, 10, 10), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*back, 49, 29), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*back, 50, 10), 0x00FF00FFu);
    EXPECT_EQ(PixelAt(*back, 10, 30), 0x00FF00FFu);
    EXPECT_EQ(PixelAt(*back, 90, 50), 0x00FF00FFu);

    // The window target and the earlier projection are put back so that the fixture sees the
    // renderer as it was.
    m_renderer->SetRenderTarget(nullptr);
    m_renderer->SetWorldProjection(previous.Get());
}

} // namespace
} // namespace vux
