// Listing a folder's names in a fixed order and handing them out as directory entries
#include "core/posix/DirectoryEnumeratorPosix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"

namespace vux::impl {

bool ListDirectory(const std::wstring& folder, std::vector<std::wstring>& names) {
    names.clear();
    errno = 0;
    DIR* dir = ::opendir(WideToUtf8(folder).c_str());
    if (!dir) return false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(Utf8ToWide(name));
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        errno = error;
        return false;
    }
    // Lower-cased once per name rather than once per comparison.
    std::vector<std::pair<std::wstring, std::wstring>> keyed;
    keyed.reserve(names.size());
    for (std::wstring& name : names) keyed.emplace_back(ToLowerWide(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) names[i] = std::move(keyed[i].second);
    return true;
}

DirectoryEnumeratorPosix::DirectoryEnumeratorPosix(std::wstring folder) : m_folder(std::move(folder)) {
    if (!ListDirectory(m_folder, m_names)) {
        const int error = errno;
        std::wostringstream msg;
        msg << L"Error enumerating directory \"" << m_folder << L"\"." << OsErrorText(error);
        ThrowException(msg);
    }
}

bool DirectoryEnumeratorPosix::Next(RefCounterPtr<DirectoryEntry>& entry) {
    if (m_next >= m_names.size()) return false;
    RefCounterPtr<DirectoryEntry> result(new DirectoryEntry);
    result->name = m_names[m_next++];
    result->fullPath = m_folder + L"/" + result->name;
    // A link to a folder enumerates as a folder, as it would be opened;
    // removal checks links on its own.
    struct stat info {};
    if (::stat(WideToUtf8(result->fullPath).c_str(), &info) == 0) result->isDirectory = S_ISDIR(info.st_mode);
    result->isHidden = !result->name.empty() && result->name[0] == L'.';
    entry = result;
    return true;
}

} // namespace vux::impl
