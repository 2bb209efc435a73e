// What a level start builds on the descriptions a harness rewrote: the running game on a small map that holds the
// product's decade sites, its building office and every decade building of the map, each built to its last part.
#pragma once

namespace bayvane::fuzz {

// Writes the small map once (as the map the start conditions name), then
// builds the game; a refused description ends it with a vux::Exception.
void RunLevelStart();

} // namespace bayvane::fuzz
