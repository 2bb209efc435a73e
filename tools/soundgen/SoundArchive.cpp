// Synthesising, encoding and packing the game's sound archive with the packer's own writer and checks
#include "SoundArchive.h"

#include <map>

#include "Effects.h"
#include "Music.h"
#include "ProjectXml.h"
#include "SoundEvents.h"
#include "files/TavPack.h"
#include "testing/TavGen.h"

namespace SoundGen {

bool MakeArchive(std::string& archive, std::vector<std::string>& errors) {
    std::map<std::string, std::size_t> frames;
    std::vector<TavPack::Resource> resources;
    for (const std::string& clip : ClipsInUse()) {
        TavSynth::Buffer buffer;
        const bool music = TavSynth::MakeMusic(clip, buffer);
        if (!music && !TavSynth::MakeEffect(clip, buffer)) {
            errors.push_back("no effect or music named '" + clip + "'");
            continue;
        }
        std::string bytes, error;
        if (!TavGen::EncodeOggVorbis(TavSynth::ToPcm(buffer), bytes, error, music ? kMusicQuality : kEffectQuality)) {
            errors.push_back(clip + ": " + error);
            continue;
        }
        frames[clip] = buffer.size();
        resources.push_back({ClipUrl(clip), std::move(bytes)});
    }
    if (!errors.empty()) return false;

    TavPack::Report report;
    if (!TavPack::PackArchive(kArchiveName, ProjectXml(frames), resources, archive, report)) {
        errors = report.errors;
        return false;
    }
    // Warnings count too: the only one the packer gives on a valid project is
    // a parameter list on an event the game sends without values.
    for (const std::string& warning : report.warnings) errors.push_back("warning: " + warning);
    return errors.empty();
}

} // namespace SoundGen
