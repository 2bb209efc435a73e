#pragma once

#include "base/cString.h"

namespace KestVst {

// Turns a plug-in "Url" from project data into the path of a regular file
// inside the data folder. Absolute names, ".." and links that lead out of the
// folder are refused with a message: project data must not choose what native
// code runs. False when refused or missing.
bool ResolvePluginPath(const Kest::cString& url, Kest::cString& path);

} // namespace KestVst
