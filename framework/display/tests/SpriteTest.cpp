// Sprites on the recording back end: trimmed frames, visible rectangles, frame
// positions, colour and alpha, reveal fractions, transforms, blending and the
// shared batcher registry.

#include "display/graphics/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "display/render/PrimitiveBatcher.h"
#include "display/render/TextureOptions.h"
#include "display/testing/CountingRenderer.h"
#include "display/testing/NullRenderWindow.h"

namespace vux {
namespace {

// Layout of a plain batched vertex, position then texture coordinate: five floats, 20 bytes, the
// size the Batched() lookup asks for.
struct SpriteVertex {
    float x, y, z, u, v;
};

// Layout of a blended vertex: position, four colour bytes and one texture coordinate pair per
// frame. That is 12 + 4 + 16 = 32 bytes, the size Blended() looks up.
struct BlendVertex {
    float x, y, z;
    std::uint8_t color[4];
    float u0, v0, u1, v1;
};

// Copies the recorded bytes into typed vertices. The count is the byte size divided by the vertex
// size, so leftover bytes are dropped, and memcpy avoids reading the byte buffer through a pointer
// of another type.
template <class Vertex>
std::vector<Vertex> VerticesOf(const test::RecordedDraw& draw) {
    std::vector<Vertex> vertices(draw.Vertices.size() / sizeof(Vertex));
    std::memcpy(vertices.data(), draw.Vertices.data(), vertices.size() * sizeof(Vertex));
    return vertices;
}

class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() : m_window(new test::NullRenderWindow), m_renderer(new test::CountingRenderer(m_window.Get())) {}

    // An RGBA image, opaque only inside `opaque`, so that trimming cuts the rest.
    RefCounterPtr<Texture> MakeTrimmedTexture(int width, int height, const RectI& opaque) {
        RefCounterPtr<Image> image(new Image(width, height, PixelRGBA));
        for (int y = opaque.top; y < opaque.bottom; ++y)
            for (int x = opaque.left; x < opaque.right; ++x) image->GetPixelPtr(x, y)[3] = 255;
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(TextureOptionsNone, image, 1, texture);
        return texture;
    }

    RefCounterPtr<Texture> MakeStrip(int frames) {
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, new Image(10 * frames, 10, PixelRGB), frames,
                                                      texture);
        return texture;
    }

    RefCounterPtr<Sprite> MakeSprite(const RefCounterPtr<Texture>& texture) {
        return RefCounterPtr<Sprite>(new Sprite(texture, m_renderer.Get()));
    }

    // Primitive renderers are found by vertex size: 20 for SpriteVertex quads and 32 for
    // BlendVertex quads.
    test::RecordingPrimitiveRenderer& Batched() { return *m_renderer->FindPrimitiveRenderer(20); }
    test::RecordingPrimitiveRenderer& Blended() { return *m_renderer->FindPrimitiveRenderer(32); }

    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::CountingRenderer> m_renderer;
};

// The opaque box (4, 2)–(14, 8) of a 20 × 10 image is kept as a 10 × 6 region. Placement and the
// visible rectangle still use the full 20 × 10, while the quad covers only the kept pixels.
TEST_F(SpriteTest, TrimmedFramePlacesAsFullBoxWhileQuadCoversItsPixels) {
    auto sprite = MakeSprite(MakeTrimmedTexture(20, 10, RectI(4, 2, 14, 8)));
    sprite->GetPlacement().Position = Vec2F(100, 50);
    RectF rect;
    sprite->GetRect(rect, true);
    EXPECT_EQ(rect, RectF(100, 50, 120, 60));
    EXPECT_EQ(sprite->GetVisibleRect(), RectI(0, 0, 20, 10));
    EXPECT_EQ(sprite->GetVertexRect(), RectF(4, 2, 14, 8));

    sprite->Draw();
    // EndDrawing pushes the pending batch to the primitive renderer, so its draw can be inspected.
    m_renderer->EndDrawing();
    ASSERT_EQ(Batched().Draws.size(), 1u);
    // The quad's x runs from 100 + 4 to 100 + 14 and its y from 50 + 2 to 50 + 8. u reaches 10 /
    // 16 = 0.625 and v reaches 6 / 8 = 0.75.
    const auto v = VerticesOf<SpriteVertex>(Batched().Draws[0]);
    ASSERT_EQ(v.size(), 4u);
    // (left, bottom), (left, top), (right, top), (right, bottom) on a 16 × 8 page.
    const SpriteVertex expected[4] = {
        {104, 58, 0, 0, 0.75f}, {104, 52, 0, 0, 0}, {114, 52, 0, 0.625f, 0}, {114, 58, 0, 0.625f, 0.75f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i].x) << i;
        EXPECT_EQ(v[i].y, expected[i].y) << i;
        EXPECT_EQ(v[i].z, 0.0f) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i].v) << i;
    }
}

// The visible rectangle is intersected with the kept box (4, 2)–(14, 8). For (6, 3)–(20, 5) that
// gives (6, 3)–(14, 5). Its texture coordinates start 2 pixels into the 16-wide page (2 / 16) and
// 1 row into the 8-high page (1 / 8).
TEST_F(SpriteTest, VisibleRectClipsTheStoredPixels) {
    auto sprite = MakeSprite(MakeTrimmedTexture(20, 10, RectI(4, 2, 14, 8)));
    struct Case {
        RectI visible;
        RectF vertices;
        RectF uv;
    };
    const Case cases[] = {
        {RectI(0, 0, 10, 10), RectF(4, 2, 10, 8), RectF(0, 0, 6.0f / 16, 0.75f)},
        {RectI(6, 3, 20, 5), RectF(6, 3, 14, 5), RectF(2.0f / 16, 1.0f / 8, 0.625f, 3.0f / 8)},
        // Outside the stored pixels: an empty quad.
        {RectI(15, 0, 20, 10), RectF(), RectF()},
        {RectI(0, 0, 0, 10), RectF(), RectF()},
    };
    for (const Case& c : cases) {
        sprite->SetVisibleRect(c.visible);
        EXPECT_EQ(sprite->GetVertexRect(), c.vertices) << c.visible.left << "," << c.visible.right;
        EXPECT_FLOAT_EQ(sprite->GetTextureRect().left, c.uv.left);
        EXPECT_FLOAT_EQ(sprite->GetTextureRect().top, c.uv.top);
        EXPECT_FLOAT_EQ(sprite->GetTextureRect().right, c.uv.right);
        EXPECT_FLOAT_EQ(sprite->GetTextureRect().bottom, c.uv.bottom);
    }
    // A new texture keeps the visible rectangle.
    sprite->SetTexture(MakeTrimmedTexture(20, 10, RectI(0, 0, 20, 10)));
    // The last rectangle set, (0, 0)–(0, 10), survives the texture change.
    EXPECT_EQ(sprite->GetVisibleRect(), RectI(0, 0, 0, 10));
}

// Positions wrap modulo the 10 frames in both directions: 12.5 becomes 2.5, -0.25 becomes 9.75,
// and 10 and -20 both become 0. The index is the whole part, also written to the render state's
// first texture frame.
TEST_F(SpriteTest, FramePositionWrapsBothWays) {
    auto sprite = MakeSprite(MakeStrip(10));
    const std::array<std::tuple<float, float, int>, 5> cases = {{
        {12.5f, 2.5f, 2},
        {-0.25f, 9.75f, 9},
        {3.0f, 3.0f, 3},
        {10.0f, 0.0f, 0},
        {-20.0f, 0.0f, 0},
    }};
    for (const auto& [set, position, index] : cases) {
        sprite->SetFramePosition(set);
        EXPECT_FLOAT_EQ(sprite->GetFramePosition(), position) << set;
        EXPECT_EQ(sprite->GetFrameIndex(), index) << set;
        EXPECT_EQ(sprite->GetRenderState().TextureFrames[0], index) << set;
    }
    // Within the same frame only the position moves.
    sprite->SetFramePosition(4.0f);
    sprite->SetFramePosition(4.9f);
    EXPECT_EQ(sprite->GetFrameIndex(), 4);
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 4.9f);
}

TEST_F(SpriteTest, AlphaAndColourMakeTheStateAlphaByte) {
    auto sprite = MakeSprite(MakeStrip(1));
    struct Case {
        std::uint8_t colorAlpha;
        float alpha;
        float stored;
        std::uint8_t stateAlpha;
    };
    const Case cases[] = {
        {255, 1.7f, 1.0f, 255},
        {255, -3.0f, 0.0f, 0},
        {128, 0.5f, 0.5f, 64},
        {255, 0.999f, 0.999f, 254},
    };
    for (const Case& c : cases) {
        sprite->SetColor(Color(10, 20, 30, c.colorAlpha), false);
        sprite->SetAlpha(c.alpha);
        EXPECT_EQ(sprite->GetAlpha(), c.stored) << c.alpha;
        EXPECT_EQ(sprite->GetRenderState().Color, Color(10, 20, 30, c.stateAlpha)) << c.alpha;
        EXPECT_EQ(sprite->GetRenderState().AddColor, 0);
    }
    sprite->SetColor(Color(1, 2, 3, 200), true);
    EXPECT_EQ(sprite->GetRenderState().AddColor, 1);
    EXPECT_EQ(sprite->GetRenderState().Color.a, 199); // 0.999 × 200, truncated
}

// Fractions of the 20 × 10 frame become whole pixels. An empty or unknown direction reveals from
// the left, so 0.33 × 20 = 6.6 gives 6 columns. rightleft 0.25 keeps the last 5 columns, topbottom
// 0.5 the first 5 rows and bottomtop 0.3 the last 3 rows.
TEST_F(SpriteTest, RevealFractionTable) {
    auto sprite = MakeSprite(MakeTrimmedTexture(20, 10, RectI(0, 0, 20, 10)));
    struct Case {
        const wchar_t* direction;
        float fraction;
        RectI visible;
    };
    const Case cases[] = {
        {L"", 0.0f, RectI(0, 0, 0, 10)},          {L"", 1.0f, RectI(0, 0, 20, 10)},
        {L"", 0.33f, RectI(0, 0, 6, 10)},         {L"rightleft", 0.25f, RectI(15, 0, 20, 10)},
        {L"topbottom", 0.5f, RectI(0, 0, 20, 5)}, {L"bottomtop", 0.3f, RectI(0, 7, 20, 10)},
        {L"sideways", 0.5f, RectI(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        sprite->SetRevealFraction(ParseRevealDirection(c.direction), 0, c.fraction);
        EXPECT_EQ(sprite->GetVisibleRect(), c.visible) << static_cast<const void*>(c.direction) << " " << c.fraction;
    }
}

TEST_F(SpriteTest, AdvanceReportsPassingTheEndAndStillWraps) {
    auto sprite = MakeSprite(MakeStrip(10));
    bool passedEnd = true;
    sprite->SetFramePosition(8.0f);
    AdvanceSpriteFrame(*sprite, 10.0f, 0.125f, 0.0f, passedEnd);
    EXPECT_FALSE(passedEnd);
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 9.25f);
    AdvanceSpriteFrame(*sprite, 10.0f, 0.25f, 0.0f, passedEnd);
    EXPECT_TRUE(passedEnd);
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 1.75f);
    // Counted from the start frame: 1.75 lies 8.75 frames after a start of 3.
    AdvanceSpriteFrame(*sprite, 10.0f, 0.1f, 3.0f, passedEnd);
    EXPECT_FALSE(passedEnd);
    EXPECT_FLOAT_EQ(sprite->GetFramePosition(), 2.75f);
}

// Placed at (50, 50) with its centre as anchor, the 20 × 10 frame spans (40, 45)–(60, 55). Scaling
// pivots on (50, 50), and a rotation centre of (0, 1) is the left bottom corner, (40, 55). Scaled
// by 2 and 3 about (50, 50), the rectangle becomes 40 × 30, (30, 35)–(70, 65).
TEST_F(SpriteTest, DrawStampsAndSetsThePivots) {
    auto sprite = MakeSprite(MakeTrimmedTexture(20, 10, RectI(0, 0, 20, 10)));
    GraphicPlacement& placement = sprite->GetPlacement();
    placement.Position = Vec2F(50, 50);
    placement.Center = Vec2F(0.5f, 0.5f);
    sprite->RotationCenter = Vec2F(0.0f, 1.0f);
    // With the renderer's draw counter at 3, the stamp written by this draw ends in 4.
    m_renderer->DrawCounter = 3;
    sprite->SetRotation(90.0f);
    sprite->SetScale(2.0f, 3.0f);
    sprite->Draw();
    EXPECT_EQ(sprite->GetDrawStamp(), (DrawStamp{-1, 0, 4}));
    // Turned and scaled quads are drawn at once, one by one.
    ASSERT_EQ(Batched().Draws.size(), 1u);
    const RenderState& state = Batched().Draws[0].State;
    EXPECT_EQ(state.ScaleCenter, Vec2F(50, 50));
    EXPECT_EQ(state.RotationPivot, Vec2F(40, 55));
    EXPECT_EQ(state.Rotation, 90.0f);
    EXPECT_EQ(state.Scale, Vec2F(2, 3));
    RectF scaled;
    sprite->GetScaledRect(scaled, true);
    EXPECT_EQ(scaled, RectF(30, 35, 70, 65));
}

TEST_F(SpriteTest, BlendedDrawMixesTwoFramesInOneQuad) {
    auto strip = MakeStrip(4);
    auto sprite = MakeSprite(strip);
    auto other = MakeSprite(strip);
    other->SetFramePosition(2.0f);
    auto plain = MakeSprite(strip);
    // The plain draw is queued first, so the blended draw has a pending batch to flush before it.
    plain->Draw(); // pending in the batcher until something else draws
    sprite->DrawBlended(*other, 0.25f);
    ASSERT_EQ(Batched().Draws.size(), 1u) << "the pending batch is drawn first";
    ASSERT_EQ(Blended().Draws.size(), 1u);
    const test::RecordedDraw& draw = Blended().Draws[0];
    // The blended quad carries the other sprite's frame 2 in texture stage 1 with a mix of 0.25,
    // and its vertex colours are opaque white.
    EXPECT_EQ(draw.Count, 4);
    EXPECT_EQ(draw.State.Textures[1].Get(), strip.Get());
    EXPECT_EQ(draw.State.TextureFrames[1], 2);
    EXPECT_EQ(draw.State.TextureMix, 0.25f);
    const auto v = VerticesOf<BlendVertex>(draw);
    ASSERT_EQ(v.size(), 4u);
    for (const BlendVertex& vertex : v)
        for (std::uint8_t byte : vertex.color) EXPECT_EQ(byte, 255);
    // The corner order matches the plain quad for a 10 × 10 frame at the origin: left bottom at y
    // 10, left top at y 0, right top at x 10.
    EXPECT_EQ(v[0].y, 10.0f);
    EXPECT_EQ(v[1].y, 0.0f);
    EXPECT_EQ(v[2].x, 10.0f);
    // Stage 1 is cleared again after the draw.
    EXPECT_FALSE(sprite->GetRenderState().Textures[1]);
    // Calls logs renderer calls by name; the blended DrawQuads comes one call before the last.
    const auto& calls = m_renderer->Calls;
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].substr(0, 9), "DrawQuads");
}

// GetSpriteCount counts the live sprites of a renderer: three inside the block, and none once they
// are released at its end.
TEST_F(SpriteTest, SpritesOfOneRendererShareOneBatcher) {
    EXPECT_EQ(GetSpriteCount(m_renderer.Get()), 0);
    {
        auto texture = MakeStrip(1);
        auto first = MakeSprite(texture);
        auto second = MakeSprite(texture);
        auto third = MakeSprite(MakeStrip(1));
        EXPECT_EQ(GetSpriteCount(m_renderer.Get()), 3);
        // The three draws stay pending until EndDrawing flushes them.
        first->Draw();
        second->Draw();
        third->Draw();
        m_renderer->EndDrawing();
        // One run for the quads of the shared texture, one for the other texture.
        ASSERT_EQ(Batched().Draws.size(), 2u);
        EXPECT_EQ(Batched().Draws[0].Count, 8);
        EXPECT_EQ(Batched().Draws[1].Count, 4);
    }
    EXPECT_EQ(GetSpriteCount(m_renderer.Get()), 0);
}

} // namespace
} // namespace vux
