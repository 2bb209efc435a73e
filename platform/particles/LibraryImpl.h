#pragma once
// The library object behind CreateParticleLibrary: the host's device and effect-file loading.

#include "PyroParticles.h"

namespace PyroParticles::impl {

class LibraryImpl final : public IPyroParticleLibrary {
public:
    LibraryImpl() = default;
    ~LibraryImpl() = default;
    LibraryImpl(const LibraryImpl&) = delete;
    LibraryImpl& operator=(const LibraryImpl&) = delete;

    IPyroFile* LoadPyroFile(IPyroFileIO* file) override;
    std::uint32_t GetVersion() const override { return PYRO_SDK_VERSION; }
    void Init(PyroGraphics::IDevice* device) override;
    void Done() override { m_device = nullptr; }

    // Null before Init and after Done.
    PyroGraphics::IDevice* GetDevice() const { return m_device; }
    // The device's answer at Init: 1 red first, 0 blue first.
    int GetColorOrder() const { return m_colorOrder; }

private:
    PyroGraphics::IDevice* m_device = nullptr;
    int m_colorOrder = 1;
};

} // namespace PyroParticles::impl
