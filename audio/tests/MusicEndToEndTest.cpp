// Music and volume events end to end: an archive packed by tavpack, the
// runtime behind the exported functions, and the WAV sink's recording.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/HashString.h"
#include "testing/BlockingReport.h"
#include "testing/MusicRuntimeHarness.h"
#include "testing/TavGen.h"
#include "testing/system_ProjectText.h"

using namespace Kest::test;
using Kest::test::cPatchText;
using Kest::test::StringList;

namespace {

std::string Ogg(const TavGen::Pcm& pcm) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(TavGen::EncodeOggVorbis(pcm, bytes, error)) << error;
    return bytes;
}

// A short tone at the start of an otherwise silent clip: a click that survives
// the codec (a burst at the highest frequency would be filtered away).
TavGen::Pcm Burst(std::size_t frames, std::size_t burstFrames, double frequency, int amplitude) {
    TavGen::Pcm pcm = TavGen::Sine(burstFrames, 2, frequency, amplitude);
    pcm.samples.resize(frames * 2, 0);
    return pcm;
}

constexpr int kToneAmplitude = 8000;
constexpr int kClickAmplitude = 30000;
constexpr int kMusicLength = 88200;

// Recipe of the master section, an effect "Click" on "Sfx", the "Sfx Volume"
// event, and two songs on "Music": "Music A" a steady tone, "Music B" one
// loud click per 88200 frames. `gridKeys` go into Song A (the leader's resource).
std::vector<cPatchText> Project(const std::string& gridKeys, int fadeMs) {
    auto song = [](const std::string& id, const std::string& url, const std::string& extra) {
        return std::vector<cPatchText>{
            {id + " Resource", "SampleResource",
             "<Url>" + url + "</Url><ResourceEndPosition>88200</ResourceEndPosition>"},
            {id + " Box", "LoopBox",
             "<ResourceName>" + id +
                 " Resource</ResourceName><Stream>true</Stream>"
                 "<ResourceLoopEnabled>true</ResourceLoopEnabled><TimeLineStartPosition>0</TimeLineStartPosition>"
                 "<OutputBusMixerChannel>Music</OutputBusMixerChannel>"},
            {id + " Track", "TrackPlayer", StringList("SoundList", {id + " Box"})},
            {"Song " + id, "Arrangement", StringList("SoundList", {id + " Track"}) + extra},
            {"Music " + id, "ArrangementClip",
             "<ResourceName>Song " + id +
                 "</ResourceName><SourceModeSyncEnabled>true</SourceModeSyncEnabled>"
                 "<TimeLineLoopEnabled>true</TimeLineLoopEnabled><ResourceStartPosition>0</ResourceStartPosition>"
                 "<ResourceEndPosition>88200</ResourceEndPosition><TimeLineStartPosition>0</TimeLineStartPosition>"},
        };
    };
    std::vector<cPatchText> patches = {
        {"Master Bus Bus", "Bus", ""},
        {"Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>"},
        {"Sfx Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Sfx", "MixerChannel", "<ChildName>Sfx Bus</ChildName>"},
        {"Music Bus", "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"},
        {"Music", "MixerChannel", "<ChildName>Music Bus</ChildName>"},
        {"Click Resource", "SampleResource", "<Url>click.ogg</Url><ResourceEndPosition>4410</ResourceEndPosition>"},
        {"Click", "LoopBox",
         "<ResourceName>Click Resource</ResourceName><OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"},
        {"Sfx Volume Value", "Parameter", "<Index>0</Index>"},
        {"Sfx Volume Automation", "AutomationClip",
         "<AutomationTarget>Sfx</AutomationTarget><AutomationController>Volume</AutomationController>" +
             StringList("ParameterList", {"Sfx Volume Value"})},
        {"Sfx Volume Track", "TrackPlayer", StringList("Automation", {"Sfx Volume Automation"})},
        {"Sfx Volume", "Arrangement",
         StringList("SoundList", {"Sfx Volume Track"}) + StringList("ParameterList", {"Sfx Volume Value"})},
    };
    const std::string fade = "<MasterModeFadeTime>" + std::to_string(fadeMs) + "</MasterModeFadeTime>";
    for (const cPatchText& patch : song("A", "tone.ogg", gridKeys + fade)) patches.push_back(patch);
    for (const cPatchText& patch : song("B", "beat.ogg", "")) patches.push_back(patch);
    return patches;
}

std::vector<cMusicRuntimeHarness::Resource> Resources() {
    return {
        {"click.ogg", Ogg(Burst(4410, 441, 1000.0, 20000))},
        {"tone.ogg", Ogg(TavGen::Sine(kMusicLength, 2, 441.0, kToneAmplitude))},
        {"beat.ogg", Ogg(Burst(kMusicLength, 441, 2756.25, kClickAmplitude))},
    };
}

class MusicEndToEndTest : public ::testing::Test {
protected:
    void Build(const std::string& gridKeys, int fadeMs = 200) {
        std::string errors;
        ASSERT_TRUE(
            mRuntime->Pack("Sounds.TAV", Kest::test::ProjectText(Project(gridKeys, fadeMs)), Resources(), errors))
            << errors;
        mRuntime->Start();
    }

    void TearDownRuntime() {
        mRuntime.reset();
        mRuntime = std::make_unique<cMusicRuntimeHarness>();
    }

    std::unique_ptr<cMusicRuntimeHarness> mRuntime = std::make_unique<cMusicRuntimeHarness>();
};

} // namespace

TEST_F(MusicEndToEndTest, SfxVolumeScalesTheNextClickThroughItsBus) {
    Build("");
    mRuntime->Render(20);
    mRuntime->Event("Click");
    mRuntime->Render(20);
    mRuntime->Event("Sfx Volume", 0.5);
    mRuntime->Render(5);
    mRuntime->Event("Click");
    mRuntime->Render(40);
    const std::vector<std::int16_t> heard = LeftChannel(mRuntime->Finish());

    const std::int64_t first = FirstAbove(heard, 1000);
    ASSERT_GE(first, 0);
    const std::int64_t second = FirstAbove(heard, 1000, static_cast<std::size_t>(first) + 4410);
    ASSERT_GE(second, 0);
    const int full = PeakIn(heard, static_cast<std::size_t>(first), static_cast<std::size_t>(first) + 200);
    const int scaled = PeakIn(heard, static_cast<std::size_t>(second), static_cast<std::size_t>(second) + 200);
    ASSERT_GT(full, 10000);
    // The event's 0.5 is an automation of "Volume": applied squared on the bus.
    EXPECT_NEAR(static_cast<double>(scaled) / full, 0.25, 0.01);
}

TEST_F(MusicEndToEndTest, SwitchingSongsLandsOnTheGridOfTheLeader) {
    struct Case {
        const char* name;
        std::string gridKeys;
        std::uint32_t interval; // 0: no grid, the new song starts at once
    };
    const Case cases[] = {
        {"default: one measure at 120 bpm in 4/4", "", 88200},
        {"one beat", "<MasterModeSyncDenominator>Beats</MasterModeSyncDenominator>", 22050},
        {"250 ms",
         "<MasterModeSyncNumerator>250</MasterModeSyncNumerator>"
         "<MasterModeSyncDenominator>Milliseconds</MasterModeSyncDenominator>",
         11025},
        {"two measures at 90 bpm in 3/4",
         "<MasterModeSyncNumerator>2</MasterModeSyncNumerator><Tempo>90</Tempo><BeatsPerBar>3</BeatsPerBar>", 176400},
        {"an unknown unit starts at once", "<MasterModeSyncDenominator>Bars</MasterModeSyncDenominator>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownRuntime();
        Build(c.gridKeys);
        mRuntime->Render(3);
        const std::uint64_t startA = mRuntime->MixClock();
        mRuntime->Event("Music A");
        mRuntime->Render(114); // the leader is near position 100000
        const std::uint64_t position = mRuntime->MixClock() - startA;
        mRuntime->Event("Music B");
        mRuntime->Render(400);
        const std::vector<std::int16_t> heard = LeftChannel(mRuntime->Finish());

        // The grid counts on the leader's timeline, which loops every 88200 frames.
        const std::uint64_t inLoop = position % kMusicLength;
        const std::uint64_t expected =
            c.interval == 0 ? position : position - inLoop + (inLoop / c.interval + 1) * c.interval;
        const std::int64_t onsetA = FirstAbove(heard, 100);
        ASSERT_GE(onsetA, 0);
        const std::int64_t onsetB = FirstAbove(heard, 20000, static_cast<std::size_t>(onsetA));
        ASSERT_GE(onsetB, 0);
        // Both onsets are found a sample or two into their first waves.
        EXPECT_NEAR(static_cast<double>(onsetB - onsetA), static_cast<double>(expected), 4.0);

        // Song A fades over 200 ms from the switch (squared ramp, one level per pass), then is killed.
        const auto at = [&](std::int64_t offset) { return static_cast<std::size_t>(onsetB + offset); };
        EXPECT_NEAR(PeakIn(heard, at(-2000), at(-100)), kToneAmplitude, 400);
        const int middle = PeakIn(heard, at(4410 - 400), at(4410 + 400));
        EXPECT_GT(middle, 0.2 * kToneAmplitude); // levels of the passes around 4410: 0.21 to 0.42
        EXPECT_LT(middle, 0.42 * kToneAmplitude);
        EXPECT_LT(PeakIn(heard, at(8820 + 2 * 882), at(80000)), 50);
        // Song B goes on looping: its next click one loop later.
        EXPECT_GT(PeakIn(heard, at(88200 - 10), at(88200 + 10)), 20000);
    }
}

TEST_F(MusicEndToEndTest, PlayingLoopingAndSwitchingSongsFromTheArchiveBlocksNothingUnderTheAudioLock) {
    // The songs stream from the archive and loop (the decoder opened again and seeked in the mixing pass), and the
    // click played a second time is opened again in the event's locked step; every read of the archive is then a
    // copy from memory, never a wait on the disk while the mixing thread is held off.
    Build("<MasterModeSyncDenominator>Beats</MasterModeSyncDenominator>");
    Kest::test::cBlockingCapture blocking;
    mRuntime->Render(3);
    mRuntime->Event("Music A");
    mRuntime->Event("Click");
    mRuntime->Render(120);
    mRuntime->Event("Click");
    mRuntime->Event("Music B");
    mRuntime->Render(250);
    const std::vector<std::int16_t> heard = LeftChannel(mRuntime->Finish());
    EXPECT_THAT(blocking.Calls(), ::testing::IsEmpty()) << "blocking calls under the audio lock";
    // The songs were heard: what the check saw was the mixing of them.
    EXPECT_GT(PeakIn(heard, 0, heard.size()), 20000);
}
