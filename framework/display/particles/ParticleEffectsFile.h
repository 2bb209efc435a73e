#pragma once
// vux::ParticleEffectsFile: one effect file loaded by the shared particle library.

#include <string>

#include "PyroParticles.h"
#include "core/RefCounter.h"
#include "core/Stream.h"
#include "display/render/Renderer.h"

namespace vux {

namespace impl {
class ParticleLibrary;
}

class ParticleEffectsFile : public virtual RefCounter {
public:
    // Loads the whole file from the stream; a library failure becomes a
    // vux::Exception with the library's message.
    ParticleEffectsFile(Renderer* renderer, const RefCounterPtr<InputRandomAccessStream>& stream);
    ~ParticleEffectsFile() override;
    ParticleEffectsFile(const ParticleEffectsFile&) = delete;
    ParticleEffectsFile& operator=(const ParticleEffectsFile&) = delete;

    // Empty when the file has no emitter at that index.
    std::string GetEmitterName(int index) const;
    int GetEmitterCount() const;
    // Throws a vux::Exception when the file has no emitter of that name.
    PyroParticles::IPyroParticleEmitter* GetEmitter(const std::string& name) const;

    Renderer& GetRenderer() const { return *m_renderer; }

private:
    RefCounterPtr<Renderer> m_renderer;
    PyroParticles::IPyroFile* m_file = nullptr;
    RefCounterPtr<impl::ParticleLibrary> m_library;
};

} // namespace vux
