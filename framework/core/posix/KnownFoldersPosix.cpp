// The user's home, XDG folders and the pictures folder (environment, then user-dirs), for per-user storage
#include "core/posix/KnownFoldersPosix.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux::impl {

namespace {

std::string AbsoluteEnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::string();
    return value;
}

std::string HomeUtf8() {
    // A HOME that is set wins, even when unusable: guessing another folder
    // would scatter the user's files.
    if (std::getenv("HOME")) return AbsoluteEnvironmentValue("HOME");
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string XdgFolder(const char* variable, const char* belowHome) {
    std::string value = AbsoluteEnvironmentValue(variable);
    if (!value.empty()) return WithoutTrailingSlash(value);
    const std::string home = HomeUtf8();
    if (home.empty()) return std::string();
    return WithoutTrailingSlash(home) + belowHome;
}

// One line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
std::string ParseUserDirsLine(const std::string& line, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=";
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return std::string();
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) {
        if (home.empty()) return std::string();
        value = WithoutTrailingSlash(home) + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return std::string();
    return WithoutTrailingSlash(value);
}

// Paths travel as wide text and go back to the system as UTF-8: a folder whose
// bytes are not UTF-8 would come back as another folder, so it is refused with
// its bytes shown ("\xE9").
std::wstring FolderPath(const std::string& path, const char* origin) {
    if (FindInvalidUtf8(path) == std::string::npos) return Utf8ToWide(path);
    std::wstring shown;
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            shown += static_cast<wchar_t>(byte);
        } else {
            const wchar_t digits[] = L"0123456789ABCDEF";
            shown += std::wstring(L"\\x") + digits[byte >> 4] + digits[byte & 15];
        }
    }
    throw Exception(L"The folder \"" + shown + L"\" (" + Utf8ToWide(origin) +
                    L") is not UTF-8: the game cannot keep its files there. Rename the folder or set " +
                    Utf8ToWide(origin) + L" to another one.");
}

} // namespace

std::wstring GetHomeFolder() { return FolderPath(WithoutTrailingSlash(HomeUtf8()), "HOME"); }

std::wstring GetXdgDataHome() { return FolderPath(XdgFolder("XDG_DATA_HOME", "/.local/share"), "XDG_DATA_HOME"); }

std::wstring GetXdgConfigHome() { return FolderPath(XdgFolder("XDG_CONFIG_HOME", "/.config"), "XDG_CONFIG_HOME"); }

std::wstring GetXdgPicturesFolder() {
    // Set in the environment, the desktop's own value wins over the file.
    const std::string fromEnvironment = AbsoluteEnvironmentValue("XDG_PICTURES_DIR");
    if (!fromEnvironment.empty()) return FolderPath(WithoutTrailingSlash(fromEnvironment), "XDG_PICTURES_DIR");
    const std::string home = HomeUtf8();
    const std::string config = XdgFolder("XDG_CONFIG_HOME", "/.config");
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        std::string line;
        std::string pictures;
        while (std::getline(file, line)) {
            const std::string value = ParseUserDirsLine(line, home);
            if (!value.empty()) pictures = value;
        }
        if (!pictures.empty()) return FolderPath(pictures, "XDG_PICTURES_DIR");
    }
    if (home.empty()) return std::wstring();
    return FolderPath(WithoutTrailingSlash(home) + "/Pictures", "HOME");
}

} // namespace vux::impl
