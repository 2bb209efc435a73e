#pragma once
// Test sources and voices of given 16-bit frames, and helpers to render and compare mixer output

#include <cstdint>
#include <memory>
#include <vector>

#include "mix/BusMixer.h"
#include "mix/IWaveSource.h"
#include "mix/MixRoot.h"
#include "mix/SampleRoutines.h"
#include "mix/WaveSourceReader.h"

namespace Kest::test {

// Plays given 16-bit frames (mono or stereo) once, like a resource player's reader.
class cTestPcmSource : public KestMix::cIWaveSource {
public:
    cTestPcmSource(std::vector<int16_t> samples, int channels)
        : mSamples(std::move(samples)), mChannels(static_cast<size_t>(channels)) {}

    int Prepare() override { return 0; }
    int GetState(int& state) override {
        state = mPosition < Frames() ? kStateSignal : kStateIdle;
        return 0;
    }
    int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t) override {
        const size_t frames = std::min<size_t>(bytes / 8, Frames() - mPosition);
        const int16_t* from = mSamples.data() + mPosition * mChannels;
        const uint32_t sourceBytes = static_cast<uint32_t>(frames * mChannels * 2);
        if (mChannels == 1)
            KestMix::MixMonoInt16IntoStereoFloat(from, sourceBytes, buffer, static_cast<uint32_t>(frames * 8), gain);
        else
            KestMix::MixInt16IntoFloat(from, sourceBytes, buffer, static_cast<uint32_t>(frames * 8), gain);
        mPosition += frames;
        produced = static_cast<uint32_t>(frames * 8);
        return 0;
    }
    int GetValue(float& value, uint32_t) override {
        value = 0;
        return 3;
    }
    int Advance(uint32_t frames) override {
        mPosition = std::min(Frames(), mPosition + frames);
        return 0;
    }
    size_t Frames() const { return mSamples.size() / mChannels; }
    size_t Position() const { return mPosition; }

private:
    std::vector<int16_t> mSamples;
    size_t mChannels;
    size_t mPosition = 0;
};

// A voice: a bus mixer over one PCM source that frees itself when it runs out.
class cTestVoice : public KestMix::cBusMixer {
public:
    cTestVoice(std::vector<int16_t> samples, int channels, KestMix::cBusMixer* output = nullptr)
        : cBusMixer(KestMix::kMixFormat), mSource(std::move(samples), channels) {
        SetKillWhenFinished(true);
        AddSource(&mSource);
        if (output) SetOutput(output);
    }
    cTestPcmSource& Source() { return mSource; }

private:
    cTestPcmSource mSource;
};

// Constant stereo frames (left, right) repeated n times.
inline std::vector<int16_t> Constant(size_t frames, int16_t left, int16_t right) {
    std::vector<int16_t> v(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        v[2 * i] = left;
        v[2 * i + 1] = right;
    }
    return v;
}

// A ramp that makes every frame distinguishable: frame i holds (i, -i) modulo 20000.
inline std::vector<int16_t> Ramp(size_t frames) {
    std::vector<int16_t> v(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        v[2 * i] = static_cast<int16_t>(1 + i % 20000);
        v[2 * i + 1] = static_cast<int16_t>(-static_cast<int>(1 + i % 20000));
    }
    return v;
}

// Renders without device or thread: the master reader in blocks of the given size.
inline std::vector<int16_t> Render(KestMix::cWaveSourceReader& reader, size_t frames, size_t blockFrames = 882) {
    std::vector<int16_t> out(frames * 2);
    size_t done = 0;
    while (done < frames) {
        const size_t n = std::min(blockFrames, frames - done);
        uint32_t read = 0;
        reader.Read(out.data() + done * 2, static_cast<uint32_t>(n * 4), &read);
        done += n;
    }
    return out;
}

// The expected 16-bit value of a sample mixed at a float gain.
// Worked out independently of the conversion under test: float32 product,
// truncation toward zero, clipping at +-32767.
inline int16_t Expect(float sample, float gain = 1.0f) {
    const float v = sample * gain;
    const long t = static_cast<long>(v);
    return static_cast<int16_t>(t > 32767 ? 32767 : (t < -32767 ? -32767 : t));
}

} // namespace Kest::test
