// The sprite draw recorder: what each record holds, counts, texture changes and its scope.
#include "display/testing/SpriteDrawRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/render/TextureOptions.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/RecordingRenderer.h"

namespace vux {
namespace {

// The fixture only needs a renderer over a window that shows nothing; each test makes its own
// textures and sprites.
class SpriteDrawRecorderTest : public ::testing::Test {
protected:
    SpriteDrawRecorderTest()
        : m_window(new test::NullRenderWindow), m_renderer(new test::RecordingRenderer(m_window.Get())) {}

    // A texture of `frames` frames of 40 × 30, named like a picture file.
    RefCounterPtr<Texture> MakeTexture(const std::wstring& name, int frames = 1) {
        // Frames sit side by side, so the image is 40 pixels wide per frame, and CreateTexture is
        // told how many frames to cut.
        RefCounterPtr<Image> image(new Image(40 * frames, 30, PixelRGBA));
        image->Name = name;
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, image, frames, texture);
        return texture;
    }

    // Sprites start at (10, 20) unless told otherwise, which is the position every unclipped
    // record expects.
    RefCounterPtr<Sprite> MakeSprite(const RefCounterPtr<Texture>& texture, float x = 10.0f, float y = 20.0f) {
        RefCounterPtr<Sprite> sprite(new Sprite(texture, m_renderer.Get()));
        sprite->GetPlacement().Position = Vec2F(x, y);
        return sprite;
    }

    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::RecordingRenderer> m_renderer;
};

// Each row changes one thing on a fresh sprite and checks the single record that one Draw leaves.
// The plain row pins the defaults: frame 0, opaque white tint, multiplied colour, alpha 1, the
// whole 40 × 30 frame visible and no blend partner.
TEST_F(SpriteDrawRecorderTest, RecordHoldsWhatTheSpriteDrew) {
    struct Case {
        const char* name;
        std::function<void(Sprite&)> setUp;
        std::function<void(const test::SpriteDraw&)> check;
    };
    const Case cases[] = {
        {"plain", [](Sprite&) {},
         [](const test::SpriteDraw& d) {
             EXPECT_EQ(d.Frame, 0);
             EXPECT_EQ(d.Tint, (Color{255, 255, 255, 255}));
             EXPECT_FALSE(d.Additive);
             EXPECT_FLOAT_EQ(d.Alpha, 1.0f);
             EXPECT_EQ(d.VisibleRect, RectI(0, 0, 40, 30));
             EXPECT_EQ(d.BlendedWith, nullptr);
         }},
        {"additive colour",
         [](Sprite& s) {
             // The second argument of SetColor selects additive colour, and the record keeps the
             // colour's own alpha of 200 in the tint.
             s.SetColor(Color{10, 20, 30, 200}, true);
         },
         [](const test::SpriteDraw& d) {
             EXPECT_EQ(d.Tint, (Color{10, 20, 30, 200}));
             EXPECT_TRUE(d.Additive);
         }},
        {"multiplied colour",
         [](Sprite& s) {
             s.SetColor(Color{10, 20, 30, 255}, false);
         },
         [](const test::SpriteDraw& d) {
             EXPECT_EQ(d.Tint, (Color{10, 20, 30, 255}));
             EXPECT_FALSE(d.Additive);
         }},
        {"alpha", [](Sprite& s) { s.SetAlpha(0.25f); },
         [](const test::SpriteDraw& d) { EXPECT_FLOAT_EQ(d.Alpha, 0.25f); }},
        {"clipped", [](Sprite& s) { s.SetVisibleRect(RectI(5, 10, 20, 30)); },
         [](const test::SpriteDraw& d) {
             EXPECT_EQ(d.VisibleRect, RectI(5, 10, 20, 30));
             // Clipping to (5, 10)–(20, 30) moves the quad by the clip's top-left corner, from
             // (10, 20) to (15, 30), and shrinks it to 15 × 20.
             EXPECT_EQ(d.Position, Vec2F(15.0f, 30.0f));
             EXPECT_EQ(d.Size, Vec2F(15.0f, 20.0f));
         }},
        {"rotated and scaled",
         [](Sprite& s) {
             s.SetRotation(30.0f);
             s.SetScale(2.0f, 0.5f);
         },
         [](const test::SpriteDraw& d) {
             EXPECT_FLOAT_EQ(d.Rotation, 30.0f);
             EXPECT_EQ(d.Scale, Vec2F(2.0f, 0.5f));
             // The quad as the sprite computed it: the batcher scales and turns it later.
             EXPECT_EQ(d.Position, Vec2F(10.0f, 20.0f));
             EXPECT_EQ(d.Size, Vec2F(40.0f, 30.0f));
         }},
    };
    const RefCounterPtr<Texture> texture = MakeTexture(L"pics/tile.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefCounterPtr<Sprite> sprite = MakeSprite(texture);
        c.setUp(*sprite);
        // The recorder is made inside the loop, after setUp, so each row sees only its own draw.
        test::SpriteDrawRecorder recorder;
        sprite->Draw();
        ASSERT_EQ(recorder.Draws().size(), 1u);
        const test::SpriteDraw& draw = recorder.Draws()[0];
        EXPECT_EQ(draw.TexturePointer, texture.Get());
        EXPECT_EQ(draw.TextureName, L"pics/tile.png");
        EXPECT_EQ(draw.Stamp, sprite->GetDrawStamp());
        // Only the clipped row moves and resizes the quad, so the shared position and size checks
        // skip it.
        if (std::string(c.name) != "clipped") {
            EXPECT_EQ(draw.Position, Vec2F(10.0f, 20.0f));
            EXPECT_EQ(draw.Size, Vec2F(40.0f, 30.0f));
        }
        c.check(draw);
    }
}

TEST_F(SpriteDrawRecorderTest, RecordsFramesStampsAndBlendedDraws) {
    // A three-frame strip and a second texture; the partner's texture is the one the blended
    // record names.
    const RefCounterPtr<Texture> strip = MakeTexture(L"strip", 3);
    const RefCounterPtr<Texture> other = MakeTexture(L"other");
    const RefCounterPtr<Sprite> sprite = MakeSprite(strip);
    const RefCounterPtr<Sprite> partner = MakeSprite(other);
    test::SpriteDrawRecorder recorder;

    // Frame 2 of 3, so the recorded frame differs from the default 0.
    sprite->SetFramePosition(2.0f);
    sprite->Draw();
    sprite->DrawBlended(*partner, 0.5f);

    ASSERT_EQ(recorder.Draws().size(), 2u);
    const test::SpriteDraw& plain = recorder.Draws()[0];
    const test::SpriteDraw& blended = recorder.Draws()[1];
    EXPECT_EQ(plain.Frame, 2);
    EXPECT_EQ(plain.BlendedWith, nullptr);
    EXPECT_EQ(blended.BlendedWith, other.Get());
    // A blended draw still records the drawing sprite's texture; the partner appears only as
    // BlendedWith.
    EXPECT_EQ(blended.TexturePointer, strip.Get());
    // One pass of one frame: the order tells them apart.
    EXPECT_EQ(plain.Stamp.Frame, blended.Stamp.Frame);
    EXPECT_EQ(blended.Stamp.Order, plain.Stamp.Order + 1);
}

// Runs the same draws once with full records and once counting only. Count and TextureChanges work
// in both modes, while Draws, CountOf and DrawsOf return nothing when only counting. The order a,
// a, b, a changes texture twice, at a to b and at b to a.
TEST_F(SpriteDrawRecorderTest, CountsDrawsAndTextureChangesByName) {
    const RefCounterPtr<Sprite> a = MakeSprite(MakeTexture(L"a"));
    const RefCounterPtr<Sprite> b = MakeSprite(MakeTexture(L"b"));
    for (const test::SpriteRecording recording : {test::SpriteRecording::Records, test::SpriteRecording::CountsOnly}) {
        const bool records = recording == test::SpriteRecording::Records;
        SCOPED_TRACE(records ? "records" : "counts only");
        test::SpriteDrawRecorder recorder(recording);
        EXPECT_EQ(recorder.TextureChanges(), 0u);

        a->Draw();
        a->Draw();
        b->Draw();
        a->Draw();
        EXPECT_EQ(recorder.Count(), 4u);
        EXPECT_EQ(recorder.TextureChanges(), 2u);
        EXPECT_EQ(recorder.Draws().size(), records ? 4u : 0u);
        // Three of the four draws use texture a.
        EXPECT_EQ(recorder.CountOf(L"a"), records ? 3u : 0u);
        EXPECT_EQ(recorder.DrawsOf(L"b").size(), records ? 1u : 0u);
        // A name never drawn counts 0 in either mode.
        EXPECT_EQ(recorder.CountOf(L"c"), 0u);

        // After a clear the first draw is no change, even of another texture.
        recorder.Clear();
        EXPECT_EQ(recorder.Count(), 0u);
        EXPECT_TRUE(recorder.Draws().empty());
        // The last texture before the clear was a, so this draw of b would have counted as a
        // change had the clear kept it.
        b->Draw();
        EXPECT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.TextureChanges(), 0u);
    }
}

// Recorders nest. While one lives it takes every sprite draw, and when it ends the recorder made
// before it receives draws again.
TEST_F(SpriteDrawRecorderTest, SeesOnlyTheDrawsOfItsLifeAndHandsBackTheEarlierRecorder) {
    const RefCounterPtr<Sprite> sprite = MakeSprite(MakeTexture(L"a"));
    sprite->Draw(); // no recorder: nothing to tell
    test::SpriteDrawRecorder outer;
    {
        test::SpriteDrawRecorder inner;
        sprite->Draw();
        EXPECT_EQ(inner.Count(), 1u);
        EXPECT_EQ(outer.Count(), 0u);
    }
    // With the inner recorder gone this draw reaches the outer one; the draw made while the inner
    // one lived never did.
    sprite->Draw();
    EXPECT_EQ(outer.Count(), 1u);
}

} // namespace
} // namespace vux
