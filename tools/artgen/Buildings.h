#pragma once
// The building pictures: construction strips, paint variants and fancy animations of every building type.

#include <string>

#include "Content.h"

namespace artgen {

enum class BuildingPicture { Construction, Painted, Fancy };

// Draws one frame of a building picture with the footprint's left vertex at
// (x, y): a construction frame (0 the marked plot, the last one finished),
// a paint variant (frame = the colour's index) or a fancy animation frame.
void DrawBuildingFrame(cairo_t* cr, const Grid& grid, const BuildingDesc& type, double x, double y,
                       BuildingPicture picture, int frame);

// Writes the type's "_build" strip, its paint variants and its fancy strip below outDirectory.
void WriteBuildingPictures(const Grid& grid, const BuildingDesc& type, const std::string& outDirectory);

} // namespace artgen
