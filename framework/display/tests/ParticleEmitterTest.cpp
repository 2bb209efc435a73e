// Particle emitters: start delay, restarts and their events, the alive test, placement, scale and drawing.

#include "display/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/Exception.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/ParticleTesting.h"

namespace vux {
namespace {

// Ten particles a second living 0.25 s, and an emitter that never emits.
const char* const Effect = R"(pyro 1
emitter Steady
  seed 3
  rate 10
  life 0.25
  size 4
end
emitter Quiet
  duration 1
end
emitter Endless
end
)";

// Records each start and restart callback as its name, in call order, so the tests can compare
// whole event sequences; the tests clear Events between cases themselves.
class EventLog final : public ParticleEmitterEventSink {
public:
    void Started(ParticleEmitter&) override { Events.push_back("Started"); }
    void Restarted(ParticleEmitter&) override { Events.push_back("Restarted"); }
    std::vector<std::string> Events;
};

// Every test builds its emitters from the Effect text through a null window and a test renderer,
// and they all report to one shared log.
class ParticleEmitterTest : public ::testing::Test {
protected:
    // The members are declared in the order they are built here, so the renderer can take the
    // window and the file can take the renderer.
    ParticleEmitterTest()
        : m_window(new test::NullRenderWindow),
          m_renderer(new test::ParticleTestRenderer(m_window.Get())),
          m_file(new ParticleEffectsFile(m_renderer.Get(), new test::TextRandomAccessStream(Effect))) {}

    // Each emitter made here reports to m_log, so events from every emitter a test makes land in
    // the same list.
    RefCounterPtr<ParticleEmitter> Make(const char* name = "Steady") {
        RefCounterPtr<ParticleEmitter> emitter = new ParticleEmitter(m_file, name);
        emitter->AddEventSink(&m_log);
        return emitter;
    }

    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::ParticleTestRenderer> m_renderer;
    RefCounterPtr<ParticleEffectsFile> m_file;
    EventLog m_log;
};

// One update of 0.5 s passes per loop, so a delay of 1.5 ends on the third update and 1.6 on the
// fourth; a negative delay acts like zero.
TEST_F(ParticleEmitterTest, StartDelayDecidesTheFirstSteppedUpdate) {
    const struct {
        float delay;
        int firstTrue; // 1-based update that first returns true
    } cases[] = {{0.0f, 1}, {1.5f, 3}, {1.6f, 4}, {-1.0f, 1}};
    // Only updates up to and including the first stepped one run, so a case checks that every
    // update before it returned false and raised no event.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        m_log.Events.clear();
        RefCounterPtr<ParticleEmitter> emitter = Make();
        emitter->Restart(); // the library's emitter belongs to the file, shared by every case
        emitter->SetStartDelay(c.delay);
        for (int update = 1; update <= c.firstTrue; ++update) {
            // When the delay runs out partway through an update, the emitter still steps by the
            // whole 0.5 s; the time check below relies on this.
            const bool stepped = emitter->Update(0.5f, true);
            EXPECT_EQ(stepped, update == c.firstTrue) << update;
            EXPECT_EQ(m_log.Events.size(), update == c.firstTrue ? 1u : 0u);
        }
        EXPECT_TRUE(emitter->IsStarted());
        EXPECT_FLOAT_EQ(emitter->GetTime(), 0.5f); // stepped in the update in which the delay ran out
        // Half a second at rate 10 gives 5 particles, the same in every case because the full step
        // is used.
        EXPECT_EQ(emitter->GetLibraryEmitter().GetTotalEmitted(), 5);
    }
}

// With a period of 2.0 and steps of 0.5, the time reaches 1.5 after three updates, and the fourth
// one brings it to 2.0 and restarts.
TEST_F(ParticleEmitterTest, RestartPeriodRestartsOnTheFourthSteppedUpdate) {
    RefCounterPtr<ParticleEmitter> emitter = Make();
    emitter->SetRestartPeriod(2.0f);
    for (int update = 1; update <= 3; ++update) emitter->Update(0.5f, true);
    EXPECT_EQ(m_log.Events, std::vector<std::string>{"Started"});
    EXPECT_FLOAT_EQ(emitter->GetTime(), 1.5f);
    emitter->Update(0.5f, true);
    EXPECT_EQ(m_log.Events, (std::vector<std::string>{"Started", "Restarted"}));
    // A restart from the period clears the live particles and sets the time to exactly zero.
    EXPECT_EQ(emitter->GetTime(), 0.0f);
    EXPECT_EQ(emitter->GetLibraryEmitter().GetLiveParticleCount(), 0);

    // A negative period restarts at every update.
    RefCounterPtr<ParticleEmitter> always = Make();
    m_log.Events.clear();
    // The first update both starts and restarts, which gives three events after two updates.
    always->SetRestartPeriod(-1.0f);
    always->Update(0.1f, true);
    always->Update(0.1f, true);
    EXPECT_EQ(m_log.Events, (std::vector<std::string>{"Started", "Restarted", "Restarted"}));
}

// A direct Restart puts back the whole start delay and clears the seen flag and the particles, but
// raises neither Started nor Restarted.
TEST_F(ParticleEmitterTest, RestartReturnsToWaitingWithoutAnEvent) {
    RefCounterPtr<ParticleEmitter> emitter = Make();
    // The first 0.5 s update uses up the delay, and the second one steps and emits, so particles
    // have been seen before the restart.
    emitter->SetStartDelay(0.5f);
    emitter->Update(0.5f, true);
    emitter->Update(0.5f, true);
    ASSERT_TRUE(emitter->GetParticlesSeen());
    m_log.Events.clear();
    emitter->Restart();
    EXPECT_TRUE(m_log.Events.empty());
    EXPECT_FALSE(emitter->IsStarted());
    EXPECT_FALSE(emitter->GetParticlesSeen());
    EXPECT_EQ(emitter->GetTime(), 0.0f);
    EXPECT_EQ(emitter->GetDelayLeft(), 0.5f);
    EXPECT_EQ(emitter->GetLibraryEmitter().GetLiveParticleCount(), 0);
}

// Alive holds while the emitter waits, after it starts with nothing emitted, and while seen
// particles live; it ends once they have all expired.
TEST_F(ParticleEmitterTest, AliveUntilTheParticlesSeenAreGone) {
    RefCounterPtr<ParticleEmitter> emitter = Make();
    emitter->SetStartDelay(1.0f);
    EXPECT_TRUE(emitter->IsAlive());
    emitter->Update(0.5f, true);
    EXPECT_TRUE(emitter->IsAlive()); // in its delay
    // An update with false still uses up the delay and starts the emitter, but nothing is emitted.
    emitter->Update(0.5f, false);
    EXPECT_TRUE(emitter->IsAlive()); // started, nothing emitted yet
    emitter->Update(0.5f, true);
    EXPECT_TRUE(emitter->GetParticlesSeen());
    EXPECT_TRUE(emitter->IsAlive());
    emitter->Update(0.5f, false); // lives of 0.25 s are over
    EXPECT_FALSE(emitter->IsAlive());
}

// Quiet has a duration of 1 and no rate, so it is alive at 0.5 s and dead at 1.1 s.
TEST_F(ParticleEmitterTest, AnEmitterThatNeverEmitsDiesOnceItsEmissionIsOver) {
    RefCounterPtr<ParticleEmitter> quiet = Make("Quiet");
    quiet->Update(0.5f, true);
    EXPECT_TRUE(quiet->IsAlive());
    quiet->Update(0.6f, true);
    EXPECT_FALSE(quiet->IsAlive());
    // Without rate, burst or duration it is over at its first step.
    RefCounterPtr<ParticleEmitter> endless = Make("Endless");
    EXPECT_TRUE(endless->IsAlive());
    endless->Update(0.1f, false);
    EXPECT_FALSE(endless->IsAlive());
}

// GetRect with true gives a zero-size rectangle at the placement; the loop checks the emitted
// position for several scales.
TEST_F(ParticleEmitterTest, RectIsEmptyAtTheTopLeftAndParticlesStartAtThePlacement) {
    RefCounterPtr<ParticleEmitter> emitter = Make();
    emitter->GetPlacement().Position = Vec2F(40.0f, 30.0f);
    RectF rect;
    emitter->GetRect(rect, true);
    EXPECT_EQ(rect.left, 40.0f);
    EXPECT_EQ(rect.top, 30.0f);
    EXPECT_EQ(rect.right, rect.left);
    EXPECT_EQ(rect.bottom, rect.top);

    const struct { float scale, expectedX; } cases[] = {{1.0f, 40.0f}, {2.0f, 40.0f}, {0.0f, 40.0f}, {-3.0f, 40.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        emitter->Restart();
        emitter->SetScale(c.scale);
        // Even a scale of 0 or -3 leaves the library emitter with a positive scale, so x stays 40
        // in every case.
        EXPECT_GT(emitter->GetLibraryEmitter().GetScale(), 0.0f);
        emitter->Update(0.1f, true);
        float x = 0, y = 0, z = 0;
        emitter->GetLibraryEmitter().GetPosition(x, y, z);
        // The library multiplies by its scale what the emitter divided by it.
        EXPECT_FLOAT_EQ(x, c.expectedX);
        EXPECT_FLOAT_EQ(y, 30.0f);
    }
}

// Render stamps the frame, pass and next draw order even while the emitter waits in its delay; it
// draws only after the delay is over.
TEST_F(ParticleEmitterTest, RenderDrawsOnceStartedAndStampsAlways) {
    RefCounterPtr<ParticleEmitter> emitter = Make();
    emitter->SetStartDelay(1.0f);
    m_renderer->FrameNumber = 3;
    m_renderer->PassNumber = 2;
    m_renderer->DrawCounter = 5;
    emitter->Render();
    EXPECT_EQ(emitter->GetDrawStamp().Frame, 3);
    EXPECT_EQ(emitter->GetDrawStamp().Pass, 2);
    // The renderer's counter was 5, so the first render takes order 6 and the next one 7.
    EXPECT_EQ(emitter->GetDrawStamp().Order, 6);
    emitter->Update(1.0f, true);
    emitter->Render();
    EXPECT_EQ(emitter->GetDrawStamp().Order, 7);
    test::RecordingPrimitiveRenderer* store = m_renderer->Made.back();
    ASSERT_EQ(store->Draws.size(), 1u);
    // After the 1.0 s step at rate 10, the one draw holds a count of 4 × 10.
    EXPECT_EQ(store->Draws[0].Count, 4 * 10);
    EXPECT_EQ(store->Format, VertexPosition | VertexColor | VertexTexture0);
}

// The name is looked up in the file, and an unknown one throws from the constructor.
TEST_F(ParticleEmitterTest, UnknownEmitterNameIsAFrameworkException) {
    EXPECT_THROW(RefCounterPtr<ParticleEmitter>(new ParticleEmitter(m_file, "Nothing")), Exception);
}

} // namespace
} // namespace vux

namespace vux {
namespace {

// Every effect of the default data loads, and each of its emitters shows particles within two seconds.
TEST(ParticleDataTest, TheGamesEffectsLoadAndEmit) {
    std::ifstream in(std::string(BAYVANE_SOURCE_DATA_DIR) + "/particles/effects.pyro", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RefCounterPtr<test::NullRenderWindow> window = new test::NullRenderWindow;
    RefCounterPtr<test::ParticleTestRenderer> renderer = new test::ParticleTestRenderer(window.Get());
    RefCounterPtr<ParticleEffectsFile> file =
        new ParticleEffectsFile(renderer.Get(), new test::TextRandomAccessStream(text));
    const std::vector<std::string> expected = {
        "Sparkles", "Dust",       "Smoke",    "WaterSplash", "Fireworks", "HurricaneDebris", "ClickFeedback",
        "Twinkle",  "PopupTrail", "GirlDust", "PaintSpray",  "Bang",      "CoinSparkles"};
    ASSERT_EQ(file->GetEmitterCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(file->GetEmitterName(static_cast<int>(i)), expected[i]);
        RefCounterPtr<ParticleEmitter> emitter = new ParticleEmitter(file, expected[i]);
        // Up to 20 steps of 0.1 s give each emitter two seconds to show particles, and the loop
        // stops early once it has.
        for (int step = 0; step < 20 && !emitter->GetParticlesSeen(); ++step) emitter->Update(0.1f, true);
        EXPECT_TRUE(emitter->GetParticlesSeen());
        emitter->Render();
        // Each Render must record at least one draw in the newest primitive renderer.
        EXPECT_FALSE(renderer->Made.back()->Draws.empty());
    }
}

} // namespace
} // namespace vux
