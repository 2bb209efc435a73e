#pragma once
// The ground element pictures: land, beach, animated sea, street pieces, plants and the decade landmarks' sites.

#include <string>

#include "Content.h"

namespace artgen {

// Draws one frame of a ground element with its anchor (the left vertex of its first cell) at (x, y).
void DrawGroundFrame(cairo_t* cr, const Grid& grid, const GroundElementDesc& element, double x, double y, int frame);

// Writes the element's picture (all frames side by side) below outDirectory.
void WriteGroundPicture(const Grid& grid, const GroundElementDesc& element, const std::string& outDirectory);

// A finished landmark's animation strip (what moves on it: light, glints, notes, bubbles, lamps), 8 frames that
// cover the part (x, y, w, h) of the landmark's own frame; the empty text and no strip for other elements.
struct LandmarkAnimationPlace {
    int x = 0, y = 0, w = 0, h = 0, frames = 0;
};
std::string LandmarkAnimationSource(const GroundElementDesc& element);
LandmarkAnimationPlace GetLandmarkAnimationPlace(const GroundElementDesc& element);
void WriteLandmarkAnimation(const Grid& grid, const GroundElementDesc& element, const std::string& outDirectory);

} // namespace artgen
