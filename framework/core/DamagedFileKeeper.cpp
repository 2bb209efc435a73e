// Keeping files that cannot be read beside their place, earlier copies included
#include "core/DamagedFileKeeper.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StreamUtil.h"

#include <map>
#include <mutex>

namespace vux {

namespace {

struct RefusedFile {
    std::string bytes;
    std::wstring what;
};

// What this run refused and where it kept files aside, by path.
struct KeptFiles {
    std::mutex mutex;
    std::map<std::wstring, RefusedFile> refused;
    std::map<std::wstring, std::wstring> copies;
};

KeptFiles& Kept() {
    static KeptFiles kept;
    return kept;
}

} // namespace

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
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.copies[path] = aside;
    return aside;
}

void NoteRefusedFile(const std::wstring& path, const std::wstring& what) {
    RefusedFile file{std::string(), what};
    // A file gone meanwhile leaves nothing to keep.
    if (!ReadWholeFile(path, file.bytes)) return;
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.refused[path] = std::move(file);
}

std::wstring KeepRefusedFileBeforeReplace(const std::wstring& path) {
    KeptFiles& kept = Kept();
    RefusedFile refused;
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        const auto found = kept.refused.find(path);
        if (found == kept.refused.end()) return std::wstring();
        refused = std::move(found->second);
        kept.refused.erase(found);
    }
    // Another writer may have replaced it since (a new game over a refused one): only the refused bytes are kept.
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes != refused.bytes) return std::wstring();
    std::wstring aside;
    try {
        aside = SetDamagedFileAside(path);
    } catch (const Exception&) {
        std::lock_guard<std::mutex> lock(kept.mutex);
        kept.refused[path] = std::move(refused);
        throw;
    }
    Log(LogWarning) << refused.what << L" holds what this program refused and is kept as \"" << aside
                    << L"\"; a new one is written.";
    return aside;
}

std::wstring TakeKeptCopyPath(const std::wstring& path) {
    KeptFiles& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    const auto found = kept.copies.find(path);
    if (found == kept.copies.end()) return std::wstring();
    std::wstring aside = std::move(found->second);
    kept.copies.erase(found);
    return aside;
}

} // namespace vux
