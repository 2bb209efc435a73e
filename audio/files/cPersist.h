#pragma once
// Process-wide access to the data folder: its "*.TAV" archives in sorted order and its loose files

#include <cstddef>
#include <memory>
#include <vector>

#include "base/cString.h"
#include "base/tVariant.h"
#include "files/cIReader.h"

namespace Kest {

class cTavFile;

// Process-wide access to the data folder: its archives, opened at Init in
// sorted name order, and its loose files. Changed only by the runtime's
// start-up and shutdown.
class cPersist {
public:
    static void Init(const char* dataFolder);
    // Closes every archive, stores the folder (with a trailing "/"; a trailing
    // backslash counts as a separator) and opens every "*.TAV" in it.
    static void SetDataFolder(const char* dataFolder);
    // 0, or -1 with the corrupt-archive message when the archive is damaged.
    static int OpenArchive(const char* path);
    // A reader for the name: from the first archive holding its hash, else a
    // loose file below the data folder (a missing file fails only at Open).
    // 2 for a loose name that would leave the data folder.
    static int OpenFile(const tVariant& name, std::unique_ptr<cIReader>& reader);
    static void Shutdown();

    static const cString& GetDataFolder();
    static bool IsInitialised();
    static std::size_t ArchiveCount();
    static const cTavFile* GetArchive(std::size_t index);
};

// Turns a resource name from project data into a path below the data folder:
// backslashes become "/", and absolute names or ".." components are refused.
bool MakeLooseFilePath(const cString& folder, const cString& name, cString& path);

} // namespace Kest
