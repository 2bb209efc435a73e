// Packing .TAV archives: writing the layout, validating the project and its Ogg resources, checking
// [SECTION] Archive writing
// [SECTION] Project validation
// [SECTION] Packing and checking
// [SECTION] Files

#include "files/TavPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "base/BlockingCheck.h"
#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/PropertySchema.h"
#include "base/cPropertySet.h"
#include "files/cKestProject.h"
#include "files/cMemoryReader.h"
#include "files/cPersist.h"
#include "files/cTavFile.h"
#include "files/cTavReader.h"
#include "files/cXmlProjectReader.h"

namespace TavPack {

namespace {

// Formats a hash as "0x" plus eight upper-case hex digits, e.g. 31 gives "0x0000001F", the same
// form the runtime gives an unknown hash.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Stores the word little-endian over four bytes that must already exist, so 0x12345678 becomes 78
// 56 34 12; the string does not grow.
void PutWord(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Collects the runtime's messages while a project or archive is read.
class MessageCollector {
public:
    // Turns off the echo to stderr and installs a handler that appends each message, keeping the
    // previous handler to put back.
    MessageCollector() {
        Kest::SetFrameworkMessageToStderr(false);
        mPrevious = Kest::SetFrameworkMessageHandler([this](const std::string& text) { mMessages.push_back(text); });
    }
    // Puts the previous handler back and turns the stderr echo on, whatever its state was before
    // construction.
    ~MessageCollector() {
        Kest::SetFrameworkMessageHandler(std::move(mPrevious));
        Kest::SetFrameworkMessageToStderr(true);
    }
    std::vector<std::string> Take() { return std::move(mMessages); }

private:
    std::vector<std::string> mMessages;
    Kest::tFrameworkMessageHandler mPrevious;
};

// Drops trailing newlines, then turns the inner ones into spaces, so "a\nb\n" becomes "a b" and
// each message fits one report line.
std::string OneLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

} // namespace

// [SECTION] Archive writing

std::string WriteArchive(const std::vector<RawEntry>& entries) {
    // The layout is a 32-byte header, one 16-byte directory record per entry, then the entry
    // bytes; with two entries the directory ends at 32 + 2 * 16 = 64, where the first entry's data
    // begins.
    const std::size_t directoryEnd = 32 + 16 * entries.size();
    std::string out(directoryEnd, '\0');
    // Only the entry count is written into the header; its other bytes stay zero.
    PutWord(out, 12, static_cast<std::uint32_t>(entries.size()));
    std::size_t offset = directoryEnd;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = 32 + 16 * i;
        // Each record holds the hash at +0, the size at +8 and the absolute data offset at +12,
        // leaving +4..+7 zero; sizes and offsets are cut to 32 bits here.
        PutWord(out, at, entries[i].hash);
        PutWord(out, at + 8, static_cast<std::uint32_t>(entries[i].data.size()));
        PutWord(out, at + 12, static_cast<std::uint32_t>(offset));
        offset += entries[i].data.size();
    }
    // The data is appended in directory order, so each recorded offset lands on its own entry.
    for (const RawEntry& entry : entries) out += entry.data;
    return out;
}

// Keeps the last path component and replaces its last extension with ".xml": "songs/Music.tav"
// gives "Music.xml", "a.b.tav" gives "a.b.xml", and a name with no dot just gains ".xml".
std::string ProjectEntryName(const std::string& archiveFileName) {
    std::string name = archiveFileName;
    // Both slash kinds count as separators, so Windows-style paths work as well.
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name + ".xml";
}

// [SECTION] Project validation

namespace {

constexpr std::uint32_t kName = Kest::HashString("Name");
constexpr std::uint32_t kPlayerType = Kest::HashString("PlayerType");
constexpr std::uint32_t kUrl = Kest::HashString("Url");
constexpr std::uint32_t kIndex = Kest::HashString("Index");
constexpr std::uint32_t kParameterList = Kest::HashString("ParameterList");
constexpr std::uint32_t kSampleResource = Kest::HashString("SampleResource");

// A property that names other patches: isList tells a StringList of names from a single string,
// and followForCycles whether the link counts in the cycle check.
struct tReferenceKey {
    const char* name;
    bool isList;
    bool followForCycles;
};

// Only child, resource and sound-list links feed the cycle check; bus, parameter, automation and
// effect links are checked only for existence.
constexpr tReferenceKey kReferenceKeys[] = {
    {"ChildName", false, true},  {"ResourceName", false, true},  {"OutputBusMixerChannel", false, false},
    {"InsertBus", false, false}, {"SoundList", true, true},      {"ParameterList", true, false},
    {"Automation", true, false}, {"InsertEffects", true, false},
};

// A patch without a Name gives an empty string, because Get returns the shared empty value.
std::string PatchName(const Kest::cPropertySet& patch) { return patch.Get(kName).Text().Str(); }

// Any C white-space character at the end counts; a trailing zero byte also matches, because strchr
// finds the terminator.
bool HasTrailingSpace(const std::string& text) {
    return !text.empty() && std::strchr(" \t\r\n\v\f", text.back()) != nullptr;
}

// The identification header of the first Ogg page: "\x01vorbis", version,
// channels, rate. Enough to refuse what the runtime cannot play.
bool CheckOgg(const std::string& bytes, std::string& problem) {
    // The fixed Ogg page header is 27 bytes with the segment count at byte 26, so at least 28
    // bytes are needed to read that count and one table byte.
    if (bytes.size() < 28 || bytes.compare(0, 4, "OggS") != 0) {
        problem = "is not an Ogg stream";
        return false;
    }
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    // The first packet starts after the segment table: with one segment it starts at 28.
    const std::size_t packet = 27 + segments;
    // Sixteen bytes from the packet start reach the end of the rate field: the type byte and
    // "vorbis" take 7, the version 4, channels 1 and the rate 4.
    if (bytes.size() < packet + 16 || bytes.compare(packet, 7, "\x01vorbis") != 0) {
        problem = "is not Ogg Vorbis";
        return false;
    }
    // With one segment, channels are byte 39 and the little-endian rate is bytes 40..43.
    const unsigned channels = static_cast<unsigned char>(bytes[packet + 11]);
    std::uint32_t rate = 0;
    for (int i = 0; i < 4; ++i)
        rate |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[packet + 12 + static_cast<std::size_t>(i)]))
                << (8 * i);
    // A 48000 Hz stereo file, for example, reports "has 2 channel(s) at 48000 Hz".
    if (rate != 44100 || channels < 1 || channels > 2) {
        problem = "has " + std::to_string(channels) + " channel(s) at " + std::to_string(rate) +
                  " Hz; the runtime plays mono or stereo at 44100 Hz";
        return false;
    }
    return true;
}

using tResourceLookup = std::function<const std::string*(const std::string& url, bool& present)>;

// Appends every problem to report instead of stopping at the first, prefixing each with where;
// lookup says whether a Url resource exists and, when it can, hands over its bytes for the Ogg
// check.
void ValidateProject(const std::string& where, const std::string& xml, const tResourceLookup& lookup, Report& report) {
    // The project reader types property text through the schema, so the schema is registered here
    // when nothing has registered it yet.
    if (Kest::GetSchemaKeyCount() == 0) Kest::RegisterPropertySchema();
    if (xml.find('\0') != std::string::npos) report.errors.push_back(where + ": the project holds a zero byte");

    Kest::cKestProject project;
    std::string xmlError;
    // Catches what the reader reports while it runs, so those messages become errors of this
    // project instead of going to stderr.
    MessageCollector messages;
    Kest::cMemoryReader reader(xml);
    Kest::ReadProject(reader, project, &xmlError);
    for (const std::string& message : messages.Take()) report.errors.push_back(where + ": " + OneLine(message));
    if (!xmlError.empty()) report.errors.push_back(where + ": malformed XML, " + xmlError);

    // A missing settings patch is reported, and the patch checks below still run.
    if (!project.GetProjectSettings()) report.errors.push_back(where + ": no patch named \"Project Settings\"");

    // The cycle graph: from a patch hash to the hashes of the patches it reaches through followed
    // reference keys.
    std::map<std::uint32_t, std::vector<std::uint32_t>> edges;
    for (const auto& [hash, patch] : project.Patches()) {
        const std::string name = PatchName(*patch);
        const std::string label = where + ": patch '" + name + "'";
        if (patch->Get(kPlayerType).IsEmpty()) report.errors.push_back(label + " has no PlayerType");
        for (const auto& [key, value] : *patch) {
            if (value.GetKind() == Kest::kKindString && HasTrailingSpace(value.Text().Str()))
                report.errors.push_back(label + " has trailing white space in '" + value.Text().Str() + "'");
            if (const Kest::cStringSet* set = value.GetStringSet())
                for (const Kest::cString& text : *set)
                    if (HasTrailingSpace(text.Str()))
                        report.errors.push_back(label + " lists '" + text.Str() + "' with trailing white space");
        }
        for (const tReferenceKey& ref : kReferenceKeys) {
            // A missing key reads as the empty value, which is neither a string nor a set, so it
            // yields no targets.
            const Kest::tVariant& value = patch->Get(Kest::HashString(ref.name));
            std::vector<std::pair<std::string, std::uint32_t>> targets;
            if (ref.isList) {
                if (const Kest::cStringSet* set = value.GetStringSet())
                    for (const Kest::cString& text : *set) targets.emplace_back(text.Str(), Kest::HashString(text));
            } else if (value.GetKind() == Kest::kKindString) {
                // A single reference reuses the hash SetString stored from the same text.
                targets.emplace_back(value.Text().Str(), value.GetHash());
            }
            for (const auto& [text, target] : targets) {
                Kest::cPropertySet* found = nullptr;
                // FindPatch answers 0 on success; an unknown name is reported and kept out of the
                // graph.
                if (project.FindPatch(target, found) != 0) {
                    report.errors.push_back(label + ": " + ref.name + " names '" + text + "', which is no patch");
                    continue;
                }
                if (ref.followForCycles) edges[hash].push_back(target);
            }
        }
        // Event parameters are passed by position: their Indexes must be 0..n-1.
        if (const Kest::cStringSet* parameters = patch->Get(kParameterList).GetStringSet()) {
            // The set sorts the Indexes and drops repeats; parameters that are no patch or lack an
            // Index are skipped.
            std::set<std::int32_t> indexes;
            for (const Kest::cString& text : *parameters) {
                Kest::cPropertySet* parameter = nullptr;
                if (project.FindPatch(Kest::HashString(text), parameter) == 0 && parameter->Has(kIndex))
                    indexes.insert(parameter->GetInt(kIndex, 0));
            }
            // Walks the sorted Indexes against 0, 1, 2 and so on: for {0, 1, 3} the third step
            // finds 3 where 2 was expected, and one error is raised.
            std::int32_t expected = 0;
            for (std::int32_t index : indexes)
                if (index != expected++) {
                    report.errors.push_back(label + ": the Indexes of its ParameterList are not 0.." +
                                            std::to_string(parameters->size() - 1));
                    break;
                }
        }
        // The game sends values only with its three volume events; any other
        // event with parameters would make the runtime read values that were
        // never passed.
        if (patch->Get(kPlayerType).GetHash() == Kest::HashString("Arrangement") &&
            patch->Get(kParameterList).GetStringSet() && hash != Kest::HashString("Sfx Volume") &&
            hash != Kest::HashString("Environments Volume") && hash != Kest::HashString("Music Volume"))
            report.warnings.push_back(label +
                                      " takes event values, but the game sends values only with "
                                      "\"Sfx Volume\", \"Environments Volume\" and \"Music Volume\"");
        // Any patch with a string Url is looked up, whatever its PlayerType.
        const Kest::tVariant& url = patch->Get(kUrl);
        if (url.GetKind() == Kest::kKindString) {
            bool present = false;
            const std::string* bytes = lookup(url.Text().Str(), present);
            if (!present) {
                report.errors.push_back(label + ": resource '" + url.Text().Str() + "' is missing");
            } else if (bytes && patch->Get(kPlayerType).GetHash() == kSampleResource) {
                std::string problem;
                if (!CheckOgg(*bytes, problem))
                    report.errors.push_back(label + ": resource '" + url.Text().Str() + "' " + problem);
            }
        }
    }

    // Children, lists and resources must not lead back to the patch itself.
    std::map<std::uint32_t, int> state; // 1 on the path, 2 done
    // Depth-first search with three states: 0 unseen, 1 on the current path, 2 finished. Meeting a
    // 1 means the path closed on itself: if A names B as ChildName and B lists A in SoundList,
    // visiting A, then B, finds A still at 1.
    std::function<bool(std::uint32_t)> visit = [&](std::uint32_t node) {
        state[node] = 1;
        for (std::uint32_t next : edges[node]) {
            if (state[next] == 1) return true;
            // Finished patches are not walked again, so each patch is explored at most once.
            if (state[next] == 0 && visit(next)) return true;
        }
        state[node] = 2;
        return false;
    };
    // Starts from every patch not yet seen, so patches unreachable from earlier ones are checked
    // too; only the first cycle found is reported.
    for (const auto& [hash, patch] : project.Patches())
        if (state[hash] == 0 && visit(hash)) {
            report.errors.push_back(where + ": patches refer to each other in a cycle through '" + PatchName(*patch) +
                                    "'");
            break;
        }
}

} // namespace

// [SECTION] Packing and checking

bool PackArchive(const std::string& archiveFileName, const std::string& projectXml,
                 const std::vector<Resource>& resources, std::string& archive, Report& report) {
    // CheckArchive derives the same name from the archive path, so a packed archive checks back
    // under its own file name.
    const std::string projectName = ProjectEntryName(archiveFileName);
    std::map<std::uint32_t, const Resource*> byHash;
    std::set<std::uint32_t> referenced;
    for (const Resource& resource : resources) {
        // Resources are keyed by name hash, the key the archive directory stores.
        const std::uint32_t hash = Kest::HashString(resource.name.c_str());
        if (hash == Kest::HashString(projectName.c_str()))
            report.errors.push_back("resource '" + resource.name + "' has the hash of the project entry");
        // On a shared hash the first resource keeps the lookup slot; both are still written to the
        // archive below.
        auto [it, fresh] = byHash.emplace(hash, &resource);
        if (!fresh)
            report.errors.push_back("resources '" + it->second->name + "' and '" + resource.name + "' share a hash");
    }
    ValidateProject(
        projectName, projectXml,
        [&](const std::string& url, bool& present) -> const std::string* {
            auto found = byHash.find(Kest::HashString(url.c_str()));
            present = found != byHash.end();
            if (!present) return nullptr;
            // Each resource the project names is marked here, so the loop after can warn about the
            // rest.
            referenced.insert(found->first);
            return &found->second->bytes;
        },
        report);
    for (const auto& [hash, resource] : byHash)
        if (!referenced.count(hash)) report.warnings.push_back("resource '" + resource->name + "' is not referenced");

    std::vector<RawEntry> entries;
    // The project entry always comes first, so entries[0] below is its record.
    entries.push_back({Kest::HashString(projectName.c_str()), projectXml});
    for (const Resource& resource : resources)
        entries.push_back({Kest::HashString(resource.name.c_str()), resource.bytes});
    // The archive is built even when the report holds errors; callers learn the outcome from the
    // return value.
    archive = WriteArchive(entries);

    // Recomputes the offsets WriteArchive records, in size_t so a total past 32 bits can be caught
    // below; each table line is hash, size, offset and name.
    std::size_t offset = 32 + 16 * entries.size();
    report.table.push_back(Hex(entries[0].hash) + " " + std::to_string(projectXml.size()) + " " +
                           std::to_string(offset) + " " + projectName);
    offset += projectXml.size();
    for (const Resource& resource : resources) {
        report.table.push_back(Hex(Kest::HashString(resource.name.c_str())) + " " +
                               std::to_string(resource.bytes.size()) + " " + std::to_string(offset) + " " +
                               resource.name);
        offset += resource.bytes.size();
    }
    // Directory offsets are 32-bit words, so a data end past 0xFFFFFFFF cannot be recorded.
    if (offset > 0xFFFFFFFFull) report.errors.push_back("the archive would exceed 4 GiB");
    return report.Ok();
}

// Opens an archive as the runtime does and lists each directory record as hash, size and offset,
// then runs the project checks with resources read back from the archive.
Report CheckArchive(const std::string& path) {
    Report report;
    MessageCollector messages;
    Kest::cTavFile archive(path.c_str());
    for (const std::string& message : messages.Take()) report.errors.push_back(path + ": " + OneLine(message));
    // Any message raised while opening ends the check before the directory is used.
    if (!report.errors.empty()) return report;
    if (archive.IsCorrupt()) {
        report.errors.push_back(path + ": the directory does not fit the file (the runtime refuses it as corrupt)");
        return report;
    }
    for (const Kest::cTavFile::tEntry& entry : archive.Entries()) {
        report.table.push_back(Hex(entry.hash) + " " + std::to_string(entry.size) + " " + std::to_string(entry.offset));
        // The sum is taken in 64 bits, so a large offset plus size cannot wrap past the limit.
        if (static_cast<std::uint64_t>(entry.offset) + entry.size > archive.Length())
            report.errors.push_back(path + ": entry " + Hex(entry.hash) +
                                    " ends after the last entry's end, where the runtime stops reading");
    }

    // The project entry is sought under the name derived from this file's name, so a renamed
    // archive looks for a different entry.
    const std::string projectName = ProjectEntryName(path);
    std::unique_ptr<Kest::cTavReader> reader;
    if (archive.OpenEntry(Kest::HashString(projectName.c_str()), reader) != 0) {
        report.errors.push_back(path + ": no project entry '" + projectName + "'");
        return report;
    }
    const std::string xml = reader->ReadAll();

    // The archive's folder, used for loose-file lookups; empty for a bare file name.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::map<std::string, std::string> loaded;
    ValidateProject(
        projectName, xml,
        [&](const std::string& url, bool& present) -> const std::string* {
            std::unique_ptr<Kest::cTavReader> entry;
            // OpenEntry answers 0 when the hash is in the directory; the entry is then read whole.
            if (archive.OpenEntry(Kest::HashString(url.c_str()), entry) == 0) {
                present = true;
                std::uint32_t size = 0;
                entry->GetLength(&size);
                std::string bytes(size, '\0');
                std::uint32_t read = 0;
                entry->Read(bytes.data(), size, &read);
                // Trimmed to the bytes actually read, so a short read leaves no zero padding for
                // CheckOgg.
                bytes.resize(read);
                // Kept in loaded so the returned pointer outlives the lambda; map nodes do not
                // move when others are added.
                return &(loaded[url] = std::move(bytes));
            }
            Kest::cString loose;
            // Outside the archive, the resource counts as present only when MakeLooseFilePath
            // succeeds and the path is a regular file.
            present =
                Kest::MakeLooseFilePath(Kest::cString(folder.empty() ? "" : folder + "/"), Kest::cString(url), loose) &&
                std::filesystem::is_regular_file(loose.Str());
            if (present) report.warnings.push_back("resource '" + url + "' is a loose file, not in the archive");
            // No bytes are handed over for loose files, so they skip the Ogg check.
            return nullptr;
        },
        report);
    return report;
}

// [SECTION] Files

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    // The temporary sits beside the target so the rename stays within one file system; the process
    // id keeps two processes writing the same target from sharing one temporary.
    const std::string temporary = path + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may store fewer bytes than asked, so the loop continues from done; EINTR repeats the
    // same call.
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + temporary + ": " + std::strerror(errno);
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // fsync before close puts the data on disk before the rename shows it under path, so a crash
    // leaves either the old file or the new one.
    if (fsync(fd) != 0 || close(fd) != 0) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    // rename replaces any file at path in one step; on failure the temporary is removed and the
    // old file stays.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    Kest::NoteBlockingCall("read of a file to pack");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream all;
    // Copies the whole stream buffer; an empty file gives empty bytes and still succeeds, since
    // only in.bad() counts as a failure.
    all << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    bytes = all.str();
    return true;
}

} // namespace TavPack
