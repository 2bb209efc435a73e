// A loaded effect file: textures made through the device, emitters looked up by name or index.

#include "FileImpl.h"

#include <cstring>

#include "LibraryImpl.h"

namespace PyroParticles::impl {

// Each emitter refers to an element of m_description.Emitters, so that vector must not change size
// after construction.
FileImpl::FileImpl(LibraryImpl& library, EffectDescription description)
    : m_library(library), m_description(std::move(description)) {
    for (const EmitterDescription& emitter : m_description.Emitters)
        m_emitters.push_back(std::make_unique<EmitterImpl>(m_library, emitter));
}

FileImpl::~FileImpl() { DestroyTextures(); }

// Textures are rebuilt from scratch, one slot for each described texture, so emitter texture
// indices match positions in m_textures.
void FileImpl::CreateTextures() {
    DestroyTextures();
    PyroGraphics::IDevice* device = m_library.GetDevice();
    // Throws before touching any slot, leaving the file with no textures.
    if (device == nullptr) throw CPyroException("Particle library: textures made before the device was given.");
    for (const TextureDescription& description : m_description.Textures) {
        PyroGraphics::CBitmap* bitmap = nullptr;
        PyroGraphics::ITexture* texture = nullptr;
        if (device->CreateBitmap(&bitmap, description.Pixels.data(), description.Width, description.Height, 0) == 0 &&
            bitmap != nullptr) {
            // The bitmap is only needed while the texture is made, and it is deleted when this
            // scope ends.
            std::unique_ptr<PyroGraphics::CBitmap> owned(bitmap);
            if (device->CreateTexture(&texture, bitmap, 0) != 0) texture = nullptr;
        }
        // A texture the device could not make leaves its emitters untextured.
        m_textures.emplace_back(texture);
    }
    // A negative texture index means the emitter draws untextured.
    for (std::size_t i = 0; i < m_emitters.size(); ++i) {
        const int texture = m_description.Emitters[i].Texture;
        m_emitters[i]->SetTexture(texture >= 0 ? m_textures[static_cast<std::size_t>(texture)].get() : nullptr);
    }
}

// Emitters drop their texture pointers before the textures are deleted, and they return their
// vertex buffers as well.
void FileImpl::DestroyTextures() {
    for (auto& emitter : m_emitters) {
        emitter->SetTexture(nullptr);
        emitter->ReleaseDeviceObjects();
    }
    m_textures.clear();
}

// An unknown or null name throws, while the index form returns null when out of range.
IPyroParticleEmitter* FileImpl::GetFileEmitter(const char* name) {
    for (auto& emitter : m_emitters)
        if (name != nullptr && std::strcmp(emitter->GetName(), name) == 0) return emitter.get();
    throw CPyroException(std::string("Effect file: no emitter named \"") + (name != nullptr ? name : "") + "\".");
}

IPyroParticleEmitter* FileImpl::GetFileEmitter(int index) {
    if (index < 0 || index >= GetNumEmitters()) return nullptr;
    return m_emitters[static_cast<std::size_t>(index)].get();
}

// Only bit 1 deletes the file; after that the object must not be used.
void FileImpl::Destroy(int flags) {
    if ((flags & 1) != 0) delete this;
}

} // namespace PyroParticles::impl
