#pragma once
// The POSIX implementation of the file system, with case-insensitive resolution of data paths

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/FileSystem.h"
#include "core/FrameworkSingleton.h"
#include "core/posix/CaseInsensitivePathResolver.h"

namespace vux::impl {

class FileSystemPosix : public FrameworkSingleton, public FileSystem {
public:
    FileSystemPosix() = default;

    bool Exists(const std::wstring& path) override;
    bool IsDirectory(const std::wstring& path) override;
    bool IsHidden(const std::wstring& path) override;
    std::wstring FindExtension(const std::wstring& pathNoExt, bool files, bool directories) override;
    void OpenRead(const std::wstring& path, RefCounterPtr<InputRandomAccessStream>& stream) override;
    void OpenWrite(const std::wstring& path, bool truncate, RefCounterPtr<OutputRandomAccessStream>& stream) override;
    void RemoveFile(const std::wstring& path) override;
    void CreateDirectories(const std::wstring& path) override;
    void RemoveDirectoryTree(const std::wstring& path) override;
    void EnumerateDirectory(const std::wstring& folder, RefCounterPtr<DirectoryEnumerator>& enumerator) override;
    void Move(const std::wstring& oldPath, const std::wstring& newPath) override;
    std::wstring GetApplicationName() override;
    std::wstring GetApplicationDirectory() override;
    std::wstring GetBaseDirectory() override;
    std::wstring GetRoamingAppDataFolder() override;
    std::wstring GetSavedGamesFolder() override;
    std::wstring GetPicturesFolder() override;
    void ReplaceFile(const std::wstring& sourcePath, const std::wstring& targetPath) override;
    void SetCaseInsensitiveRoot(const std::wstring& folder) override;

private:
    // Below the case-insensitive root "\" turned into "/" and the existing
    // spelling of the path found.
    std::wstring ResolveForReading(const std::wstring& path);

    // A folder's names as FindExtension reads them, kept while the folder
    // itself is unchanged (same identity, same change times).
    struct FolderNames {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        timespec changed{};
        std::vector<std::wstring> names;
        std::vector<std::wstring> lowered;
    };
    // The names of the folder, or nullptr when it cannot be read.
    const FolderNames* NamesOf(const std::wstring& folder);

    CaseInsensitivePathResolver m_resolver;
    std::mutex m_folderNamesMutex;
    std::map<std::wstring, FolderNames> m_folderNames;
};

} // namespace vux::impl
