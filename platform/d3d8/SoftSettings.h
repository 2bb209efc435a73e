// Process-wide settings of the software device: its adapters, capabilities and injected failures.
#pragma once

#include <string>
#include <vector>

#include "D3D8Types.h"
#include "Rasterizer.h"

namespace d3d8soft {

struct AdapterSetting {
    HMONITOR monitor = 0;
    std::string description;
    D3DDISPLAYMODE mode;
};

struct Settings {
    // Empty: one adapter per SDL display when SDL video runs (monitor = display index), otherwise
    // one 1024×768 adapter on monitor 0.
    std::vector<AdapterSetting> adapters;
    DWORD textureCaps = 0;
    DWORD maxTextureWidth = 4096;
    DWORD maxTextureHeight = 4096;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    UINT availableTextureMemory = 256u << 20;
    // Whether CheckDeviceFormat offers the block-compressed texture formats. The device stores and samples them
    // either way, but it draws from a whole decoded copy: such textures cost their encoding and lose detail.
    bool offersBlockFormats = false;
    // The widest span road devices draw with; narrower ones are the references the wider ones are checked by.
    SpanWidth spanWidth = SpanWidth::Widest;
    // Injected failures.
    bool failCreate = false; // Direct3DCreate8 gives nothing
    bool failCheckDeviceType = false;
    DWORD refusedBehaviours = 0; // vertex-processing flags CreateDevice refuses
    bool failGetDeviceCaps = false;
    bool failCreateTexture = false;
    bool failCreateVertexBuffer = false;
};

// The settings the next Direct3DCreate8 and its devices use.
Settings& CurrentSettings();

// Installs settings for a scope and puts the previous ones back afterwards.
class ScopedSettings {
public:
    explicit ScopedSettings(const Settings& settings);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    Settings m_previous;
};

// The description every adapter of the software device reports unless the settings name another.
inline constexpr const char* kDefaultAdapterDescription = "Bayvane software device (Direct3D 8 shape)";

} // namespace d3d8soft
