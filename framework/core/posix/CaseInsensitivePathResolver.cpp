// Resolving paths below the data root whatever their letter case, with cached folder listings
#include "core/posix/CaseInsensitivePathResolver.h"

#include <sys/stat.h>

#include "core/Conversions.h"
#include "core/posix/DirectoryEnumeratorPosix.h"

namespace vux::impl {

namespace {

// lstat does not follow links, so a link whose target is missing still counts as existing and is
// returned as written.
bool PathExists(const std::wstring& path) {
    struct stat info {};
    return ::lstat(WideToUtf8(path).c_str(), &info) == 0;
}

} // namespace

std::wstring CaseInsensitivePathResolver::NormaliseSeparators(const std::wstring& path) const {
    // The root itself is taken as written: a "\" in the folder above the data is part of a name.
    if (m_root.empty() || path.size() <= m_root.size() || path.compare(0, m_root.size(), m_root) != 0) return path;
    if (m_root != L"/" && path[m_root.size()] != L'/' && path[m_root.size()] != L'\\') return path;
    std::wstring result = path;
    for (std::size_t at = m_root.size(); at < result.size(); ++at)
        if (result[at] == L'\\') result[at] = L'/';
    return result;
}

void CaseInsensitivePathResolver::SetRoot(const std::wstring& root) {
    // Trailing slashes are stripped but a bare "/" is kept, so "/data//" becomes "/data". Cached
    // listings belong to the old root's folders and are dropped.
    m_root = root;
    while (m_root.size() > 1 && m_root.back() == L'/') m_root.pop_back();
    m_listings.clear();
}

bool CaseInsensitivePathResolver::IsBelowRoot(const std::wstring& path) const {
    // A path equal to the root itself is not below it: it must be longer.
    if (m_root.empty() || path.size() <= m_root.size() || path.compare(0, m_root.size(), m_root) != 0) return false;
    return m_root == L"/" || path[m_root.size()] == L'/';
}

// A folder that cannot be read is cached as an empty listing, so it is not read again until Clear
// or SetRoot. Each entry's lower-case key is made once here.
const CaseInsensitivePathResolver::Listing& CaseInsensitivePathResolver::GetListing(const std::wstring& folder) {
    auto found = m_listings.find(folder);
    if (found == m_listings.end()) {
        std::vector<std::wstring> names;
        Listing listing;
        if (ListDirectory(folder, names)) {
            listing.reserve(names.size());
            for (std::wstring& name : names) listing.emplace_back(ToLowerWide(name), std::move(name));
        }
        found = m_listings.emplace(folder, std::move(listing)).first;
    }
    return found->second;
}

std::wstring CaseInsensitivePathResolver::Resolve(const std::wstring& path) {
    // A path that exists as written costs one lstat and no listing.
    if (!IsBelowRoot(path) || PathExists(path)) return path;
    std::wstring current = m_root;
    // Starts just past the root's separator; root "/" has none of its own.
    std::size_t start = m_root.size() + (m_root == L"/" ? 0 : 1);
    // The "<=" lets the last component run when the path does not end in "/". A trailing "/"
    // yields one empty component, which is skipped.
    while (start <= path.size()) {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == L".") continue;
        std::wstring candidate = current == L"/" ? L"/" + component : current + L"/" + component;
        // An existing component keeps its spelling, and ".." is appended without a lookup.
        if (component != L".." && !PathExists(candidate)) {
            const std::wstring wanted = ToLowerWide(component);
            bool matched = false;
            // The first match in listing order wins. Sorting puts "Intro" before "intro", so
            // "INTRO" resolves to "Intro" when both exist.
            for (const auto& [lower, name] : GetListing(current)) {
                if (lower == wanted) {
                    candidate = current == L"/" ? L"/" + name : current + L"/" + name;
                    matched = true;
                    break;
                }
            }
            // Any component without a match gives back the original path, never a partial
            // resolution.
            if (!matched) return path;
        }
        current = std::move(candidate);
    }
    return current;
}

} // namespace vux::impl
