#pragma once
// The build menu's pictures: every type's choice button, the category icons and buttons, the empty choice, year marks.

#include <string>

#include "Content.h"
#include "Portraits.h"

namespace artgen {

// The choice button of a type (112 x 84): the finished building on a light card, as the picture named by
// PathToChoiceButtons and as the button's four looks beside it.
void WriteChoiceButton(const BuildingDesc& type, const Portrait& building, const std::string& outDirectory);

// gfx/project/buildmenu: the category icons and caption button and the empty choice, each with its looks.
void WriteBuildMenuFurniture(const std::string& outDirectory);

// gfx/project/buildmenu/year_<year>.png for every level year: a ribbon in the year's decade colour.
void WriteYearMarks(const Content& content, const std::string& outDirectory);

} // namespace artgen
