#pragma once
// The game's short synthesised sound effects and ambience loops, by name

#include <string>
#include <vector>

#include "Synth.h"

namespace TavSynth {

struct EffectInfo {
    const char* name;
    const char* description;
    bool loop; // made to repeat seamlessly
};

// Every effect this generator knows, in a fixed order.
const std::vector<EffectInfo>& Effects();
// The effect of that name; false when there is none.
bool MakeEffect(const std::string& name, Buffer& out);

} // namespace TavSynth
