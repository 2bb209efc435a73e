// Tests of the Ogg Vorbis reader: decoding against vorbisfile, seeking, reopening, malformed data
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/cMemoryReader.h"
#include "stream/OggReader.h"
#include "testing/MessageCapture.h"
#include "testing/StreamFixtures.h"

using namespace Kest;
using Kest::test::cForwardOnlyReader;
using Kest::test::DecodeReference;
using Kest::test::EncodeClip;
using Kest::test::MessageCapture;

namespace {

// Collects every sample the reader yields, reading `piece` bytes at a time. `piece` should be a
// whole number of frames, because only got / 2 whole samples are kept. With the default of 1000
// bytes the scratch buffer holds 500 samples.
std::vector<int16_t> ReadAll(cOggReader& reader, uint32_t piece = 1000) {
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(piece / 2);
    for (;;) {
        uint32_t got = 0;
        reader.Read(buffer.data(), piece, &got);
        out.insert(out.end(), buffer.begin(), buffer.begin() + got / 2);
        // Any short read, including a read of zero bytes, is taken as the end. A decoder that
        // returns fewer bytes than asked before its end would therefore cut the output short, and
        // the comparisons would fail.
        if (got < piece) break;
    }
    return out;
}

} // namespace

TEST(StreamOggReader, DecodesExactlyWhatVorbisfileDecodesForEachLayoutAndSource) {
    struct Case {
        const char* what;
        int channels;
        bool forwardOnly;
    };
    const Case cases[] = {
        {"mono, seekable", 1, false},
        {"stereo, seekable", 2, false},
        {"mono, forward only", 1, true},
        {"stereo, forward only", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = EncodeClip(TavGen::Noise(30000, c.channels, 12000, 7));
        const std::vector<int16_t> expected = DecodeReference(bytes);
        cMemoryReader seekable(bytes);
        cForwardOnlyReader forward(bytes);
        // The cast gives both branches of the conditional the same pointer type, cIReader*.
        cIReader* source = c.forwardOnly ? static_cast<cIReader*>(&forward) : &seekable;
        cOggReader reader(source, true);
        // ASSERT returns from the whole test, so a failed open also skips the remaining cases.
        ASSERT_EQ(reader.GetOpenStatus(), 0);
        EXPECT_EQ(reader.IsSeekable(), !c.forwardOnly);
        EXPECT_EQ(reader.GetFormat().mChannels, c.channels);
        EXPECT_EQ(reader.GetFormat().mSamplesPerSec, 44100u);
        // Block align is two bytes per sample times the channel count: 2 for mono, 4 for stereo.
        // The piece size below rounds 1234 down to whole frames: 1234 for mono, 1232 for stereo.
        EXPECT_EQ(reader.GetFormat().mBlockAlign, 2 * c.channels);
        // Odd piece sizes cross packet boundaries: short decoder counts must not show.
        EXPECT_EQ(ReadAll(reader, static_cast<uint32_t>(1234 - 1234 % (2 * c.channels))), expected);

        // The lengths are asked for after decoding to the end, on the forward-only source as well.
        // For stereo the byte length is 30000 * 2 * 2 = 120000.
        uint32_t frames = 0, length = 0;
        EXPECT_EQ(reader.GetLengthFrames(&frames), 0);
        EXPECT_EQ(reader.GetLength(&length), 0);
        EXPECT_EQ(frames, 30000u);
        EXPECT_EQ(length, 30000u * 2 * static_cast<uint32_t>(c.channels));
    }
}

TEST(StreamOggReader, SeekToZeroReopensAndOtherFramesNeedASeekableSource) {
    const std::string bytes = EncodeClip(TavGen::Sine(20000, 2, 440.0, 15000));
    const std::vector<int16_t> expected = DecodeReference(bytes);

    cMemoryReader seekable(bytes);
    cOggReader reader(&seekable, true);
    std::vector<int16_t> head(2000);
    uint32_t got = 0;
    // Reading 4000 bytes, which is 1000 stereo frames, moves the decoder off the start before
    // seeking back.
    reader.Read(head.data(), 4000, &got);
    // Preset to 99 so the check shows that Seek wrote the new position.
    uint32_t now = 99;
    EXPECT_EQ(reader.Seek(0, &now), 0);
    EXPECT_EQ(now, 0u);
    EXPECT_EQ(ReadAll(reader), expected);

    EXPECT_EQ(reader.Seek(12345, &now), 0);
    EXPECT_EQ(now, 12345u);
    const std::vector<int16_t> tail = ReadAll(reader);
    // Frame 12345 of a stereo clip begins at sample 24690, hence the offset of 12345 * 2.
    EXPECT_EQ(tail, std::vector<int16_t>(expected.begin() + 12345 * 2, expected.end()));

    cForwardOnlyReader forward(bytes);
    cOggReader plain(&forward, true);
    // The forward-only source refuses a seek to frame 100 even before anything was read. After a
    // read, a seek to 0 still succeeds and decoding restarts at the first sample.
    EXPECT_EQ(plain.Seek(100, &now), kReaderNotSupported);
    plain.Read(head.data(), 4000, &got);
    EXPECT_EQ(plain.Seek(0, &now), 0);
    EXPECT_EQ(ReadAll(plain), expected);
}

TEST(StreamOggReader, CloseAndOpenStartsAgainFromTheBeginning) {
    const std::string bytes = EncodeClip(TavGen::Noise(5000, 1, 9000, 3));
    cMemoryReader source(bytes);
    cOggReader reader(&source, true);
    std::vector<int16_t> first = ReadAll(reader);
    EXPECT_EQ(reader.Close(), 0);
    EXPECT_FALSE(reader.IsOpen());
    // Reopening after Close must give the same samples as the first pass.
    EXPECT_EQ(reader.Open(), 0);
    EXPECT_EQ(ReadAll(reader), first);
}

TEST(StreamOggReader, MalformedResourcesAreRefusedWithTheirMessageOnceAndStaySilent) {
    const std::string good = EncodeClip(TavGen::Sine(44100, 2, 440.0, 12000));
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"not Vorbis", std::string(4000, 'x'), kStatusNotVorbis, "Not a Vorbis File (OV_ENOTVORBIS) (0x"},
        {"empty", std::string(), kStatusNotVorbis, "(OV_ENOTVORBIS)"},
        {"48 kHz stereo", EncodeClip(TavGen::Sine(4800, 2, 440.0, 12000, 48000)), kReaderNotSupported,
         "48000 Hz with 2 channels"},
        {"six channels", EncodeClip(TavGen::Noise(4410, 6, 8000, 5)), kReaderNotSupported, "44100 Hz with 6 channels"},
        {"header cut short", good.substr(0, 60), kStatusNotVorbis, "(OV_ENOTVORBIS)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so the count covers only this reader's messages.
        MessageCapture messages;
        cMemoryReader source(c.bytes);
        cOggReader reader(&source, true, "clip.ogg");
        EXPECT_EQ(reader.GetOpenStatus(), c.status);
        // The single message comes from the constructor's open; none of the calls below may add
        // another.
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_TRUE(messages.Contains(c.message)) << messages.Messages()[0];
        // Asking again answers the same status without a second message.
        EXPECT_EQ(reader.Open(), c.status);
        std::vector<char> buffer(4096);
        // got is preset to 7 and frames to 1, so the checks show that both calls wrote zero.
        uint32_t got = 7;
        reader.Read(buffer.data(), 4096, &got);
        EXPECT_EQ(got, 0u);
        uint32_t frames = 1;
        reader.GetLengthFrames(&frames);
        EXPECT_EQ(frames, 0u);
        EXPECT_EQ(messages.Count(), 1u);
    }
}

TEST(StreamOggReader, TruncatedDataEndsEarlyWithoutFault) {
    const std::string good = EncodeClip(TavGen::Noise(44100, 2, 12000, 11));
    const std::vector<int16_t> full = DecodeReference(good);
    // Keeps half the clip, all but its last 100 bytes, and its first 5000 bytes; opening must
    // still succeed in each case.
    for (std::size_t keep : {good.size() / 2, good.size() - 100, std::size_t{5000}}) {
        SCOPED_TRACE(keep);
        MessageCapture messages;
        const std::string cut = good.substr(0, keep);
        cMemoryReader seekable(cut);
        cOggReader reader(&seekable, true);
        ASSERT_EQ(reader.GetOpenStatus(), 0);
        // Pieces of 4096 bytes, which is 1024 stereo frames.
        const std::vector<int16_t> got = ReadAll(reader, 4096);
        EXPECT_LT(got.size(), full.size());
        // What comes out is the start of the clip, not garbage.
        EXPECT_TRUE(std::equal(got.data(), got.data() + std::min<std::size_t>(got.size(), 2000), full.data()));
        uint32_t frames = 0;
        reader.GetLengthFrames(&frames);
        // The reported length must not exceed the 44100 frames that the whole clip holds.
        EXPECT_LE(frames, 44100u);
    }
}
