#pragma once
// The tutorial's pictures: eight plain arrows, eight click arrows, the mouse shown beside a click arrow and the
// marker of a refused click.

#include <string>

namespace artgen {

// gfx/project/tutor/arrows: <direction>.png and click_<direction>.png (64 x 64) for north, northeast, … northwest,
// and mouse.png (32 x 44). An arrow's tip lies at the picture's middle plus 26 (plain) or 18 (click) pixels in its
// direction, its tail 24 pixels behind the middle; the layout's "Center" of each sample names that tip.
void WriteTutorArrows(const std::string& outDirectory);

} // namespace artgen
