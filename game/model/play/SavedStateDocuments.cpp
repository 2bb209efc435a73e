// Keeping the documents of the game states saved last, checked against the bytes of their files
#include "model/play/SavedStateDocuments.h"

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/StreamUtil.h"

namespace CityCore {

// Take and Holds compare these bytes with the ones kept at the last save, so any change to the
// file since then counts as a mismatch.
bool SavedStateDocuments::ReadFileBytes(const std::wstring& path, std::string& bytes) {
    return vux::ReadWholeFile(path, bytes);
}

SavedStateDocuments& SavedStateDocuments::Instance() {
    // A function-local static is built on its first call (thread-safe since C++11), so every save
    // shares this one keeping.
    static SavedStateDocuments documents;
    return documents;
}

vux::RefCounterPtr<vux::XmlNode> SavedStateDocuments::Take(const std::wstring& path) {
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The entry is taken out even when the bytes then differ, so a stale document is dropped
        // rather than offered again.
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->path != path) continue;
            entry = std::move(*it);
            m_entries.erase(it);
            break;
        }
    }
    // No entry for the path leaves the default Entry, whose document is null.
    if (!entry.document) return {};
    std::string bytes;
    // The file is read after the lock is released, so disk reads never hold up other callers.
    if (!ReadFileBytes(path, bytes) || bytes != entry.bytes) return {};
    return entry.document;
}

void SavedStateDocuments::Keep(const std::wstring& path, const vux::RefCounterPtr<vux::XmlNode>& document) {
    Entry entry;
    // A file that cannot be read keeps nothing new.
    if (!ReadFileBytes(path, entry.bytes)) return;
    entry.path = path;
    entry.document = document;
    // Declared before the lock_guard, so it is destroyed after the lock is released.
    std::list<Entry> dropped; // destroyed outside the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing the old entry for this path keeps at most one entry per path.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->path == path) {
            dropped.splice(dropped.end(), m_entries, it);
            break;
        }
    }
    // Newest goes in front and the oldest is trimmed from the back: with entries A, B, C and a
    // fourth path D, the list becomes D, A, B, C and C is dropped.
    m_entries.push_front(std::move(entry));
    while (m_entries.size() > kMaxEntries) dropped.splice(dropped.end(), m_entries, std::prev(m_entries.end()));
}

bool SavedStateDocuments::Holds(const std::wstring& path, const std::string& bytes) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Entry& entry : m_entries)
        if (entry.path == path) return entry.document && entry.bytes == bytes;
    return false;
}

void SavedStateDocuments::Clear() {
    std::list<Entry> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The swap moves every entry into the local list, which frees them after the lock is released.
    dropped.swap(m_entries);
}

std::size_t SavedStateDocuments::GetCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

} // namespace CityCore
