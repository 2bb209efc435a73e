#pragma once
// The newspaper's front pages, one per decade.

#include <string>

namespace artgen {

// gfx/project/newspaper/paper_<decade> (480 x 360) for the decades 1930 to 1990: the page the newspaper popup grows
// in at the start of each decade, its look following the decade's printing.
void WriteNewspaperPictures(const std::string& outDirectory);

} // namespace artgen
