// Resolving plug-in paths with realpath so that neither ".." nor links lead out of the data folder
#include "vst/VstPluginPath.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "base/FrameworkMessage.h"
#include "files/cPersist.h"

namespace KestVst {

namespace {

// Follows every link and removes "." and ".." into an absolute path; false when any part of the
// path does not exist.
bool RealPath(const std::string& path, std::string& resolved) {
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return false;
    resolved = buffer;
    return true;
}

} // namespace

// Three checks in turn, each refusing with a message: the joined name must be accepted by
// MakeLooseFilePath, both folder and file must resolve with realpath, and the resolved file must
// start with the resolved folder and be a regular file.
bool ResolvePluginPath(const Kest::cString& url, Kest::cString& path) {
    const Kest::cString& folder = Kest::cPersist::GetDataFolder();
    Kest::cString candidate;
    if (url.Empty() || !Kest::MakeLooseFilePath(folder, url, candidate)) {
        Kest::ShowFrameworkMessage(
            "TAVO: Refused to load effect plug-in '%s': plug-ins must lie inside the data folder\n", url.c_str());
        return false;
    }
    std::string realFolder, realFile;
    // An empty data folder stands for the current directory.
    if (!RealPath(folder.Empty() ? "." : folder.Str(), realFolder) || !RealPath(candidate.Str(), realFile)) {
        Kest::ShowFrameworkMessage("TAVO: Effect plug-in '%s' not found in the data folder\n", url.c_str());
        return false;
    }
    // The trailing slash stops a sibling such as "/games/data2/fx.so" from passing the prefix
    // check for "/games/data".
    if (realFolder.back() != '/') realFolder += '/';
    struct stat info {};
    if (realFile.compare(0, realFolder.size(), realFolder) != 0) {
        Kest::ShowFrameworkMessage(
            "TAVO: Refused to load effect plug-in '%s': plug-ins must lie inside the data folder\n", url.c_str());
        return false;
    }
    // The resolved path has no links left, so a link cannot make this accept a directory or
    // device.
    if (stat(realFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Kest::ShowFrameworkMessage("TAVO: Effect plug-in '%s' is not a file\n", url.c_str());
        return false;
    }
    // An absolute path: a bare name would make the loader search system folders.
    path = Kest::cString(realFile);
    return true;
}

// Unset or any other value counts as on; the match is exact, so "OFF" or "no" leave plug-ins on.
bool EffectPluginsSwitchedOn() {
    const char* setting = std::getenv("TAVO_EFFECT_PLUGINS");
    if (setting == nullptr) return true;
    const std::string value = setting;
    return value != "off" && value != "0";
}

} // namespace KestVst
