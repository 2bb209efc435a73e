#pragma once
// vux::AudioRenderer: one OpenAL streaming source fed with timed chunks of sound over two buffers.

#include <cstdint>
#include <vector>

#include <AL/al.h>

#include "core/RefCounter.h"
#include "display/sound/SoundEventSink.h"

namespace vux {

class AudioRenderer : public RefCounter, public SoundEventSink {
public:
    AudioRenderer(int channels, std::uint32_t rate, int bitsPerSample, std::uint32_t capacity);
    ~AudioRenderer() override;
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    bool Play();
    void Stop();
    // True when the chunk is consumed (queued or dropped), false when it must be offered again.
    bool QueueChunk(const std::int16_t* samples, std::uint32_t count, double chunkStart, double playbackTime);
    // Stops following the Sfx channel and keeps this volume.
    void SetFixedVolume(float volume);
    void SetGain(float volume);
    // Gives back the buffers, the source and the shared device (Release is the count's).
    void ReleaseOutput();

    void VolumeChanged(Sound& sound, unsigned channel) override;

    // False when no OpenAL device or context could be had: every chunk is dropped.
    bool HasOutput() const { return m_source != 0; }
    bool IsPlaying() const { return m_playing; }
    bool FollowsSfx() const { return m_followsSfx; }
    std::uint32_t GetBuffersUsed() const { return m_buffersUsed; }
    float GetGain() const;
    // The source's AL_BUFFERS_QUEUED and AL_SOURCE_STATE; 0 without output.
    int GetQueuedBuffers() const;
    int GetSourceState() const;
    int GetChannels() const { return m_channels; }
    std::uint32_t GetRate() const { return m_rate; }

private:
    static bool SoundAllowed();
    // A buffer for the next chunk: a free one, else one the source has played; 0 when none.
    ALuint TakeBuffer();

    std::uint8_t m_channels = 0;
    std::uint32_t m_rate = 0;
    int m_bitsPerSample = 16;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_buffersUsed = 0;
    bool m_playing = false;
    bool m_followsSfx = false;
    bool m_holdsDevice = false;
    ALuint m_buffers[2] = {0, 0};
    std::vector<ALuint> m_freeBuffers;
    ALenum m_format = 0;
    ALuint m_source = 0;
};

} // namespace vux
