// Oscillators, envelopes, filters and mixing of the synthesised game sounds
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TavSynth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Attack ramp, exponential decay and a closing fade of `length` frames.
double Envelope(std::size_t frame, std::size_t length, double attack, double decay) {
    // Time since the note began, in seconds, so that `attack` and `decay` are both measured in
    // seconds.
    const double t = static_cast<double>(frame) / kRate;
    // A linear ramp from 0 to 1 over `attack` seconds. An attack of 0 starts the note at full
    // level.
    double level = attack > 0.0 && t < attack ? t / attack : 1.0;
    // Decay begins only once the attack is over. For example, with decay 1.0 the level one second
    // after the attack is e^-1, about 0.37.
    if (decay > 0.0) level *= std::exp(-std::max(0.0, t - attack) / decay);
    // The closing fade is 5 ms, which rounds to 221 frames. It is capped at `length`, so very
    // short sounds fade over their whole length.
    const std::size_t tail = std::min<std::size_t>(Frames(0.005), length);
    // Across the last `tail` frames the level is scaled by the number of frames remaining divided
    // by `tail`. With length 1000, frame 779 keeps a factor of 1 and frame 999 gets 1/221.
    if (frame + tail >= length && tail > 0) level *= static_cast<double>(length - frame) / static_cast<double>(tail);
    return level;
}

} // namespace

// Negative durations count as zero. The result rounds to the nearest frame, so 0.2 s gives 8820
// frames.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate)); }

Buffer Silence(double seconds) { return Buffer(Frames(seconds), 0.0f); }

float Noise::Next() { return static_cast<float>(Unit() * 2.0 - 1.0); }

// An xorshift32 step with shifts 13, 17 and 5. The constructor turns a zero seed into 1, so the
// state never sticks at zero.
double Noise::Unit() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    // Dividing the 32-bit state by 2^32 maps it into [0, 1).
    return static_cast<double>(mState) / 4294967296.0;
}

float Oscillator(Wave wave, double phase) {
    // The phase wraps into [0, 1), so `Tone` can let it grow without bound. For example, 2.25
    // cycles acts as 0.25.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Triangle:
        // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back to -1.
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square: // first three odd harmonics: hollow, not buzzing
        return static_cast<float>(
            (std::sin(kTwoPi * p) + std::sin(3.0 * kTwoPi * p) / 3.0 + std::sin(5.0 * kTwoPi * p) / 5.0) * 0.8);
    case Wave::Saw:
        return static_cast<float>((std::sin(kTwoPi * p) + std::sin(2.0 * kTwoPi * p) / 2.0 +
                                   std::sin(3.0 * kTwoPi * p) / 3.0 + std::sin(4.0 * kTwoPi * p) / 4.0) *
                                  0.6);
    case Wave::Organ:
        return static_cast<float>(
            (std::sin(kTwoPi * p) + 0.5 * std::sin(2.0 * kTwoPi * p) + 0.25 * std::sin(4.0 * kTwoPi * p)) * 0.6);
    }
    // Reached only for a value outside the listed enumerators.
    return 0.0f;
}

Buffer Tone(const Note& note) {
    const std::size_t length = Frames(note.seconds);
    Buffer out(length, 0.0f);
    double phase = 0.0;
    for (std::size_t f = 0; f < length; ++f) {
        const double t = static_cast<double>(f) / kRate;
        // `progress` runs from 0 on the first frame to 1 on the last, so the glide ends exactly at
        // frequency * glide. With 440 Hz and glide 2, the pitch halfway through is about 622 Hz.
        const double progress = length > 1 ? static_cast<double>(f) / static_cast<double>(length - 1) : 0.0;
        double frequency = note.frequency * std::pow(note.glide, progress);
        if (note.vibrato > 0.0) frequency *= std::pow(2.0, note.vibrato / 12.0 * std::sin(kTwoPi * 5.5 * t));
        out[f] = static_cast<float>(Oscillator(note.wave, phase) * note.level *
                                    Envelope(f, length, note.attack, note.decay));
        // The phase is accumulated frame by frame instead of computed as frequency * t, so glide
        // and vibrato change the pitch without jumps in the waveform.
        phase += frequency / kRate;
    }
    return out;
}

Buffer Burst(const Hiss& hiss) {
    const std::size_t length = Frames(hiss.seconds);
    Buffer out(length, 0.0f);
    // A fixed seed gives the same noise on every run.
    Noise noise(hiss.seed);
    // State-variable band pass; the bandwidth sets the damping.
    double low = 0.0, band = 0.0;
    const double damping = std::clamp(hiss.width, 0.1, 2.0);
    for (std::size_t f = 0; f < length; ++f) {
        const double progress = length > 1 ? static_cast<double>(f) / static_cast<double>(length - 1) : 0.0;
        double sample = noise.Next();
        // A centre of 0 leaves the noise white and unfiltered.
        if (hiss.centre > 0.0) {
            const double centre = std::min(hiss.centre * std::pow(hiss.sweep, progress), 16000.0);
            const double g = 2.0 * std::sin(std::numbers::pi * centre / kRate);
            // The state-variable filter updates high, band and low in that order. Each step uses
            // the values from the previous one.
            const double high = sample - low - damping * band;
            band += g * high;
            low += g * band;
            sample = band * damping;
        }
        out[f] = static_cast<float>(sample * hiss.level * Envelope(f, length, hiss.attack, hiss.decay));
    }
    return out;
}

void MixAt(Buffer& target, const Buffer& source, double at, float gain) {
    const std::size_t start = Frames(at);
    // The target grows with zeros whenever the source would run past its end.
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

void MixWrapped(Buffer& target, const Buffer& source, double at, float gain) {
    // Returns early because the modulo below would divide by zero.
    if (target.empty()) return;
    const std::size_t start = Frames(at);
    // Frames past the end wrap around to the start. With a 100-frame target, start 90 and 20
    // source frames, source frames 10 to 19 land on frames 0 to 9.
    for (std::size_t i = 0; i < source.size(); ++i) target[(start + i) % target.size()] += source[i] * gain;
}

void FadeEnds(Buffer& buffer, double seconds) {
    // Capped at half the buffer, so the two fades never overlap.
    const std::size_t n = std::min(Frames(seconds), buffer.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        buffer[i] *= g;
        buffer[buffer.size() - 1 - i] *= g;
    }
}

Buffer Looped(const Buffer& source, double seconds) {
    const std::size_t length = std::min(Frames(seconds), source.size());
    Buffer out(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(length));
    // The overlap is whatever lies past the loop point, at most one loop length. A 1.5 s source
    // looped at 1.0 s gives an overlap of 22050 frames.
    const std::size_t overlap = std::min(source.size() - length, length);
    for (std::size_t i = 0; i < overlap; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(overlap);
        // At i = 0 the output is fully source[length], so the loop start carries on from where its
        // end left off. Since sin² + cos² = 1, the mix keeps equal power.
        out[i] = static_cast<float>(out[i] * std::sin(x * std::numbers::pi / 2.0) +
                                    source[length + i] * std::cos(x * std::numbers::pi / 2.0));
    }
    return out;
}

void LowPass(Buffer& buffer, double cutoff) {
    // For a 1000 Hz cutoff, a = 1 - exp(-2π·1000/44100), which is about 0.133.
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    double state = 0.0;
    for (float& s : buffer) {
        state += a * (s - state);
        s = static_cast<float>(state);
    }
}

void Normalise(Buffer& buffer, float peak) {
    float highest = 0.0f;
    for (float s : buffer) highest = std::max(highest, std::fabs(s));
    // A silent buffer is left unchanged instead of dividing by zero. Quiet buffers are scaled up
    // just as loud ones are scaled down.
    if (highest <= 0.0f) return;
    const float g = peak / highest;
    for (float& s : buffer) s *= g;
}

void Swell(Buffer& buffer, double depth, int cycles, double phase) {
    const double n = static_cast<double>(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // `c` runs from 0 to 1 and back, `cycles` times. Because `cycles` is whole, position n
        // would repeat position 0, so the gain joins up across the loop point. With depth 0.3 the
        // gain stays between 0.7 and 1.
        const double c = 0.5 - 0.5 * std::cos(kTwoPi * (cycles * static_cast<double>(i) / n + phase));
        buffer[i] *= static_cast<float>(1.0 - depth * c);
    }
}

TavGen::Pcm ToPcm(const Buffer& buffer) {
    TavGen::Pcm pcm;
    pcm.channels = 1;
    pcm.rate = 44100;
    pcm.samples.resize(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Clamped before scaling, so the result fits int16. Full scale -1 maps to -32767.
        const double v = std::clamp(static_cast<double>(buffer[i]), -1.0, 1.0) * 32767.0;
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return pcm;
}

// For example, note 60 gives about 261.6 Hz.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

} // namespace TavSynth
