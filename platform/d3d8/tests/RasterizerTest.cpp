// Pixel tests of the software device's drawing: coverage, sampling, stages, blending and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "SoftDeviceHarness.h"

using d3d8soft::testing::Quad;
using d3d8soft::testing::QuadVertex;
using d3d8soft::testing::SoftDeviceHarness;

namespace {

// Opaque black, used as the clear colour so that any pixel drawn over it shows.
constexpr std::uint32_t kBlack = 0xFF000000u;

// A quad's corners in pixel units and the rectangle of pixels it must cover. Where these edges
// fall relative to the integer pixel centres decides the fill rule being tested.
struct CoverageCase {
    float left, top, right, bottom;
    int coveredLeft, coveredTop, coveredRight, coveredBottom; // exclusive right/bottom
};

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {};

// Pixel centres sit at integer coordinates; edges through a centre belong to the top and left edges only.
TEST_P(CoverageTest, QuadCoversExactlyItsPixels) {
    const CoverageCase& c = GetParam();
    // A 12×12 target leaves room for every case, including the one partly off it.
    SoftDeviceHarness h(12, 12);
    h.Device().Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    // Untextured vertices with white diffuse make every covered pixel read 0xFFFFFFFF.
    ASSERT_EQ(h.Draw(Quad(c.left, c.top, c.right, c.bottom, 0xFFFFFFFFu), D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= c.coveredLeft && x < c.coveredRight && y >= c.coveredTop && y < c.coveredBottom;
            EXPECT_EQ(h.Pixel(static_cast<UINT>(x), static_cast<UINT>(y)), inside ? 0xFFFFFFFFu : kBlack)
                << "pixel " << x << "," << y;
        }
    }
}

// Covered pixels are those whose integer centre lies in [left, right) × [top, bottom). For {2.25,
// 1, 6.25, 3} that is columns 3..6 and rows 1..2. For {-5, 9.5, 3, 20} it is columns 0..2 and rows
// 10..11, cut at the 12-pixel edge.
INSTANTIATE_TEST_SUITE_P(FillRule, CoverageTest,
                         ::testing::Values(
                             // (0,0)-(4,4) after the renderer's half-pixel shift: exactly 16 pixels.
                             CoverageCase{-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 4, 4},
                             // Edges through pixel centres: left and top in, right and bottom out.
                             CoverageCase{0.0f, 0.0f, 4.0f, 4.0f, 0, 0, 4, 4},
                             CoverageCase{2.25f, 1.0f, 6.25f, 3.0f, 3, 1, 7, 3},
                             CoverageCase{0.5f, 0.5f, 1.5f, 1.5f, 1, 1, 2, 2},
                             // Thinner than a pixel between two centres: nothing.
                             CoverageCase{3.1f, 3.1f, 3.9f, 3.9f, 0, 0, 0, 0},
                             // Partly outside the back buffer.
                             CoverageCase{-5.0f, 9.5f, 3.0f, 20.0f, 0, 10, 3, 12}));

// With additive blending any pixel drawn twice would show: shared edges of neighbouring triangles and
// quads must cover each pixel exactly once.
TEST(Rasterizer, AdjacentTrianglesCoverEachPixelOnce) {
    SoftDeviceHarness h(32, 32);
    h.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Adding one over one makes a pixel drawn twice read 0x02020202, which the check below
    // rejects.
    h.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    h.Device().SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    h.Device().SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    h.Device().SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    h.Device().SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    h.Device().SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    std::vector<QuadVertex> quads;
    // The cut lines fall both on a centre (21.0) and between centres, so shared edges take each
    // kind of position.
    const float xs[] = {0.3f, 7.7f, 13.5f, 21.0f, 31.2f};
    const float ys[] = {1.2f, 9.5f, 17.25f, 30.8f};
    for (int i = 0; i + 1 < 5; ++i) {
        for (int j = 0; j + 1 < 4; ++j) {
            auto q = Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], 0x01010101u);
            quads.insert(quads.end(), q.begin(), q.end());
        }
    }
    ASSERT_EQ(h.Draw(quads, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    // Centres x in [0.3, 31.2) are 1..31 and y in [1.2, 30.8) are 2..30, so 31 × 29 pixels must be
    // covered.
    int covered = 0;
    // Each pixel must hold either nothing or exactly one quad's 0x01010101.
    for (std::uint32_t p : h.Device().Colors().pixels) {
        ASSERT_TRUE(p == 0 || p == 0x01010101u) << std::hex << p;
        covered += p != 0 ? 1 : 0;
    }
    EXPECT_EQ(covered, 31 * 29); // columns 1..31, rows 2..30
}

TEST(Rasterizer, PointAndLinearSamplingReproduceTexelsOneToOne) {
    // The third texel has alpha 0x80, so the test also checks that texture alpha reaches the
    // target unchanged.
    const std::vector<std::uint32_t> texels = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0xFFFFFFFFu};
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        SoftDeviceHarness h(4, 4);
        auto texture = h.MakeTexture(2, 2, texels);
        ASSERT_NE(texture, nullptr);
        h.Device().SetTexture(0, texture);
        h.Device().SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        h.Device().SetTextureStageState(0, D3DTSS_MINFILTER, filter);
        h.Device().SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        h.Device().SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        // The quad spans pixels 1 and 2 in each direction, one pixel per texel. Each pixel centre
        // therefore lands on a texel centre, and linear filtering gives no weight to neighbours,
        // matching point sampling.
        ASSERT_EQ(h.Draw(Quad(0.5f, 0.5f, 2.5f, 2.5f)), D3D_OK);
        EXPECT_EQ(h.Pixel(1, 1), texels[0]) << filter;
        EXPECT_EQ(h.Pixel(2, 1), texels[1]) << filter;
        EXPECT_EQ(h.Pixel(1, 2), texels[2]) << filter;
        EXPECT_EQ(h.Pixel(2, 2), texels[3]) << filter;
    }
}

TEST(Rasterizer, LinearMagnificationBlendsNeighboursAndClampsAtTheEdges) {
    SoftDeviceHarness h(4, 1);
    auto texture = h.MakeTexture(2, 1, {0xFFFF0000u, 0xFF0000FFu});
    h.Device().SetTexture(0, texture);
    h.Device().SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    h.Device().SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    h.Device().SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    // The quad spreads 2 texels over 4 pixels, so pixel x samples texel position (x + 0.5) / 2 −
    // 0.5, that is −0.25, 0.25, 0.75 and 1.25. Clamping pins the outer two to a single texel. At
    // 0.25, red weighs 3/4 (255 × 0.75 ≈ 0xBF) and blue 1/4 (≈ 0x40).
    ASSERT_EQ(h.Draw(Quad(-0.5f, -0.5f, 3.5f, 0.5f)), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u); // clamped: only the first texel
    EXPECT_EQ(h.Pixel(1, 0), 0xFFBF0040u); // 3/4 red, 1/4 blue
    EXPECT_EQ(h.Pixel(2, 0), 0xFF4000BFu);
    EXPECT_EQ(h.Pixel(3, 0), 0xFF0000FFu);
}

// One blend case: the two factors, the colour drawn, the colour cleared to, and the expected
// result.
struct BlendCase {
    const char* name;
    D3DBLEND source;
    D3DBLEND destination;
    D3DCOLOR sourceColor;
    D3DCOLOR destinationColor;
    D3DCOLOR expected;
};

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, BlendsSourceOverDestination) {
    const BlendCase& c = GetParam();
    // An A8R8G8B8 target stores destination alpha, which the destination-alpha cases read.
    SoftDeviceHarness h(2, 2, D3DFMT_A8R8G8B8);
    h.Device().Clear(0, nullptr, D3DCLEAR_TARGET, c.destinationColor, 1.0f, 0);
    h.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    h.Device().SetRenderState(D3DRS_SRCBLEND, c.source);
    h.Device().SetRenderState(D3DRS_DESTBLEND, c.destination);
    // The stage passes vertex colour and alpha straight through, so blending sees exactly
    // sourceColor.
    h.Device().SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    h.Device().SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    h.Device().SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(h.Draw(Quad(-0.5f, -0.5f, 1.5f, 1.5f, c.sourceColor), D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0), c.expected) << c.name << std::hex << " got " << h.Pixel(0, 0);
    EXPECT_EQ(h.Pixel(1, 1), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Factors, BlendTest,
    ::testing::Values(
        BlendCase{"half red over blue", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FF0000u, 0xFF0000FFu, 0xBF80007Fu},
        BlendCase{"additive saturates", D3DBLEND_ONE, D3DBLEND_ONE, 0xFFC86400u, 0xFF64C832u, 0xFFFFFF32u},
        BlendCase{"destination alpha", D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, 0xFFFFFFFFu, 0x40000000u,
                  0x70404040u},
        BlendCase{"inverse destination alpha", D3DBLEND_INVDESTALPHA, D3DBLEND_ZERO, 0xFFFFFFFFu, 0x40000000u,
                  0xBFBFBFBFu},
        BlendCase{"multiply", D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xFF808080u, 0xFFFF8040u, 0xFF804020u},
        BlendCase{"destination colour", D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0xFFFFFFFFu, 0xFF204060u, 0xFF204060u},
        BlendCase{"inverse destination colour", D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, 0xFFFFFFFFu, 0xFF204060u,
                  0x00DFBF9Fu},
        BlendCase{"saturated source alpha", D3DBLEND_SRCALPHASAT, D3DBLEND_ONE, 0xC8FFFFFFu, 0x64000000u, 0xFF9B9B9Bu},
        BlendCase{"destination kept", D3DBLEND_ZERO, D3DBLEND_ONE, 0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu}),
    [](const auto& param) {
        // Parameter names may hold only letters, digits and underscores, so each space becomes an
        // underscore.
        std::string n = param.param.name;
        for (char& ch : n) ch = (ch == ' ') ? '_' : ch;
        return n;
    });

TEST(Rasterizer, OpaqueBackBufferReadsDestinationAlphaAsOne) {
    // The X8R8G8B8 target is cleared with alpha 0. DESTALPHA must still act as 1 there, so the
    // source colour comes through whole; only the colour bits are compared.
    SoftDeviceHarness h(2, 2, D3DFMT_X8R8G8B8);
    h.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000u, 1.0f, 0);
    h.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    h.Device().SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
    h.Device().SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    h.Device().SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    h.Device().SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(h.Draw(Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFF336699u), D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0) & 0x00FFFFFFu, 0x336699u);
}

// The stage set-ups the renderer uses.
TEST(Rasterizer, StageOperationsCombineTextureDiffuseAndFactor) {
    // Each operation draws into its own one-pixel column of the 4×1 target, so earlier results
    // stay in place to be checked later.
    SoftDeviceHarness h(4, 1);
    auto white = h.MakeTexture(1, 1, {0xFFFFFFFFu});
    auto black = h.MakeTexture(1, 1, {0xFF000000u});
    auto& d = h.Device();

    // Texture × diffuse.
    d.SetTexture(0, white);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // A white texture times the diffuse colour returns the diffuse colour and alpha unchanged.
    ASSERT_EQ(h.Draw(Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0x80FF8000u)), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0), 0x80FF8000u);

    // Texture + factor (added colour) saturates white and tints black.
    d.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF400000u);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    ASSERT_EQ(h.Draw(Quad(0.5f, -0.5f, 1.5f, 0.5f)), D3D_OK);
    d.SetTexture(0, black);
    ASSERT_EQ(h.Draw(Quad(1.5f, -0.5f, 2.5f, 0.5f)), D3D_OK);
    // White plus 0x40 red saturates to white. Black plus the factor gives the factor itself, with
    // alpha 0xFF + 0xFF saturating at 0xFF.
    EXPECT_EQ(h.Pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(h.Pixel(2, 0), 0xFF400000u);

    // Two textures mixed by the factor's alpha (1/4 of the second), then times diffuse.
    d.SetTexture(0, white);
    d.SetTexture(1, black);
    d.SetRenderState(D3DRS_TEXTUREFACTOR, 0x40000000u);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // Stage 1 mixes its own texture (black) with stage 0's result (white) by the factor's alpha
    // 0x40, about 1/4 toward black. Stage 2 multiplies that by the diffuse colour. Stage 0 only
    // selects its white texture.
    for (DWORD s = 1; s <= 2; ++s) {
        const DWORD op = s == 1 ? D3DTOP_BLENDFACTORALPHA : D3DTOP_MODULATE;
        const DWORD arg1 = s == 1 ? D3DTA_TEXTURE : D3DTA_CURRENT;
        const DWORD arg2 = s == 1 ? D3DTA_CURRENT : D3DTA_DIFFUSE;
        d.SetTextureStageState(s, D3DTSS_COLOROP, op);
        d.SetTextureStageState(s, D3DTSS_COLORARG1, arg1);
        d.SetTextureStageState(s, D3DTSS_COLORARG2, arg2);
        d.SetTextureStageState(s, D3DTSS_ALPHAOP, op);
        d.SetTextureStageState(s, D3DTSS_ALPHAARG1, arg1);
        d.SetTextureStageState(s, D3DTSS_ALPHAARG2, arg2);
    }
    ASSERT_EQ(h.Draw(Quad(2.5f, -0.5f, 3.5f, 0.5f, 0xFFFF0000u)), D3D_OK);
    // 3/4 white × red = (191, 0, 0); the mixed alpha is 1 × 3/4 + 1/4 × 1.
    EXPECT_EQ(h.Pixel(3, 0), 0xFFBF0000u);
}

TEST(Rasterizer, MissingTextureSamplesAsOpaqueWhite) {
    SoftDeviceHarness h(1, 1);
    h.Device().SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Only the second colour argument is set, and the rest of stage 0 stays at the device
    // defaults. With no texture bound, the result must be the diffuse colour, as if the texture
    // were opaque white.
    ASSERT_EQ(h.Draw(Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0xFF102030u)), D3D_OK);
    EXPECT_EQ(h.Pixel(0, 0) & 0x00FFFFFFu, 0x102030u);
}

TEST(Rasterizer, ViewportClipsDrawingAndClearing) {
    SoftDeviceHarness h(8, 8);
    auto& d = h.Device();
    d.Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    // The viewport is 4×2 at (2, 3), so clearing touches 8 pixels: columns 2..5 and rows 3..4.
    D3DVIEWPORT8 vp{2, 3, 4, 2, 0.0f, 1.0f};
    ASSERT_EQ(d.SetViewport(&vp), D3D_OK);
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    EXPECT_EQ(h.CountOtherThan(kBlack), 8);
    EXPECT_EQ(h.Pixel(2, 3), 0xFF0000FFu);
    EXPECT_EQ(h.Pixel(1, 3), kBlack);

    // The projection maps onto the viewport; a quad bigger than the world is cut at the viewport.
    d.Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    D3DXMATRIX m;
    // The projection spans world 0..4 by 0..2, the viewport's size, so one world unit is one
    // pixel. The oversized quad must fill exactly the 8 viewport pixels: (5, 4) is the last of
    // them and (6, 4) lies outside.
    D3DXMatrixOrthoOffCenterLH(&m, 0.0f, 4.0f, 2.0f, 0.0f, -1.0f, 1.0f);
    d.SetTransform(D3DTS_PROJECTION, &m);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    ASSERT_EQ(h.Draw(Quad(-100.0f, -100.0f, 100.0f, 100.0f, 0xFF00FF00u), D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    EXPECT_EQ(h.CountOtherThan(kBlack), 8);
    EXPECT_EQ(h.Pixel(5, 4), 0xFF00FF00u);
    EXPECT_EQ(h.Pixel(6, 4), kBlack);

    // Left 6 plus width 4 reaches 10, past the 8-pixel target.
    D3DVIEWPORT8 outside{6, 0, 4, 2, 0.0f, 1.0f};
    EXPECT_EQ(d.SetViewport(&outside), D3DERR_INVALIDCALL);
}

TEST(Rasterizer, ViewTransformRotatesQuads) {
    SoftDeviceHarness h(32, 32);
    auto& d = h.Device();
    d.Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // A 10×10 square around the origin turned by 45° and moved to (16, 16).
    D3DXMATRIX rotation, translation, view;
    D3DXMatrixRotationZ(&rotation, 3.14159265f / 4.0f);
    D3DXMatrixTranslation(&translation, 16.0f, 16.0f, 0.0f);
    // Multiplying rotation by translation turns the square first and then moves it, in the
    // row-vector order of D3DX matrices.
    D3DXMatrixMultiply(&view, &rotation, &translation);
    d.SetTransform(D3DTS_VIEW, &view);
    ASSERT_EQ(h.Draw(Quad(-5.0f, -5.0f, 5.0f, 5.0f, 0xFFFFFFFFu), D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    // The diamond |dx| + |dy| <= 7.07 holds the 113 pixel centres with |dx| + |dy| <= 7.
    EXPECT_EQ(h.CountOtherThan(kBlack), 113);
    EXPECT_EQ(h.Pixel(16, 16), 0xFFFFFFFFu);
    EXPECT_EQ(h.Pixel(16, 9), 0xFFFFFFFFu); // a corner now points up: 5·√2 ≈ 7.07
    // At (11, 11), |dx| + |dy| = 10, outside the diamond.
    EXPECT_EQ(h.Pixel(11, 11), kBlack);     // the old corner is empty
}

TEST(Rasterizer, GouraudInterpolatesVertexColours) {
    // The quad spans −0.5..3.5, so it covers only columns 0..3 of the 5-wide target.
    SoftDeviceHarness h(5, 1);
    auto& d = h.Device();
    d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    auto q = Quad(-0.5f, -0.5f, 3.5f, 0.5f);
    // Vertices 0 and 3 are black and 1 and 2 are red; the expected values put the red pair on the
    // right edge.
    q[0].color = q[3].color = 0xFF000000u;
    q[1].color = q[2].color = 0xFFFF0000u;
    ASSERT_EQ(h.Draw(q, D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    // Red at the centres: 255 × (x + 0.5) / 4.
    EXPECT_EQ(h.Pixel(0, 0), 0xFF200000u);
    EXPECT_EQ(h.Pixel(1, 0), 0xFF600000u);
    EXPECT_EQ(h.Pixel(3, 0), 0xFFDF0000u);
}

// Sprites take shorter roads (at their own size, and any single textured stage); they must give exactly
// what the general one gives, which a second, pass-through stage forces.
TEST(Rasterizer, SpriteRoadsMatchTheGeneralPath) {
    // Every fifth texel is forced fully opaque, and other multiples of seven lose their alpha, so
    // blending sees both alpha ends as well as partial values.
    std::vector<std::uint32_t> texels(8 * 6);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i * 2654435761u);
        texels[i] = (i % 5 == 0) ? (v | 0xFF000000u) : (i % 7 == 0 ? (v & 0x00FFFFFFu) : v);
    }
    // The road values also index pictures below.
    enum Road { OwnSize, AnySize, General };
    for (float angle : {0.0f, 0.4f}) {
        for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
            for (D3DCOLOR diffuse : {0xFFFFFFFFu, 0xC0FF8040u}) {
                for (DWORD blend : {0u, 1u}) {
                    std::vector<std::uint32_t> pictures[3];
                    for (Road road : {OwnSize, AnySize, General}) {
                        // Each road draws in a fresh harness with identical state apart from its
                        // addressing and ForceGeneralRoad.
                        SoftDeviceHarness h(12, 10, format);
                        auto& d = h.Device();
                        // The clear colour carries alpha 0x80, which an X8R8G8B8 target does not
                        // keep, so the two formats test different destinations.
                        d.Clear(0, nullptr, D3DCLEAR_TARGET, 0x80336699u, 1.0f, 0);
                        d.SetTexture(0, h.MakeTexture(8, 6, texels));
                        // The own-size and any-size roads differ only in addressing, clamp or
                        // wrap. The general road keeps clamp and is selected by ForceGeneralRoad.
                        h.UseSpriteStage(D3DTEXF_LINEAR, road == AnySize ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
                        if (road == General) h.ForceGeneralRoad();
                        h.UseAlphaBlend(blend != 0);
                        D3DXMATRIX view;
                        // A view rotation of 0.4 radians about the origin takes the quad off the
                        // upright case.
                        D3DXMatrixRotationZ(&view, angle);
                        d.SetTransform(D3DTS_VIEW, &view);
                        // The quad is 8×6 pixels, the texture's own size.
                        ASSERT_EQ(h.Draw(Quad(1.5f, 2.5f, 9.5f, 8.5f, diffuse)), D3D_OK);
                        pictures[road] = d.Colors().pixels;
                    }
                    // Turned, clamping and wrapping differ at the edges; only the general road is compared.
                    if (angle == 0.0f) {
                        EXPECT_EQ(pictures[OwnSize], pictures[AnySize]) << format << " " << diffuse << " " << blend;
                    }
                    EXPECT_EQ(pictures[OwnSize], pictures[General]) << angle << " " << format << " " << blend;
                }
            }
        }
    }
}

// Turned, scaled and sheared quads with coordinates running past the texture's edges take the four-pixel
// road when drawn with one stage; it must give, pixel for pixel, what the general road gives.
TEST(Rasterizer, TurnedSpritesMatchTheGeneralPath) {
    // A fixed seed gives the same quads and texels on every run, so a failure can be reproduced.
    std::mt19937 random(20261213u);
    std::vector<std::uint32_t> texels(13 * 9);
    for (std::uint32_t& texel : texels) {
        texel = static_cast<std::uint32_t>(random());
        // Since OR with the alpha byte leaves the low bits alone, the two tests are exclusive:
        // about a quarter of the texels become fully opaque and a quarter fully transparent.
        if (texel % 4 == 0) texel |= 0xFF000000u;
        if (texel % 4 == 1) texel &= 0x00FFFFFFu;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<QuadVertex> quads;
    // Twelve quads, each centred well inside the 64×48 target and turned by any angle, with
    // half-sizes 2..22 and a shear of up to ±0.5. Texture coordinates start in −0.3..0.3 and end
    // in 0.7..1.3, so most runs cross the texture's edges.
    for (int i = 0; i < 12; ++i) {
        const float cx = 4.0f + 56.0f * unit(random);
        const float cy = 4.0f + 40.0f * unit(random);
        const float angle = 6.2831853f * unit(random);
        const float sx = 2.0f + 20.0f * unit(random);
        const float sy = 2.0f + 20.0f * unit(random);
        const float shear = unit(random) - 0.5f;
        const float u0 = unit(random) * 0.6f - 0.3f;
        const float v0 = unit(random) * 0.6f - 0.3f;
        const float u1 = 0.7f + unit(random) * 0.6f;
        const float v1 = 0.7f + unit(random) * 0.6f;
        // Every third quad is white. The others take a random colour with bit 0x20000000 set, so
        // their alpha is at least 0x20.
        const D3DCOLOR color = i % 3 == 0 ? 0xFFFFFFFFu : (static_cast<D3DCOLOR>(random()) | 0x20000000u);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int k = 0; k < 4; ++k) {
            // Each corner of the ±1 square is scaled, sheared along x in proportion to y, then
            // rotated about the centre.
            const float x = corners[k][0] * sx + shear * corners[k][1] * sy;
            const float y = corners[k][1] * sy;
            const float px = cx + std::cos(angle) * x - std::sin(angle) * y;
            const float py = cy + std::sin(angle) * x + std::cos(angle) * y;
            // Both texture coordinate pairs of the vertex get the same u and v.
            quads.push_back({px, py, 0, color, uv[k][0], uv[k][1], uv[k][0], uv[k][1]});
        }
    }
    // Coordinates far past the edges, beyond what 32-bit lanes of 16.16 fixed point hold: those runs take
    // the one-pixel road, which must agree as well.
    const float far[4][4] = {
        {50, 36, -3000, -2000}, {60, 38, 3000, -2000}, {58, 46, 3000, 2000}, {48, 44, -3000, 2000}};
    // This quad lies near (54, 41), inside the target, with coordinates of ±3000 and ±2000,
    // thousands of texture widths away from the texture.
    for (const auto& corner : far) {
        quads.push_back({corner[0], corner[1], 0, 0xFFFFFFFFu, corner[2], corner[3], corner[2], corner[3]});
    }
    for (D3DTEXTUREFILTERTYPE filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
            for (DWORD blend : {0u, 1u}) {
                std::vector<std::uint32_t> pictures[2];
                for (bool general : {false, true}) {
                    // Both roads draw the same quads in a fresh harness, and only ForceGeneralRoad
                    // differs between them.
                    SoftDeviceHarness h(64, 48, format);
                    auto& d = h.Device();
                    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0x80336699u, 1.0f, 0);
                    d.SetTexture(0, h.MakeTexture(13, 9, texels));
                    h.UseSpriteStage(filter);
                    if (general) h.ForceGeneralRoad();
                    h.UseAlphaBlend(blend != 0);
                    ASSERT_EQ(h.Draw(quads), D3D_OK);
                    pictures[general ? 1 : 0] = d.Colors().pixels;
                }
                EXPECT_EQ(pictures[0], pictures[1]) << filter << " " << format << " " << blend;
                // At least one pixel must keep the clear colour, so the comparison also covers
                // ground the quads leave untouched.
                EXPECT_GT(std::count(pictures[0].begin(), pictures[0].end(), 0x80336699u), 0);
            }
        }
    }
}

// Upright sprites at their own size go as one rectangle per quad: partly off the target, and with texture
// coordinates shifted by whole texels so that some rows run past the texture (which the triangles then take).
TEST(Rasterizer, UprightSpritesInOnePassMatchTheGeneralPath) {
    std::vector<std::uint32_t> texels(8 * 6);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i * 2246822519u + 7u);
        // Every third texel is forced fully opaque, and the rest keep whatever alpha the index
        // gives them.
        texels[i] = (i % 3 == 0) ? (v | 0xFF000000u) : v;
    }
    // Positions −3.5 and 6.5 push the 8×6 quad off the 12×10 target on the left or top and on the
    // right or bottom; 0.5 and 1.5 keep it inside.
    for (float x : {-3.5f, 0.5f, 6.5f}) {
        for (float y : {-2.5f, 1.5f, 6.5f}) {
            // A u shift of 0.125 on the 8-wide texture is one texel and −0.25 is minus two. v
            // moves by 1.5 times as much.
            for (float shift : {0.0f, 0.125f, -0.25f}) {
                std::vector<std::uint32_t> pictures[2];
                for (bool general : {false, true}) {
                    SoftDeviceHarness h(12, 10);
                    auto& d = h.Device();
                    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0x80336699u, 1.0f, 0);
                    d.SetTexture(0, h.MakeTexture(8, 6, texels));
                    h.UseSpriteStage(D3DTEXF_POINT);
                    if (general) h.ForceGeneralRoad();
                    h.UseAlphaBlend(true);
                    ASSERT_EQ(h.Draw(Quad(x, y, x + 8.0f, y + 6.0f, 0xFFFFFFFFu, shift, shift * 1.5f, 1.0f + shift,
                                          1.0f + shift * 1.5f)),
                              D3D_OK);
                    pictures[general ? 1 : 0] = d.Colors().pixels;
                }
                EXPECT_EQ(pictures[0], pictures[1]) << x << " " << y << " " << shift;
                // Not every pixel may keep the clear colour, so each placement must draw something
                // visible.
                EXPECT_NE(std::count(pictures[0].begin(), pictures[0].end(), 0x80336699u),
                          static_cast<std::ptrdiff_t>(pictures[0].size()));
            }
        }
    }
}

} // namespace
