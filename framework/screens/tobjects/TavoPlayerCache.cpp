// vux::TavoPlayerCache: counting the holders of each layout element's sound player.

#include "screens/tobjects/TavoPlayerCache.h"

namespace vux {

TavoPlayerCache& TavoPlayerCache::Instance() { return SingletonHolderT<TavoPlayerCache>::Instance(); }

TavoPlayerCache::TavoPlayerCache() {
    m_loader = &ResourceLoader::Instance();
    // Subscribes at construction so that OnCacheCleared empties the map whenever the loader clears
    // its caches.
    m_loader->AddEventSink(this);
}

TavoPlayerCache::~TavoPlayerCache() {
    // Unsubscribes only while the loader subscribed to is still the live singleton; a test may
    // already have reset it.
    if (m_loader != nullptr && SingletonHolderT<ResourceLoader>::TryGet() == m_loader) m_loader->RemoveEventSink(this);
}

RefCounterPtr<TavoSoundPlayer> TavoPlayerCache::Acquire(const std::wstring& path) {
    const auto found = m_entries.find(path);
    if (found == m_entries.end()) return nullptr;
    ++found->second.Uses;
    return found->second.Player;
}

// operator[] makes an absent entry with Uses 0; an existing entry keeps its count and takes the
// new player, so Uses 2 becomes 3.
void TavoPlayerCache::Insert(const std::wstring& path, TavoSoundPlayer* player) {
    Entry& entry = m_entries[path];
    ++entry.Uses;
    entry.Player = player;
}

void TavoPlayerCache::Release(const std::wstring& path, TavoSoundPlayer* player) {
    const auto found = m_entries.find(path);
    // A release for a player the entry no longer holds changes no count.
    if (found == m_entries.end() || found->second.Player.Get() != player) return;
    // The entry goes at zero uses, and with it the cache's reference to the player.
    if (--found->second.Uses <= 0) m_entries.erase(found);
}

void TavoPlayerCache::OnCacheCleared(ResourceLoader& loader) {
    (void)loader;
    m_entries.clear();
}

std::int32_t TavoPlayerCache::GetUses(const std::wstring& path) const {
    const auto found = m_entries.find(path);
    return found == m_entries.end() ? 0 : found->second.Uses;
}

} // namespace vux
