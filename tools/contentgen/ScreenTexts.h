#pragma once
// The texts of the program's screens and popups, and the tutorial's lessons, in text_project.xml.

#include "XmlOut.h"

namespace contentgen {

// The texts of the layouts below `folder` ("Screens" or "Popups"), one element per step of their paths.
void WriteScreenTexts(XmlOut& x, const char* folder);

// The "Tutorial" element: each lesson's text ("Tutorial/" + lesson id), spoken by Nora.
void WriteTutorialTexts(XmlOut& x);

} // namespace contentgen
