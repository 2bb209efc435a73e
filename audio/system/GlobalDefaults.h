#pragma once

#include <cstdint>

namespace Kest {

class cPropertySet;

// Fills the set with the values every property lookup chain ends in: what a
// node sees for a key that neither its patch nor its parents define.
void BuildGlobalDefaults(cPropertySet& defaults);

// The keys that travel down the graph as float mix parameters: "Volume",
// "Pitch", "Pan", "Mute" and "SendLevel0" to "SendLevel9".
bool IsMixParameterKey(std::uint32_t key);

} // namespace Kest
