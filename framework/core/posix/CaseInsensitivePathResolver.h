#pragma once
// Finds paths below one root folder whatever their letter case, for data authored on such systems

#include <map>
#include <string>
#include <utility>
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

    // Paths as the system takes them. Below the root "\" separates folders as
    // "/" does (the data may be named on a system that writes it so); anywhere
    // else it is an ordinary character of a name, as it is on this system.
    std::wstring NormaliseSeparators(const std::wstring& path) const;

    // The folder's names, sorted, each with its lower-case form first; empty
    // when the folder cannot be read.
    using Listing = std::vector<std::pair<std::wstring, std::wstring>>;
    const Listing& GetListing(const std::wstring& folder);

    void Clear() { m_listings.clear(); }

private:
    std::wstring m_root;
    std::map<std::wstring, Listing> m_listings;
};

} // namespace vux::impl
