#pragma once
// The ground elements and the default map "Varno": a 32 x 32 cell bay drawn
// as a grid of street blocks, beach and sea, with one landmark site per decade.

#include <string>

namespace contentgen {

inline constexpr const char* kDefaultMapName = "Varno";

std::string GroundElementsXml();
std::string VarnoMapXml();
// The layout of decade d as text, one row per line from the sea down (for the
// README and for eyes).
std::string VarnoAsText(int decade);

} // namespace contentgen
