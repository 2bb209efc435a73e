#pragma once
// The slide shows' pictures, put together from the game's pictures in the output folder (draw them last).

#include <string>
#include <vector>

namespace artgen {

// The names of the instructions' illustrations, in page order.
std::vector<std::string> IllustrationNames();

// gfx/framework/slides/: instructions_<name> (480 x 300) for every illustration, and the intro's slides intro1 to
// intro3 (1024 x 768: the team's mark, the game's logo, the eight decades' landmarks).
void WriteSlidePictures(const std::string& outDirectory);

} // namespace artgen
