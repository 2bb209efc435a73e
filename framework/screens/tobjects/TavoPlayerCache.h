#pragma once
// vux::TavoPlayerCache: one shared sound player per layout element, emptied whenever the resource loader clears its
// caches.

#include <cstdint>
#include <map>
#include <string>

#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "display/sound/TavoSoundPlayer.h"

namespace vux {

class TavoPlayerCache : public FrameworkSingleton, public ResourceLoaderEventSink {
public:
    static TavoPlayerCache& Instance();
    ~TavoPlayerCache() override;
    TavoPlayerCache(const TavoPlayerCache&) = delete;
    TavoPlayerCache& operator=(const TavoPlayerCache&) = delete;

    // The player of the path with one more use; null when there is none.
    RefCounterPtr<TavoSoundPlayer> Acquire(const std::wstring& path);
    // One more use of the path's entry, whose player becomes `player`.
    void Insert(const std::wstring& path, TavoSoundPlayer* player);
    // One use less, only while the entry still holds `player`: after a
    // language change the entry may be a newer one that the caller never used.
    void Release(const std::wstring& path, TavoSoundPlayer* player);

    // Erases every entry; the players live on in the T-objects that hold them.
    void OnCacheCleared(ResourceLoader& loader) override;

    std::size_t GetEntryCount() const { return m_entries.size(); }
    // Uses of the path's entry; 0 when there is none.
    std::int32_t GetUses(const std::wstring& path) const;

private:
    friend class SingletonHolderT<TavoPlayerCache>;
    TavoPlayerCache();

    struct Entry {
        std::int32_t Uses = 0;
        RefCounterPtr<TavoSoundPlayer> Player;
    };
    std::map<std::wstring, Entry> m_entries;
    // The loader subscribed to; the cache may outlive it in tests that reset it.
    ResourceLoader* m_loader = nullptr;
};

} // namespace vux
