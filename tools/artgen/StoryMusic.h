#pragma once
// The story videos' music cues: a calm morning theme for the intro, a warm evening theme for the outro.

#include "Synth.h"

namespace artgen {

// One cue in stereo at 44100 frames a second, both channels exactly `seconds` long, faded in at the start and out
// towards the end, peaking at about -6 dBFS. The same on every run.
struct StereoCue {
    TavSynth::Buffer left;
    TavSynth::Buffer right;
};

enum class StoryCue { Morning, Evening };

StereoCue MakeStoryCue(StoryCue cue, double seconds);

} // namespace artgen
