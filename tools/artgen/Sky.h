#pragma once
// The city map's sky and landmark pictures: clouds with their shadows, the seagull, the landmark's order button and
// marks, and the ruins a hurricane leaves.

#include <string>

namespace artgen {

// gfx/project/city/sky: cloud_large and shadow_large (256 x 128), cloud_small and shadow_small (160 x 80), seagull
// (4 frames of 48 x 32, facing up); gfx/project/city/landmark: order (64 x 64, four button looks), planned (40 x 40),
// planned_gone (6 frames of 40 x 40); gfx/project/city/ruins: small (2 x 3 cells), medium (3 x 3), big (4 x 4) and
// green (3 x 3), 6 frames each from fresh rubble to the last dust.
void WriteSkyPictures(const std::string& outDirectory);

} // namespace artgen
