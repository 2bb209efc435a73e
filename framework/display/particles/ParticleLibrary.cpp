// The shared particle library: creation on the renderer's device, shut-down, and library errors as exceptions.

#include "display/particles/ParticleLibrary.h"

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux::impl {

namespace {
// Cleared by the destructor: the last holder's release ends the instance.
ParticleLibrary* s_shared = nullptr;
} // namespace

void ParticleLibrary::LibraryDeleter::operator()(PyroParticles::IPyroParticleLibrary* library) const {
    DestroyParticleLibrary(library);
}

ParticleLibrary::ParticleLibrary(Renderer* renderer) {
    m_library.reset(CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION));
    if (!m_library) ThrowException(L"ParticleLibrary: the particle library refused version 0x1010A.");
    m_device = std::make_unique<PyroDeviceImpl>(renderer);
    try {
        m_library->Init(m_device.get());
    } catch (const PyroParticles::CPyroException& e) {
        m_device.reset();
        m_library.reset();
        ThrowException(WidenCString(e.GetExceptionMessage()));
    }
}

ParticleLibrary::~ParticleLibrary() {
    if (s_shared == this) s_shared = nullptr;
    m_library->Done();
    m_device.reset();
    m_library.reset();
}

RefCounterPtr<ParticleLibrary> ParticleLibrary::GetShared(Renderer* renderer) {
    if (s_shared == nullptr) {
        RefCounterPtr<ParticleLibrary> created(new ParticleLibrary(renderer));
        s_shared = created.Get();
        return created;
    }
    return RefCounterPtr<ParticleLibrary>(s_shared);
}

ParticleLibrary* ParticleLibrary::PeekShared() { return s_shared; }

} // namespace vux::impl
