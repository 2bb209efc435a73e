#pragma once
// Authoring sound archives: packing a project XML and its resources, and checking an archive

#include <cstdint>
#include <string>
#include <vector>

// Authoring of sound archives (.TAV): packing a project XML and its resource
// files, and checking an archive the way the runtime will read it.
namespace TavPack {

struct RawEntry {
    std::uint32_t hash = 0;
    std::string data;
};

// Header, directory and data, the data in directory order so that the last
// entry ends furthest (the runtime reads an archive only up to there).
std::string WriteArchive(const std::vector<RawEntry>& entries);

// "Sounds.TAV" -> "Sounds.xml", "a.b.TAV" -> "a.b.xml"; folders are dropped.
std::string ProjectEntryName(const std::string& archiveFileName);

struct Resource {
    std::string name; // the "Url" text, byte for byte
    std::string bytes;
};

struct Report {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The hash table: one line per entry.
    std::vector<std::string> table;
    bool Ok() const { return errors.empty(); }
};

// Validates the project with the runtime's own reader and packs it, with the
// resources, into `archive`. Returns Report::Ok().
bool PackArchive(const std::string& archiveFileName, const std::string& projectXml,
                 const std::vector<Resource>& resources, std::string& archive, Report& report);

// Checks an archive file: directory inside the file, project entry present and
// valid, every referenced resource in the archive or beside it as a loose file.
Report CheckArchive(const std::string& path);

// Writes to a temporary file in the same folder and renames it over `path`.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

} // namespace TavPack
