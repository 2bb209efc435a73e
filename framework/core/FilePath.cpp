// Splitting paths into folder and name, and names into base and extension
#include "core/FilePath.h"

namespace vux {

// The last "/" or "\" wins, whichever it is: "a/b\c" gives folder "a/b" and name "c", "/x" gives
// an empty folder, and "x/" gives an empty name.
void SplitPath(const std::wstring& path, std::wstring* folder, std::wstring* name) {
    if (!folder && !name) return;
    const std::size_t at = path.find_last_of(L"/\\");
    if (at == std::wstring::npos) {
        // Copied before the folder is cleared, since folder may be the same string as path.
        std::wstring whole = path;
        if (folder) folder->clear();
        if (name) *name = std::move(whole);
        return;
    }
    // Copies first: an output may alias the input.
    std::wstring before = path.substr(0, at);
    std::wstring after = path.substr(at + 1);
    if (folder) *folder = std::move(before);
    if (name) *name = std::move(after);
}

// The same aliasing rule as SplitPath: "a.tar.gz" gives base "a.tar" and extension "gz", and ".rc"
// gives an empty base.
void SplitExtension(const std::wstring& path, std::wstring* base, std::wstring* extension) {
    if (!base && !extension) return;
    const std::size_t at = path.rfind(L'.');
    if (at == std::wstring::npos) {
        std::wstring whole = path;
        if (extension) extension->clear();
        if (base) *base = std::move(whole);
        return;
    }
    std::wstring before = path.substr(0, at);
    std::wstring after = path.substr(at + 1);
    if (base) *base = std::move(before);
    if (extension) *extension = std::move(after);
}

} // namespace vux
