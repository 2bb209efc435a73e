// The POSIX file system: probes, streams, changes to files and folders, program and user folders

#include "core/posix/FileSystemPosix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileStreamStdIO.h"
#include "core/posix/DirectoryEnumeratorPosix.h"
#include "core/posix/KnownFoldersPosix.h"

namespace vux {

// The POSIX file system is the one object that FileSystem::Instance returns.
FileSystem& FileSystem::Instance() { return SingletonHolderT<impl::FileSystemPosix>::Instance(); }

namespace impl {

namespace {

// Paths reach the system as UTF-8 bytes.
std::string SystemPath(const std::wstring& path) { return WideToUtf8(path); }

// The message names the path as the caller wrote it, followed by the OS error text.
[[noreturn]] void RaisePathError(const wchar_t* what, const std::wstring& path, int error) {
    std::wostringstream msg;
    msg << what << L" \"" << path << L"\"." << OsErrorText(error);
    ThrowException(msg);
}

// stat follows links while lstat does not; the removal code relies on the difference.
bool StatPath(const std::wstring& path, struct stat& info) { return ::stat(SystemPath(path).c_str(), &info) == 0; }

bool LstatPath(const std::wstring& path, struct stat& info) { return ::lstat(SystemPath(path).c_str(), &info) == 0; }

} // namespace

std::wstring FileSystemPosix::ResolveForReading(const std::wstring& path) {
    // Every read-side path is normalised below the root before its case is resolved. Outside the
    // root both steps leave it unchanged.
    return m_resolver.Resolve(m_resolver.NormaliseSeparators(path));
}

// SetRoot also drops the resolver's cached listings.
void FileSystemPosix::SetCaseInsensitiveRoot(const std::wstring& folder) { m_resolver.SetRoot(folder); }

bool FileSystemPosix::Exists(const std::wstring& path) {
    // Any exception during resolution or conversion is reported as not existing instead of
    // escaping.
    try {
        struct stat info {};
        return StatPath(ResolveForReading(path), info);
    } catch (...) {
        return false;
    }
}

bool FileSystemPosix::IsDirectory(const std::wstring& path) {
    struct stat info {};
    // A missing path throws, and the message shows the unresolved path.
    if (!StatPath(ResolveForReading(path), info))
        RaisePathError(L"Error getting file or directory attributes", path, errno);
    return S_ISDIR(info.st_mode);
}

bool FileSystemPosix::IsHidden(const std::wstring& path) {
    const std::wstring resolved = ResolveForReading(path);
    struct stat info {};
    if (!StatPath(resolved, info)) RaisePathError(L"Error getting file or directory attributes", path, errno);
    // Trailing slashes are trimmed so the last name is not empty. "/data/.cache/" gives ".cache",
    // which is hidden; "." and ".." never are.
    std::wstring trimmed = resolved;
    while (trimmed.size() > 1 && trimmed.back() == L'/') trimmed.pop_back();
    std::wstring name;
    SplitPath(trimmed, nullptr, &name);
    return !name.empty() && name[0] == L'.' && name != L"." && name != L"..";
}

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A folder whose names changed in the last two seconds may change again within
// the same tick of the file system's clock, unseen by its times: its names are
// read again at each call until it has been still for longer.
bool ChangedLately(const struct stat& info) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Compares whole seconds of wall-clock time. A modification time of 99.0 seen at 100.9 gives a
    // difference of 1, so the folder counts as changed lately.
    return now.tv_sec - info.st_mtim.tv_sec < 2;
}

} // namespace

const FileSystemPosix::FolderNames* FileSystemPosix::NamesOf(const std::wstring& folder) {
    struct stat info {};
    // Returns null for a missing path, a non-folder or an unreadable folder. It changes
    // m_folderNames, so it runs under m_folderNamesMutex, as FindExtension calls it. The returned
    // pointer refers into that map.
    if (!StatPath(folder, info) || !S_ISDIR(info.st_mode)) return nullptr;
    const auto found = m_folderNames.find(folder);
    if (found != m_folderNames.end()) {
        const FolderNames& kept = found->second;
        // A kept listing is reused only while device, inode, modification time and change time all
        // match the folder now.
        if (kept.device == info.st_dev && kept.inode == info.st_ino && SameTime(kept.modified, info.st_mtim) &&
            SameTime(kept.changed, info.st_ctim))
            return &kept;
        // The stale entry goes first, so a folder that has become unreadable leaves no entry
        // behind.
        m_folderNames.erase(found);
    }
    FolderNames read;
    if (!ListDirectory(folder, read.names)) return nullptr;
    read.lowered.reserve(read.names.size());
    // lowered runs parallel to names, index for index.
    for (const std::wstring& name : read.names) read.lowered.push_back(ToLowerWide(name));
    // The listing is stored first; its identity fields are then set on the stored entry.
    FolderNames& entry = m_folderNames[folder] = std::move(read);
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
    // Zero times never match a real folder's: a folder changed lately is listed again next time.
    const bool lately = ChangedLately(info);
    entry.modified = lately ? timespec{} : info.st_mtim;
    entry.changed = lately ? timespec{} : info.st_ctim;
    return &entry;
}

std::wstring FileSystemPosix::FindExtension(const std::wstring& pathNoExt, bool files, bool directories) {
    // With neither kind wanted, nothing can match.
    if (!files && !directories) return std::wstring();
    try {
        const std::wstring normalised = m_resolver.NormaliseSeparators(pathNoExt);
        std::wstring folder;
        std::wstring base;
        SplitPath(normalised, &folder, &base);
        const bool hasFolder = normalised.find(L'/') != std::wstring::npos;
        // A name without "/" is looked up in ".". A path like "/x", whose folder part is empty,
        // looks in "/".
        const std::wstring resolvedFolder = hasFolder ? ResolveForReading(folder.empty() ? L"/" : folder) : L".";
        // The lock covers NamesOf and every use of the listing it returns.
        const std::lock_guard<std::mutex> lock(m_folderNamesMutex);
        const FolderNames* listing = NamesOf(resolvedFolder);
        if (listing == nullptr) return std::wstring();
        // Case is ignored only below the resolver's root; elsewhere only exact prefixes count.
        const bool ignoreCase = m_resolver.IsBelowRoot(normalised);
        const std::wstring prefix = base + L".";
        const std::wstring lowerPrefix = ToLowerWide(prefix);
        // Each candidate is stat'ed, following links, to apply the file and folder filters. Names
        // that cannot be stat'ed are skipped.
        auto accepts = [&](const std::wstring& name) {
            struct stat info {};
            const std::wstring full = (resolvedFolder == L"/" ? L"" : resolvedFolder) + L"/" + name;
            if (!StatPath(full, info)) return false;
            const bool isDirectory = S_ISDIR(info.st_mode);
            return (files && !isDirectory) || (directories && isDirectory);
        };
        auto extensionOf = [](const std::wstring& name) {
            std::wstring extension;
            SplitExtension(name, nullptr, &extension);
            return extension;
        };
        // The listing is sorted, so the first match is the same every time: "intro.a" comes before
        // "intro.b".
        const std::vector<std::wstring>& names = listing->names;
        // The exact spelling wins over one that differs only in case.
        for (const std::wstring& name : names)
            if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 && accepts(name))
                return extensionOf(name);
        // The lowered names are matched against the lowered prefix, so "INTRO.PNG" is found for
        // "intro". The size check still rules out a bare "intro.".
        if (ignoreCase)
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i].size() > prefix.size() &&
                    listing->lowered[i].compare(0, lowerPrefix.size(), lowerPrefix) == 0 && accepts(names[i]))
                    return extensionOf(names[i]);
    } catch (...) {
    }
    // Reached when nothing matches or anything threw.
    return std::wstring();
}

void FileSystemPosix::OpenRead(const std::wstring& path, RefCounterPtr<InputRandomAccessStream>& stream) {
    // The file is opened at its case-resolved path.
    stream.Reset(new FileStreamStdIO(ResolveForReading(path), "rb"));
}

void FileSystemPosix::OpenWrite(const std::wstring& path, bool truncate,
                                RefCounterPtr<OutputRandomAccessStream>& stream) {
    // A new file may change a folder the resolver has cached. The path is not case-resolved, so a
    // new file gets exactly the spelling given. truncate picks "wb"; otherwise "ab" appends.
    m_resolver.Clear();
    stream.Reset(new FileStreamStdIO(m_resolver.NormaliseSeparators(path), truncate ? "wb" : "ab"));
}

void FileSystemPosix::EnumerateDirectory(const std::wstring& folder, RefCounterPtr<DirectoryEnumerator>& enumerator) {
    // The enumerator reads the resolved folder's names at once and throws when it cannot.
    enumerator.Reset(new DirectoryEnumeratorPosix(ResolveForReading(folder)));
}

void FileSystemPosix::RemoveFile(const std::wstring& path) {
    const std::wstring normalised = m_resolver.NormaliseSeparators(path);
    m_resolver.Clear();
    // A file that is already gone is not an error. The path is not case-resolved.
    if (::unlink(SystemPath(normalised).c_str()) != 0 && errno != ENOENT)
        RaisePathError(L"Error removing file", path, errno);
}

void FileSystemPosix::CreateDirectories(const std::wstring& path) {
    const std::wstring normalised = m_resolver.NormaliseSeparators(path);
    m_resolver.Clear();
    auto create = [](const std::wstring& folder) {
        struct stat info {};
        if (folder.empty() || StatPath(folder, info)) return;
        if (::mkdir(SystemPath(folder).c_str(), 0777) != 0 && errno != EEXIST)
            RaisePathError(L"Error creating directory", folder, errno);
    };
    // Creates each prefix that ends before a "/", then the whole path. "/a/b/c" gives ""
    // (skipped), "/a", "/a/b" and then "/a/b/c". Existing folders are skipped, and EEXIST from a
    // folder made meanwhile is tolerated.
    for (std::size_t at = normalised.find(L'/'); at != std::wstring::npos; at = normalised.find(L'/', at + 1))
        create(normalised.substr(0, at));
    create(normalised);
}

void FileSystemPosix::RemoveDirectoryTree(const std::wstring& path) {
    const std::wstring normalised = m_resolver.NormaliseSeparators(path);
    m_resolver.Clear();
    struct stat info {};
    // A missing path is quietly left as is.
    if (!LstatPath(normalised, info)) return;
    // A link is removed itself: following it would delete whatever it
    // points at, possibly far outside this tree.
    if (S_ISLNK(info.st_mode)) {
        RemoveFile(normalised);
        return;
    }
    RefCounterPtr<DirectoryEnumerator> enumerator;
    EnumerateDirectory(normalised, enumerator);
    RefCounterPtr<DirectoryEntry> entry;
    // The enumerator read all names at construction, so removing entries does not disturb the
    // walk.
    while (enumerator->Next(entry)) {
        struct stat entryInfo {};
        // Entries are checked with lstat, so a link to a folder is unlinked rather than descended
        // into.
        const bool realDirectory = LstatPath(entry->fullPath, entryInfo) && S_ISDIR(entryInfo.st_mode);
        if (realDirectory)
            RemoveDirectoryTree(entry->fullPath);
        else
            RemoveFile(entry->fullPath);
    }
    // rmdir fails, and this throws, if anything is left in the folder.
    if (::rmdir(SystemPath(normalised).c_str()) != 0) RaisePathError(L"Error removing directory", path, errno);
}

void FileSystemPosix::Move(const std::wstring& oldPath, const std::wstring& newPath) {
    const std::string from = SystemPath(m_resolver.NormaliseSeparators(oldPath));
    const std::string to = SystemPath(m_resolver.NormaliseSeparators(newPath));
    m_resolver.Clear();
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the target exists, instead of
    // replacing it.
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // The file system cannot refuse to replace by itself.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0) {
            // The check found a target, so the message reports EEXIST just as renameat2 would.
            errno = EEXIST;
            result = -1;
        } else {
            result = std::rename(from.c_str(), to.c_str());
        }
    }
    if (result != 0) {
        // errno is saved before building the message can change it.
        const int error = errno;
        std::wostringstream msg;
        msg << L"Error moving file or directory from \"" << oldPath << L"\" to \"" << newPath << L"\"."
            << OsErrorText(error);
        ThrowException(msg);
    }
}

void FileSystemPosix::ReplaceFile(const std::wstring& sourcePath, const std::wstring& targetPath) {
    m_resolver.Clear();
    // Unlike Move, std::rename replaces an existing target.
    if (std::rename(SystemPath(m_resolver.NormaliseSeparators(sourcePath)).c_str(),
                    SystemPath(m_resolver.NormaliseSeparators(targetPath)).c_str()) != 0) {
        const int error = errno;
        std::wostringstream msg;
        msg << L"Error moving file or directory from \"" << sourcePath << L"\" to \"" << targetPath << L"\"."
            << OsErrorText(error);
        ThrowException(msg);
    }
}

std::wstring FileSystemPosix::GetApplicationName() {
    std::wstring name;
    SplitPath(GetModulePath(), nullptr, &name);
    // The last extension is dropped: "game.bin" gives "game" and "a.b.c" gives "a.b".
    // GetModulePath returns an override when one is set.
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return name;
}

std::wstring FileSystemPosix::GetApplicationDirectory() {
    std::wstring folder;
    SplitPath(GetModulePath(), &folder, nullptr);
    return folder;
}

// The base directory is the folder holding the program.
std::wstring FileSystemPosix::GetBaseDirectory() { return GetApplicationDirectory(); }

std::wstring FileSystemPosix::GetRoamingAppDataFolder() { return GetXdgConfigHome(); }

std::wstring FileSystemPosix::GetSavedGamesFolder() {
    const std::wstring folder = GetXdgDataHome();
    // An empty XDG data folder is returned as is and nothing is created.
    if (folder.empty()) return folder;
    // Created on demand, as the per-user save root is expected to exist.
    // When that fails the folder is still the right place; its users report
    // their own failures to write there.
    try {
        CreateDirectories(folder);
    } catch (...) {
    }
    return folder;
}

std::wstring FileSystemPosix::GetPicturesFolder() { return GetXdgPicturesFolder(); }

} // namespace impl
} // namespace vux
