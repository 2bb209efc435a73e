// The data folder's archives and loose files: opening them and confining loose names to the folder
#include "files/cPersist.h"

#include "base/FrameworkMessage.h"
#include "files/cFileReader.h"
#include "files/cKestDir.h"
#include "files/cTavFile.h"
#include "files/cTavReader.h"

namespace Kest {

namespace {

// Process-wide state shared by every cPersist call. The order of archives is the order OpenFile
// searches them.
struct tPersistState {
    cString folder;
    std::vector<std::unique_ptr<cTavFile>> archives;
    bool initialised = false;
};

tPersistState& State() {
    static tPersistState sState;
    return sState;
}

} // namespace

void cPersist::Init(const char* dataFolder) {
    SetDataFolder(dataFolder);
    State().initialised = true;
}

void cPersist::SetDataFolder(const char* dataFolder) {
    tPersistState& state = State();
    // Old archives and the folder are cleared before the null check, so a null folder leaves none
    // of either.
    state.archives.clear();
    state.folder.Clear();
    if (!dataFolder) return;

    std::string folder(dataFolder);
    // "Data" and "Data\" both become "Data/". An empty folder stays empty, so the search uses the
    // bare pattern "*.TAV".
    if (!folder.empty()) {
        if (folder.back() == '\\')
            folder.back() = '/';
        else if (folder.back() != '/')
            folder += '/';
    }
    state.folder = cString(folder);

    cKestDir search;
    cString name;
    // cKestDir returns names sorted case-insensitively, so that sorted order decides which archive
    // wins for a shared hash.
    for (int status = search.FindFirst((folder + "*.TAV").c_str(), name); status == 0; status = search.FindNext(name))
        OpenArchive((folder + name.Str()).c_str());
}

int cPersist::OpenArchive(const char* path) {
    auto archive = std::make_unique<cTavFile>(path);
    // A corrupt archive is reported and dropped, and the search goes on with the remaining files.
    if (archive->IsCorrupt()) {
        ShowFrameworkMessage("Error: TAV File appears to be corrupt:\n%s", path ? path : "");
        return -1;
    }
    State().archives.push_back(std::move(archive));
    return 0;
}

int cPersist::OpenFile(const tVariant& name, std::unique_ptr<cIReader>& reader) {
    tPersistState& state = State();
    for (auto& archive : state.archives) {
        std::unique_ptr<cTavReader> entry;
        if (archive->OpenEntry(name.GetHash(), entry) == 0) {
            reader = std::move(entry);
            return 0;
        }
    }
    cString path;
    // A name found in no archive becomes a loose file. The reader is not opened here, so a missing
    // file only shows when the caller's Open returns 2.
    if (!MakeLooseFilePath(state.folder, name.Text(), path)) {
        ShowFrameworkMessage("TAVO: Refused to open '%s': resource names must stay inside the data folder\n",
                             name.Text().c_str());
        return kReaderNotFound;
    }
    reader = std::make_unique<cFileReader>(path, cString("rb"));
    return 0;
}

void cPersist::Shutdown() {
    // The data folder is kept, so GetDataFolder still returns it after Shutdown.
    State().archives.clear();
    State().initialised = false;
}

const cString& cPersist::GetDataFolder() { return State().folder; }

bool cPersist::IsInitialised() { return State().initialised; }

std::size_t cPersist::ArchiveCount() { return State().archives.size(); }

const cTavFile* cPersist::GetArchive(std::size_t index) {
    auto& archives = State().archives;
    return index < archives.size() ? archives[index].get() : nullptr;
}

bool MakeLooseFilePath(const cString& folder, const cString& name, cString& path) {
    std::string relative = name.Str();
    for (char& c : relative)
        if (c == '\\') c = '/';
    // Backslashes are already turned into slashes, so "\x" is rejected like "/x".
    if (!relative.empty() && relative.front() == '/') return false;
    std::size_t start = 0;
    // Using <= also checks the segment after the last slash. For "x/..", the second pass compares
    // offset 2, length 2 against "..". "a/..b" passes because only whole segments equal to ".."
    // are refused.
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    path = folder + relative;
    return true;
}

} // namespace Kest
