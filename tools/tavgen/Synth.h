#pragma once
// Building blocks of the synthesised game sounds: mono float buffers, oscillators, envelopes and filters

#include <cstddef>
#include <cstdint>
#include <vector>

#include "testing/TavGen.h"

// Everything works on mono buffers at 44100 frames per second, as floats
// around 0 with a full scale of 1. No state outlives a call and the noise
// comes from a seeded generator, so every sound is the same on every run.
namespace TavSynth {

inline constexpr double kRate = 44100.0;

enum class Wave { Sine, Triangle, Square, Saw, Organ };

using Buffer = std::vector<float>;

std::size_t Frames(double seconds);
Buffer Silence(double seconds);

// A small xorshift generator; equal seeds give equal sequences.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 1u) {}
    // Uniform in [-1, 1].
    float Next();
    // Uniform in [0, 1).
    double Unit();

private:
    std::uint32_t mState;
};

// One band-limited-enough oscillator sample at `phase` (in cycles); the
// square and saw are softened so that high notes do not buzz.
float Oscillator(Wave wave, double phase);

// A note: a wave gliding from `frequency` to `frequency` * `glide` over its
// length, with a short attack and an exponential decay (`decay` seconds to
// fall to about a third), ended by a 5 ms fade so it never clicks.
struct Note {
    double frequency = 440.0;
    double seconds = 0.2;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double decay = 1.0;
    double glide = 1.0;
    float level = 0.5f;
    double vibrato = 0.0; // depth in semitones, at 5.5 Hz
};
Buffer Tone(const Note& note);

// Seeded noise shaped by a two-pole band filter around `centre` Hz (0: no
// filter) with an attack and an exponential decay, like `Tone`.
struct Hiss {
    double seconds = 0.2;
    double centre = 0.0;
    double width = 1.0; // bandwidth in octaves
    double attack = 0.005;
    double decay = 0.1;
    float level = 0.5f;
    std::uint32_t seed = 1;
    double sweep = 1.0; // the centre ends at centre * sweep
};
Buffer Burst(const Hiss& hiss);

// Adds `source` into `target` starting at `at` seconds, scaled by `gain`;
// the target grows as needed.
void MixAt(Buffer& target, const Buffer& source, double at, float gain = 1.0f);
// The same, but what runs past the end of the target continues at its start:
// loops stay seamless when a note rings over the loop point.
void MixWrapped(Buffer& target, const Buffer& source, double at, float gain = 1.0f);

// Short fades at both ends (no click when the clip starts or stops).
void FadeEnds(Buffer& buffer, double seconds = 0.005);
// A seamless loop of `seconds` from a longer buffer: the part past the loop
// length is cross-faded into its start (equal power).
Buffer Looped(const Buffer& source, double seconds);
// One-pole low pass; `cutoff` in Hz.
void LowPass(Buffer& buffer, double cutoff);
// The whole buffer scaled so that its peak is `peak`.
void Normalise(Buffer& buffer, float peak);
// Slow amplitude wobble between 1 - depth and 1, `cycles` whole cycles over
// the buffer, so a loop's modulation also joins up.
void Swell(Buffer& buffer, double depth, int cycles, double phase = 0.0);

// 16-bit mono PCM for the encoder.
TavGen::Pcm ToPcm(const Buffer& buffer);

// Equal-tempered frequency of a MIDI note number (69 = A 440).
double MidiHz(double note);

} // namespace TavSynth
