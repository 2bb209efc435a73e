#pragma once
// The project text table: building and landmark names, building
// descriptions and the hints of the city screen, in every language offered.

#include <string>

namespace contentgen {

std::string TextProjectXml();

} // namespace contentgen
