#pragma once
// The contact sheet: a little town built by the map's conventions, then every building type and ground element,
// labelled.

#include <string>

#include "Content.h"

namespace artgen {

void WriteContactSheet(const Content& content, const std::string& path);

} // namespace artgen
