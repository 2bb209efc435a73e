// The library object and the entry points CreateParticleLibrary and DestroyParticleLibrary.

#include "LibraryImpl.h"

#include <string>

#include "FileImpl.h"

namespace PyroParticles::impl {

namespace {
// Effect files are small texts; anything larger is not one.
constexpr std::size_t MaxEffectFileSize = 16u * 1024u * 1024u;
} // namespace

// A device order of 1 is kept; any other answer is treated as 0, blue first.
void LibraryImpl::Init(PyroGraphics::IDevice* device) {
    if (device == nullptr) throw CPyroException("Particle library: Init needs a device.");
    m_device = device;
    m_colorOrder = device->GetColorOrder() == 1 ? 1 : 0;
}

// Reads the whole stream in 4 KB chunks until Read returns 0, then parses it; the caller owns the
// returned file and frees it with Destroy.
IPyroFile* LibraryImpl::LoadPyroFile(IPyroFileIO* file) {
    if (file == nullptr) throw CPyroException("Particle library: LoadPyroFile needs a file.");
    std::string text;
    char chunk[4096];
    for (;;) {
        const std::uint32_t read = file->Read(chunk, sizeof chunk);
        if (read == 0) break;
        // The count is capped at the chunk size, so a stream that reports more than it was given
        // cannot overrun the chunk.
        text.append(chunk, std::min<std::size_t>(read, sizeof chunk));
        if (text.size() > MaxEffectFileSize) throw CPyroException("Effect file: larger than 16 MB.");
    }
    // A NUL byte anywhere rejects the input before any parsing.
    if (text.find('\0') != std::string::npos) throw CPyroException("Effect file: not a text file.");
    return new FileImpl(*this, ParseEffect(text, "effect"));
}

} // namespace PyroParticles::impl

extern "C" {

// Returns null unless the caller was built against this library's SDK version.
PYRO_API PyroParticles::IPyroParticleLibrary* CreateParticleLibrary(std::uint32_t version) {
    if (version != PyroParticles::PYRO_SDK_VERSION) return nullptr;
    return new PyroParticles::impl::LibraryImpl;
}

// This cast holds only for libraries made by CreateParticleLibrary.
PYRO_API void DestroyParticleLibrary(PyroParticles::IPyroParticleLibrary* library) {
    delete static_cast<PyroParticles::impl::LibraryImpl*>(library);
}
}
