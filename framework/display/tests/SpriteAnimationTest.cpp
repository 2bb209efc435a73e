// Sprite animation: frame runs with and without loops, delays, rates of 0,
// reset, rotation, fading, the paused flag and forwarding to the sprite.

#include "display/graphics/SpriteAnimation.h"

#include <gtest/gtest.h>

#include "display/render/TextureOptions.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/RecordingRenderer.h"

namespace vux {
namespace {

// Each test gets a sprite over a 100 × 10 strip cut into 10 frames of 10 × 10, wrapped by an
// animation that runs on the renderer's default clock.
class SpriteAnimationTest : public ::testing::Test {
protected:
    SpriteAnimationTest()
        : m_window(new test::NullRenderWindow), m_renderer(new test::RecordingRenderer(m_window.Get())) {
        RefCounterPtr<Texture> strip;
        m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, new Image(100, 10, PixelRGB), 10, strip);
        m_sprite = new Sprite(strip, m_renderer.Get());
        m_animation = new SpriteAnimation(&m_renderer->GetDefaultClock(), m_sprite);
    }

    // Sets the frame run's rate in frames per second, its loop flag and its loop delay, then calls
    // Capture on the sprite. The rotation test shows Reset going back to captured values.
    void FrameAnimator(float rate, bool loop, float delay) {
        impl::SpriteFrameAnimator& frames = m_animation->GetFrameAnimator();
        frames.FrameRate = rate;
        frames.Loop = loop;
        frames.LoopDelay = delay;
        frames.Capture(*m_sprite);
    }

    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::RecordingRenderer> m_renderer;
    RefCounterPtr<Sprite> m_sprite;
    RefCounterPtr<SpriteAnimation> m_animation;
};

// At 10 frames a second each 0.25 s step moves 2.5 frames, so positions 2.5, 5.0 and 7.5 show
// frames 2, 5 and 7. The fourth step reaches 10.0, which a one-shot run does not wrap: it stays on
// frame 9 and is finished, and a further 5 s changes nothing.
TEST_F(SpriteAnimationTest, OneShotRunStopsOnItsLastFrameAfterOneSecond) {
    FrameAnimator(10.0f, false, 0.0f);
    const int frames[] = {2, 5, 7};
    for (int expected : frames) {
        m_animation->Update(0.25f);
        EXPECT_EQ(m_sprite->GetFrameIndex(), expected);
        EXPECT_FALSE(m_animation->IsFinished());
    }
    m_animation->Update(0.25f);
    EXPECT_TRUE(m_animation->IsFinished());
    EXPECT_EQ(m_sprite->GetFrameIndex(), 9);
    m_animation->Update(5.0f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 9);

    // Reset shows the start frame and lets the run play again.
    m_animation->Reset();
    EXPECT_EQ(m_sprite->GetFrameIndex(), 0);
    EXPECT_FALSE(m_animation->IsFinished());
    // 0.5 s at 10 frames a second from frame 0 lands on frame 5.
    m_animation->Update(0.5f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 5);
}

TEST_F(SpriteAnimationTest, LoopHoldsForItsDelayThenRunsWithTheWholeStep) {
    FrameAnimator(10.0f, true, 2.0f);
    m_animation->Update(0.5f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 5);
    m_animation->Update(0.5f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 0) << "wrapped at the end";
    for (int i = 0; i < 3; ++i) {
        m_animation->Update(0.5f);
        EXPECT_EQ(m_sprite->GetFrameIndex(), 0) << "held, step " << i;
        EXPECT_FALSE(m_animation->IsFinished());
    }
    m_animation->Update(0.5f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 5);
}

// The frame position set before Capture stays put. With a rate of 0 the run counts as finished at
// once, and a 10 s update leaves frame 3.
TEST_F(SpriteAnimationTest, RateZeroIsFinishedAndNeverMoves) {
    m_sprite->SetFramePosition(3.0f);
    FrameAnimator(0.0f, true, 0.0f);
    EXPECT_TRUE(m_animation->IsFinished());
    m_animation->Update(10.0f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 3);
}

// Rotation and fading run on every update but never make the animation unfinished. A rotation set
// to 370 reads back as 10.
TEST_F(SpriteAnimationTest, RotationAndTransparencyNeverKeepItRunning) {
    EXPECT_TRUE(m_animation->IsFinished()) << "no animators";
    m_sprite->SetRotation(370.0f);
    impl::SpriteRotationAnimator& rotation = m_animation->GetRotationAnimator();
    rotation.RotateSpeed = 90.0f;
    rotation.Capture(*m_sprite);
    EXPECT_FLOAT_EQ(m_sprite->GetRenderState().Rotation, 10.0f);
    impl::SpriteTransparencyAnimator& fade = m_animation->GetTransparencyAnimator();
    // Alpha falls by 0.5 a second, so 0.5 s steps give 0.75, 0.5, 0.25 and then 0, which holds at
    // the bottom.
    fade.AlphaSpeed = -0.5f;
    fade.Capture(*m_sprite);
    // Asking for the rotation and transparency animators did not create a frame animator.
    EXPECT_EQ(m_animation->FindAnimator(FrameAnimatorKind), nullptr);
    EXPECT_EQ(&m_animation->GetRotationAnimator(), &rotation) << "created once";

    const float alphas[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (float alpha : alphas) {
        m_animation->Update(0.5f);
        EXPECT_FLOAT_EQ(m_sprite->GetAlpha(), alpha);
        EXPECT_TRUE(m_animation->IsFinished());
    }
    // Five 0.5 s steps at 90 degrees a second add 225 degrees. The next two seconds give 325 and
    // then 415, which is kept as 55.
    EXPECT_FLOAT_EQ(m_sprite->GetRenderState().Rotation, 10.0f + 225.0f - 0.0f);
    m_animation->Update(1.0f);
    EXPECT_FLOAT_EQ(m_sprite->GetRenderState().Rotation, 325.0f);
    m_animation->Update(1.0f);
    EXPECT_FLOAT_EQ(m_sprite->GetRenderState().Rotation, 55.0f);

    // Reset brings back the alpha and rotation the sprite had when they were captured.
    m_animation->Reset();
    EXPECT_FLOAT_EQ(m_sprite->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(m_sprite->GetRenderState().Rotation, 10.0f);
}

// One 0.25 s step shows frame 2. A 3 s update while paused moves nothing and leaves the run
// unfinished. After unpausing, another 0.25 s reaches position 5.0, so the paused time was not
// counted.
TEST_F(SpriteAnimationTest, PausedAnimationKeepsItsState) {
    FrameAnimator(10.0f, false, 0.0f);
    m_animation->Update(0.25f);
    m_animation->SetPaused(true);
    EXPECT_TRUE(m_animation->IsPaused());
    m_animation->Update(3.0f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 2);
    EXPECT_FALSE(m_animation->IsFinished());
    m_animation->SetPaused(false);
    m_animation->Update(0.25f);
    EXPECT_EQ(m_sprite->GetFrameIndex(), 5);
}

// The animation hands out its sprite's placement and draw stamp. A 10 × 10 frame placed at (7, 8)
// therefore covers (7, 8)–(17, 18), and one draw through the animation gives the sprite order 1.
TEST_F(SpriteAnimationTest, AnimationStandsForItsSprite) {
    m_animation->GetPlacement().Position = Vec2F(7, 8);
    EXPECT_EQ(m_sprite->GetPlacement().Position, Vec2F(7, 8));
    RectF rect;
    m_animation->GetRect(rect, true);
    EXPECT_EQ(rect, RectF(7, 8, 17, 18));
    m_animation->Draw();
    EXPECT_EQ(&m_animation->GetDrawStamp(), &m_sprite->GetDrawStamp());
    EXPECT_EQ(m_animation->GetDrawStamp().Order, 1);
}

} // namespace
} // namespace vux
