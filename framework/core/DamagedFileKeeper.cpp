// Keeping files that cannot be read beside their place, earlier copies included
#include "core/DamagedFileKeeper.h"

#include "core/FileSystem.h"
#include "core/Log.h"

namespace vux {

std::wstring GetDamagedFileCopyPath(const std::wstring& path, int copy) {
    return copy == 0 ? path + L".bad" : path + L".bad." + std::to_wstring(copy);
}

std::wstring SetDamagedFileAside(const std::wstring& path) {
    FileSystem& files = FileSystem::Instance();
    // Only the copies up to the first free number move, so a gap left by hand
    // keeps the order newest to oldest.
    int free = 0;
    while (free < kMaxDamagedFileCopies && files.Exists(GetDamagedFileCopyPath(path, free))) ++free;
    if (free == kMaxDamagedFileCopies) {
        free = kMaxDamagedFileCopies - 1;
        const std::wstring oldest = GetDamagedFileCopyPath(path, free);
        files.RemoveFile(oldest);
        Log(LogWarning) << L"Oldest kept copy of a damaged file removed: " << oldest;
    }
    // Move refuses an existing target, so a failure part way loses nothing.
    for (int copy = free; copy > 0; --copy)
        files.Move(GetDamagedFileCopyPath(path, copy - 1), GetDamagedFileCopyPath(path, copy));
    const std::wstring aside = GetDamagedFileCopyPath(path, 0);
    files.Move(path, aside);
    return aside;
}

} // namespace vux
