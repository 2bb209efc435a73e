#pragma once
// vux::impl::ParticleLibrary: the one shared instance of the particle library with its device.

#include <memory>

#include "PyroParticles.h"
#include "core/RefCounter.h"
#include "display/particles/PyroDeviceImpl.h"
#include "display/render/Renderer.h"

namespace vux::impl {

class ParticleLibrary : public virtual RefCounter {
public:
    // Creates the library on a device over the renderer; a library failure
    // becomes a vux::Exception with its message.
    explicit ParticleLibrary(Renderer* renderer);
    ~ParticleLibrary() override;
    ParticleLibrary(const ParticleLibrary&) = delete;
    ParticleLibrary& operator=(const ParticleLibrary&) = delete;

    // The shared instance, created with this renderer when there is none. It
    // stays bound to the renderer it was made with until the last holder goes.
    static RefCounterPtr<ParticleLibrary> GetShared(Renderer* renderer);
    // The shared instance or null; for tests.
    static ParticleLibrary* PeekShared();

    PyroParticles::IPyroParticleLibrary& GetLibrary() const { return *m_library; }
    PyroDeviceImpl& GetDevice() const { return *m_device; }

private:
    struct LibraryDeleter {
        void operator()(PyroParticles::IPyroParticleLibrary* library) const;
    };

    std::unique_ptr<PyroParticles::IPyroParticleLibrary, LibraryDeleter> m_library;
    std::unique_ptr<PyroDeviceImpl> m_device;
};

} // namespace vux::impl
