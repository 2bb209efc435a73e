#pragma once
// The ground element pictures: land, beach, animated sea, street pieces, plants and the decade landmarks' sites.

#include <string>

#include "Content.h"

namespace artgen {

// Draws one frame of a ground element with its anchor (the left vertex of its first cell) at (x, y).
void DrawGroundFrame(cairo_t* cr, const Grid& grid, const GroundElementDesc& element, double x, double y, int frame);

// Writes the element's picture (all frames side by side) below outDirectory.
void WriteGroundPicture(const Grid& grid, const GroundElementDesc& element, const std::string& outDirectory);

} // namespace artgen
