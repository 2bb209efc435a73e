// Tests of the envelope: squared attack per pass, release and kill, replays, volume and enabling
#include <gtest/gtest.h>

#include <cmath>

#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "sounds/Envelope.h"
#include "testing/SoundsTestGraph.h"

using namespace Kest;
using Kest::test::cProbeNode;
using Kest::test::cSoundsTestGraph;

namespace {

// The mix clock is reset so that each test starts at time zero, and the helpers below share one
// graph.
class SoundsEnvelope : public ::testing::Test {
protected:
    void SetUp() override { KestMix::ResetMixClock(); }
    // One mixing pass of `frames`: node updates first, then the mix moves the clock.
    void Pass(uint32_t frames = 441) {
        // The update runs before the clock moves, so each pass's update sees only the time elapsed
        // up to the end of the previous pass.
        mGraph.Tick();
        KestMix::AdvanceMixClock(frames);
    }
    // Make builds a probe voice under an enabled envelope with the given attack and release in
    // milliseconds. It resolves the envelope only after both nodes exist, so its child can be
    // found.
    cEnvelope& Make(double attack, double release) {
        mGraph.Add<cProbeNode>("Voice", {});
        cEnvelope& env = mGraph.Add<cEnvelope>(
            "Env", {{"ChildName", "Voice"}, {"Enabled", true}, {"Attack", attack}, {"Release", release}});
        mGraph.FindSound(HashString("Env"));
        return env;
    }
    cProbeNode& Voice() { return mGraph.Get<cProbeNode>("Voice"); }

    cSoundsTestGraph mGraph;
};

} // namespace

// A 100 ms attack at 44100 Hz takes 4410 frames. Pass k sees k blocks elapsed, so the level is
// k*block/4410, capped at 1, and the voice's volume is its square. With blocks of 441, pass 5
// gives 0.5 and a volume of 0.25, and 14 passes reach full level for both block sizes.
TEST_F(SoundsEnvelope, AttackRaisesTheSquaredLevelOncePerPassUntilFull) {
    for (uint32_t block : {441u, 882u}) {
        SCOPED_TRACE(block);
        cSoundsTestGraph graph;
        KestMix::ResetMixClock();
        graph.Add<cProbeNode>("Voice", {});
        cEnvelope& env = graph.Add<cEnvelope>("Env", {{"ChildName", "Voice"}, {"Enabled", true}, {"Attack", 100.0}});
        graph.FindSound(HashString("Env"));
        cProbeNode& voice = graph.Get<cProbeNode>("Voice");
        ASSERT_EQ(env.Play(kTimeNow), 0);
        EXPECT_EQ(voice.mPlays, 1);
        // Silent from the start, even before the first pass.
        EXPECT_EQ(voice.Last("Volume"), 0.0f);
        for (int k = 0; k < 14; ++k) {
            graph.Tick();
            const double level = std::min(1.0, k * (block / 4410.0));
            EXPECT_NEAR(voice.Last("Volume"), level * level, 1e-6) << "pass " << k;
            KestMix::AdvanceMixClock(block);
        }
        EXPECT_EQ(env.GetPhase(), cEnvelope::kSustain);
        EXPECT_EQ(voice.Last("Volume"), 1.0f);
        env.Kill();
    }
}

TEST_F(SoundsEnvelope, HalfTheAttackGivesAQuarterOfTheVolume) {
    cEnvelope& env = Make(100.0, 500.0);
    env.Play(kTimeNow);
    Pass(2205);
    Pass(2205); // the update of this pass sees 50 ms
    EXPECT_FLOAT_EQ(Voice().Last("Volume"), 0.25f);
}

TEST_F(SoundsEnvelope, ShortReleaseKillsAtOnceAndLongReleaseFadesThenKills) {
    {
        cEnvelope& env = Make(0.0, 10.0);
        env.Play(kTimeNow);
        // No attack: full level at the first pass that sees time go by.
        Pass();
        Pass();
        EXPECT_EQ(Voice().Last("Volume"), 1.0f);
        // With a 10 ms release, Stop kills the child at once and the envelope is no longer
        // registered.
        env.Stop(0);
        EXPECT_EQ(Voice().mKills, 1);
        EXPECT_FALSE(Voice().IsPlaying());
        EXPECT_FALSE(env.IsRegistered());
    }
    cSoundsTestGraph graph;
    graph.Add<cProbeNode>("Voice", {});
    cEnvelope& env =
        graph.Add<cEnvelope>("Env", {{"ChildName", "Voice"}, {"Enabled", true}, {"Attack", 0.0}, {"Release", 500.0}});
    graph.FindSound(HashString("Env"));
    cProbeNode& voice = graph.Get<cProbeNode>("Voice");
    env.Play(kTimeNow);
    for (int i = 0; i < 2; ++i) {
        graph.Tick();
        KestMix::AdvanceMixClock(441);
    }
    env.Stop(0);
    EXPECT_EQ(env.GetPhase(), cEnvelope::kRelease);
    EXPECT_EQ(voice.mKills, 0);
    // 10 ms per pass of 441 frames: 500 ms are 50 passes.
    int passes = 0;
    // The cap of 100 passes makes a release that never ends fail instead of hanging the test.
    while (voice.IsPlaying() && passes < 100) {
        graph.Tick();
        KestMix::AdvanceMixClock(441);
        ++passes;
        if (voice.IsPlaying()) {
            // Each 441-frame pass is 10 ms of the 500 ms release, so after n passes the level is 1
            // - n*0.02 and the volume is its square. For example, pass 25 gives 0.25.
            EXPECT_NEAR(voice.Last("Volume"), std::pow(1.0 - passes * 0.02, 2), 1e-5) << passes;
        }
    }
    EXPECT_GE(passes, 50);
    EXPECT_LE(passes, 51);
    EXPECT_EQ(voice.mKills, 1);
    // Finished: the child is left at full level for whoever plays it next.
    EXPECT_EQ(voice.Last("Volume"), 1.0f);
    EXPECT_FALSE(env.IsRegistered());
}

TEST_F(SoundsEnvelope, PlayingAgainDuringAttackChangesNothingButDuringReleaseStartsOver) {
    cEnvelope& env = Make(100.0, 500.0);
    env.Play(kTimeNow);
    Pass();
    Pass();
    // A second Play during attack changes neither the level nor the play count. After 12 more
    // passes and two passes of release, the level is below 1, and Play then restarts the attack
    // from 0 and silences the voice.
    const double during = env.GetLevel();
    EXPECT_EQ(env.Play(kTimeNow), 0);
    EXPECT_EQ(env.GetLevel(), during);
    EXPECT_EQ(Voice().mPlays, 1);
    for (int i = 0; i < 12; ++i) Pass();
    env.Stop(0);
    Pass();
    Pass();
    EXPECT_LT(env.GetLevel(), 1.0);
    env.Play(kTimeNow);
    EXPECT_EQ(env.GetPhase(), cEnvelope::kAttack);
    EXPECT_EQ(env.GetLevel(), 0.0);
    EXPECT_EQ(Voice().Last("Volume"), 0.0f);
}

TEST_F(SoundsEnvelope, AVolumeSetOnTheEnvelopeScalesItsLevel) {
    cEnvelope& env = Make(0.0, 500.0);
    env.Play(kTimeNow);
    Pass();
    Pass();
    // The volume multiplies the squared level without being squared itself: a level of 1, squared,
    // times 0.5 gives 0.5 on the child at once.
    env.SetParameter(HashString("Volume"), 0.5f, true);
    EXPECT_FLOAT_EQ(Voice().Last("Volume"), 0.5f);
}

// Without Enabled, Play and Stop pass straight to the child. No volume is ever set on it, and the
// envelope never registers.
TEST_F(SoundsEnvelope, WithoutEnabledItIsAPlainNode) {
    mGraph.Add<cProbeNode>("Voice", {});
    cEnvelope& env = mGraph.Add<cEnvelope>("Env", {{"ChildName", "Voice"}, {"Attack", 100.0}, {"Release", 500.0}});
    mGraph.FindSound(HashString("Env"));
    env.Play(kTimeNow);
    EXPECT_EQ(Voice().mPlays, 1);
    EXPECT_EQ(Voice().Count("Volume"), 0u);
    EXPECT_FALSE(env.IsRegistered());
    env.Stop(0);
    EXPECT_EQ(Voice().mStops, 1);
}

TEST_F(SoundsEnvelope, EnablingWhileReleasingFinishesTheFade) {
    cEnvelope& env = Make(0.0, 500.0);
    env.Play(kTimeNow);
    Pass();
    env.Stop(0);
    Pass();
    tVariant on;
    on.SetBool(true);
    // Turning Enabled on during the release kills the child at once and sets the envelope back to
    // idle, rather than letting the fade go on.
    env.HandleParameterChange(HashString("Enabled"), on, true);
    EXPECT_EQ(Voice().mKills, 1);
    EXPECT_EQ(env.GetPhase(), cEnvelope::kIdle);
}
