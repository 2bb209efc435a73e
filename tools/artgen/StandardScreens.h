#pragma once
// The standard screens' pictures: the player list's and settings' check boxes, the resolution list's rows and the
// settings' volume sliders.

#include <string>

namespace artgen {

// gfx/framework/controls: check_true/check_false in their four looks, and the resolution list's row backgrounds
// dropdown_light, dropdown_dark and dropdown_bottom, the volume sliders' slider_track (320 x 28) and slider_knob
// (22 x 28) in its four looks.
void WriteStandardScreenPictures(const std::string& outDirectory);

} // namespace artgen
