#pragma once
// The documents of the game states saved last, kept so that the next save need not parse its file again.

#include <cstddef>
#include <list>
#include <mutex>
#include <string>

#include "core/XmlNode.h"

namespace CityCore {

// Keeps, for the few state files saved last, the document that was written
// and the file's bytes as they were then. A save takes the document back
// only while the file still holds exactly those bytes: a file changed,
// replaced, removed or set aside since is parsed (or started afresh) as
// before. Documents are taken out while a save writes into them, so a save
// that fails leaves nothing behind that differs from the file.
class SavedStateDocuments {
public:
    static SavedStateDocuments& Instance();

    // The document last saved to `path`, removed from the keeping, when the
    // file still holds the bytes then written; otherwise null.
    vux::RefCounterPtr<vux::XmlNode> Take(const std::wstring& path);
    // Keeps the document just saved to `path` together with the file's bytes.
    void Keep(const std::wstring& path, const vux::RefCounterPtr<vux::XmlNode>& document);
    // Drops every kept document; the next save of each file parses it.
    void Clear();
    // Whether `bytes` are what the last save to `path` wrote, so that they load as its document did.
    bool Holds(const std::wstring& path, const std::string& bytes) const;
    // The file's bytes; false when it is missing or cannot be read.
    static bool ReadFileBytes(const std::wstring& path, std::string& bytes);

    std::size_t GetCount() const;

private:
    struct Entry {
        std::wstring path;
        std::string bytes;
        vux::RefCounterPtr<vux::XmlNode> document;
    };
    // The game state, the level state and one more (a decade, the temporary
    // state) are saved in turn; more would only hold memory.
    static constexpr std::size_t kMaxEntries = 3;

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries; // most recent first
};

} // namespace CityCore
