#pragma once
// The demolish mode's pictures: the stop watch panel with its warning light, the result popup's card and Nora in her
// hard hat for the mode's opening text.

#include <string>

namespace artgen {

// gfx/project/demolish: stopwatch (280 x 176), light (6 frames of 48 x 48 in one strip), solved (480 x 300); and
// gfx/project/tutor/nora_demolish (120 x 120), the to-do tutor popup's portrait in demolish mode.
void WriteDemolishPictures(const std::string& outDirectory);

} // namespace artgen
