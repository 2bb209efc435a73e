#pragma once
// The tutor's portraits: Nora's head and shoulders on a round badge in each decade's palette.

#include <string>
#include <vector>

#include "Content.h"

namespace artgen {

// The first year of every decade the levels play in: levels 1 to 10 are the first decade, 11 to 20 the second, …;
// a decade starts at its round year (1920, 1930, …) whatever year the first level plays in.
std::vector<int> DecadeStartYears(const Content& content);

// gfx/project/tutor/nora_<year> (120 x 120) for each decade's first year, and the tutor panel's picture
// gfx/project/tutor/panel (160 x 160).
void WriteTutorPortraits(const Content& content, const std::string& outDirectory);

} // namespace artgen
