// The Direct3D 8 primitive renderer on the software device: coverage after the half-pixel shift,
// sampling, blending, texture stages, transforms, indexed draws and device resets.
#include <gtest/gtest.h>

#include "DXTestSupport.h"
#include "display/render/PrimitiveRendererEvents.h"
#include "display/render/TextureOptions.h"
#include "display/render/d3d8/DXPrimitiveRenderer.h"

namespace vux::test {
namespace {

// Pixel returns 0xAARRGGBB, so this is the cleared background. A colour of (10, 20, 30) reads back
// as 0xFF0A141E.
constexpr std::uint32_t kBlack = 0xFF000000u;

class DXPrimitiveRendererTest : public DXRendererFixture {
protected:
    // Every test runs inside a frame opened here and closed in TearDown. The frame draws on a 16 ×
    // 16 back buffer cleared to black, with nearest sampling in the starting state.
    void SetUp() override {
        MakeRenderer(16, 16);
        m_primitives = MakePrimitives();
        InitRenderState(TextureFilterNearest, m_state);
        m_renderer->BeginFrame();
        m_renderer->Clear(Color(0, 0, 0));
    }
    // A test that ends the frame itself must open another before returning, as the device-reset
    // test does.
    void TearDown() override { m_renderer->EndDrawing(); }

    // `rgba` must hold width × height × 4 bytes. LeaveBlankAreas keeps the whole rectangle, so
    // each texel maps to one pixel of a quad the same size.
    RefCounterPtr<Texture> MakeTexture(int width, int height, std::vector<std::uint8_t> rgba) {
        RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
        image->Pixels = std::move(rgba);
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTextureFromRect(LeaveBlankAreas, image, RectI(0, 0, width, height),
                                                              texture);
        return texture;
    }

    RefCounterPtr<PrimitiveRenderer> m_primitives;
    RenderState m_state;
};

TEST_F(DXPrimitiveRendererTest, QuadFromOriginToFourCoversSixteenPixels) {
    m_state.BlendEnabled = 0;
    // After the half-pixel shift, the edges at 4 are excluded, so only columns and rows 0 to 3 are
    // filled: 16 pixels.
    DXTestDraw(*m_primitives, DXTestQuad(0, 0, 4, 4), m_state);
    EXPECT_EQ(CountOtherThan(kBlack), 16);
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(4, 3), kBlack);
}

TEST_F(DXPrimitiveRendererTest, PointAndLinearSamplingReproduceTexelsOneToOne) {
    const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    RefCounterPtr<Texture> texture = MakeTexture(2, 2, texels);
    m_state.Textures[0] = texture;
    m_state.BlendEnabled = 0;
    const std::uint32_t expected[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // Drawn one to one, linear filtering samples at texel centres and gives the same colours as
    // nearest.
    for (std::int32_t filter : {TextureFilterNearest, TextureFilterLinear}) {
        m_state.Filter = filter;
        DXTestDraw(*m_primitives, DXTestQuad(4, 4, 6, 6), m_state);
        EXPECT_EQ(Pixel(4, 4), expected[0]) << filter;
        EXPECT_EQ(Pixel(5, 4), expected[1]) << filter;
        EXPECT_EQ(Pixel(4, 5), expected[2]) << filter;
        EXPECT_EQ(Pixel(5, 5), expected[3]) << filter;
    }
}

// `expected` is the ARGB word read at pixel (1, 1). Alpha is blended with the same factors as the
// colours.
struct BlendCase {
    const char* name;
    BlendFactor source;
    BlendFactor destination;
    Color sourceColor;
    Color destinationColor;
    std::uint32_t expected;
};

class DXBlendTest : public DXPrimitiveRendererTest, public ::testing::WithParamInterface<BlendCase> {};

// The clear sets the destination, alpha included, before the quad is blended over it.
TEST_P(DXBlendTest, BlendsAsTheStateAsks) {
    const BlendCase& c = GetParam();
    m_renderer->Clear(c.destinationColor);
    m_state.SourceBlend = c.source;
    m_state.DestBlend = c.destination;
    DXTestDraw(*m_primitives, DXTestQuad(0, 0, 2, 2, c.sourceColor), m_state);
    EXPECT_EQ(Pixel(1, 1), c.expected) << c.name << std::hex << " got " << Pixel(1, 1);
}

// Half red over blue gives red 255 × 128/255 = 128, blue 255 × 127/255 = 127, and alpha 128 ×
// 128/255 + 255 × 127/255 ≈ 191. For alpha-saturate, colours use min(200, 255 − 100) = 155, but
// alpha uses 1, so 200 + 100 clamps to 255. An unknown factor counts as zero and leaves the
// destination unchanged.
INSTANTIATE_TEST_SUITE_P(Table, DXBlendTest,
                         ::testing::Values(BlendCase{"half_red_over_blue", BlendSrcAlpha, BlendInvSrcAlpha,
                                                     Color(255, 0, 0, 128), Color(0, 0, 255), 0xBF80007Fu},
                                           BlendCase{"saturate", BlendOne, BlendOne, Color(200, 100, 0),
                                                     Color(100, 200, 50), 0xFFFFFF32u},
                                           BlendCase{"destination_alpha", BlendDestAlpha, BlendInvDestAlpha,
                                                     Color(255, 255, 255), Color(0, 0, 0, 64), 0x70404040u},
                                           BlendCase{"source_alpha_saturate", BlendSrcAlphaSaturate, BlendOne,
                                                     Color(255, 255, 255, 200), Color(0, 0, 0, 100), 0xFF9B9B9Bu},
                                           BlendCase{"multiply", BlendDestColor, BlendZero, Color(128, 128, 128),
                                                     Color(255, 128, 64), 0xFF804020u},
                                           BlendCase{"unknown_factor_is_zero", static_cast<BlendFactor>(42), BlendOne,
                                                     Color(255, 255, 255), Color(1, 2, 3), 0xFF010203u}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DXPrimitiveRendererTest, TwoTexturesMixThenTakeTheVertexColour) {
    RefCounterPtr<Texture> white = MakeTexture(1, 1, {255, 255, 255, 255});
    RefCounterPtr<Texture> black = MakeTexture(1, 1, {0, 0, 0, 255});
    // A second texture stage needs VertexTexture1 in the format, which the device receives as two
    // coordinate sets (TEX2).
    RefCounterPtr<PrimitiveRenderer> two = MakePrimitives(16, kDXTestFormat | VertexTexture1);
    m_state.Textures[0] = white;
    m_state.Textures[1] = black;
    m_state.TextureMix = 0.25f;
    m_state.Color = Color(0, 0, 0, 255); // ignored with vertex colours
    m_state.BlendEnabled = 0;
    struct TwoStageVertex {
        DXTestVertex v;
        float u1, v1;
    };
    std::vector<TwoStageVertex> vertices;
    // Each vertex repeats its first coordinates for the second stage, so both textures are sampled
    // at the same place.
    for (const DXTestVertex& v : DXTestQuad(0, 0, 2, 2, Color(255, 0, 0))) vertices.push_back({v, v.u, v.v});
    // Prepared on the local copy, declared as RGBA, before being copied into the locked store.
    two->PrepareVertices(vertices.data(), 4, ColorOrderRGBA);
    void* store = two->LockVertices(0, 4, false);
    ASSERT_NE(store, nullptr);
    std::memcpy(store, vertices.data(), sizeof(TwoStageVertex) * 4);
    two->UnlockVertices();
    EXPECT_EQ(dynamic_cast<impl::DXPrimitiveRenderer&>(*two).GetFvf(),
              static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2));
    two->DrawQuads(0, 4, m_state);
    // The mix factor is 0.25 × 255 truncated, 63: white × 192/255 + black, times red.
    EXPECT_EQ(Pixel(0, 0), 0xFFC00000u);
}

TEST_F(DXPrimitiveRendererTest, AddedColourSaturatesWhiteAndTintsBlack) {
    RefCounterPtr<PrimitiveRenderer> plain = MakePrimitives(16, VertexPosition | VertexTexture0);
    // Texels are white, then black. The 2 × 1 image sits in a 2 × 2 page, so v only reaches 0.5.
    RefCounterPtr<Texture> texture = MakeTexture(2, 1, {255, 255, 255, 255, 0, 0, 0, 255});
    m_state.Textures[0] = texture;
    // With added colour, white plus red 64 clamps to white, while black plus red 64 gives
    // 0x400000.
    m_state.AddColor = 1;
    m_state.Color = Color(64, 0, 0, 255);
    m_state.BlendEnabled = 0;
    struct Vertex {
        float x, y, z, u, v;
    };
    // The 2×1 frame sits in the top half of its 2×2 page.
    std::vector<Vertex> quad = {{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {2, 1, 0, 1, 0.5f}, {0, 1, 0, 0, 0.5f}};
    plain->PrepareVertices(quad.data(), 4, ColorOrderRGBA);
    void* store = plain->LockVertices(0, 4, false);
    ASSERT_NE(store, nullptr);
    std::memcpy(store, quad.data(), sizeof(Vertex) * 4);
    plain->UnlockVertices();
    plain->DrawQuads(0, 4, m_state);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(1, 0), 0xFF400000u);
    // Multiplied without AddColor, and the global alpha scales the state's alpha.
    m_state.AddColor = 0;
    m_state.BlendEnabled = 1;
    m_renderer->SetGlobalAlpha(0.5f);
    m_renderer->Clear(Color(0, 0, 0));
    // Red is 64 × 127/255, which rounds to 32 (0x20). Alpha is 127 × 127/255 + 255 × 128/255 ≈ 63
    // + 128 = 191 (0xBF).
    plain->DrawQuads(0, 4, m_state);
    // 64 at alpha 127 over black; the back buffer keeps the blended alpha.
    EXPECT_EQ(Pixel(0, 0), 0xBF200000u);
    // Global alpha is a renderer setting that outlasts this draw, so it is put back to 1.
    m_renderer->SetGlobalAlpha(1.0f);
}

TEST_F(DXPrimitiveRendererTest, UntexturedQuadsTakeVertexColourOrTheStateColour) {
    m_state.BlendEnabled = 0;
    // DXTestQuad's vertices carry their own colour, which is used instead of the state colour.
    DXTestDraw(*m_primitives, DXTestQuad(0, 0, 1, 1, Color(10, 20, 30)), m_state);
    EXPECT_EQ(Pixel(0, 0), 0xFF0A141Eu);
    // A renderer with positions only has no per-vertex colour, so the state's Color fills the
    // second quad at x = 1.
    RefCounterPtr<PrimitiveRenderer> bare = MakePrimitives(8, VertexPosition);
    struct Vertex {
        float x, y, z;
    };
    std::vector<Vertex> quad = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    bare->PrepareVertices(quad.data(), 4, ColorOrderRGBA);
    std::memcpy(bare->LockVertices(0, 4, false), quad.data(), sizeof quad[0] * 4);
    bare->UnlockVertices();
    m_state.Color = Color(40, 50, 60);
    bare->DrawQuads(0, 4, m_state);
    EXPECT_EQ(Pixel(1, 0), 0xFF28323Cu);
}

TEST_F(DXPrimitiveRendererTest, DrawsFromAFirstVertexWithItsBaseAndFiresBeforeDraw) {
    // Counts BeforeDraw calls. It is removed before the checks so the event list never holds the
    // local after the test.
    struct Sink : PrimitiveRendererEventSink {
        void BeforeDraw(PrimitiveRenderer&) override { ++draws; }
        int draws = 0;
    } sink;
    PrimitiveRendererEvents::Instance().AddEventSink(&sink);
    auto quads = DXTestQuad(0, 0, 1, 1);
    const auto second = DXTestQuad(2, 0, 3, 1);
    quads.insert(quads.end(), second.begin(), second.end());
    // Two quads (eight vertices) are drawn from vertex 12. This gives one draw call with base 12,
    // covering 4 triangles over 8 vertices, and leaves (1, 0) between the quads black.
    DXTestDraw(*m_primitives, quads, m_state, 12);
    PrimitiveRendererEvents::Instance().RemoveEventSink(&sink);
    EXPECT_EQ(sink.draws, 1);
    const auto& draw = Device().LastDraw();
    EXPECT_EQ(draw.baseVertex, 12u);
    EXPECT_EQ(draw.primitiveCount, 4u);
    EXPECT_EQ(draw.numVertices, 8u);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(1, 0), kBlack);
    // Nothing is drawn past the store.
    EXPECT_EQ(m_primitives->LockVertices(62, 4, true), nullptr);
    const int drawn = Device().DrawCount();
    m_primitives->DrawQuads(62, 4, m_state);
    EXPECT_EQ(Device().DrawCount(), drawn);
}

TEST_F(DXPrimitiveRendererTest, LocksAppendWithoutOverwriteAndDiscardFromTheStart) {
    auto& pr = dynamic_cast<impl::DXPrimitiveRenderer&>(*m_primitives);
    // The first lock creates the vertex buffer. The second, at 4 with discard, must also succeed.
    ASSERT_NE(pr.LockVertices(0, 4, false), nullptr);
    pr.UnlockVertices();
    ASSERT_TRUE(pr.HasVertexBuffer());
    ASSERT_NE(pr.LockVertices(4, 4, true), nullptr);
    pr.UnlockVertices();
    // The renderer reports BGRA as its colour order, not the RGBA that the tests declare to
    // PrepareVertices.
    EXPECT_EQ(pr.GetColorOrder(), ColorOrderBGRA);
}

TEST_F(DXPrimitiveRendererTest, TransformTurnsAndScalesTheShiftedVertices) {
    m_state.BlendEnabled = 0;
    m_state.Shift = Vec2F(3.0f, 1.0f);
    m_state.Rotation = 90.0f;
    m_state.RotationPivot = Vec2F(4.0f, 2.0f);
    m_state.Scale = Vec2F(2.0f, 1.0f);
    m_state.ScaleCenter = Vec2F(5.0f, 5.0f);
    // The device's half-pixel shift comes before the transform: the quad's centre (1.5, 1.5) is taken
    // at (1, 1), which the state's transform puts at (3, 2).
    const Vec2F centre = m_state.Transform(Vec2F(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(centre.x, 3.0f);
    EXPECT_FLOAT_EQ(centre.y, 2.0f);
    DXTestDraw(*m_primitives, DXTestQuad(1, 1, 2, 2), m_state);
    // The one-pixel quad, turned and twice as wide: 2 × 1 pixels around the centre.
    EXPECT_EQ(CountOtherThan(kBlack), 2);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(3, 2), 0xFFFFFFFFu);
}

TEST_F(DXPrimitiveRendererTest, ALostDeviceAndAResetDrawAgainNextFrame) {
    // Closes the SetUp frame first, because the reset happens when the next frame begins.
    m_renderer->EndDrawing();
    auto& pr = dynamic_cast<impl::DXPrimitiveRenderer&>(*m_primitives);
    Device().SimulateResetPossible();
    m_renderer->BeginFrame(); // resets: the buffer is dropped and made again
    EXPECT_EQ(Device().ResetCount(), 1);
    EXPECT_TRUE(pr.HasVertexBuffer());
    m_renderer->Clear(Color(0, 0, 0));
    m_state.BlendEnabled = 0;
    DXTestDraw(*m_primitives, DXTestQuad(0, 0, 2, 2), m_state);
    EXPECT_EQ(CountOtherThan(kBlack), 4);

    // While resets fail the store is gone and nothing is drawn, without errors.
    m_renderer->EndDrawing();
    Device().SimulateResetPossible();
    // While the reset fails, BeginFrame leaves no buffer. Locks then return null and DrawQuads
    // draws nothing.
    Device().SetResetFailure(D3DERR_OUTOFVIDEOMEMORY);
    m_renderer->BeginFrame();
    EXPECT_FALSE(pr.HasVertexBuffer());
    EXPECT_EQ(pr.LockVertices(0, 4, false), nullptr);
    pr.DrawQuads(0, 4, m_state);
    m_renderer->EndDrawing();
    // Once resets succeed again, the next frame rebuilds the buffer. That frame stays open for
    // TearDown.
    Device().SetResetFailure(D3D_OK);
    m_renderer->BeginFrame();
    EXPECT_TRUE(pr.HasVertexBuffer());
}

TEST_F(DXPrimitiveRendererTest, VerticesWithNormalsKeepTheirColoursInPlace) {
    // Each vertex is 3 position floats, 3 normal floats and 4 colour bytes. The colour must be
    // read after the normal for the quad to come out green.
    RefCounterPtr<PrimitiveRenderer> normals = MakePrimitives(8, VertexPosition | VertexNormal | VertexColor);
    struct Vertex {
        float x, y, z, nx, ny, nz;
        std::uint8_t rgba[4];
    };
    std::vector<Vertex> quad = {{0, 0, 0, 0, 0, 1, {0, 255, 0, 255}},
                                {1, 0, 0, 0, 0, 1, {0, 255, 0, 255}},
                                {1, 1, 0, 0, 0, 1, {0, 255, 0, 255}},
                                {0, 1, 0, 0, 0, 1, {0, 255, 0, 255}}};
    normals->PrepareVertices(quad.data(), 4, ColorOrderRGBA);
    std::memcpy(normals->LockVertices(0, 4, false), quad.data(), sizeof quad[0] * 4);
    normals->UnlockVertices();
    m_state.BlendEnabled = 0;
    normals->DrawQuads(0, 4, m_state);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
}

} // namespace
} // namespace vux::test
