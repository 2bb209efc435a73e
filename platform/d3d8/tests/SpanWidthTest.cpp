// Turned sprites with nearest texels drawn eight, four and one pixel at a time give the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ScopedSpanWidth.h"
#include "SoftDeviceHarness.h"
#include "SoftSettings.h"
#include "WideSpans.h"

using d3d8soft::SpanWidth;
using d3d8soft::testing::QuadVertex;
using d3d8soft::testing::SoftDeviceHarness;

namespace {

// The target is small enough to render each case in full for every combination. Pixel index i lies
// at column i % kTargetWidth and row i / kTargetWidth, which is how the failure message turns an
// index into coordinates.
constexpr UINT kTargetWidth = 96;
constexpr UINT kTargetHeight = 72;
// Every target is cleared to this colour before drawing. Pixels still equal to it afterwards were
// not touched by the sprite, and the test counts them to check that something was drawn.
constexpr D3DCOLOR kBackground = 0x80336699u;

using d3d8soft::testing::ScopedSpanWidth;

// Describes one rotated sprite. The name becomes the test's suffix through the naming lambda of
// the instantiation, so each name must be unique and use only letters, digits and underscores.
struct TurnCase {
    const char* name;
    float degrees;
    float width, height;  // on screen, before turning
    float cx, cy;         // centre on screen
    float u0, v0, u1, v1; // texture coordinates of the corners
    UINT texWidth, texHeight;
};

// Random texels, a quarter of them opaque and a quarter clear, so that every blend case occurs.
std::vector<std::uint32_t> Texels(UINT width, UINT height) {
    // The seed depends only on the texture size, so each Picture call builds identical texels for
    // the same case. For example, 64x64 gives 64*131+64 = 8448. The reference rendering and the
    // wider renderings each make their own texture, so this repeatability is what lets them be
    // compared.
    std::mt19937 random(width * 131u + height);
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& texel : texels) {
        texel = static_cast<std::uint32_t>(random());
        // Setting the top byte does not change the two low bits, so the check that follows still
        // sees the original remainder. The two branches are therefore exclusive, and remainders 2
        // and 3 keep their random alpha.
        if (texel % 4 == 0) texel |= 0xFF000000u;
        if (texel % 4 == 1) texel &= 0x00FFFFFFu;
    }
    return texels;
}

// Rotates each corner about (cx, cy) with x' = cx + x·cos − y·sin and y' = cy + x·sin + y·cos. For
// quarter_turn (90°, 33x17), the corner (−16.5, −8.5) lands at (cx + 8.5, cy − 16.5). Corners are
// listed top-left, top-right, bottom-right, bottom-left before turning, each paired with its
// texture coordinates.
std::vector<QuadVertex> TurnedQuad(const TurnCase& c, D3DCOLOR diffuse) {
    const float angle = c.degrees * 3.14159265f / 180.0f;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const float uv[4][2] = {{c.u0, c.v0}, {c.u1, c.v0}, {c.u1, c.v1}, {c.u0, c.v1}};
    std::vector<QuadVertex> quad;
    for (int k = 0; k < 4; ++k) {
        const float x = corners[k][0] * c.width;
        const float y = corners[k][1] * c.height;
        quad.push_back({c.cx + cosine * x - sine * y, c.cy + sine * x + cosine * y, 0, diffuse, uv[k][0], uv[k][1],
                        uv[k][0], uv[k][1]});
    }
    return quad;
}

enum class StageOp { Modulate, SelectTexture };

// Renders one case with a fresh harness and returns the target's pixels. Building a new harness on
// every call means no device state carries over from one rendering to the next.
std::vector<std::uint32_t> Picture(const TurnCase& c, SpanWidth width, D3DFORMAT format, StageOp op, D3DCOLOR diffuse,
                                   bool blend) {
    // The guard lives until return, so the chosen span width is in force for the Draw call.
    const ScopedSpanWidth road(width);
    SoftDeviceHarness h(kTargetWidth, kTargetHeight, format);
    auto& d = h.Device();
    d.Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    d.SetTexture(0, h.MakeTexture(c.texWidth, c.texHeight, Texels(c.texWidth, c.texHeight)));
    h.UseSpriteStage(D3DTEXF_POINT);
    // Switches both the colour and alpha operations to SELECTARG1, so the stage output comes from
    // its first argument alone instead of the operation UseSpriteStage set up.
    if (op == StageOp::SelectTexture) {
        d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    h.UseAlphaBlend(blend);
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros can only appear in functions
    // returning void. On failure the pixels are still returned, so the comparison goes on.
    EXPECT_EQ(h.Draw(TurnedQuad(c, diffuse)), D3D_OK);
    return d.Colors().pixels;
}

class SpanWidthTest : public ::testing::TestWithParam<TurnCase> {};

// Each wider road against the one-pixel road, for every blend, stage operation, diffuse colour and target.
TEST_P(SpanWidthTest, WiderRoadsMatchTheOnePixelRoad) {
    const TurnCase& c = GetParam();
    // When no eight-pixel path exists, Widest runs the four-pixel path, so it repeats the
    // FourLanes check.
    RecordProperty("eight_pixel_road", d3d8soft::HasWideSpans() ? "yes" : "no (the four-pixel road stands in)");
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
        for (StageOp op : {StageOp::Modulate, StageOp::SelectTexture}) {
            for (D3DCOLOR diffuse : {0xFFFFFFFFu, 0x80FFFFFFu, 0xC0FF8040u}) {
                for (bool blend : {true, false}) {
                    // Covers 2 formats × 2 operations × 3 diffuse colours × 2 blend states = 24
                    // combinations. Each is drawn three times (one, four and eight pixels), so
                    // every case makes 72 renderings.
                    const auto reference = Picture(c, SpanWidth::OnePixel, format, op, diffuse, blend);
                    const auto drawn = static_cast<std::ptrdiff_t>(reference.size()) -
                                       std::count(reference.begin(), reference.end(), kBackground);
                    // Stops a case from passing vacuously. A sprite that lands entirely off the
                    // target would leave identical background-only pictures.
                    ASSERT_GT(drawn, 0) << "nothing drawn";
                    for (SpanWidth width : {SpanWidth::FourLanes, SpanWidth::Widest}) {
                        const auto picture = Picture(c, width, format, op, diffuse, blend);
                        ASSERT_EQ(picture.size(), reference.size());
                        // Finds the first differing pixel; first == size means the pictures are
                        // identical. gtest builds the streamed message only on failure, so
                        // picture[first] is read only when first < size.
                        std::size_t first = 0;
                        while (first < picture.size() && picture[first] == reference[first]) ++first;
                        EXPECT_EQ(first, picture.size())
                            << (width == SpanWidth::Widest ? "eight" : "four") << "-pixel road differs first at ("
                            << first % kTargetWidth << ", " << first / kTargetWidth << "): " << std::hex
                            << picture[first] << " instead of " << reference[first] << std::dec << "; format " << format
                            << ", modulate " << (op == StageOp::Modulate) << ", diffuse " << std::hex << diffuse
                            << std::dec << ", blend " << blend;
                    }
                }
            }
        }
    }
}

// The cases cover small and large turns, magnification and minification, texture coordinates past
// 0..1, reversed coordinates, and clipping at every edge. For example, clipped_left_and_top
// centres a 64x48 sprite at (6, 5), so most of it falls outside the 96x72 target.
INSTANTIATE_TEST_SUITE_P(Turned, SpanWidthTest,
                         ::testing::Values(
                             // name, degrees, width, height, centre, texture coordinates, texture size
                             TurnCase{"sprite_at_its_size", 30.0f, 64, 64, 48, 36, 0, 0, 1, 1, 64, 64},
                             TurnCase{"slight_turn", 3.0f, 41, 23, 47.5f, 35.25f, 0, 0, 1, 1, 41, 23},
                             TurnCase{"diagonal", 45.0f, 40, 40, 48, 36, 0, 0, 1, 1, 13, 9},
                             TurnCase{"quarter_turn", 90.0f, 33, 17, 40.5f, 30.5f, 0, 0, 1, 1, 33, 17},
                             TurnCase{"upside_down", 180.0f, 50, 30, 48, 36, 0, 0, 1, 1, 50, 30},
                             TurnCase{"almost_full_turn", 358.5f, 70, 50, 48.3f, 36.7f, 0, 0, 1, 1, 64, 64},
                             TurnCase{"tiny", 17.0f, 5, 3, 20.2f, 10.6f, 0, 0, 1, 1, 2, 2},
                             TurnCase{"magnified", 200.0f, 80, 60, 48, 36, 0, 0, 1, 1, 7, 5},
                             TurnCase{"minified", 123.0f, 30, 30, 48, 36, 0, 0, 1, 1, 64, 64},
                             TurnCase{"coordinates_past_the_texture", 60.0f, 60, 44, 48, 36, -0.4f, -0.25f, 1.3f, 1.6f,
                                      13, 9},
                             TurnCase{"mirrored_coordinates", 75.0f, 50, 40, 48, 36, 1, 1, 0, 0, 16, 16},
                             TurnCase{"clipped_left_and_top", 20.0f, 64, 48, 6, 5, 0, 0, 1, 1, 64, 64},
                             TurnCase{"clipped_right_and_bottom", 160.0f, 64, 48, 92, 69, 0, 0, 1, 1, 64, 64},
                             TurnCase{"wider_than_the_target", 10.0f, 130, 20, 48, 36, 0, 0, 1, 1, 64, 8}),
                         [](const ::testing::TestParamInfo<TurnCase>& param) { return std::string(param.param.name); });

} // namespace
