#pragma once
// Making the game's sound archive: synthesising the clips, writing the project and packing them

#include <string>
#include <vector>

namespace SoundGen {

// The archive's file name in the data folder; the runtime loads every "*.TAV" there.
inline constexpr const char* kArchiveName = "Sounds.TAV";

// Vorbis qualities: modest, the clips are mono and short.
inline constexpr float kEffectQuality = 0.3f;
inline constexpr float kMusicQuality = 0.2f;

// Synthesises every clip the events use, writes the project and packs both
// into the bytes of "Sounds.TAV". False with the reasons in `errors`.
bool MakeArchive(std::string& archive, std::vector<std::string>& errors);

} // namespace SoundGen
