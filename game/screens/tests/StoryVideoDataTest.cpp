// The default data's story videos: pictures and their music in one Ogg file, as the game's reader plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/graphics/Video.h"
#include "display/media/OggReader.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/OggFixtures.h"
#include "display/testing/OpenAlTesting.h"
#include "display/testing/RecordingRenderer.h"
#include "display/testing/SoundTesting.h"

namespace Tidewell {
namespace {

constexpr int kFrames = 180; // 12 s at 15 frames a second
constexpr std::uint32_t kRate = 44100;
constexpr int kFullScale = 32767;

struct Level {
    int peak = 0;
    double rms = 0.0;
};

Level Measure(const std::int16_t* samples, std::size_t count) {
    Level level;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const int s = std::abs(static_cast<int>(samples[i]));
        level.peak = std::max(level.peak, s);
        sum += static_cast<double>(s) * s;
    }
    level.rms = count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    return level;
}

struct OpenedVideo {
    vux::RefCounterPtr<vux::test::MemoryRandomAccessStream> stream;
    vux::OggReader reader;
    std::size_t bytes = 0;
};

std::vector<std::uint8_t> ReadVideo(const std::string& name) {
    std::ifstream file(std::string(BAYVANE_SOURCE_DATA_DIR) + "/videos/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Open(OpenedVideo& video, const std::string& name) {
    std::vector<std::uint8_t> bytes = ReadVideo(name);
    ASSERT_FALSE(bytes.empty()) << name;
    video.bytes = bytes.size();
    video.stream = new vux::test::MemoryRandomAccessStream(std::move(bytes));
    video.reader.Open(video.stream);
    ASSERT_TRUE(video.reader.ReadHeaders()) << name;
    ASSERT_NE(video.reader.GetTheora(), nullptr) << name;
    ASSERT_NE(video.reader.GetVorbis(), nullptr) << name << " has no sound";
}

class StoryVideoDataTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StoryVideoDataTest, BothStreamsPlayTwelveSecondsOfPicturesAndFadedUnclippedMusic) {
    OpenedVideo video;
    ASSERT_NO_FATAL_FAILURE(Open(video, GetParam()));
    vux::OggReader& reader = video.reader;
    EXPECT_EQ(reader.GetTheora()->GetFrameWidth(), 640);
    EXPECT_EQ(reader.GetTheora()->GetFrameHeight(), 480);
    EXPECT_EQ(reader.GetVorbis()->GetChannels(), 2);
    EXPECT_EQ(reader.GetVorbis()->GetRate(), kRate);

    // The first second: the music fading in, so the pages are interleaved by time and not much of the file is read.
    ASSERT_TRUE(reader.DecodeAudio());
    EXPECT_DOUBLE_EQ(reader.GetAudioDuration(), 1.0);
    EXPECT_NEAR(reader.GetAudioStartTime(), 0.0, 1e-3);
    std::vector<std::int16_t> chunk(reader.GetVorbis()->GetCapacity());
    std::uint32_t count = 0;
    reader.TakeAudio(chunk.data(), count);
    ASSERT_EQ(count, 2 * kRate);
    const Level first = Measure(chunk.data(), count);
    EXPECT_GT(first.rms, 0.01 * kFullScale) << "the first second is heard";
    EXPECT_LT(first.peak, kFullScale * 9 / 10) << "no clipping";
    EXPECT_LT(Measure(chunk.data(), 2 * 441).peak, 0.01 * kFullScale) << "it starts from silence";
    const long fileBlocks = static_cast<long>(video.bytes / 4096);
    EXPECT_LT(video.stream->Reads, fileBlocks / 4) << "a second of sound needs only the file's first part";

    // The rest of the sound, to the end of the pictures and fading out.
    std::uint32_t total = count;
    Level all = first;
    std::vector<std::int16_t> last;
    for (;;) {
        const bool full = reader.DecodeAudio();
        reader.TakeAudio(chunk.data(), count);
        if (count > 0) {
            total += count;
            const Level level = Measure(chunk.data(), count);
            all.peak = std::max(all.peak, level.peak);
            last.assign(chunk.begin(), chunk.begin() + count);
        }
        if (!full) break;
    }
    EXPECT_EQ(total, 12 * 2 * kRate) << "as long as the pictures";
    EXPECT_LT(all.peak, kFullScale * 9 / 10) << "no clipping";
    EXPECT_GT(all.peak, kFullScale / 4);
    ASSERT_GE(last.size(), 2u * 441);
    EXPECT_LT(Measure(last.data() + last.size() - 2 * 441, 2 * 441).peak, 0.01 * kFullScale) << "it ends in silence";

    // Every picture, with the sound read alongside.
    int frames = 0;
    while (reader.ReadNextVideoFrame()) ++frames;
    EXPECT_EQ(frames, kFrames);
    EXPECT_NEAR(reader.GetTheora()->GetTime(), 12.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Videos, StoryVideoDataTest, ::testing::Values("story_intro.ogv", "story_outro.ogv"));

// A jump to a subtitle starts reading at a keyframe at or before it; decoding the sound on from there reaches the
// jumped-to time with the music of that time, so the game can queue it in step with the picture.
TEST(StoryVideoDataSeekTest, SoundFollowsAJumpToALaterFrame) {
    OpenedVideo video;
    ASSERT_NO_FATAL_FAILURE(Open(video, "story_intro.ogv"));
    vux::OggReader& reader = video.reader;
    reader.SkipToFrame(60);
    ASSERT_EQ(reader.GetTheora()->GetFrameNumber(), 60);
    const double picture = reader.GetTheora()->GetTime();
    std::vector<std::int16_t> chunk(reader.GetVorbis()->GetCapacity());
    std::uint32_t count = 0;
    ASSERT_TRUE(reader.DecodeAudio());
    const double firstStart = reader.GetAudioStartTime();
    EXPECT_LE(firstStart, picture) << "no sound of the jumped-to time is missing";
    EXPECT_GE(firstStart, picture - 2.5) << "the sound starts near the keyframe, not at the file's start";
    double start = firstStart;
    while (start + reader.GetAudioDuration() <= picture) {
        reader.TakeAudio(nullptr, count);
        ASSERT_TRUE(reader.DecodeAudio());
        EXPECT_NEAR(reader.GetAudioStartTime(), start + 1.0, 1e-3) << "chunks follow on without a gap";
        start = reader.GetAudioStartTime();
    }
    reader.TakeAudio(chunk.data(), count);
    EXPECT_GT(Measure(chunk.data(), count).rms, 0.02 * kFullScale) << "the music of " << start << " s is heard";
}

// The game's video player sends the intro's music to the sound device while the pictures run.
TEST(StoryVideoDataPlayTest, TheIntroMusicReachesTheSoundDevice) {
    vux::test::ScopedOpenAlWave openAl;
    vux::test::ScopedSoundService sound{true};
    sound->SetVolume(vux::SoundChannelSfx, 1.0f);
    // The output mixes as the frames pass, each frame's time of sound: pictures and sound keep the test's clock.
    vux::test::OpenAlLoopback output;
    {
        vux::RefCounterPtr<vux::test::NullRenderWindow> window(new vux::test::NullRenderWindow);
        vux::RefCounterPtr<vux::test::RecordingRenderer> renderer(new vux::test::RecordingRenderer(window.Get()));
        vux::RefCounterPtr<vux::RendererClock> clock(new vux::RendererClock);
        vux::RefCounterPtr<vux::Video> video(new vux::Video(renderer, clock, false));
        video->LoadFromStream(new vux::test::MemoryRandomAccessStream(ReadVideo("story_intro.ogv")));
        ASSERT_TRUE(video->GetAudioRenderer());
        ASSERT_TRUE(video->GetAudioRenderer()->HasOutput());
        video->Play();
        // Three seconds of frames of 20 ms.
        constexpr float kFrameSeconds = 0.02f;
        for (int frame = 1; frame <= 150; ++frame) {
            clock->Delta = kFrameSeconds;
            video->Update();
            video->Draw();
            output.MixUntil(frame * static_cast<double>(kFrameSeconds));
        }
        EXPECT_GT(video->GetConvertedFrames(), 30) << "the pictures ran alongside";
    }
    const vux::test::WaveMeasure measure = output.Measure();
    EXPECT_EQ(measure.channels, 2);
    EXPECT_GT(measure.soundingSeconds, 1.5);
    EXPECT_GT(measure.peak, 0.1);
    EXPECT_LT(measure.peak, 0.9) << "no clipping";
}

} // namespace
} // namespace Tidewell
