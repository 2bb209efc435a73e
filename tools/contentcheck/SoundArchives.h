#pragma once
// The sound events a data directory's archives answer: the patches of every ".TAV" archive's project.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ContentCheck {

struct SoundArchives {
    // Name hashes of every patch the archives' projects describe.
    std::set<std::uint32_t> Patches;
    // The archives read, and the ones the runtime could not use, with why.
    std::vector<std::string> Files;
    std::vector<std::string> Problems;

    // True for a patch of any archive and for the runtime's own "Pause" and "Unpause".
    bool HasEvent(const std::string& name) const;
};

// Reads every archive in the folder with the audio runtime's own archive and project readers.
SoundArchives ReadSoundArchives(const std::string& dataDirectory);

} // namespace ContentCheck
