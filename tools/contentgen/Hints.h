#pragma once
// The city screen's hints in text_project.xml: a header, and under each key the text of each of its cases.

#include "XmlOut.h"

namespace contentgen {

// The "Hints" element: "Header", then the keys in the order the table first names them, each with its cases.
void WriteHints(XmlOut& x);

} // namespace contentgen
