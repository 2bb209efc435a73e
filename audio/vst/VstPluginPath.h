#pragma once
// Resolving a plug-in "Url" to a regular file inside the data folder, refusing anything outside

#include "base/cString.h"

namespace KestVst {

// Turns a plug-in "Url" from project data into the path of a regular file
// inside the data folder. Absolute names, ".." and links that lead out of the
// folder are refused with a message: project data must not choose what native
// code runs. False when refused or missing.
bool ResolvePluginPath(const Kest::cString& url, Kest::cString& path);

// False when the environment variable TAVO_EFFECT_PLUGINS is "off" or "0": a
// player who does not trust the data's plug-ins runs the sound without them.
bool EffectPluginsSwitchedOn();

} // namespace KestVst
