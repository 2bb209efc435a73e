#pragma once
// The program's icon at the desktop's usual sizes.

#include <string>

namespace artgen {

// Writes gfx/icon/bayvane_<size>.png for 16, 24, 32, 48, 64, 128 and 256 pixels.
void WriteAppIcons(const std::string& outDirectory);

} // namespace artgen
