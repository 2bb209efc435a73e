// Tests of a sound played again while it still sounds: each play is heard from its start, without a click
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/cPersist.h"
#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "stream/StreamSound.h"
#include "testing/MixTestSources.h"
#include "testing/MusicRuntimeHarness.h"
#include "testing/StreamFixtures.h"
#include "testing/TavGen.h"
#include "testing/TempFolder.h"
#include "testing/system_ProjectText.h"

using namespace Kest::test;

namespace {

constexpr std::uint32_t kPassFrames = 882;
// The crossfade of a voice that starts again while it sounds.
constexpr std::size_t kFadeFrames = KestMix::cReaderWaveSource::kRestartFadeFrames;
// A one-shot of 1.5 s: a decaying 330 Hz tone after a 2 ms attack, loud
// enough over its whole length that cutting it would leave a step of thousands.
constexpr std::size_t kClipFrames = 66150;
constexpr std::size_t kAttackFrames = 88;

TavGen::Pcm DecayingTone() {
    TavGen::Pcm pcm;
    pcm.channels = 1;
    pcm.samples.resize(kClipFrames);
    const double pi = std::acos(-1.0);
    for (std::size_t n = 0; n < kClipFrames; ++n) {
        const double t = static_cast<double>(n) / 44100.0;
        const double attack = std::min(1.0, static_cast<double>(n) / kAttackFrames);
        pcm.samples[n] =
            static_cast<std::int16_t>(std::lround(20000.0 * attack * std::exp(-t) * std::sin(2.0 * pi * 330.0 * t)));
    }
    return pcm;
}

// The largest second difference in [from, to): a step in a smooth signal shows
// as one of about its own height, a 330 Hz tone of 20000 never exceeds 90.
int LargestKink(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int kink = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i + 1 < std::min(to, s.size()); ++i)
        kink = std::max(kink, std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
    return kink;
}

// Largest difference between the recording from `at` and the clip from `clipFrom`
// (silent after its end, or round again when it loops), over `frames` frames.
int Mismatch(const std::vector<std::int16_t>& heard, std::size_t at, const std::vector<std::int16_t>& clip,
             std::size_t clipFrom, std::size_t frames, bool loops = false) {
    int worst = 0;
    for (std::size_t k = 0; k < frames; ++k) {
        const std::size_t i = loops ? (clipFrom + k) % clip.size() : clipFrom + k;
        const int want = i < clip.size() ? clip[i] : 0;
        const int got = at + k < heard.size() ? heard[at + k] : 0;
        worst = std::max(worst, std::abs(got - want));
    }
    return worst;
}

// Where the clip's first play begins in the recording: the frame from which it matches the clip exactly.
std::int64_t FirstPlayAt(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& clip) {
    const std::int64_t above = FirstAbove(heard, 500);
    if (above < 0) return -1;
    for (std::int64_t at = std::max<std::int64_t>(0, above - 16); at <= above; ++at) {
        if (Mismatch(heard, static_cast<std::size_t>(at), clip, 0, 1000) <= 1) return at;
    }
    return -1;
}

std::vector<cPatchText> Project(const std::string& boxKeys) {
    return {
        {"Master Bus Bus", "Bus", ""},
        {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
        {"Sfx Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Sfx", "MixerChannel", "<ChildName>Sfx Bus</ChildName>"},
        {"Pop Resource", "SampleResource",
         "<Url>pop.ogg</Url><ResourceEndPosition>" + std::to_string(kClipFrames) + "</ResourceEndPosition>"},
        {"Pop", "LoopBox",
         "<ResourceName>Pop Resource</ResourceName><OutputBusMixerChannel>Sfx</OutputBusMixerChannel>" + boxKeys},
    };
}

} // namespace

// The fault: "Pop" sent again while its first play still sounded was lost.
// Every play now starts the voice from its beginning at the pass it was sent
// in; what the earlier play would still have said fades out under the new
// start instead of stopping dead.
TEST(SoundsRetrigger, EveryPlayIsHeardFromItsStartAndNoneCutsTheSoundWithAStep) {
    const std::string ogg = EncodeClip(DecayingTone());
    const std::vector<std::int16_t> clip = DecodeReference(ogg);
    ASSERT_EQ(clip.size(), kClipFrames);
    const std::string loop = "<ResourceLoopEnabled>true</ResourceLoopEnabled>";
    struct Case {
        const char* what;
        std::string boxKeys;
        bool loops;
        std::vector<std::uint32_t> passes; // the passes at which "Pop" is sent, the first at 0
    };
    const Case cases[] = {
        {"twice while the first still plays", "", false, {0, 41}},
        {"twice while the first still plays, streamed", "<Stream>true</Stream>", false, {0, 41}},
        {"again after the first ended", "", false, {0, 90}},
        {"three times quickly", "", false, {0, 3, 7}},
        {"a looping sound, again in its second pass", loop, true, {0, 101}},
        {"a looping sound, streamed, again in its first pass", loop + "<Stream>true</Stream>", true, {0, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cMusicRuntimeHarness runtime;
        std::string errors;
        ASSERT_TRUE(runtime.Pack("Sounds.TAV", ProjectText(Project(c.boxKeys)), {{"pop.ogg", ogg}}, errors)) << errors;
        runtime.Start();
        runtime.Render(5);
        std::uint32_t pass = 0;
        for (std::uint32_t at : c.passes) {
            runtime.Render(at - pass);
            pass = at;
            runtime.Event("Pop");
        }
        runtime.Render(130);
        const std::vector<std::int16_t> heard = LeftChannel(runtime.Finish());

        const std::int64_t first = FirstPlayAt(heard, clip);
        ASSERT_GE(first, 0) << "the first play is not heard as the clip";
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            SCOPED_TRACE("play " + std::to_string(i + 1));
            const auto start = static_cast<std::size_t>(first) + c.passes[i] * kPassFrames;
            // How long this play is heard alone: up to the next one, at most a second.
            const std::size_t alone =
                i + 1 < c.passes.size() ? (c.passes[i + 1] - c.passes[i]) * kPassFrames : std::size_t{44100};
            // Past the crossfade, the recording is the clip from its start.
            const std::size_t from = i == 0 ? 0 : kFadeFrames;
            EXPECT_LE(Mismatch(heard, start + from, clip, from, alone - from, c.loops), 1);
            EXPECT_LT(LargestKink(heard, start - 50, start + kFadeFrames + 50), 400);
            if (i == 0) continue;
            // Where the earlier play stood: cut dead there, it would leave a step of its own height.
            const std::size_t earlier = (c.passes[i] - c.passes[i - 1]) * kPassFrames;
            if (c.loops || earlier < kClipFrames) {
                ASSERT_GT(std::abs(clip[earlier % kClipFrames]), 3000) << "the fixture must make a cut audible";
            }
        }
    }
}

namespace {

class SoundsRetriggerVoice : public ::testing::Test {
protected:
    void SetUp() override {
        KestMix::cMixRoot::Init();
        mReader = std::make_unique<KestMix::cWaveSourceReader>(KestMix::cMixRoot::Get()->GetMasterBus(),
                                                               KestMix::kMasterFormat);
        const std::string ogg = EncodeClip(DecayingTone());
        mClip = DecodeReference(ogg);
        mDir.Write("pop.ogg", ogg);
        Kest::cPersist::Init(mDir.Str().c_str());
    }
    void TearDown() override {
        mReader.reset();
        Kest::cPersist::Shutdown();
        KestMix::cMixRoot::Shutdown();
    }

    bayvane::test::TempFolder mDir;
    std::unique_ptr<KestMix::cWaveSourceReader> mReader;
    std::vector<std::int16_t> mClip;
};

} // namespace

// A play scheduled while the voice sounds starts it again at that frame, in
// the middle of a block, from its pending position; the crossfade starts there.
TEST_F(SoundsRetriggerVoice, AScheduledPlayWhileSoundingRestartsAtItsFrameWithACrossfade) {
    for (bool streaming : {false, true}) {
        SCOPED_TRACE(streaming ? "streamed" : "preloaded");
        KestMix::cSound sound{Kest::tVariant("pop.ogg")};
        sound.SetStreaming(streaming);
        sound.Play(Kest::kTimeNow);
        const std::int64_t begun = static_cast<std::int64_t>(KestMix::GetMixClock());
        std::vector<std::int16_t> heard = LeftChannel(Render(*mReader, 3000));
        sound.SetPendingPlayPosition(1000);
        const std::int64_t restart = begun + 3000 + 500;
        sound.Play(restart);
        const std::vector<std::int16_t> more = LeftChannel(Render(*mReader, 6000));
        heard.insert(heard.end(), more.begin(), more.end());
        EXPECT_LE(Mismatch(heard, 0, mClip, 0, 3500), 1);
        EXPECT_LE(Mismatch(heard, 3500 + kFadeFrames, mClip, 1000 + kFadeFrames, 5000), 1);
        EXPECT_LT(LargestKink(heard, 3400, 3500 + kFadeFrames + 100), 400);
        sound.Kill();
    }
}
