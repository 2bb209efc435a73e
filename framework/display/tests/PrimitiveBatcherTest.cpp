// The primitive batcher against the recording back end: runs, splits, lone
// quads, wrapping, flushing events; and the render state's transform.

#include "display/render/PrimitiveBatcher.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/testing/FakeClock.h"
#include "display/render/TextureOptions.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/RecordingRenderer.h"

namespace vux {
namespace {

// Five floats per vertex make 20 bytes, the stride the store test expects from
// PrimitiveBatcher::SpriteStride; SpriteQuad is then 80 bytes.
struct SpriteVertex {
    float x, y, z, u, v;
};
using SpriteQuad = std::array<SpriteVertex, 4>;

// Builds a unit square whose left edge is at x, with texture coordinates running from 0 to 1 over
// its corners; a distinct x per quad lets a test find that quad's bytes in the recorded vertices.
SpriteQuad MakeQuad(float x) {
    return SpriteQuad{{{x, 0, 0, 0, 0}, {x + 1, 0, 0, 1, 0}, {x + 1, 1, 0, 1, 1}, {x, 1, 0, 0, 1}}};
}

class PrimitiveBatcherTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the fake clock first, then the window, the renderer
    // on that window and the batcher on that renderer. In reverse, the batcher is released before
    // the renderer and the window.
    PrimitiveBatcherTest()
        : m_window(new test::NullRenderWindow),
          m_renderer(new test::RecordingRenderer(m_window.Get())),
          m_batcher(new PrimitiveBatcher(m_renderer.Get(), PrimitiveBatcher::SpriteStride)) {
        // The baseline state has white colour, alpha blending and an identity transform, as
        // RenderStateTest checks. Each test copies it and changes one thing.
        InitRenderState(TextureFilterLinear, m_sprite);
        m_sprite.Textures[0] = MakeTexture();
    }

    RefCounterPtr<Texture> MakeTexture() {
        RefCounterPtr<Texture> texture;
        // Each call creates a new texture object, so two calls give distinct pointers over equal
        // 4x4 content.
        m_renderer->GetGraphicFactory().CreateTexture(TextureOptionsNone, new Image(4, 4, PixelRGB), 1, texture);
        return texture;
    }

    test::RecordingPrimitiveRenderer& Primitives() {
        // A dynamic_cast to a reference throws std::bad_cast if the batcher's renderer is not the
        // recording one; the tests read its Draws, Locks and settings through this.
        return dynamic_cast<test::RecordingPrimitiveRenderer&>(m_batcher->GetPrimitiveRenderer());
    }

    // x only moves the quad, so quads added with the same state stay batchable while their bytes
    // stay distinguishable.
    void Add(const RenderState& state, float x = 0) {
        SpriteQuad quad = MakeQuad(x);
        m_batcher->AddQuad(state, quad.data());
    }

    // First vertex and vertex count of every draw call.
    std::vector<std::pair<int, int>> DrawRanges() {
        std::vector<std::pair<int, int>> ranges;
        for (const auto& draw : Primitives().Draws) ranges.emplace_back(draw.First, draw.Count);
        return ranges;
    }

    test::FakeClock m_clock;
    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::RecordingRenderer> m_renderer;
    RefCounterPtr<PrimitiveBatcher> m_batcher;
    RenderState m_sprite;
};

// A capacity of 4096 vertices holds exactly 1024 quads; the wrap tests depend on that count.
TEST_F(PrimitiveBatcherTest, StoreIsMadeForSpriteVertices) {
    EXPECT_EQ(Primitives().Capacity, 4096);
    EXPECT_EQ(Primitives().Stride, 20);
    EXPECT_EQ(Primitives().Format, VertexPosition | VertexTexture0);
    EXPECT_EQ(m_batcher->GetCurrentState().Filter, TextureFilterLinear);
}

// Quads with equal state are only queued: nothing is drawn and 8 vertices are pending until
// EndDrawing, which issues one draw over vertices 0 to 8.
TEST_F(PrimitiveBatcherTest, EqualSpritesShareOneDrawCall) {
    Add(m_sprite, 0);
    Add(m_sprite, 10);
    EXPECT_TRUE(Primitives().Draws.empty());
    EXPECT_EQ(m_batcher->GetPendingCount(), 8);
    m_renderer->EndDrawing();

    ASSERT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 8}}));
    // The first lock discards the store's old contents. The second, at vertex 4, keeps them, so
    // the first quad survives while the second is appended.
    const auto& locks = Primitives().Locks;
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_FALSE(locks[0].KeepContents);
    EXPECT_EQ(locks[1].First, 4);
    EXPECT_TRUE(locks[1].KeepContents);

    // The second quad's bytes follow the first quad's 80 bytes in the recorded draw.
    const SpriteQuad second = MakeQuad(10);
    EXPECT_EQ(
        std::memcmp(Primitives().Draws[0].Vertices.data() + sizeof(SpriteQuad), second.data(), sizeof(SpriteQuad)), 0);
    // After the flush the write position is back at 0, so the next frame starts at the front of
    // the store.
    EXPECT_EQ(m_batcher->GetWritePosition(), 0);
}

// Each case changes one field. A quad in the changed state between two base quads must give three
// draws of 4 vertices each, proving that field takes part in the batch comparison.
TEST_F(PrimitiveBatcherTest, RunsSplitWhereTheStateDiffers) {
    struct Case {
        const char* name;
        void (*change)(RenderState&);
    };
    const Case cases[] = {
        {"colour", [](RenderState& s) { s.Color = Color(255, 0, 0); }},
        {"alpha", [](RenderState& s) { s.Color.a = 128; }},
        {"blend enabled", [](RenderState& s) { s.BlendEnabled = 0; }},
        {"source blend", [](RenderState& s) { s.SourceBlend = BlendOne; }},
        {"dest blend", [](RenderState& s) { s.DestBlend = BlendOne; }},
        {"filter", [](RenderState& s) { s.Filter = TextureFilterNearest; }},
        {"add colour", [](RenderState& s) { s.AddColor = 1; }},
        {"frame", [](RenderState& s) { s.TextureFrames[0] = 1; }},
        {"second texture", [](RenderState& s) { s.Textures[1] = s.Textures[0]; }},
        {"texture mix", [](RenderState& s) { s.TextureMix = 0.25f; }},
    };
    for (const Case& c : cases) {
        // Only the draws are cleared. Each case still expects ranges from vertex 0 because the
        // EndDrawing of the previous case rewinds the write position.
        Primitives().Draws.clear();
        RenderState tinted = m_sprite;
        c.change(tinted);
        Add(m_sprite);
        Add(tinted);
        Add(m_sprite);
        m_renderer->EndDrawing();
        EXPECT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 4}, {4, 4}, {8, 4}})) << c.name;
    }
    // The draws left over come from the last case, so the middle draw must carry that case's
    // texture mix of 0.25.
    ASSERT_EQ(Primitives().Draws.size(), 3u);
    EXPECT_EQ(Primitives().Draws[1].State.TextureMix, 0.25f);
}

// Textures are compared by object, not by content. Two separately created 4x4 textures give two
// draws.
TEST_F(PrimitiveBatcherTest, ADifferentTextureObjectSplitsEvenWithEqualContent) {
    RenderState other = m_sprite;
    other.Textures[0] = MakeTexture();
    Add(m_sprite);
    Add(other);
    m_renderer->EndDrawing();
    EXPECT_EQ(DrawRanges().size(), 2u);
}

// A non-identity transform is not batched. The pending plain quad is flushed first (0..4), then
// the rotated quad is drawn at once (4..4) with its rotation kept in the recorded state.
TEST_F(PrimitiveBatcherTest, ARotatedSpriteIsDrawnAloneWithItsTransform) {
    RenderState rotated = m_sprite;
    rotated.Rotation = 30.0f;
    Add(m_sprite);
    Add(rotated);
    // Drawn at once: the first quad was flushed before it.
    ASSERT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 4}, {4, 4}}));
    EXPECT_EQ(Primitives().Draws[1].State.Rotation, 30.0f);
    // The following plain quads batch again from vertex 8, and their draw carries rotation 0, not
    // the rotated quad's state.
    Add(m_sprite);
    Add(m_sprite);
    m_renderer->EndDrawing();
    EXPECT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 4}, {4, 4}, {8, 8}}));
    EXPECT_EQ(Primitives().Draws[2].State.Rotation, 0.0f);
}

// 1024 quads fill the 4096-vertex store without drawing. The 1025th flushes 0..4096, rewinds to 0,
// and locks there without keeping contents, because the old vertices are already drawn.
TEST_F(PrimitiveBatcherTest, TheQuadAfterTheCapacityFlushesAndRewindsWithADiscardLock) {
    for (int i = 0; i < 1024; ++i) Add(m_sprite, static_cast<float>(i));
    EXPECT_TRUE(Primitives().Draws.empty());
    Add(m_sprite, 1024);
    ASSERT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 4096}}));
    const test::RecordedLock& last = Primitives().Locks.back();
    EXPECT_EQ(last.First, 0);
    EXPECT_FALSE(last.KeepContents);
    m_renderer->EndDrawing();
    // The quad that caused the wrap is drawn from vertex 0 at EndDrawing, and its bytes are those
    // of MakeQuad(1024).
    ASSERT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 4096}, {0, 4}}));
    const SpriteQuad wrapped = MakeQuad(1024);
    EXPECT_EQ(std::memcmp(Primitives().Draws[1].Vertices.data(), wrapped.data(), sizeof(SpriteQuad)), 0);
}

// With the store full, a shifted quad (a transform, so drawn alone) flushes the full batch and is
// then written at vertex 0 after a discarding lock, not past the end.
TEST_F(PrimitiveBatcherTest, ALoneQuadAtTheEndOfTheStoreRewinds) {
    for (int i = 0; i < 1024; ++i) Add(m_sprite);
    RenderState shifted = m_sprite;
    shifted.Shift = Vec2F(5, 0);
    Add(shifted);
    EXPECT_EQ(DrawRanges(), (std::vector<std::pair<int, int>>{{0, 4096}, {0, 4}}));
    EXPECT_FALSE(Primitives().Locks.back().KeepContents);
}

// A second primitive renderer from the same factory (64 vertices, 24-byte stride, the size of
// position, colour and one texture set) draws between sprites. The pending sprite must reach the
// renderer before the particle draw, so the calls stay in painting order.
TEST_F(PrimitiveBatcherTest, OtherDrawingLandsBetweenTheSpritesAroundIt) {
    RefCounterPtr<PrimitiveRenderer> particles;
    m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(64, 24, VertexPosition | VertexColor | VertexTexture0,
                                                            particles);
    dynamic_cast<test::RecordingPrimitiveRenderer&>(*particles).Name = "particles";
    RenderState particleState;
    InitRenderState(TextureFilterNearest, particleState);

    Add(m_sprite);
    particles->DrawQuads(0, 4, particleState);
    Add(m_sprite);
    m_renderer->EndDrawing();
    EXPECT_EQ(m_renderer->Calls, (std::vector<std::string>{"DrawQuads primitives 0 4", "DrawQuads particles 0 4",
                                                           "DrawQuads primitives 4 4", "EndDrawing"}));
}

// Each change happens while one sprite is pending. That sprite is drawn under the old state before
// the change is recorded. The projection case records no call of its own, so only the draw is
// expected.
TEST_F(PrimitiveBatcherTest, StateChangesMidFrameFlushUnderTheOldState) {
    struct Case {
        const char* name;
        void (*change)(test::RecordingRenderer&);
        const char* call;
    };
    const Case cases[] = {
        {"global alpha", [](test::RecordingRenderer& r) { r.SetGlobalAlpha(0.5f); }, "SetGlobalAlpha"},
        {"viewport offset", [](test::RecordingRenderer& r) { r.SetViewportOffset(Vec2F(0.5f, 0)); },
         "SetViewportOffset"},
        {"projection", [](test::RecordingRenderer& r) { r.GetDefaultWorldProjection().GetView().Reset(); }, nullptr},
    };
    for (const Case& c : cases) {
        m_renderer->Calls.clear();
        Add(m_sprite);
        c.change(*m_renderer);
        std::vector<std::string> expected{"DrawQuads primitives 0 4"};
        if (c.call) expected.push_back(c.call);
        EXPECT_EQ(m_renderer->Calls, expected) << c.name;
        // The next quad starts a new batch after the one just drawn.
        Add(m_sprite);
        m_renderer->EndDrawing();
        // Two more calls are expected: the second sprite's draw and EndDrawing.
        EXPECT_EQ(m_renderer->Calls.size(), expected.size() + 2) << c.name;
    }
}

// Once locks fail, both the batched quad and the lone rotated quad are dropped. Nothing stays
// pending and EndDrawing draws nothing.
TEST_F(PrimitiveBatcherTest, AFailedLockDropsTheQuad) {
    Primitives().FailLocks = true;
    Add(m_sprite);
    RenderState rotated = m_sprite;
    rotated.Rotation = 10;
    Add(rotated);
    EXPECT_EQ(m_batcher->GetPendingCount(), 0);
    m_renderer->EndDrawing();
    EXPECT_TRUE(Primitives().Draws.empty());
}

// The batcher's current state holds its own texture reference. Clearing the slot in m_sprite
// therefore leaves the texture's memory counted.
TEST_F(PrimitiveBatcherTest, TheCurrentStateKeepsItsTextureAlive) {
    ASSERT_GT(m_renderer->GetTextureMemoryUsage(), 0);
    Add(m_sprite);
    m_sprite.Textures[0] = nullptr;
    EXPECT_GT(m_renderer->GetTextureMemoryUsage(), 0);
    m_renderer->EndDrawing();
    // The recorded draws hold copies of the state too.
    Primitives().Draws.clear();
    EXPECT_GT(m_renderer->GetTextureMemoryUsage(), 0);
    // Replaced by the next batch's state, the texture goes.
    Add(m_sprite);
    EXPECT_EQ(m_renderer->GetTextureMemoryUsage(), 0);
}

// Factors 0 to 8 are valid (4 is SrcAlpha, 8 is SrcAlphaSaturate). Anything outside, such as 9 or
// -1, becomes BlendZero.
TEST(RenderStateTest, BlendFactorsOutsideTheTableAreZero) {
    EXPECT_EQ(NormalizeBlendFactor(9), BlendZero);
    EXPECT_EQ(NormalizeBlendFactor(-1), BlendZero);
    EXPECT_EQ(NormalizeBlendFactor(8), BlendSrcAlphaSaturate);
    EXPECT_EQ(NormalizeBlendFactor(4), BlendSrcAlpha);
}

TEST(RenderStateTest, DefaultsAndTransform) {
    RenderState state;
    InitRenderState(TextureFilterNearest, state);
    EXPECT_EQ(state.Filter, TextureFilterNearest);
    EXPECT_EQ(state.SourceBlend, BlendSrcAlpha);
    EXPECT_EQ(state.DestBlend, BlendInvSrcAlpha);
    EXPECT_EQ(state.Color, Color(255, 255, 255, 255));
    EXPECT_TRUE(state.HasIdentityTransform());
    // The centres alone do not make a transform.
    state.RotationPivot = Vec2F(5, 5);
    state.ScaleCenter = Vec2F(3, 3);
    EXPECT_TRUE(state.HasIdentityTransform());

    struct Case {
        const char* name;
        Vec2F shift, scale, scaleCenter;
        float rotation;
        Vec2F pivot, in, out;
    };
    // The worked cases show the order: shift, then scale about its centre, then rotate about the
    // pivot. For "all three", (0,0) is shifted to (1,0), scaled by 2 to (2,0), and turned 90 to
    // (0,-2). For the pivot case, (6,5) is (1,0) from (5,5); it turns to (0,-1) and ends at (5,4).
    const Case cases[] = {
        {"shift", Vec2F(10, -2), Vec2F(1, 1), Vec2F(), 0, Vec2F(), Vec2F(1, 1), Vec2F(11, -1)},
        {"scale about a centre", Vec2F(), Vec2F(2, 3), Vec2F(10, 10), 0, Vec2F(), Vec2F(11, 11), Vec2F(12, 13)},
        {"quarter turn about a pivot", Vec2F(), Vec2F(1, 1), Vec2F(), 90, Vec2F(5, 5), Vec2F(6, 5), Vec2F(5, 4)},
        {"all three", Vec2F(1, 0), Vec2F(2, 2), Vec2F(0, 0), 90, Vec2F(0, 0), Vec2F(0, 0), Vec2F(0, -2)},
    };
    for (const Case& c : cases) {
        RenderState s;
        s.Shift = c.shift;
        s.Scale = c.scale;
        s.ScaleCenter = c.scaleCenter;
        s.Rotation = c.rotation;
        s.RotationPivot = c.pivot;
        EXPECT_FALSE(s.HasIdentityTransform()) << c.name;
        const Vec2F out = s.Transform(c.in);
        // The 1e-4 tolerance absorbs rounding from sine and cosine of 90 degrees.
        EXPECT_NEAR(out.x, c.out.x, 1e-4) << c.name;
        EXPECT_NEAR(out.y, c.out.y, 1e-4) << c.name;
    }
}

} // namespace
} // namespace vux
