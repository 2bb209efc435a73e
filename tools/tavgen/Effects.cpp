// Recipes of the game's sound effects (interface, heroine, city, money) and its ambience loops
#include "Effects.h"

#include <cmath>
#include <functional>

namespace TavSynth {

namespace {

// Peaks: single effects sit a few dB under full scale so that two or three at
// once still leave headroom; loops lie lower, under the music.
constexpr float kEffectPeak = 0.6f;
// Loops share this lower ceiling; Meadow and Trickle scale it by 0.8, to 0.28, because they are
// also mixed under other loops ("park").
constexpr float kLoopPeak = 0.35f;

// Only frequency, length, wave, decay and level are set here; callers set glide, attack or vibrato
// on the returned Note afterwards, and the level defaults to 0.5.
Note N(double midi, double seconds, Wave wave, double decay, float level = 0.5f) {
    Note n;
    n.frequency = MidiHz(midi);
    n.seconds = seconds;
    n.wave = wave;
    n.decay = decay;
    n.level = level;
    return n;
}

// Callers inside loops pass seed + i so that repeated hits with equal settings each get their own
// seed.
Hiss H(double seconds, double centre, double width, double decay, std::uint32_t seed, float level = 0.5f) {
    Hiss h;
    h.seconds = seconds;
    h.centre = centre;
    h.width = width;
    h.decay = decay;
    h.seed = seed;
    h.level = level;
    return h;
}

// Loops must not fade at their ends (the seam would dip); single effects are
// faded by MakeEffect.
Buffer Finish(Buffer b, float peak = kEffectPeak) {
    // Finish only normalises; fading is left to MakeEffect so that loop recipes can use the same
    // helper.
    Normalise(b, peak);
    return b;
}

// Notes one after the other, `step` seconds apart.
Buffer Arpeggio(const std::vector<double>& notes, double step, Wave wave, double ring, double decay) {
    // Each note rings for `ring` seconds, so when ring exceeds step the notes overlap: Chime({72,
    // 76, 79, 84}, 0.09) starts notes at 0, 0.09, 0.18 and 0.27 s, each lasting 0.9 s.
    Buffer out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        MixAt(out, Tone(N(notes[i], ring, wave, decay)), static_cast<double>(i) * step);
    return out;
}

// A soft wooden tick: a short sine drop with a breath of noise.
Buffer Click() {
    // A 60 ms sine at MIDI 84 with a 1 ms attack; the 0.45 peak keeps this frequent button sound
    // under the 0.6 used by most effects.
    Note n = N(84, 0.06, Wave::Sine, 0.012);
    n.glide = 0.7;
    n.attack = 0.001;
    Buffer b = Tone(n);
    // The fixed seed 11 makes the tick the same on every build.
    Hiss h = H(0.03, 3000, 1.0, 0.006, 11, 0.25f);
    h.attack = 0.0005;
    MixAt(b, Burst(h), 0.0);
    return Finish(b, 0.45f);
}

// Pitch and glide come from the caller: "pop" uses 76 and 1.5, "pop_close" 79 and 0.6, "thud" 50
// and 0.7.
Buffer Pop(double midi, double glide) {
    Note n = N(midi, 0.12, Wave::Sine, 0.04);
    n.glide = glide;
    n.attack = 0.002;
    return Finish(Tone(n), 0.5f);
}

// The attack is 45% of the length, and the decay passed to H is 0.0, so the sine loop below alone
// shapes the level.
Buffer Whoosh(double seconds, double from, double sweep, std::uint32_t seed) {
    Hiss h = H(seconds, from, 1.2, 0.0, seed);
    h.attack = seconds * 0.45;
    h.sweep = sweep;
    Buffer b = Burst(h);
    // Rise and fall as one hump.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] *= static_cast<float>(std::sin(3.14159265358979 * static_cast<double>(i) / static_cast<double>(b.size())));
    // The loop multiplies sample i of n by sin(π·i/n): 0 at the first sample, 1 at i = n/2, near 0
    // at the end, so the whoosh has no click at either edge.
    return Finish(b, 0.45f);
}

// Two square notes a semitone apart, MIDI 55 and then 54 starting 0.13 s in, just after the first
// note's 0.12 s; the 1800 Hz low pass dulls the square wave's upper harmonics into a buzz.
Buffer Deny() {
    Buffer b;
    Note a = N(55, 0.12, Wave::Square, 0.08, 0.4f);
    MixAt(b, Tone(a), 0.0);
    MixAt(b, Tone(N(54, 0.16, Wave::Square, 0.1, 0.4f)), 0.13);
    LowPass(b, 1800);
    return Finish(b, 0.45f);
}

// A 0.9 s ring per note plus a layer 12 semitones up at level 0.2 that lasts only 0.5 s; for
// "ding" (one note, step 0) both layers start together.
Buffer Chime(const std::vector<double>& notes, double step) {
    Buffer b = Arpeggio(notes, step, Wave::Sine, 0.9, 0.35);
    // An octave above, quieter: a bell's brightness.
    Buffer bright;
    for (std::size_t i = 0; i < notes.size(); ++i)
        MixAt(bright, Tone(N(notes[i] + 12, 0.5, Wave::Sine, 0.12, 0.2f)), static_cast<double>(i) * step);
    MixAt(b, bright, 0.0);
    return Finish(b);
}

// Up plays 88 then 93, a rise of five semitones; down plays 93 then 86. The second note starts at
// 0.07 s, inside the 0.08 s first note.
Buffer Coin(bool up) {
    Buffer b;
    Note first = N(up ? 88 : 93, 0.08, Wave::Square, 0.05, 0.35f);
    Note second = N(up ? 93 : 86, 0.45, Wave::Square, 0.18, 0.35f);
    MixAt(b, Tone(first), 0.0);
    MixAt(b, Tone(second), 0.07);
    LowPass(b, 6000);
    return Finish(b, 0.45f);
}

// Non-final notes last 1.2 steps, so they overlap. The last note holds 1.4 s (big) or 0.8 s and
// gets vibrato plus two voices 5 and 8 semitones below: 84 adds 79 and 76, and 79 adds 74 and 71.
Buffer Fanfare(bool big) {
    // Brass-like: saw through a low pass, major triad rising to the octave.
    const std::vector<double> line = big ? std::vector<double>{67, 72, 76, 79, 84} : std::vector<double>{72, 76, 79};
    const double step = big ? 0.14 : 0.11;
    Buffer b;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool last = i + 1 == line.size();
        Note n = N(line[i], last ? (big ? 1.4 : 0.8) : step * 1.2, Wave::Saw, last ? 0.8 : 0.5);
        n.attack = 0.02;
        n.vibrato = last ? 0.12 : 0.0;
        MixAt(b, Tone(n), static_cast<double>(i) * step);
        if (last) {
            MixAt(b, Tone(N(line[i] - 5, n.seconds, Wave::Saw, 0.8, 0.3f)), static_cast<double>(i) * step);
            MixAt(b, Tone(N(line[i] - 8, n.seconds, Wave::Saw, 0.8, 0.3f)), static_cast<double>(i) * step);
        }
    }
    LowPass(b, 2500);
    // The big fanfare's long quiet hiss (1.6 s, level 0.08) starts with the last note, at 4 × 0.14
    // = 0.56 s. It is mixed after the low pass, so its 6000 Hz centre is not cut.
    if (big) MixAt(b, Burst(H(1.6, 6000, 1.5, 0.5, 91, 0.08f)), static_cast<double>(line.size() - 1) * step);
    return Finish(b);
}

// Notes are 0.28 s apart; the long version steps down one semitone at a time from 67 to 64, the
// short one falls from 67 to 63. Only the last note rings 0.9 s with vibrato.
Buffer SadTune(bool longer) {
    const std::vector<double> line = longer ? std::vector<double>{67, 66, 65, 64} : std::vector<double>{67, 63};
    Buffer b;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool last = i + 1 == line.size();
        Note n = N(line[i], last ? 0.9 : 0.3, Wave::Triangle, last ? 0.5 : 0.3);
        n.attack = 0.01;
        n.vibrato = last ? 0.2 : 0.0;
        MixAt(b, Tone(n), static_cast<double>(i) * 0.28);
    }
    return Finish(b, 0.5f);
}

// Thuds and debris for anything that falls down.
Buffer Crumble(std::uint32_t seed, double seconds) {
    Buffer b;
    Note thud = N(36, 0.5, Wave::Sine, 0.12, 0.9f);
    thud.glide = 0.6;
    MixAt(b, Tone(thud), 0.0);
    MixAt(b, Burst(H(seconds, 500, 1.8, seconds / 3.0, seed, 0.6f)), 0.0);
    Noise pick(seed + 7);
    for (int i = 0; i < 9; ++i)
        MixAt(b, Burst(H(0.06, 1500 + 2500 * pick.Unit(), 0.8, 0.02, seed + 20 + static_cast<std::uint32_t>(i), 0.3f)),
              0.05 + pick.Unit() * seconds * 0.7);
    LowPass(b, 5000);
    return Finish(b);
}

// Each pass plays 74 at i × 0.7 s and 69 at 0.32 s later, so the calls begin at 0, 0.32, 0.7 and
// 1.02 s.
Buffer Warning() {
    // Two soft horn calls, a fourth apart, twice.
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        Note hi = N(74, 0.3, Wave::Organ, 0.6, 0.45f);
        hi.attack = 0.03;
        Note lo = N(69, 0.3, Wave::Organ, 0.6, 0.45f);
        lo.attack = 0.03;
        MixAt(b, Tone(hi), i * 0.7);
        MixAt(b, Tone(lo), i * 0.7 + 0.32);
    }
    LowPass(b, 3000);
    return Finish(b, 0.5f);
}

// Three saws three semitones apart (38, 41, 44) start together; the 900 Hz low pass keeps only the
// dark low end.
Buffer Evil() {
    Buffer b;
    for (double midi : {38.0, 41.0, 44.0}) {
        Note n = N(midi, 1.4, Wave::Saw, 0.9, 0.35f);
        n.attack = 0.08;
        n.vibrato = 0.15;
        MixAt(b, Tone(n), 0.0);
    }
    LowPass(b, 900);
    return Finish(b, 0.5f);
}

// The halved whoosh lasts 0.5 s and the bang starts at exactly 0.5 s, where it ends. Fourteen
// crackles follow between 0.6 and 1.4 s for draws in 0 to 1.
Buffer Firework(std::uint32_t seed) {
    Buffer b = Whoosh(0.5, 800, 5.0, seed);
    for (float& s : b) s *= 0.5f;
    Hiss bang = H(0.9, 700, 2.0, 0.25, seed + 1, 0.9f);
    bang.attack = 0.001;
    MixAt(b, Burst(bang), 0.5);
    Noise pick(seed + 2);
    for (int i = 0; i < 14; ++i)
        MixAt(b, Burst(H(0.03, 5000 + 3000 * pick.Unit(), 0.5, 0.01, seed + 10 + static_cast<std::uint32_t>(i), 0.25f)),
              0.6 + pick.Unit() * 0.8);
    return Finish(b, 0.55f);
}

// --- Loops -----------------------------------------------------------------

// Noise bed with slow swells: sea, wind, rain.
Buffer Bed(double seconds, double centre, double width, std::uint32_t seed, double swellDepth, int swells) {
    // Burst renders 0.5 s more than the loop length, and Looped then makes a buffer of `seconds`
    // from it; Swell adds `swells` slow rises of depth swellDepth.
    Buffer b = Burst(H(seconds + 0.5, centre, width, 0.0, seed, 0.5f));
    b = Looped(b, seconds);
    Swell(b, swellDepth, swells);
    return b;
}

// The note count comes from one draw: 2 + the integer part of Unit × 3, which is 2 to 4 for draws
// below 1. Notes are 0.09 s apart, each up to 4 semitones above `midi`.
Buffer Chirp(double midi, std::uint32_t seed) {
    Buffer b;
    Noise pick(seed);
    const int notes = 2 + static_cast<int>(pick.Unit() * 3.0);
    for (int i = 0; i < notes; ++i) {
        Note n = N(midi + pick.Unit() * 4.0, 0.07, Wave::Sine, 0.03, 0.3f);
        n.glide = 1.3 + pick.Unit() * 0.3;
        n.attack = 0.004;
        MixAt(b, Tone(n), i * 0.09);
    }
    return b;
}

// An 8 s bed; each gull call at 1.3 and 5.9 s is repeated 0.4 s later. Like every loop here, it
// uses MixWrapped where the single effects use MixAt.
Buffer Waves() {
    Buffer b = Bed(8.0, 700, 1.9, 3, 0.75, 2);
    // A gull now and then.
    for (double at : {1.3, 5.9}) {
        Note gull = N(88, 0.35, Wave::Triangle, 0.2, 0.12f);
        gull.glide = 0.75;
        gull.attack = 0.03;
        MixWrapped(b, Tone(gull), at);
        MixWrapped(b, Tone(gull), at + 0.4);
    }
    LowPass(b, 4000);
    return Finish(b, kLoopPeak);
}

// The bed is cut to 0.35 before seven chirps at gain 0.8 go on top, so the birds stand out. Chirp
// seeds are seed + i, while placement draws from a separate stream seeded seed + 100.
Buffer Meadow(std::uint32_t seed, double pitch) {
    Buffer b = Bed(6.0, 900, 1.5, seed, 0.5, 3);
    for (float& s : b) s *= 0.35f;
    Noise pick(seed + 100);
    for (int i = 0; i < 7; ++i)
        MixWrapped(b, Chirp(pitch + pick.Unit() * 7.0, seed + static_cast<std::uint32_t>(i)), pick.Unit() * 6.0, 0.8f);
    return Finish(b, kLoopPeak * 0.8f);
}

// Forty droplets between MIDI 80 and 92, each 40 ms long, lie over a quiet 4 s bed.
Buffer Trickle(std::uint32_t seed) {
    Buffer b = Bed(4.0, 2500, 1.2, seed, 0.3, 4);
    for (float& s : b) s *= 0.4f;
    Noise pick(seed + 5);
    for (int i = 0; i < 40; ++i) {
        Note drop = N(80 + pick.Unit() * 12.0, 0.04, Wave::Sine, 0.012, 0.2f);
        drop.glide = 1.5;
        drop.attack = 0.001;
        MixWrapped(b, Tone(drop), pick.Unit() * 4.0);
    }
    return Finish(b, kLoopPeak * 0.8f);
}

// A wide 400 Hz bed is mixed with a narrow (width 0.3) 900 Hz "howl" that has deeper swells. Its
// 0.5 peak is above kLoopPeak.
Buffer Storm() {
    Buffer b = Bed(6.0, 400, 1.6, 41, 0.5, 3);
    Buffer howl = Bed(6.0, 900, 0.3, 42, 0.8, 2);
    MixWrapped(b, howl, 0.0, 0.8f);
    LowPass(b, 2500);
    return Finish(b, 0.5f);
}

// A pattern of one-shot hits repeating every `period` seconds.
Buffer Pattern(double period, const std::vector<std::pair<double, Buffer>>& hits) {
    // Starting from Silence(period) fixes the loop length at `period`, whatever the lengths of the
    // hits.
    Buffer b = Silence(period);
    for (const auto& [at, hit] : hits) MixWrapped(b, hit, at);
    return b;
}

// A knock, a noise tick and a ring 36 semitones up; it is not normalised, so the patterns that use
// it normalise the whole bar.
Buffer Hammer(double pitch, std::uint32_t seed) {
    Note knock = N(pitch, 0.12, Wave::Sine, 0.03, 0.8f);
    knock.glide = 0.8;
    knock.attack = 0.001;
    Buffer b = Tone(knock);
    Hiss h = H(0.05, 2500, 0.6, 0.015, seed, 0.5f);
    h.attack = 0.0005;
    MixAt(b, Burst(h), 0.0);
    // The metal ring of the nail.
    MixAt(b, Tone(N(pitch + 36, 0.15, Wave::Sine, 0.05, 0.12f)), 0.0);
    return b;
}

// Two steps 0.4 s apart in a 0.8 s bar, with different seeds and levels so that the two feet
// differ.
Buffer Steps() {
    Buffer step = Burst(H(0.08, 900, 1.0, 0.025, 51, 0.6f));
    Buffer step2 = Burst(H(0.08, 800, 1.0, 0.025, 52, 0.5f));
    Buffer b = Pattern(0.8, {{0.0, step}, {0.4, step2}});
    LowPass(b, 3000);
    return Finish(b, 0.3f);
}

// `count` strokes, period / count apart, each 90% of its slot, alternating sweep and 1 / sweep.
// For "brush" (1.6, 4): slot 0.4 s, stroke 0.36 s, attack 0.14 s, ends faded over 0.12 s.
Buffer Strokes(double period, double centre, double sweep, int count, std::uint32_t seed, float peak) {
    std::vector<std::pair<double, Buffer>> hits;
    for (int i = 0; i < count; ++i) {
        Hiss h = H(period / count * 0.9, centre, 1.0, 0.0, seed + static_cast<std::uint32_t>(i), 0.5f);
        h.attack = period / count * 0.35;
        h.sweep = i % 2 == 0 ? sweep : 1.0 / sweep;
        Buffer stroke = Burst(h);
        FadeEnds(stroke, period / count * 0.3);
        hits.emplace_back(period / count * i, stroke);
    }
    return Finish(Pattern(period, hits), peak);
}

// Six 20 ms clicks 0.06 s apart cover 0 to 0.3 s, then a hammer tap at 0.55 s, in a 1 s loop.
Buffer Ratchet() {
    std::vector<std::pair<double, Buffer>> hits;
    for (int i = 0; i < 6; ++i) {
        Hiss h = H(0.02, 4000, 0.4, 0.005, 61 + static_cast<std::uint32_t>(i), 0.6f);
        h.attack = 0.0005;
        hits.emplace_back(0.06 * i, Burst(h));
    }
    hits.emplace_back(0.55, Hammer(60, 67));
    return Finish(Pattern(1.0, hits), 0.4f);
}

// The rattle is eight strokes with sweep 1.0, so both directions are alike; it is already
// normalised to 0.15 by Strokes before it is mixed.
Buffer Trolley() {
    Buffer b = Bed(2.0, 250, 1.0, 71, 0.3, 4);
    Buffer rattle = Strokes(2.0, 3000, 1.0, 8, 72, 0.15f);
    MixWrapped(b, rattle, 0.0);
    Buffer bell = Tone(N(91, 0.5, Wave::Sine, 0.15, 0.2f));
    MixWrapped(b, bell, 1.2);
    return Finish(b, 0.35f);
}

// A tap at 0.2 s, the roll from 0.25 s and the cup at 1.6 s; the rest of the 4 s loop stays quiet.
Buffer Putting() {
    Buffer tap = Tone(N(79, 0.06, Wave::Sine, 0.015, 0.5f));
    Buffer roll = Burst(H(1.2, 600, 0.8, 0.6, 81, 0.15f));
    Buffer cup = Tone(N(72, 0.2, Wave::Triangle, 0.05, 0.4f));
    Buffer b = Pattern(4.0, {{0.2, tap}, {0.25, roll}, {1.6, cup}});
    return Finish(b, 0.3f);
}

// Five splashes fall at drawn times within the 5 s bed; the cheer is faded 0.4 s at each end so
// that it swells in rather than starting abruptly.
Buffer Splashes() {
    Buffer b = Bed(5.0, 1200, 1.6, 85, 0.4, 5);
    for (float& s : b) s *= 0.4f;
    Noise pick(86);
    for (int i = 0; i < 5; ++i) {
        Hiss splash = H(0.4, 1500, 1.8, 0.12, 87 + static_cast<std::uint32_t>(i), 0.5f);
        splash.sweep = 0.5;
        MixWrapped(b, Burst(splash), pick.Unit() * 5.0);
    }
    // A far-away cheer.
    Buffer cheer = Burst(H(1.0, 1100, 0.5, 0.0, 95, 0.15f));
    FadeEnds(cheer, 0.4);
    MixWrapped(b, cheer, 2.5);
    return Finish(b, kLoopPeak);
}

// Meadow comes back already normalised to 0.28 and is scaled by 0.6. The trumpet is low-passed on
// its own so that the birds keep their highs.
Buffer Animals() {
    Buffer b = Meadow(121, 86);
    for (float& s : b) s *= 0.6f;
    Note call = N(57, 0.6, Wave::Saw, 0.4, 0.25f);
    call.attack = 0.08;
    call.vibrato = 0.5;
    call.glide = 1.2;
    Buffer trumpet = Tone(call);
    LowPass(trumpet, 1500);
    MixWrapped(b, trumpet, 2.0);
    return Finish(b, kLoopPeak);
}

// At 120 bpm a beat is 0.5 s, and 8 beats make a 4 s pattern. The bass plays half a beat after
// each kick: 45 on beats 0, 1, 4 and 5 (i % 4 < 2), and 43 on the others.
Buffer DiscoThump() {
    // Through the walls: a four-on-the-floor kick and a muffled bass line.
    std::vector<std::pair<double, Buffer>> hits;
    const double beat = 60.0 / 120.0;
    for (int i = 0; i < 8; ++i) {
        Note kick = N(40, 0.2, Wave::Sine, 0.06, 0.8f);
        kick.glide = 0.6;
        kick.attack = 0.002;
        hits.emplace_back(beat * i, Tone(kick));
        Note bass = N(i % 4 < 2 ? 45 : 43, beat * 0.45, Wave::Triangle, 0.2, 0.35f);
        hits.emplace_back(beat * i + beat / 2, Tone(bass));
    }
    Buffer b = Pattern(beat * 8, hits);
    LowPass(b, 400);
    return Finish(b, kLoopPeak);
}

// The whoosh is halved, then the arpeggio 84 to 96 enters 0.15 s in, while the whoosh is still
// rising.
Buffer Sparkle(std::uint32_t seed) {
    Buffer b = Whoosh(0.6, 1500, 4.0, seed);
    for (float& s : b) s *= 0.5f;
    MixAt(b, Arpeggio({84, 88, 91, 96}, 0.07, Wave::Sine, 0.3, 0.1), 0.15);
    return Finish(b, 0.45f);
}

// Pairs the listed facts about an effect with the function that renders it.
struct Recipe {
    EffectInfo info;
    std::function<Buffer()> make;
};

// Built once on the first call. This order is the order Effects() reports, and MakeEffect returns
// the first entry whose name matches.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {{"click", "a soft wooden tick (buttons)", false}, Click},
        {{"pop", "a round pop (a building is chosen)", false}, [] { return Pop(76, 1.5); }},
        {{"pop_close", "a falling pop (a popup closes)", false}, [] { return Pop(79, 0.6); }},
        {{"slide", "a short whoosh (panels slide)", false}, [] { return Whoosh(0.35, 900, 2.5, 5); }},
        {{"cancel", "a downward whoosh (a choice is dropped)", false}, [] { return Whoosh(0.3, 2500, 0.35, 6); }},
        {{"deny", "two low muted buzzes (not allowed)", false}, Deny},
        {{"ding", "a single bell (attention)", false}, [] { return Chime({81}, 0.0); }},
        {{"thud", "a soft low knock (ignored)", false}, [] { return Pop(50, 0.7); }},
        {{"chime_up", "a rising major chime (done)", false},
         [] {
             return Chime({72, 76, 79, 84}, 0.09);
         }},
        {{"chime_two", "two rising notes (a to-do is done)", false},
         [] {
             return Chime({79, 84}, 0.1);
         }},
        {{"chime_down", "two falling notes (goal slips)", false},
         [] {
             return Chime({76, 69}, 0.15);
         }},
        {{"tutor", "a gentle three-note bell (the tutor speaks)", false},
         [] {
             return Chime({74, 79, 83}, 0.12);
         }},
        {{"coin", "a coin (money earned)", false}, [] { return Coin(true); }},
        {{"coin_spend", "a coin falling (money spent)", false}, [] { return Coin(false); }},
        {{"coin_low", "a coin and a buzz (the bank account runs low)", false},
         [] {
             Buffer b = Coin(false);
             // Both parts come normalised; Deny joins at 0.25 s with gain 0.8, and the sum is
             // normalised again to 0.5.
             MixAt(b, Deny(), 0.25, 0.8f);
             return Finish(b, 0.5f);
         }},
        {{"fanfare_small", "a short brass call (a goal is reached)", false}, [] { return Fanfare(false); }},
        {{"fanfare", "a brass fanfare (a level is solved)", false}, [] { return Fanfare(true); }},
        {{"sad_two", "two falling notes (a goal is missed)", false}, [] { return SadTune(false); }},
        {{"sad_tune", "a falling phrase (a level is lost)", false}, [] { return SadTune(true); }},
        {{"warning", "two horn calls (a hurricane comes)", false}, Warning},
        {{"crumble", "a thud and falling debris (a ruin collapses)", false}, [] { return Crumble(31, 1.2); }},
        {{"bang", "a short crash (a building is knocked down)", false}, [] { return Crumble(35, 0.6); }},
        {{"swish", "a thin swish (a blow misses)", false}, [] { return Whoosh(0.25, 3000, 0.5, 7); }},
        {{"evil", "a low dark chord (trouble)", false}, Evil},
        {{"whirl", "a sparkling whoosh (the heroine whirls)", false}, [] { return Sparkle(8); }},
        {{"wave_hello", "two friendly notes (the heroine waves)", false},
         [] {
             // Arpeggio does not normalise, so this recipe finishes it itself.
             return Finish(Arpeggio({79, 84}, 0.12, Wave::Triangle, 0.3, 0.1), 0.4f);
         }},
        {{"swing", "a soft swoosh (the heroine swings)", false}, [] { return Whoosh(0.5, 600, 1.8, 9); }},
        {{"rope", "rope skips (the heroine skips)", false},
         [] {
             Buffer b;
             // Three skips at 0, 0.3 and 0.6 s with seeds 10, 11 and 12.
             for (std::uint32_t i = 0; i < 3; ++i) MixAt(b, Burst(H(0.05, 2000, 0.6, 0.015, 10 + i, 0.5f)), i * 0.3);
             return Finish(b, 0.35f);
         }},
        {{"firework", "a rocket and its burst", false}, [] { return Firework(12); }},
        {{"steps", "footsteps (loop)", true}, Steps},
        {{"hammer", "hammering (loop)", true},
         [] {
             // Three knocks 0.4 s apart in a 1.2 s bar; the third is two semitones higher (64).
             return Finish(Pattern(1.2, {{0.0, Hammer(62, 21)}, {0.4, Hammer(62, 22)}, {0.8, Hammer(64, 23)}}), 0.45f);
         }},
        {{"knock", "heavy blows and debris (loop)", true},
         [] {
             Buffer b = Pattern(1.5, {{0.0, Hammer(45, 24)}, {0.75, Hammer(43, 25)}});
             // Debris enters at 0.2 s at gain 0.3, after the first blow.
             MixWrapped(b, Crumble(26, 0.5), 0.2, 0.3f);
             return Finish(b, 0.45f);
         }},
        {{"brush", "brush strokes (loop)", true}, [] { return Strokes(1.6, 1800, 1.5, 4, 27, 0.3f); }},
        {{"sweep", "broom sweeps (loop)", true}, [] { return Strokes(1.2, 3500, 0.7, 3, 28, 0.3f); }},
        {{"ratchet", "a ratchet and a tap (loop)", true}, Ratchet},
        {{"trolley", "a rolling trolley with a bell (loop)", true}, Trolley},
        {{"waves", "surf with gulls (loop)", true}, Waves},
        {{"meadow", "breeze and birds (loop)", true}, [] { return Meadow(101, 88); }},
        {{"park", "birds and a fountain (loop)", true},
         [] {
             Buffer b = Meadow(111, 84);
             // The 4 s trickle goes into the 6 s meadow at half gain, and the result is normalised
             // back to the loop peak.
             MixWrapped(b, Trickle(112), 0.0, 0.5f);
             return Finish(b, kLoopPeak);
         }},
        {{"storm", "a storm wind (loop)", true}, Storm},
        {{"fountain", "splashing water (loop)", true}, [] { return Trickle(131); }},
        {{"putting", "a putt, a rolling ball and the cup (loop)", true}, Putting},
        {{"splashes", "pool splashes and a far cheer (loop)", true}, Splashes},
        {{"animals", "birds and a far trumpet call (loop)", true}, Animals},
        {{"disco", "a muffled disco beat (loop)", true}, DiscoThump},
        {{"beach_chatter", "the sea with quiet voices (loop)", true},
         [] {
             // Waves is already finished; the "voices" are a narrow 500 Hz bed with five swells at
             // gain 0.3.
             Buffer b = Waves();
             Buffer voices = Bed(8.0, 500, 0.4, 141, 0.7, 5);
             MixWrapped(b, voices, 0.0, 0.3f);
             return Finish(b, kLoopPeak);
         }},
    };
    return recipes;
}

} // namespace

// Copies the info out of Recipes once, in the same order.
const std::vector<EffectInfo>& Effects() {
    static const std::vector<EffectInfo> infos = [] {
        std::vector<EffectInfo> list;
        for (const Recipe& recipe : Recipes()) list.push_back(recipe.info);
        return list;
    }();
    return infos;
}

// A linear search by name. On no match it returns false and leaves `out` unchanged.
bool MakeEffect(const std::string& name, Buffer& out) {
    for (const Recipe& recipe : Recipes()) {
        if (name != recipe.info.name) continue;
        out = recipe.make();
        // Only single shots get FadeEnds; loops must keep full level at the seam.
        if (!recipe.info.loop) FadeEnds(out);
        return true;
    }
    return false;
}

} // namespace TavSynth
