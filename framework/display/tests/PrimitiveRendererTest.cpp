// Vertex layouts, colour-order conversion and the shared quad index list.

#include "display/render/PrimitiveRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vux {
namespace {

// The component sizes add up: position 12, normal 12, colour 4, texture set 8 each. Colour follows
// position and normal when present, so its offset is 12 or 24, 0 when alone, and -1 when absent.
TEST(PrimitiveRendererTest, VertexLayoutFollowsTheFormatBits) {
    struct Case {
        std::int32_t format;
        int size;
        int colorOffset;
    };
    const Case cases[] = {
        {VertexPosition | VertexTexture0, 20, -1},
        {VertexPosition | VertexColor | VertexTexture0, 24, 12},
        {VertexPosition | VertexNormal | VertexColor, 28, 24},
        {VertexColor, 4, 0},
        {VertexPosition | VertexColor | VertexTexture0 | VertexTexture1, 32, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VertexFormatSize(c.format), c.size) << "format " << c.format;
        EXPECT_EQ(VertexColorOffset(c.format), c.colorOffset) << "format " << c.format;
    }
}

// In each colour, bytes 0 and 2 are swapped and bytes 1 and 3 stay. The stride lets the call step
// whole vertices, so positions and texture coordinates remain intact.
TEST(PrimitiveRendererTest, ColourSwapTouchesOnlyTheColourBytes) {
    struct Vertex {
        float x, y, z;
        std::uint8_t color[4];
        float u, v;
    };
    Vertex vertices[2] = {{1, 2, 3, {10, 20, 30, 40}, 4, 5}, {6, 7, 8, {50, 60, 70, 80}, 9, 10}};
    const std::int32_t format = VertexPosition | VertexColor | VertexTexture0;
    SwapVertexColorBytes(vertices, 2, static_cast<int>(sizeof(Vertex)), format);
    EXPECT_EQ(std::vector<int>(vertices[0].color, vertices[0].color + 4), (std::vector<int>{30, 20, 10, 40}));
    EXPECT_EQ(std::vector<int>(vertices[1].color, vertices[1].color + 4), (std::vector<int>{70, 60, 50, 80}));
    EXPECT_EQ(vertices[1].x, 6);
    EXPECT_EQ(vertices[1].v, 10);

    // Without colour nothing changes.
    Vertex untouched = vertices[0];
    SwapVertexColorBytes(&untouched, 1, static_cast<int>(sizeof(Vertex)), VertexPosition | VertexTexture0);
    EXPECT_EQ(std::memcmp(&untouched, &vertices[0], sizeof(Vertex)), 0);
}

// Quad q uses base 4q, with triangles (3,1,0) and (3,1,2) offset by that base. For 1024 quads that
// is 6144 indices. The last quad's base is 4092, so its first index is 4095 and the final one is
// 4094, all below 65536.
TEST(PrimitiveRendererTest, QuadIndicesMakeTwoTrianglesPerQuad) {
    EXPECT_TRUE(BuildQuadIndices(0).empty());
    EXPECT_EQ(BuildQuadIndices(2), (std::vector<std::uint16_t>{3, 1, 0, 3, 1, 2, 7, 5, 4, 7, 5, 6}));
    // A full store of 4096 vertices still fits 16-bit indices.
    const std::vector<std::uint16_t> full = BuildQuadIndices(1024);
    ASSERT_EQ(full.size(), 6144u);
    EXPECT_EQ(full.back(), 4094);
    EXPECT_EQ(full[full.size() - 6], 4095);
}

} // namespace
} // namespace vux
