// The renderer base over the recording back end: clocks, frame counters,
// projections, events and texture-memory accounting.

#include "display/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/FakeClock.h"
#include "core/testing/LogRecorder.h"
#include "display/render/TextureOptions.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/RecordingRenderer.h"

namespace vux {
namespace {

// Records every sink callback as a string in call order, with the projection flags appended, so
// tests compare the event sequence as one vector.
class EventRecorder : public RendererEventSink {
public:
    void OnFrameBegun(Renderer&) override { Events.push_back("FrameBegun"); }
    void OnDrawingEnded(Renderer&) override { Events.push_back("DrawingEnded"); }
    void OnProjectionChanged(Renderer&, int flags) override {
        Events.push_back("ProjectionChanged " + std::to_string(flags));
    }
    void OnRenderStateChanging(Renderer&) override { Events.push_back("RenderStateChanging"); }
    void OnBeforePresent(Renderer&) override { Events.push_back("BeforePresent"); }
    void OnAfterPresent(Renderer&) override { Events.push_back("AfterPresent"); }
    void OnRendererDestroyed(Renderer&) override { Events.push_back("RendererDestroyed"); }
    std::vector<std::string> Events;
};

class RendererTest : public ::testing::Test {
protected:
    // The window is 800x600, the size the default projection is checked against.
    RendererTest()
        : m_window(new test::NullRenderWindow(800, 600)), m_renderer(new test::RecordingRenderer(m_window.Get())) {}

    // One frame shown in the window, `seconds` after the previous step.
    void Frame(double seconds) {
        // The fake clock is advanced before BeginFrame, so the time measured between presents
        // equals `seconds`.
        m_clock.Advance(seconds);
        m_renderer->BeginFrame();
        m_renderer->EndDrawing();
        m_renderer->Present();
    }

    test::FakeClock m_clock;
    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::RecordingRenderer> m_renderer;
};

// FrameNumber starts at -1. The first frame only sets it to 0 and leaves Time at 0, so its 0.5 s
// is dropped. After that each frame adds its delta: 0.25, then 0.125, for a total of 0.375.
TEST_F(RendererTest, DefaultClockSkipsTheFirstFrameThenAdvancesByTheFrameTime) {
    RendererClock& clock = m_renderer->GetDefaultClock();
    ASSERT_EQ(m_renderer->GetClocks().size(), 1u);
    EXPECT_EQ(m_renderer->GetClocks()[0].Get(), &clock);
    EXPECT_EQ(m_renderer->FrameNumber, -1);

    Frame(0.5);
    EXPECT_EQ(m_renderer->FrameNumber, 0);
    EXPECT_FLOAT_EQ(clock.Time, 0.0f);
    Frame(0.25);
    EXPECT_EQ(m_renderer->FrameNumber, 1);
    EXPECT_FLOAT_EQ(clock.Delta, 0.25f);
    EXPECT_FLOAT_EQ(clock.Time, 0.25f);
    Frame(0.125);
    EXPECT_FLOAT_EQ(clock.Delta, 0.125f);
    EXPECT_FLOAT_EQ(clock.Time, 0.375f);
}

// A clock created inside a frame still reads 0 after that frame's present. It counts only the next
// frame's 0.5 s, and it is appended at the back of the clock list.
TEST_F(RendererTest, ClockCreatedMidFrameAdvancesFromTheSecondPresent) {
    Frame(0.1);
    m_clock.Advance(0.25);
    m_renderer->BeginFrame();
    RefCounterPtr<RendererClock> clock;
    m_renderer->CreateClock(clock);
    m_renderer->EndDrawing();
    m_renderer->Present();
    EXPECT_FLOAT_EQ(clock->Time, 0.0f);
    EXPECT_FLOAT_EQ(clock->Delta, 0.0f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(clock->Time, 0.5f);
    EXPECT_EQ(m_renderer->GetClocks().back(), clock);
}

// Pauses nest. Two pauses need two resumes. While paused, Delta is 0 and Time holds at 0.25 across
// both frames.
TEST_F(RendererTest, PausedTwiceAndResumedOnceStaysPaused) {
    RefCounterPtr<RendererClock> clock;
    m_renderer->CreateClock(clock);
    Frame(0.25);
    Frame(0.25);
    ASSERT_FLOAT_EQ(clock->Time, 0.25f);

    clock->Pause();
    clock->Pause();
    EXPECT_FLOAT_EQ(clock->Delta, 0.0f);
    Frame(0.25);
    clock->Resume();
    Frame(0.25);
    EXPECT_TRUE(clock->IsPaused());
    EXPECT_FLOAT_EQ(clock->Time, 0.25f);

    clock->Resume();
    // The first frame after the last resume is skipped, the next one counts.
    Frame(0.25);
    EXPECT_FLOAT_EQ(clock->Time, 0.25f);
    Frame(0.125);
    EXPECT_FLOAT_EQ(clock->Time, 0.375f);
    // Resuming below zero is not remembered.
    clock->Resume();
    // An extra Resume leaves PauseCount at 0, so a single Pause afterwards pauses again.
    EXPECT_EQ(clock->PauseCount, 0);
}

// Presenting into a texture target only marks its content valid. FrameNumber, DrawCounter and the
// clocks are untouched.
TEST_F(RendererTest, TextureTargetPresentsAdvanceNothing) {
    RendererClock& clock = m_renderer->GetDefaultClock();
    Frame(0.25);
    Frame(0.25);
    ASSERT_EQ(m_renderer->FrameNumber, 1);

    RefCounterPtr<TextureRenderTarget> target;
    m_renderer->GetGraphicFactory().CreateTextureRenderTarget(64, 64, target);
    // SetRenderTarget returns the target it replaced, kept here so the window can be restored.
    RefCounterPtr<RenderTarget> previous = m_renderer->SetRenderTarget(target.Get());
    EXPECT_FALSE(target->IsContentValid());
    m_renderer->DrawCounter = 5;
    Frame(0.5);
    EXPECT_TRUE(target->IsContentValid());
    EXPECT_EQ(m_renderer->FrameNumber, 1);
    EXPECT_EQ(m_renderer->DrawCounter, 5);
    EXPECT_FLOAT_EQ(clock.Time, 0.25f);

    m_renderer->SetRenderTarget(previous.Get());
    ASSERT_TRUE(m_renderer->IsWindowTarget());
    // The next window frame measures from the last window present.
    Frame(0.25);
    // The window frame resets DrawCounter. Delta is 0.5 from the texture frame plus 0.25, which is
    // 0.75, bringing Time from 0.25 to 1.0.
    EXPECT_EQ(m_renderer->FrameNumber, 2);
    EXPECT_EQ(m_renderer->DrawCounter, 0);
    EXPECT_FLOAT_EQ(clock.Delta, 0.75f);
    EXPECT_FLOAT_EQ(clock.Time, 1.0f);
}

// Removing nullptr or a clock the renderer never made changes nothing: the list keeps the default
// clock and kept. The first frame is skipped, so kept reaches 0.25 and removed stays at 0.
TEST_F(RendererTest, RemovedClocksStopAdvancing) {
    RefCounterPtr<RendererClock> kept, removed;
    m_renderer->CreateClock(kept);
    m_renderer->CreateClock(removed);
    m_renderer->RemoveClock(removed.Get());
    m_renderer->RemoveClock(nullptr);
    RefCounterPtr<RendererClock> stranger = new RendererClock;
    m_renderer->RemoveClock(stranger.Get());
    EXPECT_EQ(m_renderer->GetClocks().size(), 2u);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(kept->Time, 0.25f);
    EXPECT_FLOAT_EQ(removed->Time, 0.0f);
}

// BeginFrame, EndDrawing and Present give the first four events in that order. Setting the global
// alpha and the viewport offset each report RenderStateChanging.
TEST_F(RendererTest, FrameEventsInOrder) {
    EventRecorder events;
    m_renderer->AddEventSink(&events);
    Frame(0.1);
    m_renderer->SetGlobalAlpha(0.5f);
    m_renderer->SetViewportOffset(Vec2F(0.1f, 0.0f));
    EXPECT_EQ(events.Events, (std::vector<std::string>{"FrameBegun", "DrawingEnded", "BeforePresent", "AfterPresent",
                                                       "RenderStateChanging", "RenderStateChanging"}));
    // SetGlobalAlpha returns the value it replaces.
    EXPECT_FLOAT_EQ(m_renderer->SetGlobalAlpha(1.0f), 0.5f);
    // The recorder is a local, so it is removed from the sinks before it goes out of scope.
    m_renderer->RemoveEventSink(&events);
}

// The stamps read frame number, pass number and draw count: with DrawCounter reset to 0, a stamp
// returns 1. After a frame, the frame number is 0 and the pass is back to 0.
TEST_F(RendererTest, DrawStampsCountWithinPassAndFrame) {
    EXPECT_EQ(m_renderer->StampDraw(), (DrawStamp{-1, 0, 1}));
    m_renderer->PassNumber = 2;
    m_renderer->DrawCounter = 0;
    EXPECT_EQ(m_renderer->StampDraw(), (DrawStamp{-1, 2, 1}));
    Frame(0.1);
    EXPECT_EQ(m_renderer->StampDraw(), (DrawStamp{0, 0, 1}));
}

// Setting the current projection again returns it and fires nothing. Setting a different one
// returns the one it replaced.
TEST_F(RendererTest, SetWorldProjectionFiresOnlyForAChange) {
    EventRecorder events;
    m_renderer->AddEventSink(&events);
    WorldProjection* defaultProjection = &m_renderer->GetDefaultWorldProjection();
    EXPECT_EQ(&m_renderer->GetWorldProjection(), defaultProjection);

    RefCounterPtr<WorldProjection> previous = m_renderer->SetWorldProjection(defaultProjection);
    EXPECT_EQ(previous.Get(), defaultProjection);
    EXPECT_TRUE(events.Events.empty());

    RefCounterPtr<WorldProjection> game = new WorldProjection(RectF(0, 0, 1024, 768));
    previous = m_renderer->SetWorldProjection(game.Get());
    EXPECT_EQ(previous.Get(), defaultProjection);
    game->GetView().ClampOffset();
    game->GetViewport().Set(RectF(0, 0, 10, 10), nullptr);
    // The projection that is no longer current is no longer heard.
    defaultProjection->GetView().Reset();
    // The three events all come from the new projection and its own changes. The Reset of the
    // default projection adds none.
    EXPECT_EQ(events.Events,
              (std::vector<std::string>{"ProjectionChanged 3", "ProjectionChanged 1", "ProjectionChanged 2"}));

    // nullptr brings back the default projection and returns the one set before.
    previous = m_renderer->SetWorldProjection(nullptr);
    EXPECT_EQ(previous, game);
    EXPECT_EQ(&m_renderer->GetWorldProjection(), defaultProjection);
    m_renderer->RemoveEventSink(&events);
}

// ClearWhole clears under the default projection, as recorded in ClearProjections. Afterwards the
// letterboxed projection is current again.
TEST_F(RendererTest, ClearWholeClearsUnderTheDefaultProjectionAndRestoresTheCurrentOne) {
    RefCounterPtr<WorldProjection> letterboxed = new WorldProjection(RectF(0, 0, 100, 100));
    letterboxed->GetViewport().ScaleMode = WorldScaleStripes;
    m_renderer->SetWorldProjection(letterboxed.Get());
    m_renderer->ClearWhole(Color(0, 0, 0));
    ASSERT_EQ(m_renderer->ClearProjections.size(), 1u);
    EXPECT_EQ(m_renderer->ClearProjections[0], &m_renderer->GetDefaultWorldProjection());
    EXPECT_EQ(&m_renderer->GetWorldProjection(), letterboxed.Get());
    m_renderer->SetWorldProjection(nullptr);
}

// The default projection's world rect matches the window. After SetMode to 1024x768, both the rect
// and the factory's screen size follow.
TEST_F(RendererTest, DefaultProjectionFollowsTheWindowMode) {
    RectF world, screen;
    ASSERT_TRUE(m_renderer->GetDefaultWorldProjection().GetRects(800, 600, world, screen));
    EXPECT_EQ(world, RectF(0, 0, 800, 600));
    m_window->SetMode(VideoMode{1024, 768, 32}, true);
    ASSERT_TRUE(m_renderer->GetDefaultWorldProjection().GetRects(1024, 768, world, screen));
    EXPECT_EQ(world, RectF(0, 0, 1024, 768));
    int width = 0, height = 0;
    m_renderer->GetGraphicFactory().GetScreenSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

// The offset is multiplied by the rect's size of 200x100, giving (100,-25). The rect moves by
// minus that, from (100,50,300,150) to (0,75,200,175).
TEST_F(RendererTest, OffsetViewportRectShiftsByMinusOffsetTimesSize) {
    EXPECT_EQ(Renderer::OffsetViewportRect(RectF(100, 50, 300, 150), Vec2F(0.5f, -0.25f)), RectF(0, 75, 200, 175));
}

// Stored priorities are clamped to -32768..32767. A raise-only request keeps a higher stored
// value. The first raise-only request still replaces the creation value of 0, even with -5.
TEST_F(RendererTest, TexturePriorityTable) {
    auto image = RefCounterPtr<Image>(new Image(4, 4, PixelRGB));
    struct Step {
        int priority;
        bool raiseOnly;
        int stored;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"clamped high", {{40000, false, 32767}}},
        {"clamped low", {{-40000, false, -32768}}},
        {"raise-only keeps the higher explicit value", {{20, false, 20}, {10, true, 20}, {30, true, 30}}},
        {"first raise-only request replaces the creation value", {{-5, true, -5}}},
        {"without raise-only a lower value wins", {{20, false, 20}, {10, false, 10}}},
        {"raise-only clamps too", {{20, true, 20}, {50000, true, 32767}}},
    };
    for (const Case& c : cases) {
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(TextureOptionsNone, image, 1, texture);
        EXPECT_EQ(texture->GetPriority(), 0) << c.name;
        for (const Step& step : c.steps) {
            texture->SetPriority(step.priority, step.raiseOnly);
            EXPECT_EQ(texture->GetPriority(), step.stored) << c.name;
        }
    }
}

// The 33x17 RGB image is stored as 64x32 at 4 bytes per pixel (3 in the source): 64*32*4 = 8192.
// The 20x10 strip in 2 frames gives two 16x16 frames, 2*16*16*4 = 2048.
TEST(RendererMemoryTest, TextureMemoryIsAccountedAndLogged) {
    test::FakeClock clock;
    test::LogRecorder log;
    RefCounterPtr<Window> window = new test::NullRenderWindow;
    RefCounterPtr<test::RecordingRenderer> renderer = new test::RecordingRenderer(window.Get());

    auto opaque = RefCounterPtr<Image>(new Image(33, 17, PixelRGB));
    opaque->Name = L"plank.png";
    RefCounterPtr<Texture> single;
    renderer->GetGraphicFactory().CreateTexture(TextureOptionsNone, opaque, 1, single);
    EXPECT_TRUE(log.Contains("(Info) Texture created plank.png: 8192 bytes, pixel size: 4(3) [(64x32)]"));
    EXPECT_EQ(renderer->GetTextureMemoryUsage(), 8192);

    auto strip = RefCounterPtr<Image>(new Image(20, 10, PixelL));
    strip->Name = L"strip.png";
    RefCounterPtr<Texture> frames;
    renderer->GetGraphicFactory().CreateTexture(TextureOptionsNone, strip, 2, frames);
    EXPECT_TRUE(log.Contains("(Info) Texture created strip.png: 2048 bytes, pixel size: 4(1) [(16x16),(16x16)]"));
    EXPECT_EQ(renderer->GetTextureMemoryUsage(), 8192 + 2048);

    // Releasing a texture subtracts its bytes, while the peak keeps the highest total, 10240.
    single = nullptr;
    EXPECT_EQ(renderer->GetTextureMemoryUsage(), 2048);
    EXPECT_EQ(renderer->GetPeakTextureMemoryUsage(), 8192 + 2048);
    frames = nullptr;

    log.Clear();
    EventRecorder events;
    renderer->AddEventSink(&events);
    // Dropping the last reference destroys the renderer. Sinks hear RendererDestroyed and the peak
    // is logged in MB; with usage back at 0 there is no leak line.
    renderer = nullptr;
    EXPECT_EQ(events.Events, std::vector<std::string>{"RendererDestroyed"});
    // 10240 bytes are 0.009765625 MB; no leak line.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"(Info) Peak texture memory usage: 0.00976562 MB"});
}

// The 1024x1024 RGBA texture is 4 MB. Counting it a second time brings usage and peak to 8 MB.
// Releasing it subtracts 4 MB once, so 4 MB is reported as a leak at destruction.
TEST(RendererMemoryTest, UsageLeftAtDestructionIsReportedAsLeak) {
    test::FakeClock clock;
    test::LogRecorder log;
    RefCounterPtr<Window> window = new test::NullRenderWindow;
    RefCounterPtr<test::RecordingRenderer> renderer = new test::RecordingRenderer(window.Get());
    {
        RefCounterPtr<Texture> texture;
        auto image = RefCounterPtr<Image>(new Image(1024, 1024, PixelRGBA));
        renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, image, 1, texture);
        // A back end that counts a texture twice leaves usage behind.
        renderer->OnTextureCreated(*texture);
    }
    log.Clear();
    renderer = nullptr;
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"(Info) Peak texture memory usage: 8 MB",
                                        "(Error) Not all textures were destroyed! Texture memory leaks: 4 MB"}));
}

} // namespace
} // namespace vux
