#pragma once
// The game's music loops: the menu theme and one piece per decade, each a seamless loop of eight bars

#include <string>
#include <vector>

#include "Synth.h"

namespace TavSynth {

struct MusicInfo {
    const char* name;
    const char* description;
};

// Every piece this generator knows: "menu", then "decade_1" (the 1920s) to "decade_8" (the 1990s).
const std::vector<MusicInfo>& Pieces();
// The piece of that name, exactly eight bars long and seamless when repeated; false when there is none.
bool MakeMusic(const std::string& name, Buffer& out);

} // namespace TavSynth
