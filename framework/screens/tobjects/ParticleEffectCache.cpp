// The particle effect cache: files by lower-cased locator, loaded through the resource loader, purged when unused.

#include "screens/tobjects/ParticleEffectCache.h"

#include "core/Exception.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"

namespace vux {

namespace impl {

namespace {
// A plain pointer rather than a counted reference, so the cache lives only while holders keep it;
// the destructor clears it.
ParticleEffectCache* s_shared = nullptr;
} // namespace

ParticleEffectCache::~ParticleEffectCache() {
    if (s_shared == this) s_shared = nullptr;
}

RefCounterPtr<ParticleEffectCache> ParticleEffectCache::GetShared(Renderer* renderer) {
    if (s_shared == nullptr) {
        // The first caller's renderer is used; later callers' renderers are ignored while the
        // cache exists.
        RefCounterPtr<ParticleEffectCache> created(new ParticleEffectCache(renderer));
        s_shared = created.Get();
        return created;
    }
    return RefCounterPtr<ParticleEffectCache>(s_shared);
}

ParticleEffectCache* ParticleEffectCache::PeekShared() { return s_shared; }

void ParticleEffectCache::GetEffectsFile(const std::wstring& locator, RefCounterPtr<ParticleEffectsFile>& out) {
    const ResourceLocator parsed(locator);
    // operator[] inserts an empty entry for a new key; the failure paths below erase it again.
    RefCounterPtr<ParticleEffectsFile>& entry = m_files[parsed.GetLowerText()];
    if (!entry) {
        RefCounterPtr<InputRandomAccessStream> stream;
        // If the stream cannot be opened, the empty entry is removed before the not-found report
        // is raised.
        if (!ResourceLoader::Instance().GetDataSource().OpenRandomAccess(parsed.GetText(), stream) || !stream) {
            m_files.erase(parsed.GetLowerText());
            RaiseResourceNotFound(parsed.GetText());
        }
        try {
            // If building the file throws, its entry is erased and the exception goes on to the
            // caller.
            entry = new ParticleEffectsFile(m_renderer.Get(), stream);
        } catch (...) {
            m_files.erase(parsed.GetLowerText());
            throw;
        }
    }
    out = entry;
    // The requested file survives this purge because out also holds it; any other entry held only
    // by the map, or still null, is dropped.
    std::erase_if(m_files, [](const auto& item) { return !item.second || item.second->GetRefCount() <= 1; });
}

} // namespace impl

CachedParticleEmitter::CachedParticleEmitter(Renderer* renderer, const SettingsNode& node)
    : m_cache(impl::ParticleEffectCache::GetShared(renderer)) {
    const std::wstring source = node.GetValue(L"Source", std::wstring());
    // A missing or empty Source is reported against the node before any load is tried.
    if (source.empty()) node.RaiseMissingChild(L"Source");
    m_cache->GetEffectsFile(source, m_file);
}

void CachedParticleEmitter::Create(RefCounterPtr<CachedParticleEmitter>& out, Renderer* renderer,
                                   const SettingsNode& node) {
    out = new CachedParticleEmitter(renderer, node);
}

} // namespace vux
