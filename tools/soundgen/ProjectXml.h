#pragma once
// Writing the game's sound project: buses, volume events and one small graph per sound event

#include <cstddef>
#include <map>
#include <string>

namespace SoundGen {

// The project document of the archive "Sounds.TAV", in the runtime's project
// format. `clipFrames` gives the length of every clip in frames (loops are
// looped over exactly that length).
std::string ProjectXml(const std::map<std::string, std::size_t>& clipFrames);

// The name under which a clip is stored in the archive (the resource's "Url").
std::string ClipUrl(const std::string& clip);

} // namespace SoundGen
