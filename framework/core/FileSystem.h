#pragma once
// The framework's only door to files and folders: probes, streams, folders and well-known places

#include <string>

#include "core/DirectoryEnumerator.h"
#include "core/FilePath.h"
#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux {

// The framework's only door to files and folders. Paths are wide strings
// with "/" as separator; below the case-insensitive root (the data) "\" is
// accepted as well, elsewhere it is part of a name. Probes (Exists,
// FindExtension, the well-known folders) never throw; everything else
// reports failures as vux::Exception naming the path and the system's reason.
class FileSystem {
public:
    static FileSystem& Instance();

    virtual bool Exists(const std::wstring& path) = 0;
    virtual bool IsDirectory(const std::wstring& path) = 0;
    virtual bool IsHidden(const std::wstring& path) = 0;
    // The extension (without the dot) of the first entry named pathNoExt + "."
    // + anything that is a file (files) or a folder (directories); empty when none.
    virtual std::wstring FindExtension(const std::wstring& pathNoExt, bool files, bool directories) = 0;
    virtual void OpenRead(const std::wstring& path, RefCounterPtr<InputRandomAccessStream>& stream) = 0;
    // The folder must exist. truncate: create or empty; otherwise create or append.
    virtual void OpenWrite(const std::wstring& path, bool truncate,
                           RefCounterPtr<OutputRandomAccessStream>& stream) = 0;
    // A missing file is not an error.
    virtual void RemoveFile(const std::wstring& path) = 0;
    virtual void CreateDirectories(const std::wstring& path) = 0;
    // Depth first; a missing folder is not an error; symbolic links are
    // removed themselves, never followed.
    virtual void RemoveDirectoryTree(const std::wstring& path) = 0;
    virtual void EnumerateDirectory(const std::wstring& folder, RefCounterPtr<DirectoryEnumerator>& enumerator) = 0;
    // Fails when the new path exists already.
    virtual void Move(const std::wstring& oldPath, const std::wstring& newPath) = 0;
    virtual std::wstring GetApplicationName() = 0;
    virtual std::wstring GetApplicationDirectory() = 0;
    virtual std::wstring GetBaseDirectory() = 0;
    virtual std::wstring GetRoamingAppDataFolder() = 0;
    virtual std::wstring GetSavedGamesFolder() = 0;
    virtual std::wstring GetPicturesFolder() = 0;

    // Renames a finished temporary file over its target in one step, so a
    // failure leaves the old file whole.
    virtual void ReplaceFile(const std::wstring& sourcePath, const std::wstring& targetPath) = 0;
    // Below this folder a path that does not exist as written is looked up
    // again ignoring letter case (data authored on a case-insensitive
    // system). Empty turns it off.
    virtual void SetCaseInsensitiveRoot(const std::wstring& folder) = 0;

protected:
    FileSystem() = default;
    ~FileSystem() = default;
};

} // namespace vux
