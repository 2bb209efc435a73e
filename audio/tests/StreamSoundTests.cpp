// Tests of resource voices: one-shots against the reference decode, positions, regions, loops, broken data
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "files/cMemoryReader.h"
#include "files/cPersist.h"
#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "stream/OggReader.h"
#include "stream/SoundReaderBuffer.h"
#include "stream/StreamSound.h"
#include "testing/MessageCapture.h"
#include "testing/MixTestSources.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"

using namespace Kest;
using bayvane::test::TempFolder;
using Kest::test::DecodeReference;
using Kest::test::EncodeClip;
using Kest::test::MessageCapture;
using Kest::test::MonoToStereo;

namespace {

// Runs `work` and fails the whole run if it has not finished in time: a
// mixing loop that never ends must show as a failure, not as a stuck test.
template <class Fn>
void FinishesWithin(std::chrono::seconds limit, Fn work) {
    // std::launch::async runs the work on its own thread, so this thread can stop waiting once the
    // limit passes.
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "did not finish within " << limit.count() << " s";
        std::fprintf(stderr, "hang detected, aborting\n");
        // Aborting ends the process. Returning instead would run the destructor of a std::async
        // future, which waits for the still-running work and would hang anyway.
        std::abort();
    }
    // get() passes on any exception thrown by the work.
    done.get();
}

class StreamSound : public ::testing::Test {
protected:
    // The mix root is set up first, then a reader that pulls the master bus's output in the master
    // format; Render draws from that reader.
    void SetUp() override {
        KestMix::cMixRoot::Init();
        mReader = std::make_unique<KestMix::cWaveSourceReader>(KestMix::cMixRoot::Get()->GetMasterBus(),
                                                               KestMix::kMasterFormat);
    }
    // Teardown runs in reverse order: the reader first, then the data layer, then the mix root.
    void TearDown() override {
        mReader.reset();
        cPersist::Shutdown();
        KestMix::cMixRoot::Shutdown();
    }
    // Writes the clip as a loose file of the data folder; returns its reference decode as stereo.
    std::vector<int16_t> AddClip(const std::string& name, const TavGen::Pcm& pcm) {
        const std::string bytes = EncodeClip(pcm);
        mDir.Write(name, bytes);
        std::vector<int16_t> ref = DecodeReference(bytes);
        // A mono clip's decode is doubled to two channels, because the renders it is compared with
        // are two-channel frames.
        return pcm.channels == 1 ? MonoToStereo(ref) : ref;
    }
    // Each test writes its clips before calling this.
    void StartData() { cPersist::Init(mDir.Str().c_str()); }
    // Renders in blocks of 882 frames unless another block size is given.
    std::vector<int16_t> Render(size_t frames, size_t block = 882) {
        return Kest::test::Render(*mReader, frames, block);
    }

    TempFolder mDir;
    std::unique_ptr<KestMix::cWaveSourceReader> mReader;
};

// Returns frames [from, to) of an interleaved stereo vector. Frame f starts at sample 2f, so
// frames 100 to 441 are samples 200 to 882.
std::vector<int16_t> Frames(const std::vector<int16_t>& stereo, size_t from, size_t to) {
    return std::vector<int16_t>(stereo.data() + from * 2, stereo.data() + to * 2);
}

std::vector<int16_t> Join(std::initializer_list<std::vector<int16_t>> parts) {
    std::vector<int16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(StreamSound, OneShotRendersTheClipSampleForSampleStreamedOrPreloadedAndReplaysFromTheStart) {
    const std::vector<int16_t> mono = AddClip("mono.ogg", TavGen::Noise(20000, 1, 15000, 21));
    const std::vector<int16_t> stereo = AddClip("stereo.ogg", TavGen::Sine(20000, 2, 523.25, 15000));
    StartData();
    struct Case {
        const char* name;
        bool streaming;
        const std::vector<int16_t>* ref;
    };
    const Case cases[] = {{"mono.ogg", false, &mono},
                          {"mono.ogg", true, &mono},
                          {"stereo.ogg", false, &stereo},
                          {"stereo.ogg", true, &stereo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.streaming ? " streamed" : " preloaded"));
        KestMix::cSound sound{tVariant(c.name)};
        sound.SetStreaming(c.streaming);
        // The 20000-frame clip followed by 1000 silent frames, matching the 21000 frames rendered.
        const std::vector<int16_t> expected = Join({*c.ref, std::vector<int16_t>(2 * 1000, 0)});
        // A second round shows that after its end freed the voice, Play starts it again from frame
        // 0.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(sound.Play(kTimeNow), 0);
            EXPECT_TRUE(sound.IsReading());
            EXPECT_EQ(Render(21000), expected) << "round " << round;
            // Its end freed it: out of the mix, no longer reading, memory copy gone.
            EXPECT_FALSE(sound.IsPlaying());
            EXPECT_FALSE(sound.IsReading());
            EXPECT_FALSE(sound.IsPreloaded());
        }
    }
}

TEST_F(StreamSound, PlayPositionsAreFramesForStreamedAndPreloadedVoices) {
    const std::vector<int16_t> ref = AddClip("clip.ogg", TavGen::Noise(30000, 1, 12000, 4));
    StartData();
    for (bool streaming : {false, true}) {
        SCOPED_TRACE(streaming ? "streamed" : "preloaded");
        KestMix::cSound sound{tVariant("clip.ogg")};
        sound.SetStreaming(streaming);
        sound.Play(kTimeNow);
        // Positions are counted in frames: after rendering 882 frames from 12345, the buffer
        // reports 13227.
        sound.SetPlayPosition(12345);
        EXPECT_EQ(Render(882), Frames(ref, 12345, 12345 + 882));
        uint32_t at = 0;
        EXPECT_EQ(sound.GetBuffer()->GetPosition(at), 0);
        EXPECT_EQ(at, 12345u + 882u);
        sound.Kill();
    }
}

TEST_F(StreamSound, PreloadSizeIsTheStatedLengthInRealFramesCappedByTheDecodedLength) {
    AddClip("mono.ogg", TavGen::Noise(30000, 1, 12000, 9));
    StartData();
    struct Case {
        uint32_t statedFrames;
        uint32_t bytes;
    };
    // Mono 16-bit data takes 2 bytes a frame. A stated length of 0 falls back to the decoded 30000
    // frames, which is 60000 bytes. 10000 frames give 20000 bytes. 50000 frames are capped at the
    // decoded 30000, again 60000 bytes.
    for (const Case& c : {Case{0, 60000}, Case{10000, 20000}, Case{50000, 60000}}) {
        SCOPED_TRACE(c.statedFrames);
        KestMix::cSound sound{tVariant("mono.ogg")};
        sound.SetKnownLengthFrames(c.statedFrames);
        sound.Preload();
        EXPECT_TRUE(sound.IsPreloaded());
        EXPECT_EQ(sound.GetBuffer()->GetSize(), c.bytes);
        // Two Preload calls need two releases: the first release leaves the copy in place, and
        // only the second frees it and closes the buffer.
        sound.Preload();
        sound.ReleasePreload();
        EXPECT_TRUE(sound.IsPreloaded());
        sound.ReleasePreload();
        EXPECT_FALSE(sound.IsPreloaded());
        EXPECT_FALSE(sound.GetBuffer()->IsOpened());
    }
}

TEST_F(StreamSound, AVoiceScheduledLaterStartsAtItsPendingPosition) {
    const std::vector<int16_t> ref = AddClip("clip.ogg", TavGen::Noise(10000, 2, 12000, 6));
    StartData();
    KestMix::cSound sound{tVariant("clip.ogg")};
    sound.SetStreaming(true);
    // A pending position of 500 with a start at mix time 100 gives 100 silent frames (200
    // samples), then the clip from its frame 500.
    sound.SetPendingPlayPosition(500);
    sound.Play(100);
    const std::vector<int16_t> out = Render(441, 441);
    EXPECT_EQ(Frames(out, 0, 100), std::vector<int16_t>(200, 0));
    EXPECT_EQ(Frames(out, 100, 441), Frames(ref, 500, 841));
}

TEST_F(StreamSound, SlotElevenForgetsTheScheduleAndThePlayState) {
    AddClip("clip.ogg", TavGen::Sine(20000, 2, 440.0, 12000));
    StartData();
    struct Case {
        const char* what;
        int64_t start; // kTimeNow or a later mix time
        int64_t stop;  // 0: none
        size_t framesBefore;
    };
    const Case cases[] = {
        {"a start later", 300, 0, 0}, {"a stop later", kTimeNow, 5000, 0}, {"playing now", kTimeNow, 0, 441}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KestMix::cSound sound{tVariant("clip.ogg")};
        sound.SetStreaming(true);
        // Later times are offsets from the mix clock's current value.
        const int64_t now = static_cast<int64_t>(KestMix::GetMixClock());
        sound.Play(c.start == kTimeNow ? kTimeNow : now + c.start);
        if (c.stop != 0) sound.Stop(now + c.stop);
        if (c.framesBefore > 0) {
            // The audible case first renders 441 frames and checks that they are not all silence,
            // so the voice is shown playing before it is reset.
            EXPECT_NE(Render(c.framesBefore), std::vector<int16_t>(c.framesBefore * 2, 0));
        }
        EXPECT_EQ(sound.InheritParameters(), 0);
        EXPECT_EQ(sound.GetStartTime(), 0);
        EXPECT_EQ(sound.GetStopTime(), 0);
        EXPECT_FALSE(sound.IsPlayingFlag());
        // Nothing is heard afterwards, not even at the time the start was due.
        EXPECT_EQ(Render(882), std::vector<int16_t>(882 * 2, 0));
        sound.Kill();
    }
}

namespace {

// Reads `frames` frames through a region, in pieces of the given size.
std::vector<int16_t> ReadRegion(cSoundReaderBuffer& buffer, size_t frames, uint32_t pieceFrames,
                                bool* ended = nullptr) {
    // Bytes per frame of the decoded format; the sizes below use it to convert frames to bytes and
    // to int16 samples.
    const uint32_t align = buffer.GetFormat().mBlockAlign;
    std::vector<int16_t> out;
    std::vector<int16_t> piece(pieceFrames * align / 2);
    while (out.size() < frames * align / 2) {
        uint32_t got = 0;
        buffer.Read(piece.data(), pieceFrames * align, &got);
        out.insert(out.end(), piece.begin(), piece.begin() + got / 2);
        // A short read ends the loop; HasEnded then tells whether the region reached its end.
        if (got < pieceFrames * align) break;
    }
    if (ended) *ended = buffer.HasEnded();
    // The last piece can overshoot. For example, 5000 frames in pieces of 441 take 12 pieces, 5292
    // frames, which are trimmed to 5000.
    if (out.size() > frames * align / 2) out.resize(frames * align / 2);
    return out;
}

// A region test case. The expected output is the listed reference ranges joined together and cut
// to `frames`; `ended` is what HasEnded should report afterwards.
struct RegionCase {
    const char* what;
    uint32_t end, loopStart, loopEnd;
    bool loop;
    size_t frames;                                   // frames asked for
    std::vector<std::pair<size_t, size_t>> expected; // reference frame ranges, in order
    bool ended;
};

} // namespace

TEST(StreamRegion, RegionsAndLoopsPlayTheSameStreamedAndPreloadedAndNeverHang) {
    const std::string bytes = EncodeClip(TavGen::Noise(30000, 2, 12000, 13));
    const std::vector<int16_t> ref = DecodeReference(bytes);
    // Worked lengths: the loop 1000-2000 asks for 5000 frames, which is one pass to 2000 and then
    // three passes of 1000. The loop from 25000 to the data end gives 30000 + 5000 + 5000 = 40000.
    // Loop bounds that are equal, inverted or out of range play the clip once and end, so only
    // 30000 of the 40000 frames asked for come back.
    const RegionCase cases[] = {
        {"end 10000", 10000, 0, kOpenEnd, false, 12000, {{0, 10000}}, true},
        {"end 0 is open", 0, 0, kOpenEnd, false, 40000, {{0, 30000}}, true},
        {"loop 1000-2000",
         kOpenEnd,
         1000,
         2000,
         true,
         5000,
         {{0, 2000}, {1000, 2000}, {1000, 2000}, {1000, 2000}},
         false},
        {"loop without loop end wraps at the data end",
         kOpenEnd,
         25000,
         kOpenEnd,
         true,
         40000,
         {{0, 30000}, {25000, 30000}, {25000, 30000}},
         false},
        {"loop end 0 is open", kOpenEnd, 28000, 0, true, 34000, {{0, 30000}, {28000, 30000}, {28000, 30000}}, false},
        {"loop start equals loop end: no loop", kOpenEnd, 1000, 1000, true, 40000, {{0, 30000}}, true},
        {"inverted loop: no loop", kOpenEnd, 2000, 1000, true, 40000, {{0, 30000}}, true},
        {"loop start beyond the data", kOpenEnd, 90000, kOpenEnd, true, 40000, {{0, 30000}}, true},
        {"loop end beyond the data", kOpenEnd, 1000, 90000, true, 40000, {{0, 30000}}, true},
    };
    for (const RegionCase& c : cases) {
        // Each case runs streamed and preloaded, with pieces of 441 and of 1000 frames, and must
        // give the same frames each time.
        for (bool preload : {false, true}) {
            for (uint32_t piece : {441u, 1000u}) {
                SCOPED_TRACE(std::string(c.what) + (preload ? " preloaded" : " streamed") + " piece " +
                             std::to_string(piece));
                cMemoryReader source(bytes);
                cOggReader ogg(&source, true);
                // The decoder serves as both the sample source and the seek interface.
                cSoundReaderBuffer buffer(&ogg, &ogg, ogg.GetFormat());
                buffer.SetEnd(c.end);
                buffer.SetLoopStart(c.loopStart);
                buffer.SetLoopEnd(c.loopEnd);
                buffer.SetLoopEnabled(c.loop);
                std::unique_ptr<cBufferLock> holder;
                // Preloading opens the buffer, sizes it to the decoder's full byte length, and
                // keeps a cBufferLock on it until this iteration ends.
                if (preload) {
                    ASSERT_EQ(buffer.Open(), 0);
                    uint32_t length = 0;
                    ogg.GetLength(&length);
                    buffer.Resize(length);
                    holder = std::make_unique<cBufferLock>(&buffer);
                }
                std::vector<int16_t> expected;
                for (auto [from, to] : c.expected) {
                    const auto part = Frames(ref, from, to);
                    expected.insert(expected.end(), part.begin(), part.end());
                }
                // The expected output is cut to the frames asked for, as ReadRegion trims its own.
                if (expected.size() > c.frames * 2) expected.resize(c.frames * 2);
                bool ended = false;
                std::vector<int16_t> got;
                FinishesWithin(std::chrono::seconds(20), [&] { got = ReadRegion(buffer, c.frames, piece, &ended); });
                // Sizes are checked separately and the contents with ==, so a failure does not
                // print two long vectors.
                EXPECT_EQ(got.size(), expected.size());
                EXPECT_TRUE(got == expected);
                EXPECT_EQ(ended, c.ended);
            }
        }
    }
}

TEST(StreamRegion, ForwardOnlySourceSeeksByRereading) {
    const std::string bytes = EncodeClip(TavGen::Noise(8000, 1, 12000, 2));
    const std::vector<int16_t> ref = DecodeReference(bytes);
    Kest::test::cForwardOnlyReader source(bytes);
    cOggReader ogg(&source, true);
    cSoundReaderBuffer buffer(&ogg, &ogg, ogg.GetFormat());
    buffer.SetLoopStart(3000);
    buffer.SetLoopEnd(3500);
    buffer.SetLoopEnabled(true);
    // Mono 8000 frames with the loop 3000-3500: 3500 frames, then two passes of 500, make the 4500
    // frames asked for. In mono a frame is one sample, so ref indices are frames. Each wrap back
    // to 3000 has to go backwards, which this forward-only source can only do by rereading.
    std::vector<int16_t> got = ReadRegion(buffer, 4500, 441);
    std::vector<int16_t> expected(ref.begin(), ref.begin() + 3500);
    expected.insert(expected.end(), ref.begin() + 3000, ref.begin() + 3500);
    expected.insert(expected.end(), ref.begin() + 3000, ref.begin() + 3500);
    EXPECT_TRUE(got == expected);
}

namespace {

// Passes seeks on to the decoder and counts them.
class cCountingSeek : public Kest::cISeek {
public:
    // Forwards every call to the wrapped seek interface; only Seek calls are counted.
    explicit cCountingSeek(Kest::cISeek& inner) : mInner(inner) {}
    int Seek(uint32_t position, uint32_t* newPosition) override {
        ++mSeeks;
        return mInner.Seek(position, newPosition);
    }
    int GetLength(uint32_t* length) override { return mInner.GetLength(length); }
    int Seeks() const { return mSeeks; }

private:
    Kest::cISeek& mInner;
    int mSeeks = 0;
};

} // namespace

// A loop of one frame wraps 44100 times a second: each wrap must not seek (for
// a loop from the start, reopen) the decoder, or the stream falls behind real
// time. Short loops play from what their first pass decoded, sample for sample.
TEST(StreamRegion, ShortLoopsSeekOnceAndRepeatTheirFrames) {
    const std::string bytes = EncodeClip(TavGen::Noise(6000, 2, 12000, 21));
    const std::vector<int16_t> ref = DecodeReference(bytes);
    struct {
        uint32_t loopStart, loopEnd;
    } const cases[] = {{0, 1}, {2000, 2001}, {100, 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loopStart) + "-" + std::to_string(c.loopEnd));
        cMemoryReader source(bytes);
        cOggReader ogg(&source, true);
        cCountingSeek seek(ogg);
        cSoundReaderBuffer buffer(&ogg, &seek, ogg.GetFormat());
        buffer.SetLoopStart(c.loopStart);
        buffer.SetLoopEnd(c.loopEnd);
        buffer.SetLoopEnabled(true);
        // Two seconds at 44100 frames a second, so a one-frame loop wraps close to 88200 times.
        constexpr size_t kFrames = 2 * 44100;
        std::vector<int16_t> got;
        FinishesWithin(std::chrono::seconds(20), [&] { got = ReadRegion(buffer, kFrames, 441); });
        std::vector<int16_t> expected = Frames(ref, 0, c.loopEnd);
        // The expected output is one pass up to loopEnd, then repeated passes from loopStart until
        // the two seconds are filled.
        while (expected.size() < kFrames * 2) {
            const auto pass = Frames(ref, c.loopStart, c.loopEnd);
            expected.insert(expected.end(), pass.begin(), pass.end());
        }
        expected.resize(kFrames * 2);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        // At most one seek over all the wraps: later passes must repeat frames that were already
        // decoded.
        EXPECT_LE(seek.Seeks(), 1);
    }
}

TEST_F(StreamSound, BrokenResourcesStaySilentWithoutOverflowOrHang) {
    // Junk bytes, an empty file, a 48 kHz clip, a six-channel clip and, for the last loop, a clip
    // cut to a third.
    mDir.Write("junk.ogg", std::string(3000, 'j'));
    mDir.Write("empty.ogg", "");
    mDir.Write("fast.ogg", EncodeClip(TavGen::Noise(9600, 2, 12000, 1, 48000)));
    mDir.Write("six.ogg", EncodeClip(TavGen::Noise(4410, 6, 12000, 1)));
    const std::string good = EncodeClip(TavGen::Noise(20000, 2, 12000, 1));
    mDir.Write("cut.ogg", good.substr(0, good.size() / 3));
    StartData();
    struct Case {
        const char* name;
        size_t messages;
    };
    // A missing resource is expected to log nothing. Each other case, including a name outside the
    // data folder, logs exactly one message.
    for (const Case& c : {Case{"junk.ogg", 1}, Case{"empty.ogg", 1}, Case{"fast.ogg", 1}, Case{"six.ogg", 1},
                          Case{"missing.ogg", 0}, Case{"../outside.ogg", 1}}) {
        for (bool streaming : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (streaming ? " streamed" : " preloaded"));
            MessageCapture messages;
            KestMix::cSound sound{tVariant(c.name)};
            sound.SetStreaming(streaming);
            std::vector<int16_t> out;
            // Play is called twice under the hang guard, with 4410 frames rendered after each
            // call; all 8820 frames (17640 samples) must be silence.
            FinishesWithin(std::chrono::seconds(20), [&] {
                sound.Play(kTimeNow);
                out = Render(4410);
                sound.Play(kTimeNow);
                const auto again = Render(4410);
                out.insert(out.end(), again.begin(), again.end());
            });
            EXPECT_EQ(out, std::vector<int16_t>(2 * 8820, 0));
            EXPECT_FALSE(sound.IsPlaying());
            EXPECT_EQ(messages.Count(), c.messages);
        }
    }
    // A truncated clip plays what it has, then ends.
    for (bool streaming : {false, true}) {
        KestMix::cSound sound{tVariant("cut.ogg")};
        sound.SetStreaming(streaming);
        sound.Play(kTimeNow);
        // Rendering 30000 frames runs well past what is left of the cut-short 20000-frame clip, so
        // the voice must have ended by then.
        FinishesWithin(std::chrono::seconds(20), [&] { Render(30000); });
        EXPECT_FALSE(sound.IsPlaying());
    }
}

TEST_F(StreamSound, DamagedLoopsOnAVoiceEndInsteadOfSpinningTheMixer) {
    AddClip("clip.ogg", TavGen::Noise(5000, 2, 12000, 8));
    // A valid encoding with zero frames, unlike the zero-byte file of the previous test.
    mDir.Write("empty.ogg", EncodeClip(TavGen::Silence(0, 2)));
    StartData();
    struct Case {
        const char* name;
        uint32_t loopStart, loopEnd;
    };
    // Loop bounds that are equal, inverted, start past the 5000-frame clip, or lie on an empty
    // clip: each must end the voice within one second of rendering.
    for (const Case& c : {Case{"clip.ogg", 1000, 1000}, Case{"clip.ogg", 3000, 1000}, Case{"clip.ogg", 9000, kOpenEnd},
                          Case{"empty.ogg", 0, kOpenEnd}, Case{"empty.ogg", 0, 100}}) {
        for (bool streaming : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.loopStart) + "-" + std::to_string(c.loopEnd));
            KestMix::cSound sound{tVariant(c.name)};
            sound.SetStreaming(streaming);
            sound.GetBuffer()->SetLoopStart(c.loopStart);
            sound.GetBuffer()->SetLoopEnd(c.loopEnd);
            sound.GetBuffer()->SetLoopEnabled(true);
            sound.Play(kTimeNow);
            FinishesWithin(std::chrono::seconds(20), [&] { Render(44100); });
            EXPECT_FALSE(sound.IsPlaying());
        }
    }
}
