#pragma once
// The minimap's pictures (its frame, the view marker and the pointers), the snapshot panel's two round buttons and
// the expert statistics popup's card.

#include <string>

namespace artgen {

// gfx/project/hud/minimap: frame (256 x 136, a rim around the 240 x 120 picture, open in the middle), marker
// (68 x 44: a 64 x 40 frame with a 4-pixel shadow right and below), pointer (16 x 22, tip at the bottom middle),
// character (16 x 16), hurricane (20 x 20); the buttons snapshot and statistics (44 x 44, four looks each);
// expert_top (360 x 560, the card without its bottom edge) and expert_bottom (360 x 24, the rounded bottom edge).
void WriteMinimapPictures(const std::string& outDirectory);

} // namespace artgen
