// Reading the sound archives' projects with the audio runtime's readers, for their patch names.

#include "SoundArchives.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/HashString.h"
#include "base/PropertySchema.h"
#include "files/TavPack.h"
#include "files/cKestProject.h"
#include "files/cMemoryReader.h"
#include "files/cTavFile.h"
#include "files/cTavReader.h"
#include "files/cXmlProjectReader.h"

namespace ContentCheck {

// These two names answer without any archive. Any other name is hashed with the same
// Kest::HashString that keyed the stored patches, so only the hash is compared.
bool SoundArchives::HasEvent(const std::string& name) const {
    if (name == "Pause" || name == "Unpause") return true;
    return Patches.count(Kest::HashString(name.c_str())) != 0;
}

SoundArchives ReadSoundArchives(const std::string& dataDirectory) {
    SoundArchives result;
    // Registers the property schema only while no key is registered, so repeated calls in one
    // process do not register it twice.
    if (Kest::GetSchemaKeyCount() == 0) Kest::RegisterPropertySchema();
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    // With the error_code overload a missing or unreadable folder gives no entries instead of
    // throwing, and the result stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(dataDirectory, error)) {
        std::string extension = entry.path().extension().string();
        // The extension is uppercased so ".tav" and ".Tav" match ".TAV" too.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (extension == ".TAV" && entry.is_regular_file()) paths.push_back(entry.path());
    }
    // Sorting fixes the order of Files and Problems whatever order the directory lists them in.
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths) {
        const std::string file = path.string();
        result.Files.push_back(path.filename().string());
        Kest::cTavFile archive(file.c_str());
        // An archive the runtime cannot read still appears in Files, gets a line in Problems and
        // adds no patches.
        if (archive.IsCorrupt() || archive.Entries().empty()) {
            result.Problems.push_back(path.filename().string() + ": the runtime cannot read its directory");
            continue;
        }
        const std::string projectName = TavPack::ProjectEntryName(file);
        std::unique_ptr<Kest::cTavReader> reader;
        // The project entry is found by the hash of the name derived from the archive path; a
        // nonzero result means it could not be opened.
        if (archive.OpenEntry(Kest::HashString(projectName.c_str()), reader) != 0) {
            result.Problems.push_back(path.filename().string() + ": no project entry " + projectName);
            continue;
        }
        const std::string xml = reader->ReadAll();
        Kest::cKestProject project;
        Kest::cMemoryReader memory(xml);
        std::string xmlError;
        Kest::ReadProject(memory, project, &xmlError);
        // A read error is recorded, yet whatever patches the project holds are still added below.
        if (!xmlError.empty()) result.Problems.push_back(path.filename().string() + ": " + xmlError);
        for (const auto& patch : project.Patches()) result.Patches.insert(patch.first);
    }
    return result;
}

} // namespace ContentCheck
