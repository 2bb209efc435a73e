// Effect files: loading through the file reader, emitter lookup, and release of the shared library.

#include "display/particles/ParticleEffectsFile.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "display/particles/ParticleLibrary.h"
#include "display/particles/PyroFileIO.h"

namespace vux {

// The library is held before loading starts. On a library exception the half-loaded file is
// destroyed and the library reference dropped, then the exception is rethrown as a vux exception.
ParticleEffectsFile::ParticleEffectsFile(Renderer* renderer, const RefCounterPtr<InputRandomAccessStream>& stream)
    : m_renderer(renderer), m_library(impl::ParticleLibrary::GetShared(renderer)) {
    try {
        impl::PyroFileIO reader(stream);
        m_file = m_library->GetLibrary().LoadPyroFile(&reader);
        m_file->CreateTextures();
    } catch (const PyroParticles::CPyroException& e) {
        if (m_file != nullptr) m_file->Destroy(1);
        m_file = nullptr;
        m_library = nullptr;
        ThrowException(WidenCString(e.GetExceptionMessage()));
    }
}

ParticleEffectsFile::~ParticleEffectsFile() {
    // Textures go before the file. The library reference is dropped only afterwards, so the
    // library outlives the file.
    m_file->DestroyTextures();
    m_file->Destroy(1);
    m_library = nullptr;
    m_renderer = nullptr;
}

std::string ParticleEffectsFile::GetEmitterName(int index) const {
    PyroParticles::IPyroParticleEmitter* emitter = m_file->GetFileEmitter(index);
    return emitter != nullptr ? std::string(emitter->GetName()) : std::string();
}

int ParticleEffectsFile::GetEmitterCount() const { return m_file->GetNumEmitters(); }

PyroParticles::IPyroParticleEmitter* ParticleEffectsFile::GetEmitter(const std::string& name) const {
    try {
        // A library exception here is rethrown with its message widened.
        return m_file->GetFileEmitter(name.c_str());
    } catch (const PyroParticles::CPyroException& e) {
        ThrowException(WidenCString(e.GetExceptionMessage()));
    }
}

} // namespace vux
