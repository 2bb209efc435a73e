#pragma once
// The standard screens' pictures: the player list's and settings' check boxes and the resolution list's rows.

#include <string>

namespace artgen {

// gfx/framework/controls: check_true/check_false in their four looks, and the resolution list's row backgrounds
// dropdown_light, dropdown_dark and dropdown_bottom.
void WriteStandardScreenPictures(const std::string& outDirectory);

} // namespace artgen
