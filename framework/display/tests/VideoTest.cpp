// Videos on the recording back end with a hand-driven clock, their sound through OpenAL Soft's loopback device mixed
// on the same clock (its wave writer where the default device is tried).

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Exception.h"
#include "display/graphics/Video.h"
#include "display/testing/NullRenderWindow.h"
#include "display/testing/OggFixtures.h"
#include "display/testing/OpenAlTesting.h"
#include "display/testing/RecordingRenderer.h"
#include "display/testing/SoundTesting.h"

namespace vux {
namespace {

using test::MakeOggVideo;
using test::OggFixtureOptions;

// The fixture combines a recording renderer, a clock the tests advance by hand, and sound routed
// to a loopback device that mixes only when asked.
class VideoTest : public ::testing::Test {
protected:
    // m_renderer takes m_window's pointer, which works because m_window is declared first and
    // members are initialised in declaration order.
    VideoTest()
        : m_window(new test::NullRenderWindow),
          m_renderer(new test::RecordingRenderer(m_window.Get())),
          m_clock(new RendererClock) {
        // Sfx volume 1 lets the gain checks and the measured peak see the fixture's own level.
        m_sound->SetVolume(SoundChannelSfx, 1.0f);
    }

    // Each video shares the fixture's renderer and clock, and luminance chooses the single-channel
    // picture path.
    RefCounterPtr<Video> MakeVideo(const OggFixtureOptions& options, bool luminance = false) {
        RefCounterPtr<Video> video(new Video(m_renderer, m_clock, luminance));
        video->LoadFromStream(new test::MemoryRandomAccessStream(MakeOggVideo(options).bytes));
        return video;
    }

    // One frame of the game: the clock moves on, the video updates and draws.
    void Frame(Video& video, float delta) {
        // Delta must be set before Update reads it. Draw comes after Update because a sound chunk
        // left pending by Update is settled in Draw, as the stall test shows.
        m_clock->Delta = delta;
        video.Update();
        video.Draw();
    }

    // Only the length and channel count differ from the fixture's defaults, and channels 0 gives a
    // video with no audio renderer.
    static OggFixtureOptions Short(int frames, int channels) {
        OggFixtureOptions options;
        options.frames = frames;
        options.channels = channels;
        return options;
    }

    test::ScopedOpenAlWave m_openAl;
    test::ScopedSoundService m_sound{true};
    // The renderers' output, mixed only when a test asks: no buffer is played meanwhile, however long the machine
    // keeps the test from running.
    std::unique_ptr<test::OpenAlLoopback> m_output = std::make_unique<test::OpenAlLoopback>();
    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::RecordingRenderer> m_renderer;
    RefCounterPtr<RendererClock> m_clock;
};

TEST_F(VideoTest, SilentVideoEndsOnItsLastPicture) {
    // Ten frames at 25 frames a second give 0.4 s of pictures and no sound.
    RefCounterPtr<Video> video = MakeVideo(Short(10, 0));
    EXPECT_EQ(video->GetAudioRenderer(), nullptr);
    ASSERT_NE(video->GetSprite(), nullptr);
    video->Play();
    int frames = 0;
    std::int64_t lastFrame = -1;
    // The frame number is read before each update, so lastFrame is the picture shown going into
    // the update that ends playback. The cap of 100 stops a video that never ends.
    while (video->IsPlaying() && frames < 100) {
        lastFrame = video->GetReader()->GetTheora()->GetFrameNumber();
        Frame(*video, 0.1f);
        ++frames;
    }
    EXPECT_EQ(lastFrame, 9) << "the last picture was shown before the end";
    EXPECT_EQ(frames, 5) << "0.4 s of pictures end at the update that passes them";
    EXPECT_FALSE(video->IsPlaying());
    // Playback time goes back to 0 once the video has stopped.
    EXPECT_EQ(video->GetPlaybackTime(), 0.0f);
    // The last converted picture stays in the frame image: its marker block is the last frame's.
    const int marker = video->GetFrameImage()->GetPixelPtr(3, 3)[1];
    EXPECT_NEAR(marker, ((298 * test::FixtureLuma(9, 10)) >> 8) - 19, 8);
}

TEST_F(VideoTest, LoopingVideoRestartsInTheSameUpdate) {
    RefCounterPtr<Video> video = MakeVideo(Short(10, 0));
    video->SetLoop(true);
    video->Play();
    // Five updates of 0.1 s pass the 0.4 s end. With looping on, the video rewinds in that same
    // update instead of stopping.
    for (int i = 0; i < 5; ++i) Frame(*video, 0.1f);
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_EQ(video->GetPlaybackTime(), 0.0f) << "rewound in the fifth update";
    Frame(*video, 0.02f);
    // A 0.02 s step after the rewind still falls within frame 0 at 25 frames a second.
    EXPECT_EQ(video->GetReader()->GetTheora()->GetFrameNumber(), 0);
}

TEST_F(VideoTest, StallConvertsOnlyTheNewestPictureAndDropsLateSound) {
    RefCounterPtr<Video> video = MakeVideo(OggFixtureOptions{});
    ASSERT_NE(video->GetAudioRenderer(), nullptr);
    ASSERT_TRUE(video->GetAudioRenderer()->HasOutput());
    video->Play();
    // The first 0.1 s update leaves a sound chunk starting at 0.0 pending.
    m_clock->Delta = 0.1f;
    video->Update();
    ASSERT_TRUE(video->IsChunkPending());
    EXPECT_EQ(video->GetChunkStart(), 0.0);
    // Counting conversions here shows the stall converts one more picture, not every picture it
    // skips.
    const long converted = video->GetConvertedFrames();

    // The game stalls for 3 seconds before the frame is drawn.
    m_clock->Delta = 3.0f;
    // In one 3 s step many pictures pass, but only the newest one is converted.
    video->Update();
    EXPECT_EQ(video->GetConvertedFrames(), converted + 1);
    EXPECT_EQ(video->GetReader()->GetTheora()->GetFrameNumber(), 77) << "3.1 s at 25 frames a second";
    video->Draw();
    EXPECT_FALSE(video->IsChunkPending()) << "the first second is too late and dropped";
    EXPECT_EQ(video->GetAudioRenderer()->GetBuffersUsed(), 0u) << "without taking a buffer";
    EXPECT_EQ(video->GetAudioRenderer()->GetQueuedBuffers(), 0);

    // The next decoded second is held back until it is due, then sound goes on.
    for (int i = 0; i < 20 && video->GetAudioRenderer()->GetBuffersUsed() == 0; ++i) Frame(*video, 0.1f);
    EXPECT_EQ(video->GetAudioRenderer()->GetBuffersUsed(), 1u);
    // The chunk that takes the buffer starts at 4.0 s and is queued only once playback has reached
    // that time.
    EXPECT_EQ(video->GetChunkStart(), 4.0);
    EXPECT_GE(video->GetPlaybackTime(), 4.0f);
    EXPECT_EQ(video->GetAudioRenderer()->GetSourceState(), AL_PLAYING);
    Frame(*video, 0.1f);
    EXPECT_EQ(video->GetAudioRenderer()->GetBuffersUsed(), 2u) << "the following second is queued behind it";
}

TEST_F(VideoTest, ChunkTimingKeepsBothBuffersInRotation) {
    // This renderer is made without a video to test QueueChunk's rules. The third argument is the
    // chunk's start and the fourth is the current time; true means the chunk is settled, queued or
    // dropped, and false means it must be offered again.
    AudioRenderer audio(2, 22050, 16, 44100);
    ASSERT_TRUE(audio.HasOutput());
    ASSERT_TRUE(audio.Play());
    std::vector<std::int16_t> second(44100, 0);
    const std::uint32_t count = 44100;
    EXPECT_FALSE(audio.QueueChunk(second.data(), count, 1.0, 0.5)) << "early with nothing queued: offered again";
    EXPECT_TRUE(audio.QueueChunk(second.data(), count, 0.0, 1.5)) << "late: dropped";
    EXPECT_EQ(audio.GetQueuedBuffers(), 0);
    EXPECT_EQ(audio.GetBuffersUsed(), 0u);
    // Start 1.0 at time 1.2 is due, so it takes the first buffer and starts the source.
    EXPECT_TRUE(audio.QueueChunk(second.data(), count, 1.0, 1.2));
    EXPECT_TRUE(audio.QueueChunk(second.data(), count, 2.0, 1.2)) << "early, but the source has sound queued";
    EXPECT_EQ(audio.GetQueuedBuffers(), 2);
    EXPECT_EQ(audio.GetSourceState(), AL_PLAYING);
    EXPECT_FALSE(audio.QueueChunk(second.data(), count, 3.0, 1.2)) << "both buffers busy";
    // Stop unqueues everything and frees both buffers, so chunks are accepted again from time 0.
    audio.Stop();
    EXPECT_EQ(audio.GetQueuedBuffers(), 0);
    EXPECT_EQ(audio.GetBuffersUsed(), 0u);
    // At time 0 a chunk starting at 0.0 is due, and one starting at 1.0 is early but goes in
    // behind it.
    EXPECT_TRUE(audio.QueueChunk(second.data(), count, 0.0, 0.0));
    EXPECT_TRUE(audio.QueueChunk(second.data(), count, 1.0, 0.0));
}

TEST_F(VideoTest, GainFollowsTheSfxChannelUnlessFixed) {
    // The follower is created after Sfx is set to 0.5 and must pick that value up at once.
    m_sound->SetVolume(SoundChannelSfx, 0.5f);
    AudioRenderer follower(2, 22050, 16, 44100);
    AudioRenderer fixed(2, 22050, 16, 44100);
    ASSERT_TRUE(follower.HasOutput());
    EXPECT_FLOAT_EQ(follower.GetGain(), 0.5f);
    fixed.SetFixedVolume(0.25f);
    // Cases run in order. Music and Environments changes leave the follower at the 0.8 set by the
    // first case, and Sfx values outside 0..1 are clamped: 1.7 to 1 and -0.3 to 0. The fixed
    // renderer stays at 0.25 throughout.
    const struct {
        SoundChannel channel;
        float volume;
        float followerGain;
    } cases[] = {
        {SoundChannelSfx, 0.8f, 0.8f}, {SoundChannelMusic, 0.1f, 0.8f}, {SoundChannelEnvironments, 0.2f, 0.8f},
        {SoundChannelSfx, 1.7f, 1.0f}, {SoundChannelSfx, -0.3f, 0.0f},
    };
    for (const auto& c : cases) {
        m_sound->SetVolume(c.channel, c.volume);
        EXPECT_FLOAT_EQ(follower.GetGain(), c.followerGain) << c.channel << " " << c.volume;
        EXPECT_FLOAT_EQ(fixed.GetGain(), 0.25f);
    }
}

TEST_F(VideoTest, TwoVideosSoundTogetherOnOneDevice) {
    // Both videos have sound and share the one loopback device, each through its own source.
    RefCounterPtr<Video> first = MakeVideo(Short(50, 2));
    RefCounterPtr<Video> second = MakeVideo(Short(50, 2));
    first->Play();
    second->Play();
    Frame(*first, 0.02f);
    Frame(*second, 0.02f);
    EXPECT_EQ(first->GetAudioRenderer()->GetSourceState(), AL_PLAYING);
    EXPECT_EQ(second->GetAudioRenderer()->GetSourceState(), AL_PLAYING);
    // The first one's calls still reach its own source, also once the second is gone.
    second = nullptr;
    // This clears any earlier OpenAL error, so the check below sees only SetGain's.
    alGetError();
    first->GetAudioRenderer()->SetGain(0.3f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_FLOAT_EQ(first->GetAudioRenderer()->GetGain(), 0.3f);
    // After one 0.02 s frame, the first video has exactly one buffer queued.
    EXPECT_EQ(first->GetAudioRenderer()->GetQueuedBuffers(), 1);
}

TEST_F(VideoTest, SilentPathsStillEnd) {
    // The default device (the wave writer), which cannot open without its folder.
    m_output.reset();
    const struct {
        const char* name;
        bool device;
        bool enabled;
    } cases[] = {{"no OpenAL device", false, true}, {"sound disabled", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is made unavailable or sound is turned off, and either way the video must
        // still end on its own.
        m_openAl.SetDeviceAvailable(c.device);
        m_sound->SetEnabled(c.enabled);
        RefCounterPtr<Video> video = MakeVideo(Short(25, 1));
        ASSERT_NE(video->GetAudioRenderer(), nullptr);
        // An audio renderer exists in both cases, but only the case with a device has output.
        EXPECT_EQ(video->GetAudioRenderer()->HasOutput(), c.device);
        video->Play();
        int frames = 0;
        float reached = 0.0f;
        // The loop is capped at 200 frames of 0.1 s so a video that never ends fails instead of
        // hanging. reached keeps the highest playback time seen, since the time returns to 0 at
        // the end.
        while (video->IsPlaying() && frames < 200) {
            Frame(*video, 0.1f);
            reached = std::max(reached, video->GetPlaybackTime());
            ++frames;
        }
        EXPECT_FALSE(video->IsPlaying());
        EXPECT_FALSE(video->IsChunkPending());
        EXPECT_NEAR(reached, 1.0f, 0.11f) << "ends once the one second of sound has passed";
        // Both settings are restored after each case, so the next case and the fixture start from
        // an available device and enabled sound.
        m_openAl.SetDeviceAvailable(true);
        m_sound->SetEnabled(true);
    }
}

TEST_F(VideoTest, DisplaySizeAndLoadFailures) {
    RefCounterPtr<Video> video = MakeVideo(Short(3, 0));
    RectF rect;
    // Before any display size is set, the rect has the picture's own width of 32.
    video->GetRect(rect, false);
    EXPECT_EQ(rect.Width(), 32.0f);
    // A negative height is refused and the earlier size kept.
    video->SetDisplaySize(320, -1);
    video->GetSprite()->GetScaledRect(rect, false);
    EXPECT_EQ(rect.Width(), 32.0f);
    video->SetDisplaySize(64, 16);
    video->GetSprite()->GetScaledRect(rect, false);
    EXPECT_EQ(rect.Width(), 64.0f);
    EXPECT_EQ(rect.Height(), 16.0f);
    // The video and its sprite share one placement object.
    EXPECT_EQ(&video->GetPlacement(), &video->GetSprite()->GetPlacement());

    // A video that has loaded nothing has an empty rect.
    RefCounterPtr<Video> broken(new Video(m_renderer, m_clock, false));
    broken->GetRect(rect, false);
    EXPECT_EQ(rect.Width(), 0.0f);
    try {
        // The 5000 bytes of value 7 hold no Ogg page, so loading throws.
        broken->LoadFromStream(new test::MemoryRandomAccessStream(std::vector<std::uint8_t>(5000, 7)));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::wstring(e.GetMessage()), L"Error loading video: failed to decode source file.");
    }
}

TEST_F(VideoTest, SoundReachesTheDevice) {
    // The output mixes as the frames pass, each frame's time of sound: the sound plays on the test's clock.
    {
        // The inner scope ends the video before the output is measured.
        RefCounterPtr<Video> video = MakeVideo(OggFixtureOptions{});
        video->Play();
        ASSERT_TRUE(video->GetAudioRenderer()->HasOutput());
        constexpr float kFrameSeconds = 0.02f;
        // 75 frames of 0.02 s make 1.5 s. After each frame the loopback mixes up to that time, so
        // the mixing follows the test's clock.
        for (int frame = 1; frame <= 75; ++frame) {
            Frame(*video, kFrameSeconds);
            m_output->MixUntil(frame * static_cast<double>(kFrameSeconds));
        }
    }
    // Kept for a listen when pictures are saved.
    if (const char* folder = std::getenv("BAYVANE_SAVE_PICTURES")) {
        EXPECT_TRUE(m_output->WriteWave(std::string(folder) + "/video_sound.wav"));
    }
    // 1.5 s at 22050 Hz is 33075 frames.
    const test::WaveMeasure measure = m_output->Measure();
    EXPECT_EQ(measure.rate, 22050);
    EXPECT_EQ(measure.channels, 2);
    EXPECT_EQ(measure.frames, 33075u) << "a second and a half";
    EXPECT_GT(measure.soundingSeconds, 1.4) << "the tone from the first frame on";
    EXPECT_NEAR(measure.frequency, 440.0, 15.0);
    EXPECT_NEAR(measure.peak, 0.5, 0.08) << "the 0.5 tone at the Sfx volume 1";
}

} // namespace
} // namespace vux
