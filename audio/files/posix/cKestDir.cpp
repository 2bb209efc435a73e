// The POSIX folder search: case-insensitive matching of regular files, names sorted
#include "files/cKestDir.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <algorithm>

#include "base/BlockingCheck.h"

namespace Kest {

namespace {

// Both slash kinds count as separators, so patterns written with either style split into folder
// and name the same way.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

cKestDir::~cKestDir() { Close(); }

void cKestDir::Close() {
    mNames.clear();
    mNext = 0;
}

int cKestDir::FindFirst(const char* pattern, cString& name) {
    Close();
    if (!pattern) return 2;
    std::string text(pattern);
    // cut ends just after the last separator: "sfx\\*.wav" gives folder "sfx\\" and glob "*.wav",
    // and a pattern with no separator leaves folder empty so "." is opened.
    std::size_t cut = text.size();
    while (cut > 0 && !IsSeparator(text[cut - 1])) --cut;
    std::string folder = text.substr(0, cut);
    std::string glob = text.substr(cut);
    std::string openFolder = folder.empty() ? std::string(".") : folder;
    // A trailing backslash names the folder on Windows; here it is part of no name.
    if (!folder.empty() && folder.back() == '\\') openFolder.back() = '/';

    // The directory open is reported to NoteBlockingCall before it is made.
    NoteBlockingCall("opendir");
    DIR* dir = opendir(openFolder.c_str());
    if (!dir) return 2;
    while (dirent* entry = readdir(dir)) {
        // FNM_CASEFOLD makes the match case-insensitive, and FNM_PERIOD requires a leading dot to
        // be matched literally, so "*" skips "." and ".." and other dot names.
        if (fnmatch(glob.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
        std::string full = openFolder;
        // The slash is added only when openFolder lacks one, so "." becomes "./" while "sfx/" is
        // kept as is.
        if (full.back() != '/') full += '/';
        // stat follows symbolic links, so a link to a regular file is kept while folders and other
        // kinds are dropped.
        if (!IsRegularFile(full + entry->d_name)) continue;
        mNames.emplace_back(entry->d_name);
    }
    closedir(dir);

    // Names that compare equal ignoring case fall back to byte order, giving a fixed order such as
    // "a.wav", "B.WAV", "b.wav".
    std::sort(mNames.begin(), mNames.end(), [](const std::string& a, const std::string& b) {
        int folded = strcasecmp(a.c_str(), b.c_str());
        return folded != 0 ? folded < 0 : a < b;
    });
    // The first match is handed out through FindNext, so no match returns 2 and leaves name
    // untouched.
    return FindNext(name);
}

int cKestDir::FindNext(cString& name) {
    // mNext walks the sorted list; past the end every call returns 2 until FindFirst rebuilds it.
    if (mNext >= mNames.size()) return 2;
    name = cString(mNames[mNext++]);
    return 0;
}

} // namespace Kest
