// Arranging the music loops: chords, bass, drums and a seeded melody in the style of each decade
#include "Music.h"

#include <algorithm>
#include <cmath>

namespace TavSynth {

namespace {

// Every piece is kBars × kBeats = 32 beats. Comping, BassLine and Melody index chords[bar] for
// bars 0 to 7 without checks, so each Style needs exactly kBars chords.
constexpr int kBars = 8;
constexpr int kBeats = 4;
// The finished mix of every piece is normalised to this peak; the part levels in AddNote calls
// only set the balance between parts.
constexpr float kMusicPeak = 0.5f;

// Each Style picks one value of each enum, and the switches in Comping, BassLine and Drumming turn
// it into a pattern.
enum class Comp { Sustain, Stride, Offbeats, Arpeggio };
enum class Bass { Stride, Walking, Shuffle, Eighths, Octaves, Offbeat, Roots };
enum class Drums { None, Brushes, Swing, Backbeat, Surf, Disco, Gated, House };

struct Chord {
    int root; // MIDI note of the bass root (octave 2 to 3)
    // Semitones above the root. Bass::Walking reads intervals[1], so a chord needs at least two.
    std::vector<int> intervals;
};

// One row per piece: harmony, tempo, swing, timbres, pattern choices and the seed for the melody
// and drums.
struct Style {
    const char* name;
    const char* description;
    // In beats per minute; a beat lasts 60 / tempo seconds.
    double tempo;
    double swing;              // how late the off-beat eighths come, as a part of an eighth
    std::vector<Chord> chords; // one per bar
    Comp comp;
    Wave compWave;
    Bass bass;
    Drums drums;
    Wave leadWave;
    double leadVibrato;
    // Seeds the melody's Noise directly, and the drum seeds after multiplying by 100.
    std::uint32_t seed;
};

// Chord shapes as semitone offsets from the root.
const std::vector<int> kMajor = {0, 4, 7};
const std::vector<int> kMinor = {0, 3, 7};
const std::vector<int> kSeventh = {0, 4, 7, 10};
const std::vector<int> kMinorSeventh = {0, 3, 7, 10};
const std::vector<int> kMajorSeventh = {0, 4, 7, 11};
const std::vector<int> kSixth = {0, 4, 7, 9};

// Table order is the order Pieces() reports. Loop length follows from tempo: "menu" at 92 bpm
// gives 32 × 60 / 92 ≈ 20.9 s.
const std::vector<Style>& Styles() {
    static const std::vector<Style> styles = {
        {"menu",
         "a calm beach theme",
         92,
         0.0,
         {{38, kMajorSeventh},
          {47, kMinorSeventh},
          {43, kMajorSeventh},
          {45, kMajor},
          {38, kMajorSeventh},
          {47, kMinorSeventh},
          {40, kMinorSeventh},
          {45, kSeventh}},
         Comp::Arpeggio,
         Wave::Triangle,
         Bass::Roots,
         Drums::Brushes,
         Wave::Sine,
         0.1,
         1},
        {"decade_1",
         "the 1920s: ragtime stride",
         112,
         0.15,
         {{36, kMajor},
          {36, kMajor},
          {45, kSeventh},
          {45, kSeventh},
          {38, kSeventh},
          {43, kSeventh},
          {36, kMajor},
          {43, kSeventh}},
         Comp::Stride,
         Wave::Organ,
         Bass::Stride,
         Drums::None,
         Wave::Square,
         0.0,
         20},
        {"decade_2",
         "the 1930s: swing",
         128,
         0.3,
         {{41, kSixth},
          {38, kSeventh},
          {43, kMinorSeventh},
          {36, kSeventh},
          {41, kSixth},
          {38, kSeventh},
          {43, kMinorSeventh},
          {36, kSeventh}},
         Comp::Offbeats,
         Wave::Organ,
         Bass::Walking,
         Drums::Swing,
         Wave::Saw,
         0.25,
         30},
        {"decade_3",
         "the 1940s: big band",
         120,
         0.25,
         {{46, kMajor},
          {43, kMinor},
          {36, kMinorSeventh},
          {41, kSeventh},
          {46, kMajor},
          {46, kSeventh},
          {39, kMajor},
          {41, kSeventh}},
         Comp::Sustain,
         Wave::Saw,
         Bass::Walking,
         Drums::Swing,
         Wave::Saw,
         0.2,
         40},
        {"decade_4",
         "the 1950s: rock and roll",
         150,
         0.3,
         {{43, kMajor},
          {43, kMajor},
          {36, kMajor},
          {43, kMajor},
          {38, kSeventh},
          {36, kSeventh},
          {43, kMajor},
          {38, kSeventh}},
         Comp::Offbeats,
         Wave::Square,
         Bass::Shuffle,
         Drums::Backbeat,
         Wave::Saw,
         0.0,
         50},
        {"decade_5",
         "the 1960s: surf",
         140,
         0.0,
         {{45, kMinor},
          {45, kMinor},
          {41, kMajor},
          {43, kMajor},
          {45, kMinor},
          {45, kMinor},
          {41, kMajor},
          {40, kSeventh}},
         Comp::Offbeats,
         Wave::Triangle,
         Bass::Eighths,
         Drums::Surf,
         Wave::Square,
         0.35,
         60},
        {"decade_6",
         "the 1970s: disco",
         118,
         0.0,
         {{38, kMinorSeventh},
          {43, kMinorSeventh},
          {38, kMinorSeventh},
          {43, kMinorSeventh},
          {46, kMajorSeventh},
          {45, kSeventh},
          {38, kMinorSeventh},
          {45, kSeventh}},
         Comp::Offbeats,
         Wave::Saw,
         Bass::Octaves,
         Drums::Disco,
         Wave::Sine,
         0.2,
         70},
        {"decade_7",
         "the 1980s: synth pop",
         124,
         0.0,
         {{40, kMajor},
          {37, kMinor},
          {45, kMajor},
          {47, kMajor},
          {40, kMajor},
          {37, kMinor},
          {45, kMajor},
          {47, kMajor}},
         Comp::Arpeggio,
         Wave::Square,
         Bass::Eighths,
         Drums::Gated,
         Wave::Square,
         0.0,
         80},
        {"decade_8",
         "the 1990s: beach house",
         124,
         0.0,
         {{41, kMinor},
          {37, kMajor},
          {44, kMajor},
          {39, kMajor},
          {41, kMinor},
          {37, kMajor},
          {44, kMajor},
          {39, kMajor}},
         Comp::Offbeats,
         Wave::Organ,
         Bass::Offbeat,
         Drums::House,
         Wave::Triangle,
         0.0,
         90},
    };
    return styles;
}

// Time of an eighth within the loop, with swing on the off-beats.
double EighthTime(const Style& style, int bar, int eighth) {
    // Beat length in seconds for this style.
    const double beat = 60.0 / style.tempo;
    // Whole beats elapsed: bar × 4 + eighth / 2, using integer division.
    const double base = (bar * kBeats + eighth / 2) * beat;
    // Odd eighths sit half a beat later, stretched by swing. At 120 bpm with swing 0.3, bar 1
    // eighth 3: base (4 + 1) × 0.5 = 2.5 s, plus 0.25 × 1.3 = 0.325, giving 2.825 s. With swing 0
    // the off-beat is exactly mid-beat.
    return base + (eighth % 2 == 1 ? beat / 2.0 * (1.0 + style.swing) : 0.0);
}

// Every musical part reaches the fixed-length loop through this MixWrapped call.
void AddNote(Buffer& loop, double midi, double at, double seconds, Wave wave, double decay, float level,
             double attack = 0.006, double vibrato = 0.0) {
    Note n;
    n.frequency = MidiHz(midi);
    n.seconds = seconds;
    n.wave = wave;
    n.decay = decay;
    n.level = level;
    n.attack = attack;
    n.vibrato = vibrato;
    MixWrapped(loop, Tone(n), at);
}

// The pitch is given in Hz (110), not MIDI, and glide 0.4 with a 1 ms attack makes the short
// thump.
void Kick(Buffer& loop, double at, float level) {
    Note n;
    n.frequency = 110.0;
    n.glide = 0.4;
    n.seconds = 0.18;
    n.decay = 0.06;
    n.attack = 0.001;
    n.level = level;
    MixWrapped(loop, Tone(n), at);
}

// The burst lasts four decays: the default 0.06 gives 0.24 s.
void Snare(Buffer& loop, double at, float level, std::uint32_t seed, double decay = 0.06) {
    Hiss h;
    h.seconds = decay * 4.0;
    h.centre = 1800;
    h.width = 1.8;
    h.decay = decay;
    h.attack = 0.001;
    h.level = level;
    h.seed = seed;
    MixWrapped(loop, Burst(h), at);
}

// Bright and short: 8000 Hz, and the default 15 ms decay gives a 60 ms burst.
void Hat(Buffer& loop, double at, float level, std::uint32_t seed, double decay = 0.015) {
    Hiss h;
    h.seconds = decay * 4.0;
    h.centre = 8000;
    h.width = 1.0;
    h.decay = decay;
    h.attack = 0.0005;
    h.level = level;
    h.seed = seed;
    MixWrapped(loop, Burst(h), at);
}

void Comping(Buffer& loop, const Style& style) {
    const double beat = 60.0 / style.tempo;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = style.chords[static_cast<std::size_t>(bar)];
        // Roots below 42 are raised two octaves and the rest one octave, so the table's roots 36
        // to 47 give bases 60 to 65 or 54 to 59; e.g. 38 → 62 and 45 → 57.
        const int base = chord.root + 12 + (chord.root < 42 ? 12 : 0);
        switch (style.comp) {
        // Every chord tone is held the whole bar, with a slow 0.08 s attack.
        case Comp::Sustain:
            for (int interval : chord.intervals)
                AddNote(loop, base + interval, EighthTime(style, bar, 0), beat * kBeats, style.compWave, 1.5, 0.07f,
                        0.08);
            break;
        case Comp::Stride: // chords on beats two and four
            // b × 2 turns beats 1 and 3 into eighths 2 and 6.
            for (int b : {1, 3})
                for (int interval : chord.intervals)
                    AddNote(loop, base + interval, EighthTime(style, bar, b * 2), beat * 0.6, style.compWave, 0.15,
                            0.09f);
            break;
        case Comp::Offbeats:
            // Short stabs on eighths 1, 3, 5 and 7, which EighthTime swings.
            for (int e = 1; e < kBeats * 2; e += 2)
                for (int interval : chord.intervals)
                    AddNote(loop, base + interval, EighthTime(style, bar, e), beat * 0.35, style.compWave, 0.08, 0.06f);
            break;
        case Comp::Arpeggio:
            for (int e = 0; e < kBeats * 2; ++e) {
                // Cycles through the chord tones: a three-tone chord gives 0, 4, 7, 0, 4, 7, 0, 4,
                // and eighths 4 to 7 are raised an octave.
                const int interval = chord.intervals[static_cast<std::size_t>(e) % chord.intervals.size()];
                AddNote(loop, base + interval + (e >= 4 ? 12 : 0), EighthTime(style, bar, e), beat * 0.9,
                        style.compWave, 0.25, 0.08f);
            }
            break;
        }
    }
}

void BassLine(Buffer& loop, const Style& style) {
    const double beat = 60.0 / style.tempo;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = style.chords[static_cast<std::size_t>(bar)];
        // Wraps to bar 0 after bar 7, so the walking line in the last bar leads back into the
        // start of the loop.
        const Chord& next = style.chords[static_cast<std::size_t>((bar + 1) % kBars)];
        const int root = chord.root;
        const int fifth = root + 7;
        auto note = [&](double midi, int eighth, double length, float level = 0.3f) {
            AddNote(loop, midi, EighthTime(style, bar, eighth), length, Wave::Triangle, 0.3, level, 0.004);
        };
        switch (style.bass) {
        case Bass::Stride:
            note(root, 0, beat * 0.8);
            note(fifth - 12, 4, beat * 0.8);
            break;
        case Bass::Walking: {
            const int third = root + chord.intervals[1];
            // A semitone below the next root when that root is higher, otherwise a semitone above
            // (also when equal); e.g. root 41 with next root 38 gives 39.
            const int approach = next.root + (next.root > root ? -1 : 1);
            const int steps[] = {root, third, fifth, approach};
            for (int b = 0; b < kBeats; ++b) note(steps[b], b * 2, beat * 0.9);
            break;
        }
        case Bass::Shuffle: {
            // Each pair of eighths plays the root, +4, +7 and then +9, the same offsets whatever
            // the chord: root 43 gives 43, 47, 50, 52.
            const int steps[] = {root, root + 4, fifth, root + 9};
            for (int e = 0; e < kBeats * 2; ++e) note(steps[(e / 2) % 4], e, beat * 0.45, 0.25f);
            break;
        }
        case Bass::Eighths:
            for (int e = 0; e < kBeats * 2; ++e) note(root, e, beat * 0.4, 0.25f);
            break;
        case Bass::Octaves:
            // Alternates the root and its octave on every eighth.
            for (int e = 0; e < kBeats * 2; ++e) note(root + (e % 2) * 12, e, beat * 0.4, 0.28f);
            break;
        case Bass::Offbeat:
            for (int e = 1; e < kBeats * 2; e += 2) note(root, e, beat * 0.4, 0.3f);
            break;
        case Bass::Roots:
            // A long root on the downbeat, then the fifth on eighth 5.
            note(root, 0, beat * 2.5, 0.25f);
            note(fifth, 5, beat * 1.2, 0.2f);
            break;
        }
    }
}

void Drumming(Buffer& loop, const Style& style) {
    // Multiplying by 100 gives each style its own block of drum seeds: s spans seed × 100 + 0 to
    // 63, and styles' seeds differ by at least 1, so the blocks never overlap.
    const std::uint32_t seed = style.seed * 100;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int e = 0; e < kBeats * 2; ++e) {
            const double at = EighthTime(style, bar, e);
            const bool onBeat = e % 2 == 0;
            const int beatIndex = e / 2;
            // One seed per eighth of the loop, 64 in all.
            const std::uint32_t s = seed + static_cast<std::uint32_t>(bar * 8 + e);
            switch (style.drums) {
            case Drums::None:
                break;
            case Drums::Brushes:
                Snare(loop, at, onBeat ? 0.05f : 0.03f, s, 0.05);
                break;
            case Drums::Swing:
                // Hats on every beat plus the swung eighth 5; the kick is on beats 0 and 2, the
                // snare on 1 and 3.
                if (onBeat) Hat(loop, at, 0.07f, s, 0.05);
                if (e == 5) Hat(loop, at, 0.05f, s, 0.03);
                if (onBeat && beatIndex % 2 == 0) Kick(loop, at, 0.25f);
                if (onBeat && beatIndex % 2 == 1) Snare(loop, at, 0.05f, s, 0.05);
                break;
            case Drums::Backbeat:
            // Surf shares the backbeat pattern and differs only in the louder snare.
            case Drums::Surf:
                Hat(loop, at, 0.06f, s);
                if (onBeat && beatIndex % 2 == 0) Kick(loop, at, 0.35f);
                if (onBeat && beatIndex % 2 == 1) Snare(loop, at, style.drums == Drums::Surf ? 0.2f : 0.15f, s);
                break;
            // Four on the floor: a kick every beat and a hat on every off-beat.
            case Drums::Disco:
                if (onBeat) Kick(loop, at, 0.4f);
                if (!onBeat) Hat(loop, at, 0.09f, s, 0.04);
                if (onBeat && beatIndex % 2 == 1) Snare(loop, at, 0.12f, s);
                break;
            // The snare's longer 0.1 s decay makes a 0.4 s burst.
            case Drums::Gated:
                Hat(loop, at, 0.05f, s);
                if (onBeat && beatIndex % 2 == 0) Kick(loop, at, 0.4f);
                if (onBeat && beatIndex % 2 == 1) Snare(loop, at, 0.2f, s, 0.1);
                break;
            case Drums::House:
                if (onBeat) Kick(loop, at, 0.45f);
                if (!onBeat) Hat(loop, at, 0.1f, s, 0.03);
                if (onBeat && beatIndex % 2 == 1) Snare(loop, at, 0.08f, s, 0.04);
                break;
            }
        }
    }
}

// A melody over the chords: the first four bars are a phrase, the last four
// answer it with the same rhythm over their own chords.
void Melody(Buffer& loop, const Style& style) {
    // A fixed seed renders each piece identically. The rhythms draw first and the pitches after,
    // so any change to the rhythm draws shifts every pitch too.
    Noise pick(style.seed);
    const double beat = 60.0 / style.tempo;
    std::vector<std::vector<int>> rhythms;
    for (int bar = 0; bar < 4; ++bar) {
        std::vector<int> eighths;
        for (int e = 0; e < kBeats * 2; ++e) {
            // On-beat eighths are kept with chance 0.7, off-beats with 0.3.
            const double chance = e % 2 == 0 ? 0.7 : 0.3;
            if (pick.Unit() < chance) eighths.push_back(e);
        }
        // Guarantees at least one note per rhythm bar.
        if (eighths.empty()) eighths.push_back(0);
        rhythms.push_back(eighths);
    }
    // The start pitch; the first target is drawn around it.
    int previous = 74;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = style.chords[static_cast<std::size_t>(bar)];
        // Bars 4 to 7 reuse the rhythms of bars 0 to 3.
        const std::vector<int>& eighths = rhythms[static_cast<std::size_t>(bar % 4)];
        for (std::size_t i = 0; i < eighths.size(); ++i) {
            // The chord tone nearest to a small step from the last note.
            const int target = previous + static_cast<int>(std::lround(pick.Unit() * 6.0 - 3.0));
            int best = previous;
            // Larger than any possible distance. A candidate is always found, because the root's
            // pitch class in the 72 octave (72 to 83) lies within 67 to 86.
            int bestDistance = 100;
            for (int octave = 60; octave <= 84; octave += 12)
                for (int interval : chord.intervals) {
                    // E.g. root 38 with kMajorSeventh keeps 69, 73, 74, 78, 81, 85 and 86. On a
                    // tie the first candidate found, the lower one, wins because of the strict <.
                    const int candidate = (chord.root % 12) + octave + interval;
                    if (candidate < 67 || candidate > 86) continue;
                    const int distance = std::abs(candidate - target);
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = candidate;
                    }
                }
            previous = best;
            // A note lasts until the next chosen eighth or the end of the bar, shortened to 95%.
            // At 120 bpm, eighths 0 and 3 give 3 × 0.25 × 0.95 ≈ 0.71 s.
            const int nextEighth = i + 1 < eighths.size() ? eighths[i + 1] : kBeats * 2;
            const double length = (nextEighth - eighths[i]) * beat / 2.0 * 0.95;
            AddNote(loop, best, EighthTime(style, bar, eighths[i]), length, style.leadWave, 0.6, 0.12f, 0.012,
                    style.leadVibrato);
        }
    }
}

} // namespace

// Copies name and description from Styles once, in table order.
const std::vector<MusicInfo>& Pieces() {
    static const std::vector<MusicInfo> infos = [] {
        std::vector<MusicInfo> list;
        for (const Style& style : Styles()) list.push_back({style.name, style.description});
        return list;
    }();
    return infos;
}

// A linear search by name; on no match it returns false and leaves `out` unchanged.
bool MakeMusic(const std::string& name, Buffer& out) {
    for (const Style& style : Styles()) {
        if (name != style.name) continue;
        // The silent loop is exactly 32 beats: at 124 bpm, 32 × 60 / 124 ≈ 15.5 s. Every part is
        // mixed into this fixed buffer.
        out = Silence(kBars * kBeats * 60.0 / style.tempo);
        Comping(out, style);
        BassLine(out, style);
        Drumming(out, style);
        Melody(out, style);
        // Normalising happens once, after all four parts are mixed.
        Normalise(out, kMusicPeak);
        return true;
    }
    return false;
}

} // namespace TavSynth
