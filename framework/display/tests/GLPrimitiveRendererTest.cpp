// The OpenGL primitive renderer: pixels of textured, coloured, mixed and turned quads, ranges, batched runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "display/render/PrimitiveBatcher.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/Texture.h"
#include "display/render/TextureOptions.h"
#include "display/render/opengl/GLPrimitiveRenderer.h"
#include "display/render/opengl/GLTexture.h"
#include "display/testing/GLTestSupport.h"
#include "display/testing/ImageFixtures.h"

namespace vux {
namespace {

using impl::GLDriverProbe;
using impl::GLPrimitiveRenderer;
using test::GLRendererFixture;
using test::SolidImage;

// Sprite vertices hold a position and one set of texture coordinates; the indexing below, where
// vertex 2's u is at float 2 * 5 + 3, shows this layout is three position floats and then u and v.
constexpr std::int32_t SpriteFormat = VertexPosition | VertexTexture0;
// Five 4-byte floats per vertex: x, y, z, u, v.
constexpr int SpriteStride = 20;

// The driver's texture target decided by the test: rectangles or 2D.
class TargetProbe : public GLDriverProbe {
public:
    explicit TargetProbe(bool rectangles) : m_rectangles(rectangles) {}
    // This reports only GL_ARB_texture_rectangle, and only in rectangle mode. Every other
    // extension is absent in both modes.
    bool HasExtension(const char* name) override {
        return m_rectangles && std::string(name) == "GL_ARB_texture_rectangle";
    }
    // Compression is said to work only for the rectangle target. Together with the extension
    // answer, this makes the renderer pick rectangles in one mode and GL_TEXTURE_2D in the other,
    // as the first test asserts.
    bool ProbeCompression(GLenum target, bool) override { return m_rectangles && target == GL_TEXTURE_RECTANGLE_ARB; }

private:
    bool m_rectangles;
};

// Reads the first four bytes at the pixel as r, g, b, a. The image is assumed to be 8-bit RGBA.
Color ColorAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.GetPixelPtr(x, y);
    return Color(p[0], p[1], p[2], p[3]);
}

// Channels within `tolerance`; alpha is not compared (the window has none).
::testing::AssertionResult Near(const Color& actual, const Color& expected, int tolerance = 2) {
    // The test fails on the single worst channel. For example, (200, 100, 50) against (200, 100,
    // 53) differs by 3 and fails at the default tolerance of 2.
    const int worst =
        std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") instead of (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

// Four quadrants: red, green / blue, white.
RefCounterPtr<Image> QuadrantImage(int side) {
    // The colour is chosen as (bottom half ? 2 : 0) + (right half ? 1 : 0). With side 16, pixel
    // (12, 3) gives index 1, which is green, and (3, 12) gives index 2, which is blue.
    const Color colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return test::PaintImage(side, side, [&colors, side](int x, int y) {
        return colors[(y >= side / 2 ? 2 : 0) + (x >= side / 2 ? 1 : 0)];
    });
}

class GLPrimitiveRendererTest : public GLRendererFixture {
protected:
    RefCounterPtr<Texture> MakeTexture(const RefCounterPtr<Image>& image) {
        RefCounterPtr<Texture> texture;
        // LeaveBlankAreas and 1 are passed as they are. The texture comes back through the out
        // parameter.
        m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, image, 1, texture);
        return texture;
    }

    RefCounterPtr<PrimitiveRenderer> MakePrimitives(int capacity, int stride, std::int32_t format) {
        RefCounterPtr<PrimitiveRenderer> primitives;
        // The store holds `capacity` vertices of `stride` bytes each. `format` says which
        // attributes each vertex has.
        m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(capacity, stride, format, primitives);
        return primitives;
    }

    // Clears to black and draws one sprite quad under `state`.
    void DrawSprite(const RectF& rect, const RenderState& state) {
        // A new four-vertex store is made on every call, so earlier draws leave nothing behind in
        // it.
        RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives(4, SpriteStride, SpriteFormat);
        WriteSprite(*primitives, 0, rect);
        m_renderer->BeginFrame();
        m_renderer->Clear({0, 0, 0, 255});
        primitives->DrawQuads(0, 4, state);
        // The store is kept past the call so a test can still read its stored vertices and the
        // vertices last sent to GL.
        m_lastPrimitives = primitives;
    }

    static void WriteSprite(PrimitiveRenderer& primitives, int first, const RectF& rect) {
        // false is passed for writing; the tests pass true when they only read the store back. The
        // lock covers vertices `first` to `first + 3`.
        auto* vertices = static_cast<float*>(primitives.LockVertices(first, 4, false));
        // If this assertion fails it returns from this helper only, and the unlock below is not
        // reached.
        ASSERT_NE(vertices, nullptr);
        test::WriteSpriteQuad(vertices, rect);
        primitives.UnlockVertices();
    }

    // This holds the store from the latest DrawSprite. It is replaced on each call.
    RefCounterPtr<PrimitiveRenderer> m_lastPrimitives;
};

TEST_F(GLPrimitiveRendererTest, SpritesShowTheirTextureOnEitherTarget) {
    for (const bool rectangles : {false, true}) {
        SCOPED_TRACE(rectangles ? "rectangle textures" : "2D textures");
        TargetProbe probe(rectangles);
        impl::GLDriverHooks hooks;
        hooks.Probe = &probe;
        // The renderer is reopened with the probe, so its texture-target choice follows
        // `rectangles` for this pass.
        OpenRenderer(hooks);
        ASSERT_EQ(m_renderer->GetTargetInfo(false).Target,
                  rectangles ? static_cast<GLenum>(GL_TEXTURE_RECTANGLE_ARB) : static_cast<GLenum>(GL_TEXTURE_2D));

        RenderState state;
        InitRenderState(TextureFilterNearest, state);
        // The 16 × 16 texture is drawn with nearest filtering, so each quadrant shows as a flat
        // colour.
        state.Textures[0] = MakeTexture(QuadrantImage(16));
        // Twice the texture's size: each texel covers 2 × 2 pixels.
        DrawSprite(RectF(40.0f, 40.0f, 72.0f, 72.0f), state);
        // The rectangle is 32 pixels wide for 16 texels. Pixel 41 maps to texel about 0.5 (red
        // quadrant) and pixel 71 to texel about 15.5 (right half). Pixels 39 and 72 lie outside
        // the quad.
        const RefCounterPtr<Image> picture = ReadBack();
        EXPECT_TRUE(Near(ColorAt(*picture, 41, 41), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(ColorAt(*picture, 71, 41), {0, 255, 0, 255}));
        EXPECT_TRUE(Near(ColorAt(*picture, 41, 71), {0, 0, 255, 255}));
        EXPECT_TRUE(Near(ColorAt(*picture, 71, 71), {255, 255, 255, 255}));
        EXPECT_TRUE(Near(ColorAt(*picture, 39, 39), {0, 0, 0, 255}));
        EXPECT_TRUE(Near(ColorAt(*picture, 72, 72), {0, 0, 0, 255}));

        // The store keeps 0..1; rectangle textures are drawn in texels.
        auto& gl = dynamic_cast<GLPrimitiveRenderer&>(*m_lastPrimitives);
        // Vertex 2 is the bottom-right corner, and float 3 is its u. The stored u stays 1, while
        // in rectangle mode the sent u and v are 1 × 16 = 16 texels.
        const auto* stored = static_cast<const float*>(m_lastPrimitives->LockVertices(0, 4, true));
        float drawn[20];
        std::memcpy(drawn, gl.GetDrawnVertices(), sizeof drawn);
        EXPECT_EQ(stored[2 * 5 + 3], 1.0f);
        EXPECT_EQ(drawn[2 * 5 + 3], rectangles ? 16.0f : 1.0f);
        EXPECT_EQ(drawn[2 * 5 + 4], rectangles ? 16.0f : 1.0f);
    }
}

TEST_F(GLPrimitiveRendererTest, VertexColoursTakeTheStateColourAndGlobalAlpha) {
    // position, colour: 16 bytes.
    RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives(4, 16, VertexPosition | VertexColor);
    // This layout matches the 16-byte stride: three floats and then four colour bytes.
    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
    };
    const Vertex quad[4] = {{100, 50, 0, {200, 100, 50, 255}},
                            {140, 50, 0, {200, 100, 50, 255}},
                            {140, 90, 0, {200, 100, 50, 255}},
                            {100, 90, 0, {200, 100, 50, 255}}};
    std::memcpy(primitives->LockVertices(0, 4, false), quad, sizeof quad);
    RenderState state;
    state.Color = {255, 255, 255, 128};
    // The sent alpha becomes 255 × (128 / 255) × 0.5, which is 64. The RGB stays 200, 100, 50
    // because the state colour is white.
    m_renderer->SetGlobalAlpha(0.5f);
    m_renderer->BeginFrame();
    m_renderer->Clear({0, 0, 0, 255});
    primitives->DrawQuads(0, 4, state);
    // Global alpha is set back to 1 so later draws on this renderer are not halved.
    m_renderer->SetGlobalAlpha(1.0f);

    const auto& gl = dynamic_cast<GLPrimitiveRenderer&>(*primitives);
    Vertex drawn[4];
    std::memcpy(drawn, gl.GetDrawnVertices(), sizeof drawn);
    for (const Vertex& v : drawn) {
        EXPECT_EQ(v.rgba[0], 200);
        EXPECT_EQ(v.rgba[3], 64) << "255 × 64 / 255";
    }
    // Reading with true shows that the scaling went only into the vertices sent to GL.
    const Vertex* stored = static_cast<const Vertex*>(primitives->LockVertices(0, 4, true));
    EXPECT_EQ(stored[0].rgba[3], 255) << "the store is left as it was";
    // Blended over black with alpha 64/255.
    EXPECT_TRUE(Near(ColorAt(*ReadBack(), 120, 70), {50, 25, 12, 255}));
}

TEST_F(GLPrimitiveRendererTest, SecondTextureMixesInOnlyWithMultitexture) {
    for (const bool multitexture : {true, false}) {
        SCOPED_TRACE(multitexture ? "with the active-texture entry point" : "without it");
        impl::GLDriverHooks hooks;
        hooks.NoMultitexture = !multitexture;
        // Setting NoMultitexture takes away the active-texture entry point, so HasActiveTexture
        // must follow it.
        OpenRenderer(hooks);
        ASSERT_EQ(m_renderer->HasActiveTexture(), multitexture);
        // This uses 28 bytes per vertex: position, then texture-0 u and v, then texture-1 u and v.
        RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives(4, 28, SpriteFormat | VertexTexture1);
        auto* vertices = static_cast<float*>(primitives->LockVertices(0, 4, false));
        const float corners[4][2] = {{60, 60}, {100, 60}, {100, 100}, {60, 100}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            const float vertex[7] = {corners[i][0], corners[i][1], 0, uv[i][0], uv[i][1], uv[i][0], uv[i][1]};
            std::memcpy(vertices + i * 7, vertex, sizeof vertex);
        }
        RenderState state;
        // Blending is off, so the quad's colour replaces the black rather than mixing with it.
        state.BlendEnabled = 0;
        state.Textures[0] = MakeTexture(SolidImage(8, 8, {255, 0, 0, 255}));
        state.Textures[1] = MakeTexture(SolidImage(8, 8, {0, 0, 255, 255}));
        state.TextureMix = 0.25f;
        state.Color = {255, 255, 255, 255};
        m_renderer->BeginFrame();
        m_renderer->Clear({0, 0, 0, 255});
        primitives->DrawQuads(0, 4, state);
        // With a mix of 0.25 the colour is red × 0.75 + blue × 0.25, which is about (191, 0, 64).
        // Without multitexture only texture 0 is drawn, giving pure red.
        const Color expected = multitexture ? Color{191, 0, 64, 255} : Color{255, 0, 0, 255};
        EXPECT_TRUE(Near(ColorAt(*ReadBack(), 80, 80), expected));
    }
}

TEST_F(GLPrimitiveRendererTest, AddColorAddsToTheTexture) {
    RenderState state;
    state.BlendEnabled = 0;
    state.AddColor = 1;
    state.Color = {50, 20, 0, 255};
    state.Textures[0] = MakeTexture(SolidImage(8, 8, {100, 100, 100, 255}));
    DrawSprite(RectF(10.0f, 10.0f, 30.0f, 30.0f), state);
    // With AddColor set, the channels add: (100, 100, 100) + (50, 20, 0) = (150, 120, 100).
    EXPECT_TRUE(Near(ColorAt(*ReadBack(), 20, 20), {150, 120, 100, 255}));

    // Without AddColor the colour multiplies.
    state.AddColor = 0;
    state.Color = {255, 128, 0, 255};
    DrawSprite(RectF(10.0f, 10.0f, 30.0f, 30.0f), state);
    // Multiplying gives 100 × 255 / 255 = 100 and 100 × 128 / 255 ≈ 50, with blue at 0.
    EXPECT_TRUE(Near(ColorAt(*ReadBack(), 20, 20), {100, 50, 0, 255}));

    // Vertex colours take no added colour: texture × vertex colour × state colour.
    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
    };
    // This uses 24 bytes per vertex: position, four colour bytes, then u and v.
    RefCounterPtr<PrimitiveRenderer> coloured = MakePrimitives(4, 24, VertexPosition | VertexColor | VertexTexture0);
    const Vertex quad[4] = {{50, 10, 0, {255, 128, 255, 255}, 0, 0},
                            {70, 10, 0, {255, 128, 255, 255}, 1, 0},
                            {70, 30, 0, {255, 128, 255, 255}, 1, 1},
                            {50, 30, 0, {255, 128, 255, 255}, 0, 1}};
    std::memcpy(coloured->LockVertices(0, 4, false), quad, sizeof quad);
    state.AddColor = 1;
    state.Color = {255, 255, 128, 255};
    // No new frame or clear is started here. This quad covers x 50 to 70, which lies beside the
    // sprite at 10 to 30, so the two draws do not overlap.
    coloured->DrawQuads(0, 4, state);
    // The result is 100 × (255, 128, 255) / 255 × (255, 255, 128) / 255 = (100, 50, 50).
    // State.AddColor is still set, but it has no effect here.
    EXPECT_TRUE(Near(ColorAt(*ReadBack(), 60, 20), {100, 50, 50, 255}));
}

TEST_F(GLPrimitiveRendererTest, TransformMatchesTheRenderStatesOwn) {
    RenderState state;
    state.Color = {255, 255, 0, 255};
    state.Shift = {30.0f, 10.0f};
    state.Rotation = 90.0f;
    state.RotationPivot = {160.0f, 100.0f};
    state.Scale = {2.0f, 1.0f};
    state.ScaleCenter = {160.0f, 120.0f};
    RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives(4, 12, VertexPosition);
    const float corners[4][3] = {{140, 90, 0}, {180, 90, 0}, {180, 100, 0}, {140, 100, 0}};
    std::memcpy(primitives->LockVertices(0, 4, false), corners, sizeof corners);
    m_renderer->BeginFrame();
    m_renderer->Clear({0, 0, 0, 255});
    primitives->DrawQuads(0, 4, state);
    const RefCounterPtr<Image> picture = ReadBack();

    // Every pixel centre inside the transformed quad is yellow, every one
    // clearly outside is black.
    Vec2F moved[4];
    // The expected outline is worked out with RenderState::Transform itself, so the GL result is
    // checked against that method.
    for (int i = 0; i < 4; ++i) moved[i] = state.Transform(Vec2F(corners[i][0], corners[i][1]));
    // A point counts as inside when its signed distance to every edge, cross product divided by
    // edge length, is at least `margin`. With margin 1 it must be a pixel or more inside. With
    // margin -1 it may be up to a pixel outside.
    const auto inside = [&](float x, float y, float margin) {
        for (int i = 0; i < 4; ++i) {
            const Vec2F& a = moved[i];
            const Vec2F& b = moved[(i + 1) % 4];
            const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            if (cross / length < margin) return false;
        }
        return true;
    };
    const Vec2F centre = state.Transform(Vec2F(160.0f, 95.0f));
    // If the transformed corners ran the other way round, the centre would fail this test. Every
    // pixel would then count as outside, and the colour checks would count them as wrong.
    const bool clockwise = inside(centre.x, centre.y, 0.0f);
    int yellow = 0;
    int wrong = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const Color c = ColorAt(*picture, x, y);
            // Pixels within a pixel of an edge are neither in nor out, so edge rasterisation does
            // not count as wrong.
            const bool in = clockwise ? inside(px, py, 1.0f) : false;
            const bool out = !inside(px, py, -1.0f);
            if (in && !(c == Color{255, 255, 0, 255})) ++wrong;
            if (out && !(c == Color{0, 0, 0, 255})) ++wrong;
            if (c == Color{255, 255, 0, 255}) ++yellow;
        }
    }
    EXPECT_TRUE(clockwise) << "the transformed quad should contain its transformed centre";
    EXPECT_EQ(wrong, 0);
    // The quad is 40 × 10. A scale of 2 in x doubles its area, and a 90-degree turn keeps it,
    // which gives 800 pixels. A margin of 100 allows for edge pixels.
    EXPECT_NEAR(yellow, 40 * 10 * 2, 100);
    // The picture is saved only on failure, so it can be looked at.
    if (wrong != 0) SavePicture(*picture, "transform");
}

TEST_F(GLPrimitiveRendererTest, DrawsARangeFromTheMiddleOfTheStore) {
    // Capacity is 24 vertices, which is six quads. Quad n starts at x = 10 + 50n and is 40 pixels
    // wide.
    RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives(24, SpriteStride, SpriteFormat);
    for (int quad = 0; quad < 6; ++quad) {
        const float left = 10.0f + 50.0f * static_cast<float>(quad);
        WriteSprite(*primitives, quad * 4, RectF(left, 100.0f, left + 40.0f, 140.0f));
    }
    RenderState state;
    state.Color = {0, 255, 255, 255};
    m_renderer->BeginFrame();
    m_renderer->Clear({0, 0, 0, 255});
    // This draws vertices 12 to 19, which are quads 3 and 4, in one call.
    primitives->DrawQuads(12, 8, state);
    EXPECT_EQ(m_renderer->GetFrameStats().DrawCalls, 1);
    EXPECT_EQ(m_renderer->GetFrameStats().Quads, 2);

    const auto& gl = dynamic_cast<GLPrimitiveRenderer&>(*primitives);
    ASSERT_EQ(gl.GetDrawnCount(), 8);
    // No texture is set, so nothing is scaled. The vertices sent to GL must match the stored range
    // byte for byte.
    EXPECT_EQ(0, std::memcmp(gl.GetDrawnVertices(), primitives->LockVertices(12, 8, true), 8 * SpriteStride));
    const RefCounterPtr<Image> picture = ReadBack();
    for (int quad = 0; quad < 6; ++quad) {
        SCOPED_TRACE(quad);
        const Color expected = (quad == 3 || quad == 4) ? Color{0, 255, 255, 255} : Color{0, 0, 0, 255};
        // x = 30 + 50n is the centre of quad n. Only quads 3 and 4 should be cyan.
        EXPECT_TRUE(Near(ColorAt(*picture, 30 + 50 * quad, 120), expected));
    }
    // Vertices 20 to 27 run past the 24-vertex store, so the lock gives null.
    EXPECT_EQ(primitives->LockVertices(20, 8, false), nullptr) << "past the store";
}

// [ground, trees, houses]: the order a city view draws in, each layer from one page.
TEST_F(GLPrimitiveRendererTest, CitySceneDrawsInLongRuns) {
    RefCounterPtr<PrimitiveBatcher> batcher = new PrimitiveBatcher(m_renderer.Get(), PrimitiveBatcher::SpriteStride);
    struct Layer {
        RefCounterPtr<Texture> Page;
        int Count;
        float Size;
    };
    const Layer layers[] = {{MakeTexture(QuadrantImage(16)), 1000, 8.0f},
                            {MakeTexture(SolidImage(8, 16, {20, 140, 40, 255})), 300, 10.0f},
                            {MakeTexture(SolidImage(16, 16, {200, 120, 60, 255})), 200, 14.0f}};
    m_renderer->BeginFrame();
    m_renderer->Clear({0, 0, 0, 255});
    // Ground tiles in rows, then trees and houses scattered over them.
    std::uint32_t seed = 12345;
    // This is a linear congruential step. Bits 16 to 30 are taken and reduced modulo `range`, so
    // the scene is the same on every run.
    const auto next = [&seed](int range) {
        seed = seed * 214013u + 2531011u;
        return static_cast<float>(((seed >> 16) & 0x7FFF) % static_cast<std::uint32_t>(range));
    };
    int placed = 0;
    for (const Layer& layer : layers) {
        RenderState state;
        InitRenderState(TextureFilterLinear, state);
        state.Textures[0] = layer.Page;
        for (int i = 0; i < layer.Count; ++i, ++placed) {
            // The ground layer is found by its address in the array.
            const bool ground = &layer == &layers[0];
            // Ground tiles go 40 to a row, 8 pixels apart. The 1000 tiles fill 25 rows, 320 × 200
            // pixels.
            const float x = ground ? static_cast<float>(i % 40) * 8.0f : next(Width - 16);
            const float y = ground ? static_cast<float>(i / 40) * 8.0f : next(Height - 16);
            float vertices[20];
            test::WriteSpriteQuad(vertices, RectF(x, y, x + layer.Size, y + layer.Size));
            batcher->AddQuad(state, vertices);
        }
    }
    m_renderer->EndDrawing();
    const impl::GLFrameStats stats = m_renderer->GetFrameStats();
    // The counts add up to 1000 + 300 + 200 = 1500 quads.
    EXPECT_EQ(stats.Quads, 1500);
    // One run per page; the batcher's store of 1024 quads wraps once inside
    // the trees, which are drawn as 24 + 276.
    EXPECT_EQ(stats.DrawCalls, 4);
    // 1500 / 4 is 375 quads per call. The max keeps a run with no draw calls from dividing by
    // zero.
    EXPECT_GE(stats.Quads / std::max(stats.DrawCalls, 1), 100);
    // The picture is saved only when the environment variable is set.
    if (std::getenv("BAYVANE_KEEP_PICTURES")) SavePicture(*ReadBack(), "city");
    m_renderer->Present();
}

} // namespace
} // namespace vux
