#pragma once
// Building the global defaults that end every property lookup chain

#include <cstdint>

namespace Kest {

class cPropertySet;

// Fills the set with the values every property lookup chain ends in: what a
// node sees for a key that neither its patch nor its parents define.
void BuildGlobalDefaults(cPropertySet& defaults);

} // namespace Kest
