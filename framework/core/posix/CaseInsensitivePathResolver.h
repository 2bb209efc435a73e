#pragma once

#include <map>
#include <string>
#include <vector>

namespace vux::impl {

// Finds paths below one root folder whatever their letter case, for data
// authored where file names are case-insensitive. Only consulted when a path
// does not exist as written; folder listings are cached until Clear.
class CaseInsensitivePathResolver {
public:
    void SetRoot(const std::wstring& root);
    const std::wstring& GetRoot() const { return m_root; }
    bool IsBelowRoot(const std::wstring& path) const;

    // The path itself when it exists or is outside the root; otherwise the
    // existing path that equals it ignoring case, or the path unchanged.
    std::wstring Resolve(const std::wstring& path);

    // The folder's names, sorted; empty when it cannot be read.
    const std::vector<std::wstring>& GetListing(const std::wstring& folder);

    void Clear() { m_listings.clear(); }

private:
    std::wstring m_root;
    std::map<std::wstring, std::vector<std::wstring>> m_listings;
};

// Paths as the system takes them: "\" becomes "/".
std::wstring NormaliseSeparators(const std::wstring& path);

} // namespace vux::impl
