/*
 * Owns a loaded effect: its parsed description, one emitter for each described emitter, and the
 * device textures those emitters draw with. CreateTextures needs the library's device to be set;
 * DestroyTextures drops the textures and the emitters' vertex buffers. The emitters borrow their
 * settings from the description held here.
 */
#pragma once
// A loaded effect file: its description, textures and emitters.

#include <memory>
#include <string>
#include <vector>

#include "EffectDescription.h"
#include "EmitterImpl.h"
#include "PyroParticles.h"

namespace PyroParticles::impl {

class LibraryImpl;

class FileImpl final : public IPyroFile {
public:
    FileImpl(LibraryImpl& library, EffectDescription description);
    ~FileImpl();
    FileImpl(const FileImpl&) = delete;
    FileImpl& operator=(const FileImpl&) = delete;

    void CreateTextures() override;
    void DestroyTextures() override;
    IPyroParticleEmitter* GetFileEmitter(const char* name) override;
    int GetNumEmitters() const override { return static_cast<int>(m_emitters.size()); }
    int GetNumTextures() const override { return static_cast<int>(m_description.Textures.size()); }
    IPyroParticleEmitter* GetFileEmitter(int index) override;
    const char* GetFileName() const override { return m_name.c_str(); }
    void Destroy(int flags) override;

private:
    LibraryImpl& m_library;
    EffectDescription m_description;
    // Every file reports this same name; the loader passes the same text to the parser.
    std::string m_name = "effect";
    std::vector<std::unique_ptr<EmitterImpl>> m_emitters;
    // Index i holds the texture of described texture i, or null if the device could not make it.
    std::vector<std::unique_ptr<PyroGraphics::ITexture>> m_textures;
};

} // namespace PyroParticles::impl
