#pragma once
// The POSIX folder walk: names read once and handed out in a system-independent sorted order

#include <cstddef>
#include <string>
#include <vector>

#include "core/DirectoryEnumerator.h"

namespace vux::impl {

// Reads the folder's names at construction and hands them out sorted, so the
// order is the same on every system (readdir's own order is arbitrary).
class DirectoryEnumeratorPosix : public DirectoryEnumerator {
public:
    // Throws "Error enumerating directory" when the folder cannot be read.
    explicit DirectoryEnumeratorPosix(std::wstring folder);

    bool Next(RefCounterPtr<DirectoryEntry>& entry) override;

private:
    std::wstring m_folder;
    std::vector<std::wstring> m_names;
    std::size_t m_next = 0;
};

// The names in a folder without "." and "..", in the enumeration order:
// letter case ignored first, so "Intro" and "intro" sit together, then exact.
// Returns false with errno set when the folder cannot be read.
bool ListDirectory(const std::wstring& folder, std::vector<std::wstring>& names);

} // namespace vux::impl
