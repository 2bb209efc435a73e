// The story videos' music cues, arranged from the synthesised game sounds' notes: chords, bass, a written melody.
#include "StoryMusic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {

namespace {

using TavSynth::Buffer;
using TavSynth::Wave;

constexpr float kPeak = 0.5f;

struct Chord {
    int root; // MIDI note of the bass
    std::vector<int> intervals;
};

// A melody note: MIDI note, start and length in beats from the cue's start.
struct Melody {
    int note;
    double beat;
    double beats;
};

const std::vector<int> kMajor = {0, 4, 7};
const std::vector<int> kSeventh = {0, 4, 7, 10};
const std::vector<int> kMinorSeventh = {0, 3, 7, 10};
const std::vector<int> kMajorSeventh = {0, 4, 7, 11};

struct Voice {
    Wave wave = Wave::Sine;
    double attack = 0.006;
    double decay = 1.0;
    float level = 0.1f;
    double vibrato = 0.0;
};

Buffer Play(const Voice& voice, double midi, double seconds) {
    TavSynth::Note note;
    note.frequency = TavSynth::MidiHz(midi);
    note.seconds = seconds;
    note.wave = voice.wave;
    note.attack = voice.attack;
    note.decay = voice.decay;
    note.level = voice.level;
    note.vibrato = voice.vibrato;
    return TavSynth::Tone(note);
}

// Adds a sound at `at` seconds, placed between the left (-1) and the right (1) with equal power.
void Place(StereoCue& mix, const Buffer& sound, double at, double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    TavSynth::MixAt(mix.left, sound, at, static_cast<float>(std::cos(angle)));
    TavSynth::MixAt(mix.right, sound, at, static_cast<float>(std::sin(angle)));
}

void PlayMelody(StereoCue& mix, const std::vector<Melody>& melody, double beat, const Voice& voice, double pan) {
    for (const Melody& m : melody) Place(mix, Play(voice, m.note, m.beats * beat * 0.95), m.beat * beat, pan);
}

// Both channels cut to the cue's length, scaled together to the peak, then faded in and out (raised cosine).
void Finish(StereoCue& mix, double seconds, double fadeIn, double fadeOut) {
    const std::size_t length = TavSynth::Frames(seconds);
    mix.left.resize(length, 0.0f);
    mix.right.resize(length, 0.0f);
    float highest = 0.0f;
    for (const Buffer* channel : {&mix.left, &mix.right})
        for (float s : *channel) highest = std::max(highest, std::fabs(s));
    const float gain = highest > 0.0f ? kPeak / highest : 0.0f;
    const double in = static_cast<double>(TavSynth::Frames(fadeIn));
    const double out = static_cast<double>(TavSynth::Frames(fadeOut));
    for (std::size_t i = 0; i < length; ++i) {
        const double fromStart = static_cast<double>(i);
        const double toEnd = static_cast<double>(length - 1 - i);
        double level = 1.0;
        if (fromStart < in) level *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromStart / in);
        if (toEnd < out) level *= 0.5 - 0.5 * std::cos(std::numbers::pi * toEnd / out);
        const auto g = static_cast<float>(level) * gain;
        mix.left[i] *= g;
        mix.right[i] *= g;
    }
}

// Sunrise over the bay: D major at 90 beats a minute, a soft pad, rippling arpeggios on the left, a rising sine melody
// on the right, the bass on the roots, and now and then a bird.
StereoCue Morning(double seconds) {
    constexpr double kBeat = 60.0 / 90.0;
    const std::vector<Chord> bars = {
        {38, kMajorSeventh}, {43, kMajorSeventh}, {47, kMinorSeventh}, {45, kMajor}, {38, kMajor}};
    StereoCue mix{TavSynth::Silence(seconds), TavSynth::Silence(seconds)};
    const Voice pad{Wave::Triangle, 0.6, 3.0, 0.05f};
    const Voice arpeggio{Wave::Triangle, 0.006, 0.35, 0.07f};
    const Voice bass{Wave::Triangle, 0.01, 1.2, 0.22f};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const Chord& chord = bars[bar];
        const double start = static_cast<double>(bar) * 4.0 * kBeat;
        const bool last = bar + 1 == bars.size();
        const double length = last ? seconds - start : 4.0 * kBeat;
        for (int interval : chord.intervals) Place(mix, Play(pad, chord.root + 12 + interval, length), start, 0.0);
        Place(mix, Play(bass, chord.root, last ? length : 2.5 * kBeat), start, 0.0);
        if (!last) Place(mix, Play(bass, chord.root + 7, 1.2 * kBeat), start + 2.5 * kBeat, 0.0);
        // Up through the chord and on into the next octave, one eighth each; the last bar only the first note.
        for (int e = 0; e < (last ? 1 : 8); ++e) {
            const int interval = chord.intervals[static_cast<std::size_t>(e) % chord.intervals.size()];
            const int octave = e >= static_cast<int>(chord.intervals.size()) ? 12 : 0;
            Place(mix, Play(arpeggio, chord.root + 24 + interval + octave, 0.9 * kBeat), start + e * kBeat / 2.0, -0.5);
        }
    }
    const std::vector<Melody> melody = {
        {69, 0, 1}, {74, 1, 1},  {78, 2, 1.5}, {76, 3.5, 0.5}, {74, 4, 1},      {71, 5, 1},  {78, 6, 2},    {78, 8, 1},
        {81, 9, 1}, {76, 10, 1}, {74, 11, 1},  {73, 12, 1.5},  {76, 13.5, 0.5}, {69, 14, 2}, {74, 16, 2.5},
    };
    PlayMelody(mix, melody, kBeat, Voice{Wave::Sine, 0.02, 0.9, 0.13f, 0.1}, 0.4);
    // Birds: two or three quick rising chirps, at seeded times and places.
    TavSynth::Noise pick(7);
    for (int call = 0; call < 5; ++call) {
        const double at = 1.2 + call * 1.9 + pick.Unit() * 0.8;
        const double pan = pick.Unit() * 1.6 - 0.8;
        const double pitch = 2600.0 + pick.Unit() * 900.0;
        const int chirps = 2 + static_cast<int>(pick.Unit() * 2.0);
        for (int c = 0; c < chirps; ++c) {
            TavSynth::Note chirp;
            chirp.frequency = pitch * (1.0 + 0.06 * c);
            chirp.glide = 1.35;
            chirp.seconds = 0.07;
            chirp.attack = 0.008;
            chirp.decay = 0.05;
            chirp.level = 0.035f;
            Place(mix, TavSynth::Tone(chirp), at + c * 0.11, pan);
        }
    }
    Finish(mix, seconds, 1.5, 2.0);
    return mix;
}

// Dusk over the finished town: F major at 72 beats a minute in three, a warm organ pad, the bass on the first beat
// and soft chords on the second and third, a triangle melody with a little vibrato.
StereoCue Evening(double seconds) {
    constexpr double kBeat = 60.0 / 72.0;
    const std::vector<Chord> bars = {
        {41, kMajorSeventh}, {38, kMinorSeventh}, {46, kMajorSeventh}, {36, kSeventh}, {41, kMajor}};
    StereoCue mix{TavSynth::Silence(seconds), TavSynth::Silence(seconds)};
    StereoCue pads{TavSynth::Silence(seconds), TavSynth::Silence(seconds)};
    const Voice pad{Wave::Organ, 0.5, 4.0, 0.045f};
    const Voice strum{Wave::Triangle, 0.01, 0.35, 0.05f};
    const Voice bass{Wave::Triangle, 0.01, 1.0, 0.24f};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const Chord& chord = bars[bar];
        const double start = static_cast<double>(bar) * 3.0 * kBeat;
        const bool last = bar + 1 == bars.size();
        const double length = last ? seconds - start : 3.0 * kBeat;
        for (int interval : chord.intervals) Place(pads, Play(pad, chord.root + 12 + interval, length), start, 0.0);
        Place(mix, Play(bass, chord.root, last ? length : 1.8 * kBeat), start, 0.0);
        if (last) continue;
        for (int b = 1; b < 3; ++b)
            for (int interval : chord.intervals)
                Place(mix, Play(strum, chord.root + 24 + interval, 0.8 * kBeat), start + b * kBeat, -0.45);
    }
    // The organ mellowed: its upper partials rounded off.
    TavSynth::LowPass(pads.left, 1600.0);
    TavSynth::LowPass(pads.right, 1600.0);
    TavSynth::MixAt(mix.left, pads.left, 0.0);
    TavSynth::MixAt(mix.right, pads.right, 0.0);
    const std::vector<Melody> melody = {
        {72, 0, 1.5}, {69, 1.5, 0.5}, {76, 2, 1}, {74, 3, 2},  {72, 5, 1},  {74, 6, 1},
        {77, 7, 1},   {69, 8, 1},     {76, 9, 1}, {74, 10, 1}, {70, 11, 1}, {69, 12, 2.4},
    };
    PlayMelody(mix, melody, kBeat, Voice{Wave::Triangle, 0.03, 1.1, 0.12f, 0.15}, 0.35);
    Finish(mix, seconds, 1.5, 2.5);
    return mix;
}

} // namespace

StereoCue MakeStoryCue(StoryCue cue, double seconds) {
    switch (cue) {
    case StoryCue::Morning:
        return Morning(seconds);
    case StoryCue::Evening:
        return Evening(seconds);
    }
    return {};
}

} // namespace artgen
