// OggReader and its decoders on encoded fixtures: headers, streams, seeking, samples and picture conversion.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "display/media/OggReader.h"
#include "display/testing/OggFixtures.h"

namespace vux {
namespace {

using test::MakeOggVideo;
using test::MemoryRandomAccessStream;
using test::OggFixtureOptions;

// The stream is kept beside the reader through a counted pointer, so tests can read its Seeks and
// Reads after the reader has used it.
struct OpenedReader {
    RefCounterPtr<MemoryRandomAccessStream> stream;
    OggReader reader;
};

// Only hands the stream to the reader; each test calls ReadHeaders itself.
void Open(OpenedReader& opened, std::vector<std::uint8_t> bytes) {
    opened.stream = new MemoryRandomAccessStream(std::move(bytes));
    opened.reader.Open(opened.stream);
}

// Counts from the current position until ReadNextVideoFrame fails, so a second count after the end
// gives 0 unless the reader is rewound.
int CountFrames(OggReader& reader) {
    int frames = 0;
    while (reader.ReadNextVideoFrame()) ++frames;
    return frames;
}

// Mean luminance of the marker block of the current picture.
int MarkerLuma(impl::TheoraDecoder& theora) {
    // The image starts empty and GetCurrentFrame resizes it to the frame; the marker is the 4 by 4
    // block at 2..5, summed and divided by 16.
    Image image(0, 0, PixelL);
    theora.GetCurrentFrame(image);
    int sum = 0;
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) sum += *image.GetPixelPtr(x, y);
    return sum / 16;
}

// The luminance output of a fixture luma: (298 Y >> 8) - 19.
int LuminanceOf(int y) { return ((298 * y) >> 8) - 19; }

// The default fixture is 32 by 32 with two channels at 22050 Hz and 130 frames. 130 / 25 = 5.2 s
// of pictures, matched by about 5.2 s of sound.
TEST(OggReaderTest, ReadsBothStreamsToTheEnd) {
    OpenedReader opened;
    Open(opened, MakeOggVideo({}).bytes);
    OggReader& reader = opened.reader;
    ASSERT_TRUE(reader.ReadHeaders());
    ASSERT_NE(reader.GetTheora(), nullptr);
    ASSERT_NE(reader.GetVorbis(), nullptr);
    EXPECT_EQ(reader.GetTheora()->GetFrameWidth(), 32);
    EXPECT_EQ(reader.GetTheora()->GetFrameHeight(), 32);
    // The frame number is -1 until a frame is decoded.
    EXPECT_EQ(reader.GetTheora()->GetFrameNumber(), -1);
    EXPECT_EQ(reader.GetVorbis()->GetChannels(), 2);
    EXPECT_EQ(reader.GetVorbis()->GetRate(), 22050u);
    // Capacity is one second of interleaved samples: 22050 x 2 = 44100.
    EXPECT_EQ(reader.GetVorbis()->GetCapacity(), 44100u);

    // DecodeAudio buffers one second; TakeAudio drains it all and sets the buffered duration back
    // to 0.
    ASSERT_TRUE(reader.DecodeAudio());
    EXPECT_DOUBLE_EQ(reader.GetAudioDuration(), 1.0);
    EXPECT_NEAR(reader.GetAudioStartTime(), 0.0, 1e-3);
    std::vector<std::int16_t> chunk(44100);
    std::uint32_t count = 0;
    reader.TakeAudio(chunk.data(), count);
    EXPECT_EQ(count, 44100u);
    EXPECT_EQ(reader.GetAudioDuration(), 0.0);
    int peak = 0;
    for (std::int16_t s : chunk) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // A tone of 0.5 gives 0.5 x 32767 rounded = 16384, within the tolerance.
    EXPECT_NEAR(peak, 16384, 1500) << "a 0.5 tone";

    // Frames 0 to 129 are read, so the last number is 129 and the time 130 / 25 = 5.2 s.
    EXPECT_EQ(CountFrames(reader), 130);
    EXPECT_EQ(reader.GetTheora()->GetFrameNumber(), 129);
    EXPECT_NEAR(reader.GetTheora()->GetTime(), 130.0 / 25.0, 0.05);
    EXPECT_NEAR(MarkerLuma(*reader.GetTheora()), LuminanceOf(test::FixtureLuma(129, 130)), 6);

    // The rest of the sound, about 4.2 s, is still there once the pictures have ended.
    int seconds = 0;
    while (reader.DecodeAudio()) ++seconds;
    // Sound goes on after the pictures: four more full seconds decode, and a part second above 0.1
    // s remains buffered.
    EXPECT_EQ(seconds, 4);
    EXPECT_GT(reader.GetAudioDuration(), 0.1);
    EXPECT_NEAR(reader.GetVorbis()->GetTime(), 5.2, 0.05);

    // Rewind seeks the stream back to 0, and the frames can then be read again from the start.
    reader.Rewind();
    EXPECT_EQ(opened.stream->Seeks.back(), 0u);
    EXPECT_EQ(CountFrames(reader), 130);
}

TEST(OggReaderTest, StreamKindsAndDamagedHeaders) {
    {
        SCOPED_TRACE("pictures only");
        OggFixtureOptions options;
        options.channels = 0;
        OpenedReader opened;
        Open(opened, MakeOggVideo(options).bytes);
        ASSERT_TRUE(opened.reader.ReadHeaders());
        EXPECT_EQ(opened.reader.GetVorbis(), nullptr);
        EXPECT_FALSE(opened.reader.DecodeAudio());
        EXPECT_EQ(opened.reader.GetAudioDuration(), 0.0);
        // Count starts at 7 to show that, with no sound stream, TakeAudio writes 0 and touches no
        // buffer, even a null one.
        std::uint32_t count = 7;
        opened.reader.TakeAudio(nullptr, count);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(CountFrames(opened.reader), 130);
    }
    {
        SCOPED_TRACE("a third stream");
        OggFixtureOptions options;
        // A stream of a third kind is passed over; both known streams are still found and decoded.
        options.extraStream = true;
        OpenedReader opened;
        Open(opened, MakeOggVideo(options).bytes);
        ASSERT_TRUE(opened.reader.ReadHeaders());
        EXPECT_NE(opened.reader.GetTheora(), nullptr);
        EXPECT_NE(opened.reader.GetVorbis(), nullptr);
        EXPECT_TRUE(opened.reader.DecodeAudio());
        EXPECT_EQ(CountFrames(opened.reader), 130);
    }
    {
        SCOPED_TRACE("ends inside the sound headers");
        test::OggFixture fixture = MakeOggVideo({});
        // The file is cut 40 bytes into the sound headers, so ReadHeaders fails.
        fixture.bytes.resize(fixture.vorbisHeadersOffset + 40);
        OpenedReader opened;
        Open(opened, fixture.bytes);
        EXPECT_FALSE(opened.reader.ReadHeaders());
    }
    {
        SCOPED_TRACE("not an Ogg file");
        OpenedReader opened;
        // Ten thousand bytes of one filler value contain no Ogg pages, so ReadHeaders fails.
        Open(opened, std::vector<std::uint8_t>(10000, 0x5a));
        EXPECT_FALSE(opened.reader.ReadHeaders());
    }
}

TEST(OggReaderTest, SeekLandsOnTheKeyframeAndDecodesForward) {
    OpenedReader opened;
    Open(opened, MakeOggVideo({}).bytes);
    OggReader& reader = opened.reader;
    ASSERT_TRUE(reader.ReadHeaders());
    impl::TheoraDecoder& theora = *reader.GetTheora();

    // Nothing indexed yet: the reader indexes forward, then seeks to the page of keyframe 64.
    reader.SkipToFrame(100);
    // Frame 100 is reached and its marker matches that frame; keyframes 0 and 64 are now indexed,
    // and the last seek went to keyframe 64's page.
    EXPECT_EQ(theora.GetFrameNumber(), 100);
    EXPECT_NEAR(MarkerLuma(theora), LuminanceOf(test::FixtureLuma(100, 130)), 6);
    const auto& index = theora.GetKeyframeIndex();
    ASSERT_EQ(index.count(64), 1u);
    ASSERT_EQ(index.count(0), 1u);
    ASSERT_FALSE(opened.stream->Seeks.empty());
    EXPECT_EQ(opened.stream->Seeks.back(), index.at(64));
    EXPECT_GT(index.at(64), index.at(0));

    // The second seek uses the index: one seek, and only the reads from keyframe 64 to frame 90.
    const std::size_t seeks = opened.stream->Seeks.size();
    const int reads = opened.stream->Reads;
    const std::size_t indexed = index.size();
    reader.SkipToFrame(90);
    EXPECT_EQ(theora.GetFrameNumber(), 90);
    EXPECT_NEAR(MarkerLuma(theora), LuminanceOf(test::FixtureLuma(90, 130)), 6);
    EXPECT_EQ(opened.stream->Seeks.size(), seeks + 1);
    EXPECT_EQ(opened.stream->Seeks.back(), index.at(64));
    EXPECT_EQ(index.size(), indexed);
    const int secondReads = opened.stream->Reads - reads;
    EXPECT_LE(secondReads, reads / 2) << "no scan beyond frame 90";

    // Back before the first seek point and on to the end.
    reader.SkipToFrame(10);
    EXPECT_EQ(theora.GetFrameNumber(), 10);
    EXPECT_EQ(opened.stream->Seeks.back(), index.at(0));
    EXPECT_EQ(CountFrames(reader), 119);
}

TEST(OggReaderTest, SamplesAreRoundedAndClamped) {
    const struct {
        float value;
        std::int16_t sample;
    } cases[] = {{1.5f, 32767}, {-1.5f, -32768}, {1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16384}, {0.0f, 0}};
    // ToSample scales by 32767, rounds and clamps to the 16-bit range: 0.5 gives 16383.5, rounded
    // to 16384; -1.0 gives -32767, and only -1.5 reaches -32768.
    for (const auto& c : cases) EXPECT_EQ(impl::VorbisDecoder::ToSample(c.value), c.sample) << c.value;
}

// A 4x4 coded picture with the given planes; rows of Y are 4 bytes, of U and V 2.
struct Planes {
    // Y starts at 0 and chroma at the neutral 128; Buffer points into these vectors, so a Planes
    // must outlive any buffer taken from it.
    std::vector<unsigned char> y = std::vector<unsigned char>(16, 0);
    std::vector<unsigned char> u = std::vector<unsigned char>(4, 128);
    std::vector<unsigned char> v = std::vector<unsigned char>(4, 128);
    yuv_buffer Buffer() {
        yuv_buffer b{};
        b.y_width = 4, b.y_height = 4, b.y_stride = 4, b.uv_width = 2, b.uv_height = 2, b.uv_stride = 2;
        b.y = y.data(), b.u = u.data(), b.v = v.data();
        return b;
    }
};

// Worked through ((298 Y) >> 8) - 19: luma 235 gives 273 - 19 = 254, luma 128 gives 149 - 19 =
// 130, and luma 16 gives 18 - 19 = -1, stored as 0. Luminance uses luma alone: 120 gives 139 - 19
// = 120 whatever U and V are.
TEST(OggReaderTest, PictureConversionTable) {
    const struct {
        int y, u, v;
        int r, g, b, luminance;
    } cases[] = {
        {16, 128, 128, 0, 0, 0, 0},          // black
        {235, 128, 128, 254, 254, 254, 254}, // white
        {128, 128, 128, 130, 130, 130, 130}, // grey
        {120, 90, 200, 235, 77, 44, 120},    // colour: luminance follows luma alone
    };
    for (const auto& c : cases) {
        Planes planes;
        std::fill(planes.y.begin(), planes.y.end(), static_cast<unsigned char>(c.y));
        std::fill(planes.u.begin(), planes.u.end(), static_cast<unsigned char>(c.u));
        std::fill(planes.v.begin(), planes.v.end(), static_cast<unsigned char>(c.v));
        Image rgb(4, 4, PixelRGBX);
        impl::TheoraDecoder::ConvertToRgb(planes.Buffer(), 0, 0, rgb);
        // Pixel 3,3 is the last one; the fourth byte of an RGBX pixel is written as 255.
        const std::uint8_t* p = rgb.GetPixelPtr(3, 3);
        EXPECT_EQ(p[0], c.r) << c.y;
        EXPECT_EQ(p[1], c.g) << c.y;
        EXPECT_EQ(p[2], c.b) << c.y;
        EXPECT_EQ(p[3], 255);
        Image luminance(4, 4, PixelL);
        impl::TheoraDecoder::ConvertToLuminance(planes.Buffer(), 0, 0, luminance);
        EXPECT_EQ(*luminance.GetPixelPtr(1, 2), c.luminance) << c.y;
    }
}

// Offsets 1, 2 make picture column 0 luma column 1 and picture row 0 luma row 2. Chroma has half
// the rows, so luma rows 2 and 3 both use chroma row 1, which holds V = 200.
TEST(OggReaderTest, PictureOffsetsPickRowsAndColumns) {
    // Luma rows 0..3 hold 16, 60, 120, 235; chroma row 1 is coloured.
    Planes planes;
    const unsigned char rows[4] = {16, 60, 120, 235};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) planes.y[static_cast<std::size_t>(r * 4 + c)] = rows[r];
    planes.v[2] = planes.v[3] = 200;
    Image image(3, 2, PixelRGBX);
    impl::TheoraDecoder::ConvertToRgb(planes.Buffer(), 1, 2, image);
    // Green with V = 200: Ys - 77. Row 0 of the picture is luma row 2, with chroma row 1.
    EXPECT_EQ(image.GetPixelPtr(0, 0)[1], ((298 * 120) >> 8) - 77);
    EXPECT_EQ(image.GetPixelPtr(0, 1)[1], ((298 * 235) >> 8) - 77);
    EXPECT_EQ(image.GetPixelPtr(2, 1)[0], 255) << "red of V = 200 on luma 235";
}

// The picture is offset inside a frame of 32 by 32, and GetCurrentFrame returns the whole frame.
TEST(OggReaderTest, DecodedPictureStartsAtItsOffset) {
    OggFixtureOptions options;
    options.channels = 0;
    options.offsetX = 6;
    options.offsetY = 10;
    options.frames = 3;
    OpenedReader opened;
    Open(opened, MakeOggVideo(options).bytes);
    ASSERT_TRUE(opened.reader.ReadHeaders());
    ASSERT_TRUE(opened.reader.ReadNextVideoFrame());
    impl::TheoraDecoder& theora = *opened.reader.GetTheora();
    EXPECT_EQ(theora.GetInfo().offset_x, 6u);
    Image image(0, 0, PixelRGBA);
    theora.GetCurrentFrame(image);
    ASSERT_EQ(image.Width, 32);
    ASSERT_EQ(image.Height, 32);
    // The coloured right half reaches the top row; the black border outside the picture does not show.
    for (int y : {0, 31}) {
        const std::uint8_t* p = image.GetPixelPtr(28, y);
        EXPECT_NEAR(p[0], 235, 16) << y;
        EXPECT_NEAR(p[1], 77, 16) << y;
        EXPECT_NEAR(p[2], 44, 16) << y;
    }
}

// An RGB output is refused: the reason is logged and every byte of the image stays 0.
TEST(OggReaderTest, UnsupportedOutputTypeWritesNothing) {
    OggFixtureOptions options;
    options.channels = 0;
    options.frames = 2;
    OpenedReader opened;
    Open(opened, MakeOggVideo(options).bytes);
    ASSERT_TRUE(opened.reader.ReadHeaders());
    ASSERT_TRUE(opened.reader.ReadNextVideoFrame());
    test::LogRecorder log;
    Image image(32, 32, PixelRGB);
    opened.reader.GetTheora()->GetCurrentFrame(image);
    EXPECT_TRUE(log.Contains("TheoraDecoder::GetCurrentFrame(): unsupported output format: 3"));
    for (std::uint8_t byte : image.Pixels) ASSERT_EQ(byte, 0);
}

// The level starts at its maximum. Each pending -1 lowers it by one as frames are read, and once
// it reaches 0 the test asks for no change, so after max + 3 frames and one more it sits at 0.
TEST(OggReaderTest, PostProcessingStepsDownToZero) {
    OpenedReader opened;
    Open(opened, MakeOggVideo({}).bytes);
    ASSERT_TRUE(opened.reader.ReadHeaders());
    impl::TheoraDecoder& theora = *opened.reader.GetTheora();
    const int max = theora.GetMaxPostProcessingLevel();
    EXPECT_GT(max, 0);
    EXPECT_EQ(theora.GetPostProcessingLevel(), max);
    for (int i = 0; i < max + 3; ++i) {
        ASSERT_TRUE(opened.reader.ReadNextVideoFrame());
        theora.SetPendingAdjustment(theora.GetPostProcessingLevel() > 0 ? -1 : 0);
    }
    ASSERT_TRUE(opened.reader.ReadNextVideoFrame());
    EXPECT_EQ(theora.GetPostProcessingLevel(), 0);
}

} // namespace
} // namespace vux
