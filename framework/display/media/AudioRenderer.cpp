// vux::AudioRenderer: buffer rotation over the shared OpenAL output, chunk timing and the Sfx gain.

#include "display/media/AudioRenderer.h"

#include <algorithm>

#include "display/media/SharedOpenAl.h"
#include "display/sound/Sound.h"

namespace vux {

// Channels are clamped to 0..255 to fit the byte field. When the shared OpenAL output cannot be
// had, the source stays 0, so HasOutput is false and QueueChunk drops every chunk.
AudioRenderer::AudioRenderer(int channels, std::uint32_t rate, int bitsPerSample, std::uint32_t capacity)
    : m_channels(static_cast<std::uint8_t>(std::clamp(channels, 0, 255))),
      m_rate(rate),
      m_bitsPerSample(bitsPerSample),
      m_capacity(capacity) {
    if (!AcquireSharedOpenAl()) return;
    m_holdsDevice = true;
    // Any width but 8 bits takes the 16-bit formats, and any count above one takes stereo: 6
    // channels get a stereo format, 0 or 1 a mono one.
    const bool eight = m_bitsPerSample == 8;
    if (m_channels > 1)
        m_format = eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    else
        m_format = eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    alGetError();
    alGenBuffers(2, m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        // The names are zeroed first so ReleaseOutput deletes nothing that was not made; it still
        // gives back the device, as m_holdsDevice is set.
        m_buffers[0] = m_buffers[1] = 0;
        ReleaseOutput();
        return;
    }
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        m_source = 0;
        ReleaseOutput();
        return;
    }
    m_freeBuffers = {m_buffers[0], m_buffers[1]};
    Sound& sound = Sound::Instance();
    SetGain(sound.GetVolume(SoundChannelSfx));
    // The sink is added after the gain is set from the Sfx volume; m_followsSfx records it so the
    // destructor and SetFixedVolume remove the sink only when it was added.
    sound.AddEventSink(this);
    m_followsSfx = true;
}

AudioRenderer::~AudioRenderer() {
    if (m_followsSfx) Sound::Instance().RemoveEventSink(this);
    ReleaseOutput();
}

void AudioRenderer::ReleaseOutput() {
    if (m_source != 0) {
        alSourceStop(m_source);
        // Detaching the buffers empties the queue, since OpenAL will not delete a buffer still
        // queued on a source. A second call finds every name 0 and the device flag false, and does
        // nothing.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        m_source = 0;
    }
    for (ALuint& buffer : m_buffers) {
        if (buffer != 0 && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    m_freeBuffers.clear();
    if (m_holdsDevice) ReleaseSharedOpenAl();
    m_holdsDevice = false;
}

bool AudioRenderer::SoundAllowed() {
    const Sound& sound = Sound::Instance();
    return sound.IsHardwareAvailable() && sound.IsEnabled();
}

void AudioRenderer::SetGain(float volume) {
    if (m_source == 0) return;
    // The volume is clamped to 0..1, with NaN taken as 0, then mapped into the source's gain
    // range: with limits 0.2 and 1.0, a volume of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
    const float v = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    ALfloat minGain = 0.0f;
    ALfloat maxGain = 1.0f;
    alGetSourcef(m_source, AL_MIN_GAIN, &minGain);
    alGetSourcef(m_source, AL_MAX_GAIN, &maxGain);
    alSourcef(m_source, AL_GAIN, minGain + (maxGain - minGain) * v);
}

float AudioRenderer::GetGain() const {
    ALfloat gain = 0.0f;
    if (m_source != 0) alGetSourcef(m_source, AL_GAIN, &gain);
    return gain;
}

int AudioRenderer::GetQueuedBuffers() const {
    ALint queued = 0;
    if (m_source != 0) alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}

int AudioRenderer::GetSourceState() const {
    ALint state = 0;
    if (m_source != 0) alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state;
}

void AudioRenderer::SetFixedVolume(float volume) {
    if (m_followsSfx) Sound::Instance().RemoveEventSink(this);
    m_followsSfx = false;
    SetGain(volume);
}

void AudioRenderer::VolumeChanged(Sound& sound, unsigned channel) {
    if (channel == SoundChannelSfx) SetGain(sound.GetVolume(SoundChannelSfx));
}

bool AudioRenderer::Play() {
    if (!SoundAllowed()) return false;
    if (m_source == 0) return false;
    // The request is kept even with nothing queued, so QueueChunk starts the source when the first
    // chunk arrives; that case counts as success.
    m_playing = true;
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    if (queued <= 0) return true;
    alGetError();
    alSourcePlay(m_source);
    return alGetError() == AL_NO_ERROR;
}

void AudioRenderer::Stop() {
    if (!SoundAllowed()) return;
    m_playing = false;
    m_buffersUsed = 0;
    if (m_source == 0) return;
    // Once stopped, every queued buffer counts as processed, so all are unqueued and returned to
    // the free list, skipping any name already there.
    alSourceStop(m_source);
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        if (buffer != 0 && std::find(m_freeBuffers.begin(), m_freeBuffers.end(), buffer) == m_freeBuffers.end())
            m_freeBuffers.push_back(buffer);
    }
}

ALuint AudioRenderer::TakeBuffer() {
    if (!m_freeBuffers.empty()) {
        const ALuint buffer = m_freeBuffers.back();
        m_freeBuffers.pop_back();
        return buffer;
    }
    // With no free buffer, only one the source has finished can be reused; while both are still
    // queued and unplayed this gives 0.
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) return 0;
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_source, 1, &buffer);
    return buffer;
}

// Timing is decided before a buffer is taken, so a dropped or refused chunk never takes one out of rotation.
bool AudioRenderer::QueueChunk(const std::int16_t* samples, std::uint32_t count, double chunkStart,
                               double playbackTime) {
    if (!SoundAllowed() || m_source == 0 || m_channels == 0 || m_rate == 0) return true;
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    // Count is samples over all channels: 88200 samples, 2 channels at 44100 Hz last 1.0 s.
    const double duration = static_cast<double>(count) / m_channels / m_rate;
    // A chunk already over is dropped: start 3.0, length 1.0, playback at 4.5.
    if (playbackTime > chunkStart + duration) return true;
    // A chunk not yet due is refused while nothing is queued, so it is offered again rather than
    // played early; with audio queued it is added to follow it.
    if (playbackTime < chunkStart && queued == 0) return false;
    const ALuint buffer = TakeBuffer();
    if (buffer == 0) return false;
    ++m_buffersUsed;
    // The byte size is count times bitsPerSample over 8: 4096 samples at 16 bits give 8192 bytes.
    alBufferData(buffer, m_format, samples,
                 static_cast<ALsizei>(count * static_cast<std::uint32_t>(m_bitsPerSample) / 8),
                 static_cast<ALsizei>(m_rate));
    alSourceQueueBuffers(m_source, 1, &buffer);
    // A source that ran out of queued buffers stops by itself; it is restarted here while playback
    // is wanted.
    if (m_playing) {
        ALint state = 0;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(m_source);
    }
    return true;
}

} // namespace vux
