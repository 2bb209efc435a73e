#pragma once
// vux::impl::ParticleEffectCache: effect files shared by locator; vux::CachedParticleEmitter keeps one loaded.

#include <map>
#include <string>

#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "display/particles/ParticleEffectsFile.h"
#include "display/render/Renderer.h"

namespace vux {

namespace impl {

class ParticleEffectCache : public virtual RefCounter {
public:
    explicit ParticleEffectCache(Renderer* renderer) : m_renderer(renderer) {}
    ~ParticleEffectCache() override;
    ParticleEffectCache(const ParticleEffectCache&) = delete;
    ParticleEffectCache& operator=(const ParticleEffectCache&) = delete;

    // The shared cache, created with this renderer when there is none; it
    // goes with the last holder's reference.
    static RefCounterPtr<ParticleEffectCache> GetShared(Renderer* renderer);
    // The shared cache or null; for tests.
    static ParticleEffectCache* PeekShared();

    // The file of the locator (letter case does not matter), loaded through
    // the resource loader on first use; then drops the files nobody else holds.
    void GetEffectsFile(const std::wstring& locator, RefCounterPtr<ParticleEffectsFile>& out);
    std::size_t GetEntryCount() const { return m_files.size(); }

private:
    RefCounterPtr<Renderer> m_renderer;
    std::map<std::wstring, RefCounterPtr<ParticleEffectsFile>> m_files;
};

} // namespace impl

// Keeps the effect file of its node's "Source" loaded in the cache while it lives.
class CachedParticleEmitter : public virtual RefCounter {
public:
    CachedParticleEmitter(Renderer* renderer, const SettingsNode& node);
    static void Create(RefCounterPtr<CachedParticleEmitter>& out, Renderer* renderer, const SettingsNode& node);

    const RefCounterPtr<ParticleEffectsFile>& GetEffectsFile() const { return m_file; }

private:
    RefCounterPtr<impl::ParticleEffectCache> m_cache;
    RefCounterPtr<ParticleEffectsFile> m_file;
};

} // namespace vux
